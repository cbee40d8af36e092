/*
 * Runs the conflict checks on the run's candidate list before the preview, and builds the text of
 * each conflict list when the dialog asks for it. ShowConflictLists runs PathsTooLong first, which
 * flags candidates with kPathTooLong. It then runs the double-modification and size-difference
 * lists, and skips each once CancelRun is set. Cancel in any list dialog sets CancelRun through
 * ShowList. ConflictListContent rebuilds its lines from the candidates and parameters each time,
 * so it shows the run as it stands. CheckUnstorableNames finds candidates whose source path does
 * not survive the locale round trip and, unless the run is cancelled, removes them from
 * run.Candidates.
 */
#include "engine/search/conflictchecks.h"

#include <algorithm>
#include <vector>

#include "engine/checks/checkfailure.h"
#include "engine/search/namerules.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "log/logformat.h"
#include "platform/dirsep.h"
#include "platform/relpath.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Measures bytes in the locale encoding, the unit kMaxPathLength is stated in, not UTF-16 units.
int PathLength(const QString &path) { return int(path.toLocal8Bit().size()); }

// The too-long paths of one candidate, as list lines.
QStringList TooLongLines(const cRun &run, const cCandidate &c, const QStringList &srcFolders,
                         const QStringList &destFolders) {
  const cParameters &p = run.P;
  // The source path is always tested, the destination path only when the destination has local
  // paths; value() gives an empty folder for an out-of-range FolderIndex.
  QStringList paths{JoinRoot(p.RunSrcDrive, cRelPath::File(srcFolders.value(c.FolderIndex), c.fileName()))};
  if (RunDestinationFeatures(run).LocalPaths)
    paths << JoinRoot(p.RunDestDrive, cRelPath::File(destFolders.value(c.FolderIndex), c.fileName()));
  QStringList lines;
  for (const QString &path : paths) {
    const int length = PathLength(path);
    // The width 3 is a minimum, so a length of 98 prints as "[098]" and 4100 prints as "[4100]".
    if (length > kMaxPathLength) lines << QStringLiteral("[%1] %2").arg(length, 3, 10, QChar(u'0')).arg(path);
  }
  return lines;
}

QString CommonRootForm(const QString &root) {
  QString form = root;
  // An empty root becomes "/", which strips only the leading separator; "Data" becomes "/Data/",
  // so the root "/Data" never cuts into "/Database/".
  if (!form.startsWith(QChar(kDirSep))) form.prepend(QChar(kDirSep));
  if (!form.endsWith(QChar(kDirSep))) form.append(QChar(kDirSep));
  return form;
}

QStringList FlaggedLines(const cRun &run, std::uint16_t flag) {
  const QStringList folders = run.P.SrcFolders.ToStringList();
  const QString root = CommonRootForm(run.P.CommonRoot);
  QStringList lines;
  for (const cCandidate &c : run.Candidates) {
    if (!(c.Flags & flag)) continue;
    QString folder = folders.value(c.FolderIndex);
    // A folder not below the root is shown whole.
    if (folder.startsWith(root)) folder = folder.mid(root.size());
    lines << folder + c.fileName();
  }
  return lines;
}

// Lets FlaggedList skip both the sound and the dialog when no candidate carries the flag.
bool AnyFlagged(const cRun &run, std::uint16_t flag) {
  for (const cCandidate &c : run.Candidates)
    if (c.Flags & flag) return true;
  return false;
}

// Shows one list with the tray's Cancel disabled meanwhile; Cancel stops the run.
void ShowList(cRun &run, eConflictList list) {
  // Cancel in the tray is turned off while the list is open and turned back on whatever the
  // answer.
  run.Ui.SetTrayCancelEnabled(false);
  if (run.Ui.ShowConflictList(list, run) == kAnswerCancel) run.CancelRun = true;
  run.Ui.SetTrayCancelEnabled(true);
}

cVariableExpander Expander(const cRun &run) {
  // The lambda holds `run` by reference, so the expander must not outlive the run.
  return [&run](const QString &text) { return ExpandForRun(run, text); };
}

