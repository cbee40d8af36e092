/*
 * Carries out the preview's expand and reduce source commands. SourceEntries turns the chosen
 * candidates into distinct list entries. ApplySourceChange adds the absent ones to the profile
 * list that SourceList picks, or removes the present ones from it, and only then asks about each
 * entry it actually changed. For an entry answered Yes or All, Matches finds every candidate of
 * the run that the entry stands for, and GiveCategory hands them RuleOf's category through the
 * model.
 */
#include "engine/preview/sourcechange.h"

#include "engine/preview/categories.h"
#include "engine/preview/previewmodel.h"
#include "engine/preview/previewtexts.h"
#include "engine/run/run.h"
#include "engine/search/filemask.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

enum class eRule { Skip, Delete, ForwardOrBackward, Enforce };

// What a command gives the matched candidates: expanding a list widens what the run copies,
// reducing it narrows it, and the lists of exclusions work the other way round.
eRule RuleOf(const cSourceChange &change) {
  switch (change.List) {
    case eSourceList::SearchDirectories: return change.Expand ? eRule::ForwardOrBackward : eRule::Skip;
    case eSourceList::ExcludeDirectories: return change.Expand ? eRule::Skip : eRule::ForwardOrBackward;
    case eSourceList::CompareFiles: return change.Expand ? eRule::ForwardOrBackward : eRule::Skip;
    case eSourceList::EnforceFiles: return change.Expand ? eRule::Enforce : eRule::ForwardOrBackward;
    case eSourceList::DeleteFiles: return change.Expand ? eRule::Delete : eRule::Skip;
    case eSourceList::ExcludeFiles: return change.Expand ? eRule::Skip : eRule::ForwardOrBackward;
  }
  // Reached only for a List value outside the six cases; such a command then gives Skip.
  return eRule::Skip;
}

QString Ending(eRule rule, bool enforceBackward) {
  switch (rule) {
    case eRule::Skip: return QStringLiteral("to Skip?");
    case eRule::Delete: return QStringLiteral("to Delete?");
    case eRule::ForwardOrBackward: return QStringLiteral("to Forward or Backward, respectively?");
    // SourceQuestion always passes false here, so the question says "Forward or Skip";
    // ApplySourceChange swaps in "Delete" when the profile has EnforceBackward set.
    case eRule::Enforce:
      return QStringLiteral("to Forward or ") + (enforceBackward ? QStringLiteral("Delete") : QStringLiteral("Skip")) +
             QStringLiteral(", respectively?");
  }
  return {};
}

// Indexed by int(change.List), so the titles must follow the values of eSourceList in the order of
// RuleOf's cases.
const char *const kTitles[] = {
    "Current list of directories to be searched:", "Current list of directories to be excluded:",
    "Current list of files to be compared:",       "Current list of files to be enforced:",
    "Current list of files to be deleted:",        "Current list of files to be excluded:",
};

QString CountTextOf(const cSourceChange &change, int count) {
  const QString noun = IsDirectoryList(change.List) ? (count == 1 ? QStringLiteral("directory") : QStringLiteral("directories"))
                       : change.Wide               ? (count == 1 ? QStringLiteral("file type") : QStringLiteral("file types"))
                                                   : (count == 1 ? QStringLiteral("file") : QStringLiteral("files"));
  const QString verb = change.Expand ? QStringLiteral(" added.") : QStringLiteral(" removed.");
  // A count of 1 takes the singular noun and any other count, 0 included, the plural, so a reduce
  // that removed nothing reads "0 files removed.".
  return (count == 1 ? QStringLiteral("1") : QString::number(count)) + u' ' + noun + verb;
}

// The candidates an entry stands for.
std::vector<int> Matches(const cPreviewModel &model, const cSourceChange &change, const QString &entry) {
  const cRun &run = model.Run();
  std::vector<int> out;
  if (IsDirectoryList(change.List)) {
    // Wide entries end in "*". Cutting it off and matching by prefix makes "\Docs\*" cover both
    // "\Docs\" and "\Docs\Old\", while a plain entry needs the exact directory.
    const QString dir = change.Wide ? entry.chopped(1) : entry;
    for (std::size_t i = 0; i < run.Candidates.size(); ++i) {
      const QString own = SideDirectory(run.P, run.Candidates[i], ePreviewSide::Source);
      if (change.Wide ? own.startsWith(dir) : own == dir) out.push_back(int(i));
    }
  } else {
    // A one-entry mask list tested against name plus extension, so a type entry such as "*.txt" is
    // matched like any other mask.
    const cMaskList mask(QStringList{entry});
    for (std::size_t i = 0; i < run.Candidates.size(); ++i)
      if (mask.Matches(run.Candidates[i].Name() + run.Candidates[i].Extension())) out.push_back(int(i));
  }
  return out;
}

