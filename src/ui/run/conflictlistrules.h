// The rules of the four conflict lists shown before the preview (double modifications, size
// differences, paths too long, names the destination cannot store): their texts, which controls
// each one has, how "Show preview" governs "Set filter", and what OK writes back into the run.
// The window (conflictlistdlg.h) only draws a cConflictListState and calls Store on OK; Cancel
// stores nothing.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "engine/run/runui.h"

namespace pelmar {

class cParameters;
class cRun;

// The default actions in the order of the "Default action:" list; the index is the stored value
// (0 keep newer version .. 4 none).
QStringList ConflictDefaultActions();

// What one list dialog shows besides its file lines.
struct cConflictListLayout {
  QString Title;         // "Double Modifications", ...
  QString HelpKeyword;   // the manual's topic of Help and F1
  QString Heading;       // the text above the list (the run's, or the fixed one)
  QString CountText;     // unstorable names: the count line above the list; empty otherwise
  QString CannotText;    // unstorable names: the line below the list; empty otherwise
  QString Explanation;   // the preview explanation; empty when the list has none
  QString FilterText;    // the filter explanation; empty when the list has no filter
  QString BottomText;    // the closing line; empty when the list has none
  bool HasDefaultAction = false;
  bool HasPreview = false;
  bool HasFilter = false;
  bool HasExclude = false;
};

// The layout of `list`; `info` is the heading the run made for it, `lines` the number of files
// listed (it chooses the singular or plural count texts; `locale` writes it with separators).
cConflictListLayout ConflictListLayout(eConflictList list, const QString &info, int lines, const QLocale &locale);

// The dialog caption: title + " - " + the profile's file name + " - " + the application caption.
QString ConflictListCaption(const QString &title, const QString &profileFileName);

// The values a list dialog edits, taken from the run copies when it opens.
class cConflictListState {
 public:
  cConflictListState(eConflictList list, const cParameters &p);

  eConflictList List() const { return m_list; }
  int DefaultAction() const { return m_defaultAction; }
  bool ShowPreview() const { return m_showPreview; }
  bool SetFilter() const { return m_setFilter; }
  bool Exclude() const { return m_exclude; }
  // "Set filter" can be changed only while the preview is to be shown.
  bool FilterEnabled() const { return m_showPreview; }

  // A value outside 0..4 is ignored.
  void SetDefaultAction(int action);
  // Clearing "Show preview" also clears "Set filter": no preview, no filter.
  void SetShowPreview(bool on);
  // Ignored while "Show preview" is clear.
  void SetSetFilter(bool on);
  void SetExclude(bool on) { m_exclude = on; }

  // OK: the default action into RunDoubleModificationsDefault or RunSizeDifferencesDefault,
  // "Show preview" into RunShowPreview, "Set filter" into the list's own filter copy
  // (RunFilterDoubleModifications, RunFilterSizeDifferences, RunFilterPathTooLong); for the
  // unstorable names only whether the files are to be excluded from the source
  // (cRun::ExcludeUnstorableNames). Only the values of controls the list has are written.
  void Store(cRun &run) const;

 private:
  eConflictList m_list;
  int m_defaultAction = 4;
  bool m_showPreview = false;
  bool m_setFilter = false;
  bool m_exclude = false;
};

}  // namespace pelmar
