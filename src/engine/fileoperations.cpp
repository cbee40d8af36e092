/*
 * Deletes files and creates or removes directories on local paths for a run, logging each outcome
 * and counting it in the run's counters or errors. DeleteSideFile builds a candidate's path from
 * its folder index and the run's drive, then DeleteFileLogged hands the path to DeleteOne.
 * DeleteOne clears read-only only when the Attributes setting allows it, then either sends the
 * file to the trash or removes it. CreateDirectoryPath and RemoveEmptyDirectory each work on one
 * path, and the latter shows the path through the diagnostic pace.
 */
#include "engine/fileoperations.h"

#include <QStringList>

#include "engine/run.h"
#include "log/log.h"
#include "platform/directories.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/trash.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

// This is bit 1 of Attributes; the copy loop tests the same bit to clear read-only on a target.
constexpr std::int32_t kOverwriteReadOnly = 1;  // flag of the setting Attributes

void LogEntry(cRun &run, QStringView key, const cLogFileText &file, std::uint32_t code = 0) {
  if (run.Log) run.Log->WriteFileEntry(key, file, code);
}

// The diagnostic pace of ShowExtra: show the name, let messages run, wait unless Shift is held.
void ShowExtraPace(cRun &run, const QString &text) {
  if (!run.P.ShowExtra) return;
  run.Ui.InfoExtra(text);
  run.Ui.ProcessMessages();
  // It waits only when a slowdown is set, and holding Shift skips the wait.
  if (run.P.SlowDown > 0 && !run.Ui.ShiftHeld()) run.Ui.Sleep(run.P.SlowDown);
}

std::uint32_t DeleteOne(cRun &run, const QString &path, std::uint32_t attributes) {
  if (attributes & attr::kReadOnly) {
    // Without permission, nothing is attempted, and the read-only refusal code is returned as the
    // failure.
    if (!(run.P.Attributes & kOverwriteReadOnly)) return fileop::kReadOnlyNotAllowed;
    SetFileAttributes(path, attributes & ~attr::kReadOnly);
  }
  if (run.P.Recycle) {
    return DeleteToRecycleBin(run, path);
  }
  return RemoveFile(path).code;
}

}  // namespace

std::uint32_t DeleteToRecycleBin(cRun &run, const QString &path, cError *reason) {
  // A path that is not an existing file is reported as not found without touching the trash.
  if (!IsExistingFile(path)) return win::kFileNotFound;
  auto moved = MoveToTrash(path, run.Env);
  run.Ui.ProcessMessages();
  if (!moved && reason) *reason = moved.error();
  // The file may be gone even when the trash reported a failure, and the other way round.
  return IsExistingFile(path) ? fileop::kStillExistsAfterRecycle : 0;
}

QString SideFilePath(const cRun &run, const cCandidate &candidate, eSide side) {
  const bool source = side == eSide::Source;
  const auto &folders = source ? run.P.SrcFolders : run.P.DestFolders;
  // An out-of-range folder index, such as -1, falls back to the root separator, so the path
  // becomes the drive's root followed by the file name.
  const QString folder = candidate.FolderIndex >= 0 && candidate.FolderIndex < folders.Count()
                             ? folders[candidate.FolderIndex]
                             : QString(QChar(kDirSep));
  return joinDrive(source ? run.P.RunSrcDrive : run.P.RunDestDrive, folder) + candidate.fileName();
}

std::uint32_t DeleteSideFile(cRun &run, const cCandidate &candidate, eSide side, const cLogFileText *details) {
  const cFileInfo &info = side == eSide::Source ? candidate.SrcInfo : candidate.DestInfo;
  return DeleteFileLogged(run, SideFilePath(run, candidate, side), info.FileAttributes, details);
}

std::uint32_t DeleteFileLogged(cRun &run, const QString &path, std::uint32_t attributes,
                               const cLogFileText *details) {
  cLogFileText entry = details ? *details : cLogFileText{};
  // The logged entry keeps the caller's details but always carries the path actually deleted.
  entry.path = path;
  const std::uint32_t code = DeleteOne(run, path, attributes);
  if (code == 0) {
    LogEntry(run, u"FILEDELETED", entry);
    ++run.Counters.FilesDeleted;
  } else {
    LogEntry(run, u"FILENOTDELETED", entry, code);
    run.CountError();
  }
  return code;
}

int CreateDirectoryPath(cRun &run, const QString &path) {
  // Creates each missing prefix from the top down. For example, "/a/b" is tried as "/a/" and then
  // "/a/b/", and prefixes that exist are skipped. SkipEmptyParts drops doubled separators, and the
  // leading separator keeps an absolute path absolute.
  const QStringList parts = path.split(QChar(kDirSep), Qt::SkipEmptyParts);
  QString prefix = path.startsWith(QChar(kDirSep)) ? QString(QChar(kDirSep)) : QString();
  int created = 0;
  for (const QString &part : parts) {
    prefix += part + QChar(kDirSep);
    if (IsExistingDirectory(prefix)) continue;
    // A failed level is logged and counted, but the deeper levels are still tried. The return
    // value counts only the levels that were created.
    if (const cError e = CreateDirectory(prefix)) {
      LogEntry(run, u"DIRECTORYNOTCREATED", {prefix}, e.code);
      run.CountError();
    } else {
      LogEntry(run, u"DIRECTORYCREATED", {prefix});
      ++run.Counters.DirsCreated;
      ++created;
    }
  }
  return created;
}

bool RemoveEmptyDirectory(cRun &run, const QString &path) {
  // A missing or non-empty directory returns false with no log entry and no error count.
  if (!IsExistingDirectory(path) || !IsDirectoryEmpty(path)) return false;
  std::uint32_t code = 0;
  auto attributes = GetFileAttributes(path);
  if (!attributes) {
    code = attributes.error().code;
  } else if (*attributes & attr::kReadOnly) {
    // Here all attributes are cleared, not just read-only.
    if (run.P.Attributes & kOverwriteReadOnly) SetFileAttributes(path, 0);
    else code = win::kAccessDenied;
  }
  // The pace is shown even when the attribute step has already failed.
  ShowExtraPace(run, path);
  if (code == 0) code = RemoveDirectory(path).code;
  if (code == 0) {
    LogEntry(run, u"DIRECTORYDELETED", {path});
    ++run.Counters.DirsDeleted;
    return true;
  }
  LogEntry(run, u"DIRECTORYNOTDELETED", {path}, code);
  run.CountError();
  return false;
}

}  // namespace pelmar