void GiveCategory(cPreviewModel &model, eRule rule, const std::vector<int> &candidates, bool enforceBackward) {
  switch (rule) {
    case eRule::Skip: model.SetCategoryOf(candidates, [](const cCandidate &) { return kSkip; }); break;
    case eRule::Delete: model.SetCategoryOf(candidates, [](const cCandidate &) { return kDelete; }); break;
    case eRule::ForwardOrBackward: model.SetCategoryOf(candidates, ForwardOrBackward); break;
    case eRule::Enforce: {
      // First all to Delete (or Skip), then Forward, which takes only pairs with a source file.
      const std::uint16_t first = enforceBackward ? kDelete : kSkip;
      model.SetCategoryOf(candidates, [first](const cCandidate &) { return first; });
      model.SetCategoryOf(candidates, [](const cCandidate &) { return kForward; });
      break;
    }
  }
}

}  // namespace

QStringList SourceEntries(const cPreviewModel &model, const cSourceChange &change, const std::vector<int> &candidates) {
  const cRun &run = model.Run();
  QStringList entries;
  for (const int index : candidates) {
    const cCandidate &c = run.Candidates[std::size_t(index)];
    QString entry;
    if (IsDirectoryList(change.List))
      entry = SideDirectory(run.P, c, ePreviewSide::Source) + (change.Wide ? QStringLiteral("*") : QString());
    else
      entry = change.Wide ? QStringLiteral("*") + c.Extension().toLower() : c.Name() + c.Extension();
    // Empty entries are dropped, and a duplicate keeps its first position, which gives pair order.
    if (!entry.isEmpty() && !entries.contains(entry)) entries << entry;
  }
  return entries;
}

QString SourceQuestion(const cSourceChange &change, const QString &entry) {
  const eRule rule = RuleOf(change);
  // Two line breaks and an indent set the directory or name apart in the dialog.
  const QString lines = QStringLiteral("\r\r  ");
  if (IsDirectoryList(change.List)) {
    const QString dir = change.Wide ? entry.chopped(1) : entry;
    return QStringLiteral("Do you want to set all files in the directory") + lines + dir +
           (change.Wide ? QStringLiteral("\r\rand all of its subdirectories ") : QStringLiteral("\r\r")) +
           Ending(rule, false);
  }
  // The EnforceBackward part of the ending is filled in by the caller's profile (see Apply).
  return (change.Wide ? QStringLiteral("Do you want to set all files with the extension") + lines + entry.mid(1)
                      : QStringLiteral("Do you want to set all files with the name") + lines + entry) +
         QStringLiteral("\r\r") + Ending(rule, false);
}

cSourceChangeOutcome ApplySourceChange(cPreviewModel &model, const cSourceChange &change,
                                       const std::vector<int> &candidates,
                                       const std::function<eSourceAnswer(const QString &question, bool several)> &ask) {
  // A reference into the run's parameters, so adding and deleting here edits the profile itself.
  cParameters &p = model.Run().P;
  TMyTntStringList &list = SourceList(p, change.List);
  QStringList changed;
  for (const QString &entry : SourceEntries(model, change, candidates)) {
    // Adding an entry that is already listed, or removing one that is not listed, changes nothing
    // and is not counted.
    const int at = list.IndexOf(entry);
    if (change.Expand && at < 0) {
      list.Add(entry);
      changed << entry;
    } else if (!change.Expand && at >= 0) {
      list.Delete(at);
      changed << entry;
    }
  }
  cSourceChangeOutcome outcome;
  outcome.Changed = int(changed.size());
  outcome.CountText = CountTextOf(change, outcome.Changed);
  outcome.ListTitle = QString::fromUtf8(kTitles[int(change.List)]);
  // With nothing changed, no question is asked and Modified stays as it was; the outcome still
  // carries the count text and the title.
  if (changed.isEmpty()) return outcome;
  p.Modified = true;
  const eRule rule = RuleOf(change);
  bool all = false;
  for (const QString &entry : changed) {
    if (!all) {
      QString question = SourceQuestion(change, entry);
      // Ending is built without the profile, so the Enforce wording is patched here.
      if (rule == eRule::Enforce && p.EnforceBackward) question.replace(QStringLiteral("Forward or Skip"), QStringLiteral("Forward or Delete"));
      const eSourceAnswer answer = ask(question, changed.size() > 1);
      // No passes over only this entry; All turns off the questions, so the remaining entries get
      // their categories without being asked.
      if (answer == eSourceAnswer::No) continue;
      all = answer == eSourceAnswer::All;
    }
    // Matches searches all of the run's candidates, so the category can reach pairs beyond those
    // the command was given.
    GiveCategory(model, rule, Matches(model, change, entry), p.EnforceBackward);
  }
  return outcome;
}

}  // namespace pelmar
