/*
 * Deletes, creates and removes files and directories on either side's tree, logging and counting
 * each result in the run. Paths come from SideRelPath, which joins a candidate's folder and file
 * name. Deletions pass through LogDeletion, which picks the entry and counter from the result
 * code. MakeDirectoryPath and ReportDirectoriesMade split directory creation so levels can be made
 * early and logged later, while CreateDirectoryPath does both steps at once.
 */
#include "engine/fileops/fileoperations.h"

#include <QStringList>

#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "log/log.h"
#include "platform/directories.h"
#include "platform/dirlister.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/trash.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

constexpr std::int32_t kOverwriteReadOnly = 1;  // flag of the setting Attributes

}  // namespace

std::uint32_t DeleteToRecycleBin(cRun &run, const QString &path, cError *reason) {
  // A missing path or a directory returns kFileNotFound without touching the trash.
  if (!IsExistingFile(path)) return win::kFileNotFound;
  auto moved = MoveToTrash(path, run.Env);
  // Lets pending UI messages run after the move to the trash, which may take a while.
  run.Ui.ProcessMessages();
  if (!moved && reason) *reason = moved.error();
  // The file may be gone even when the trash reported a failure, and the other way round.
  return IsExistingFile(path) ? fileop::kStillExistsAfterRecycle : 0;
}

bool OverwritesReadOnly(const cRun &run) { return run.P.Attributes & kOverwriteReadOnly; }

cRelPath SideRelPath(const cRun &run, const cCandidate &candidate, eSide side) {
  const auto &folders = side == eSide::Source ? run.P.SrcFolders : run.P.DestFolders;
  // A negative or out-of-range index leaves the folder empty, so the file sits at the tree root:
  // the separator followed by its name.
  const bool known = candidate.FolderIndex >= 0 && candidate.FolderIndex < folders.Count();
  // Built in one string: the loop asks for both sides of every file, more than once.
  const QString folder = known ? folders[candidate.FolderIndex] : QString();
  QString text;
  // Reserves room for the folder, up to two added separators and the name, so the appends do not
  // reallocate.
  text.reserve(folder.size() + 2 + candidate.FileNameBound());
  // A separator is added only where the folder lacks one: folder "a" becomes separator, "a",
  // separator, then the name.
  if (!folder.startsWith(QChar(kDirSep))) text += QChar(kDirSep);
  text += folder;
  if (!text.endsWith(QChar(kDirSep))) text += QChar(kDirSep);
  candidate.AppendFileName(text);
  return cRelPath::FromText(text);
}

QString SideFilePath(cRun &run, const cCandidate &candidate, eSide side) {
  return RunSide(run, side).Display(SideRelPath(run, candidate, side));
}

bool UnchangedSinceSearch(const cRun &run, cDestination &tree, const cRelPath &file, const cFileInfo &info) {
  // Trees without local paths count as unchanged and are not looked at.
  if (!tree.Features().LocalPaths) return true;
  const QByteArray name = file.Name().toUtf8();
  cDirListing listed;
  // Lists only this one name in the parent, using the run's time base so that the write time
  // compares with the search's.
  const std::uint32_t code = ListSomeEntries(tree.Display(file.Parent()), {std::string_view(name.constData(), std::size_t(name.size()))},
                                             TimeBaseOf(run.P), listed);
  // A failed listing or a missing entry counts as unchanged, leaving the operation itself to
  // report what it finds.
  if (code != 0 || listed.Entries().empty()) return true;
  return listed.Entries().front().Info.WriteTime == info.WriteTime;
}

namespace {

// Logs and counts the deletion of `file` with its result `code`; returns the code.
std::uint32_t LogDeletion(cRun &run, const cDestination &tree, const cRelPath &file, const cLogFileText *details,
                          std::uint32_t code) {
  // Works on a copy, so the caller's details are untouched; the path is always filled in here.
  cLogFileText entry = details ? *details : cLogFileText{};
  entry.path = tree.Display(file);
  if (code == 0) {
    RunLogFiles(run, u"FILEDELETED", entry);
    ++run.Counters.FilesDeleted;
  } else {
    RunLogFiles(run, u"FILENOTDELETED", entry, code);
    run.CountError();
  }
  return code;
}

}  // namespace