// For each folder, the most UTF-16 units that its side paths take before the file name.
std::vector<qsizetype> FolderPathUnits(const cRun &run, const QStringList &srcFolders, const QStringList &destFolders) {
  const cParameters &p = run.P;
  // Sized to the longer folder list; a folder missing from the shorter list reads as empty through
  // value().
  std::vector<qsizetype> units(std::size_t(std::max(srcFolders.size(), destFolders.size())), 0);
  const bool localPaths = RunDestinationFeatures(run).LocalPaths;
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = JoinRoot(p.RunSrcDrive, cRelPath::Directory(srcFolders.value(qsizetype(i)))).size();
    if (localPaths)
      units[i] = std::max(units[i], JoinRoot(p.RunDestDrive, cRelPath::Directory(destFolders.value(qsizetype(i)))).size());
  }
  return units;
}

void PathsTooLong(cRun &run) {
  const cParameters &p = run.P;
  const QStringList srcFolders = p.SrcFolders.ToStringList();
  const QStringList destFolders = p.DestFolders.ToStringList();
  const std::vector<qsizetype> folderUnits = FolderPathUnits(run, srcFolders, destFolders);
  int count = 0;
  for (std::size_t i = 0; i < run.Candidates.size(); ++i) {
    // Keeps the UI responsive on long lists: once every 1000 candidates, starting at the 500th.
    if (i % 1000 == 500) run.Ui.ProcessMessages();
    cCandidate &c = run.Candidates[i];
    // A UTF-16 unit takes at most 3 bytes in the system's encoding: most paths are short
    // enough that they need not be encoded to know it.
    const std::size_t folder = std::size_t(c.FolderIndex);
    const qsizetype nameUnits = c.Name().size() + c.Extension().size();
    // Worked: folder 1000 units + name 300 = 1300, times 3 = 3900 ≤ 4095, skipped unencoded; at
    // 1400 units, 4200 > 4095 sends it to the exact byte count. An out-of-range folder index
    // always takes the exact check.
    if (folder < folderUnits.size() && (folderUnits[folder] + nameUnits) * 3 <= kMaxPathLength) continue;
    const int lines = int(TooLongLines(run, c, srcFolders, destFolders).size());
    if (lines == 0) continue;
    c.Flags |= kPathTooLong;
    // Counts lines, not candidates: a path too long on both sides adds 2 errors.
    count += lines;
  }
  if (count == 0) return;
  RunLog(run, u"PathTooLong", QString::number(count));
  run.ErrorCount += count;
  PlayReportSound(run.Ui, p.Problem4Sound, p.Problem4Beep, p.Problem4File, p.SyncSounds, Expander(run));
  // The sound plays even when the message is off.
  if (p.Problem4Message) ShowList(run, eConflictList::PathTooLong);
}

void FlaggedList(cRun &run, std::uint16_t flag, eConflictList list, bool sound, bool beep, const QString &file) {
  if (!AnyFlagged(run, flag)) return;
  PlayReportSound(run.Ui, sound, beep, file, run.P.SyncSounds, Expander(run));
  ShowList(run, list);
}

QString FullSourcePath(const cRun &run, const QStringList &srcFolders, const cCandidate &c) {
  return JoinRoot(run.P.RunSrcDrive, cRelPath::File(srcFolders.value(c.FolderIndex), c.fileName()));
}

}  // namespace

