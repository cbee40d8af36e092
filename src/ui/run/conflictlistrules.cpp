/*
 * Supplies the texts and control set of each conflict list and the state its dialog edits.
 * ConflictListLayout picks title, help keyword and texts per list; the unstorable names list has
 * no preview box, filter box or closing line, and only it has the exclude box. cConflictListState
 * reads its starting values from the parameters and keeps "Set filter" only while "Show preview"
 * is on. Store writes back just the fields that belong to its list.
 */
#include "ui/run/conflictlistrules.h"

#include <QFileInfo>

#include "engine/reports/showreport.h"
#include "engine/run/run.h"
#include "log/logformat.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

// The number of entries ConflictDefaultActions returns; valid actions are 0 up to one less than
// this.
constexpr int kDefaultActionCount = 5;

const QString kCompareExplanation = QStringLiteral(
    "In the preview you can open and compare these files via the right mouse button menu.\r\rThen decide for each "
    "file which action to take: copy forward, skip, or copy backward.");
const QString kPathExplanation = QStringLiteral(
    "In the preview you can view these paths via the right mouse button menu.\r\rThe files will be skipped, because "
    "Windows cannot handle such paths correctly. You should rename the files to shorter names; you can do that in "
    "the preview, too.");
const QString kFilterExplanation = QStringLiteral(
    "With a filter you can limit the preview to the affected files in order to find them faster.\r\rIn the preview "
    "you can switch this filter off and on any time.");
const QString kBottom = QStringLiteral("Press OK to continue. Cancel will end this run.");

// Only the two comparing lists keep a default action in the parameters; the others get 4, "None".
int DefaultOf(eConflictList list, const cParameters &p) {
  switch (list) {
    case eConflictList::DoubleModifications: return p.RunDoubleModificationsDefault;
    case eConflictList::SizeDifferences: return p.RunSizeDifferencesDefault;
    default: return 4;
  }
}

// The unstorable names list has no filter copy, so it gets false.
bool FilterOf(eConflictList list, const cParameters &p) {
  switch (list) {
    case eConflictList::DoubleModifications: return p.RunFilterDoubleModifications;
    case eConflictList::SizeDifferences: return p.RunFilterSizeDifferences;
    case eConflictList::PathTooLong: return p.RunFilterPathTooLong;
    default: return false;
  }
}

}  // namespace

QStringList ConflictDefaultActions() {
  return {QStringLiteral("Keep newer version"), QStringLiteral("Forward"), QStringLiteral("Skip"),
          QStringLiteral("Backward"), QStringLiteral("None")};
}

cConflictListLayout ConflictListLayout(eConflictList list, const QString &info, int lines, const QLocale &locale) {
  cConflictListLayout l;
  l.Heading = info;
  // Every list except the unstorable names leads to the preview, so only those lists get the
  // preview and filter boxes, the filter text and the closing line.
  const bool toPreview = list != eConflictList::UnstorableNames;
  l.HasPreview = l.HasFilter = toPreview;
  if (toPreview) {
    l.FilterText = kFilterExplanation;
    l.BottomText = kBottom;
  }
  switch (list) {
    case eConflictList::DoubleModifications:
      l.Title = QStringLiteral("Double Modifications");
      l.HelpKeyword = QStringLiteral("Checks");
      l.Explanation = kCompareExplanation;
      l.HasDefaultAction = true;
      break;
    case eConflictList::SizeDifferences:
      l.Title = QStringLiteral("Size Differences");
      l.HelpKeyword = QStringLiteral("Checks");
      l.Explanation = kCompareExplanation;
      l.HasDefaultAction = true;
      break;
    case eConflictList::PathTooLong:
      l.Title = QStringLiteral("Path Too Long");
      l.HelpKeyword = QStringLiteral("PathTooLong");
      l.Explanation = kPathExplanation;
      break;
    case eConflictList::UnstorableNames:
      l.Title = QStringLiteral("Unicode Found");
      l.HelpKeyword = QStringLiteral("Unicode");
      // The run's heading is replaced by a fixed text for this list.
      l.Heading = QStringLiteral("Unicode is not supported when the destination is of type Zip or FTP.");
      l.HasExclude = true;
      // Example: 1 line gives the singular texts; 1234 lines give "These 1,234 files ..." in a
      // locale that uses commas as separators.
      if (lines == 1) {
        l.CountText = QStringLiteral("This file contains Unicode characters in its path and/or name:");
        l.CannotText = QStringLiteral("Cannot process this file.");
      } else {
        l.CountText = QStringLiteral("These %1 files contain Unicode characters in their paths and/or names:")
                          .arg(FormatWholeNumber(lines, locale));
        l.CannotText = QStringLiteral("Cannot process these files.");
      }
      break;
  }
  return l;
}

QString ConflictListCaption(const QString &title, const QString &profileFileName) {
  // QFileInfo::fileName drops the directory: title "Path Too Long" and profile "/x/Work" give
  // "Path Too Long - Work - " followed by the application caption.
  return title + QStringLiteral(" - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

cConflictListState::cConflictListState(eConflictList list, const cParameters &p) : m_list(list) {
  const int action = DefaultOf(list, p);
  // A stored value outside 0..4, such as 7 or -1, falls back to 4 ("None").
  m_defaultAction = action >= 0 && action < kDefaultActionCount ? action : 4;
  // The unstorable names list always starts with the preview off, whatever RunShowPreview holds.
  // The filter starts on only when the preview does and the list's own filter copy is set.
  m_showPreview = list != eConflictList::UnstorableNames && p.RunShowPreview;
  m_setFilter = m_showPreview && FilterOf(list, p);
}

void cConflictListState::SetDefaultAction(int action) {
  // Example: 5 or -1 leaves the current action as it is.
  if (action >= 0 && action < kDefaultActionCount) m_defaultAction = action;
}

void cConflictListState::SetShowPreview(bool on) {
  // The unstorable names list has no preview box, so its preview stays off.
  if (m_list == eConflictList::UnstorableNames) return;
  m_showPreview = on;
  if (!on) m_setFilter = false;
}

void cConflictListState::SetSetFilter(bool on) {
  if (m_showPreview) m_setFilter = on;
}

void cConflictListState::Store(cRun &run) const {
  cParameters &p = run.P;
  switch (m_list) {
    case eConflictList::DoubleModifications:
      p.RunDoubleModificationsDefault = m_defaultAction;
      p.RunFilterDoubleModifications = m_setFilter;
      break;
    case eConflictList::SizeDifferences:
      p.RunSizeDifferencesDefault = m_defaultAction;
      p.RunFilterSizeDifferences = m_setFilter;
      break;
    case eConflictList::PathTooLong:
      p.RunFilterPathTooLong = m_setFilter;
      break;
    case eConflictList::UnstorableNames:
      // This list returns early and leaves RunShowPreview untouched, since it has no preview box.
      run.ExcludeUnstorableNames = m_exclude;
      return;
  }
  // Reached by the three preview lists only.
  p.RunShowPreview = m_showPreview;
}

}  // namespace pelmar