std::uint32_t DeleteSideFile(cRun &run, const cCandidate &candidate, eSide side, const cLogFileText *details) {
  const cFileInfo &info = side == eSide::Source ? candidate.SrcInfo : candidate.DestInfo;
  cDestination &tree = RunSide(run, side);
  const cRelPath file = SideRelPath(run, candidate, side);
  // Written to since the search (while the preview was open, say): what the run decided was
  // about another version, which is left alone, as a copy leaves a source that changes.
  if (!UnchangedSinceSearch(run, tree, file, info)) return LogDeletion(run, tree, file, details, win::kSharingViolation);
  return DeleteFileLogged(run, tree, file, info.FileAttributes, details);
}

std::uint32_t DeleteWrittenSideFile(cRun &run, const cCandidate &candidate, eSide side) {
  const cFileInfo &info = side == eSide::Source ? candidate.SrcInfo : candidate.DestInfo;
  return DeleteFileLogged(run, RunSide(run, side), SideRelPath(run, candidate, side), info.FileAttributes);
}

std::uint32_t DeleteFileLogged(cRun &run, cDestination &tree, const cRelPath &file, std::uint32_t attributes,
                               const cLogFileText *details) {
  cRunTransfer transfer(run);
  return LogDeletion(run, tree, file, details, tree.Remove(file, attributes, OverwritesReadOnly(run), transfer));
}

std::vector<cDirectoryMade> MakeDirectoryPath(cDestination &tree, const cRelPath &directory, bool stopAtFailure) {
  // SkipEmptyParts keeps leading, trailing or doubled separators from producing empty levels.
  const QStringList parts = directory.Text().split(QChar(kDirSep), Qt::SkipEmptyParts);
  std::vector<cDirectoryMade> made;
  cRelPath level;
  for (const QString &part : parts) {
    // Each level extends the previous one by one part: "a/b/c" tries "a", then "a/b", then
    // "a/b/c".
    level = cRelPath::Directory(level.Text() + part);
    // Existing levels are skipped and not recorded, so the result holds only levels that were
    // tried.
    if (tree.HasDirectory(level)) continue;
    made.push_back({tree.Display(level), tree.MakeDirectory(level), level});
    // Without stopAtFailure the walk goes on to deeper levels after a failure, recording each of
    // them.
    if (made.back().code && stopAtFailure) break;
  }
  return made;
}

int ReportDirectoriesMade(cRun &run, const std::vector<cDirectoryMade> &made) {
  int created = 0;
  // Only levels with code 0 are counted as created; with codes 0 and a nonzero one, this logs one
  // DIRECTORYCREATED and one DIRECTORYNOTCREATED and returns 1.
  for (const cDirectoryMade &level : made) {
    if (level.code) {
      RunLogFiles(run, u"DIRECTORYNOTCREATED", {level.shown}, level.code);
      run.CountError();
    } else {
      RunLogFiles(run, u"DIRECTORYCREATED", {level.shown});
      ++run.Counters.DirsCreated;
      ++created;
    }
  }
  return created;
}

int CreateDirectoryPath(cRun &run, cDestination &tree, const cRelPath &directory) {
  return ReportDirectoriesMade(run, MakeDirectoryPath(tree, directory, false));
}

bool RemoveEmptyDirectory(cRun &run, cDestination &tree, const cRelPath &directory) {
  const std::uint32_t code = tree.RemoveEmptyDirectory(directory, OverwritesReadOnly(run));
  // Not found, path not found and not empty mean there was nothing to remove, so these return
  // false with no entry and no error counted.
  if (code == win::kFileNotFound || code == win::kPathNotFound || code == win::kDirNotEmpty) return false;
  const QString shown = tree.Display(directory);
  // Paces only for removals that were really attempted, before their entry is written.
  PaceExtra(run, shown);
  if (code == 0) {
    RunLogFiles(run, u"DIRECTORYDELETED", {shown});
    ++run.Counters.DirsDeleted;
    return true;
  }
  RunLogFiles(run, u"DIRECTORYNOTDELETED", {shown}, code);
  run.CountError();
  return false;
}

}  // namespace pelmar
