// The file and directory operations of a run that log their own entries: deleting one side's
// file of a candidate, creating a directory path level by level, and removing an empty
// directory, on either side's tree (engine/run/rundestination.h). Each writes its log entry, counts
// its result in the run and never asks anything.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "engine/run/rundestination.h"
#include "log/logformat.h"
#include "platform/relpath.h"
#include "platform/result.h"

namespace pelmar {

class cRun;
struct cCandidate;
struct cFileInfo;

// Moves a file to the Recycle Bin (the trash, platform/trash.h) and lets messages run. Returns
// 0 when the file is gone, 2 when the path is not an existing file (a directory is not), and
// 12101 when the file still exists afterwards; `reason`, when given, then receives the
// system's failure.
std::uint32_t DeleteToRecycleBin(cRun &run, const QString &path, cError *reason = nullptr);

// The place of one side's file of a candidate inside that side's tree: the folder of the
// candidate's folder index (the root when the index is outside the folder list) + its name.
cRelPath SideRelPath(const cRun &run, const cCandidate &candidate, eSide side);

// The full path of one side's file of a candidate as logs and windows show it: that side's
// Display of SideRelPath.
QString SideFilePath(cRun &run, const cCandidate &candidate, eSide side);

// Whether `file` of `tree` still has the write time `info` (the search's) gives it, so that what
// the run decided about it still holds. Only trees of local paths are looked at (the others
// have no cheap look); a file that cannot be looked at, or is gone, counts as unchanged, and the
// operation on it reports what it finds.
bool UnchangedSinceSearch(const cRun &run, cDestination &tree, const cRelPath &file, const cFileInfo &info);

// Deletes one side's file of a candidate. A file with the read-only attribute is deleted only
// when the setting Attributes has the flag 1 (its read-only attribute is cleared first);
// otherwise the result is 12102 without trying. With Recycle the file goes to the trash,
// otherwise it is removed. Logs FILEDELETED (counting FilesDeleted) or FILENOTDELETED with the
// code (counting an error). `details`, when given, carries the size, date and time texts of
// the file for the entry (its path is filled in here). Returns 0 or the code.
// The file is deleted only as the search saw it: on a tree of local paths, a file whose write
// time is no longer the candidate's is left alone, logged as not deleted with 32 and counted.
std::uint32_t DeleteSideFile(cRun &run, const cCandidate &candidate, eSide side,
                             const cLogFileText *details = nullptr);
// Deletes one side's file that the run itself has just written (a copy that failed its check),
// as DeleteSideFile does without comparing it with the search.
std::uint32_t DeleteWrittenSideFile(cRun &run, const cCandidate &candidate, eSide side);

// Deletes the file `file` of `tree` as DeleteSideFile does, with `attributes` as that file's
// known attributes (the read-only rule looks at them).
std::uint32_t DeleteFileLogged(cRun &run, cDestination &tree, const cRelPath &file, std::uint32_t attributes,
                               const cLogFileText *details = nullptr);

// Creates every missing directory of `directory` in `tree` from the top down. Each one created
// is logged as DIRECTORYCREATED and counted in DirsCreated; each failure is logged as
// DIRECTORYNOTCREATED with its code and counted as an error, and the walk goes on with the
// next level. Returns the number of directories created.
int CreateDirectoryPath(cRun &run, cDestination &tree, const cRelPath &directory);

// CreateDirectoryPath in two steps, for directories made before the run reports them: the
// levels tried, each with the path shown and its result (0 when made), and their entries and
// counts. `stopAtFailure` ends the walk at the first level that could not be made.
struct cDirectoryMade {
  QString shown;
  std::uint32_t code = 0;
  cRelPath level;  // the level itself
};
std::vector<cDirectoryMade> MakeDirectoryPath(cDestination &tree, const cRelPath &directory, bool stopAtFailure);
// Logs and counts `made` as CreateDirectoryPath does; returns the number of directories made.
int ReportDirectoriesMade(cRun &run, const std::vector<cDirectoryMade> &made);

// Removes `directory` of `tree` when it is an existing, empty directory (a hidden entry makes
// it non-empty); otherwise nothing happens and nothing is logged. A read-only directory is
// removed only when Attributes has the flag 1 (else 5, access denied). With ShowExtra the path
// is shown and the run paces by SlowDown. Logs DIRECTORYDELETED (counting DirsDeleted) and
// returns true, or logs DIRECTORYNOTDELETED with the code (counting an error) and returns false.
bool RemoveEmptyDirectory(cRun &run, cDestination &tree, const cRelPath &directory);

// True when the setting Attributes allows overwriting and deleting read-only files.
bool OverwritesReadOnly(const cRun &run);

}  // namespace pelmar