cConflictListContent ConflictListContent(eConflictList list, const cRun &run) {
  const cParameters &p = run.P;
  cConflictListContent content;
  switch (list) {
    case eConflictList::PathTooLong: {
      content.Info = QStringLiteral(
                         "For these files the path plus file name in source and/or destination is longer than %1 "
                         "characters. In the brackets you see the exact length.")
                         .arg(kMaxPathLength);
      const QStringList srcFolders = p.SrcFolders.ToStringList();
      const QStringList destFolders = p.DestFolders.ToStringList();
      // Recomputes the lengths rather than reading kPathTooLong, so each line carries its exact
      // length.
      for (const cCandidate &c : run.Candidates) content.Lines << TooLongLines(run, c, srcFolders, destFolders);
      break;
    }
    case eConflictList::DoubleModifications:
      content.Info = QStringLiteral(
                         "Since the last successful run %1 these files have been modified both in the source and in "
                         "the destination:")
                         .arg(ShortDateTime(FileTimeToFields(p.LastSuccessfulRun), p.Locale));
      content.Lines = FlaggedLines(run, kDoubleModification);
      break;
    case eConflictList::SizeDifferences:
      content.Info = QStringLiteral(
                         "These files differ in size by more than a factor of %1, or they have different sizes in "
                         "spite of identical date-time stamps:")
                         .arg(p.SizeDifferencesFactor);
      content.Lines = FlaggedLines(run, kSizeDifference);
      break;
    case eConflictList::UnstorableNames: {
      const QStringList srcFolders = p.SrcFolders.ToStringList();
      for (const cCandidate &c : run.Candidates) {
        const QString path = FullSourcePath(run, srcFolders, c);
        // Lists the full source path of every candidate that fails the round trip.
        if (HasNonAnsiCharacters(path)) content.Lines << path;
      }
      break;
    }
  }
  return content;
}

void ShowConflictLists(cRun &run) {
  const cParameters &p = run.P;
  // Runs unconditionally; a Cancel in its list stops the two lists after it.
  PathsTooLong(run);
  if (!run.CancelRun && p.DoubleModificationsWarn)
    FlaggedList(run, kDoubleModification, eConflictList::DoubleModifications, p.Event3Sound, p.Event3Beep, p.Event3File);
  if (!run.CancelRun && p.SizeDifferencesWarn)
    FlaggedList(run, kSizeDifference, eConflictList::SizeDifferences, p.Event4Sound, p.Event4Beep, p.Event4File);
}

void CheckUnstorableNames(cRun &run) {
  cParameters &p = run.P;
  // Destinations that store Unicode names skip the whole check, including the removal.
  if (RunDestinationFeatures(run).UnicodeNames) return;
  const QStringList srcFolders = p.SrcFolders.ToStringList();
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < run.Candidates.size(); ++i) {
    const QString path = FullSourcePath(run, srcFolders, run.Candidates[i]);
    if (!HasNonAnsiCharacters(path)) continue;
    found.push_back(i);
    RunLog(run, u"UNICODEPATH", path);
  }
  if (found.empty()) return;
  run.ErrorCount += int(found.size());
  PlayReportSound(run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds, Expander(run));
  if (p.Problem3Message) {
    // Cleared first so that only the dialog's answer can set it.
    run.ExcludeUnstorableNames = false;
    ShowList(run, eConflictList::UnstorableNames);
    if (!run.CancelRun && run.ExcludeUnstorableNames) {
      for (std::size_t i : found) {
        const QString name = run.Candidates[i].fileName();
        // The same file name found in several folders is added to ExcludeFiles once.
        if (p.ExcludeFiles.Contains(name)) continue;
        p.ExcludeFiles.Add(name);
        p.Modified = true;
      }
    }
  }
  // When cancelled, the candidate list is left as it was.
  if (run.CancelRun) return;
  // One pass closes the gaps: erasing the candidates one by one would move the rest each time.
  std::size_t next = 0, kept = 0;
  for (std::size_t i = 0; i < run.Candidates.size(); ++i) {
    // `found` was filled with increasing indices, which this merge relies on. Example: five
    // candidates and found {1,3} move 2→1 and 4→2, then resize to 3.
    if (next < found.size() && found[next] == i) {
      ++next;
      continue;
    }
    // Avoids moving an element onto itself before the first gap.
    if (kept != i) run.Candidates[kept] = std::move(run.Candidates[i]);
    ++kept;
  }
  run.Candidates.resize(kept);
}

}  // namespace pelmar
