// The conflict lists shown before the preview: paths too long for the system, files modified
// on both sides since the last successful run, and files whose sizes disagree.
#pragma once

#include <QString>
#include <QStringList>

#include "engine/run/runui.h"

namespace pelmar {

class cRun;

// The longest path the system accepts, in bytes of the locale's code set (PATH_MAX less the
// terminating NUL).
constexpr int kMaxPathLength = 4095;

// What a conflict list shows: the text above the list and its lines.
struct cConflictListContent {
  QString Info;
  QStringList Lines;
};

// The content of `list` for the run as it stands: for PathTooLong one line "[%03d] %s" (length,
// path) per full path longer than kMaxPathLength (source path, and destination path for a
// directory destination); for the two other lists one line per flagged candidate, its source
// folder without the common root followed by its file name.
cConflictListContent ConflictListContent(eConflictList list, const cRun &run);

// The three lists in order, each only while CancelRun is clear:
// - paths too long: flags the candidates PathTooLong, logs "PathTooLong" with the number of
//   lines, adds that number to ErrorCount, plays the sound of the group "Interruption on
//   error" and, when that group's report is on, shows the list; Cancel sets CancelRun;
// - double modifications, when DoubleModificationsWarn is set and a candidate has the flag:
//   the sound of event 3 and the list; Cancel sets CancelRun;
// - size differences, when SizeDifferencesWarn is set, likewise with the sound of event 4.
void ShowConflictLists(cRun &run);

// The names a Zip archive or an FTP server cannot store (for other destinations nothing): the
// candidates whose full source path the system's code set cannot carry. Each is logged as
// UNICODEPATH and counted as an error; the sound of the report group "Others" plays and, when that
// group's report is on, the list is shown: Cancel sets CancelRun, OK with "Exclude from source"
// adds each file's name to ExcludeFiles (once) and sets Modified. Unless the run was cancelled
// the candidates are then removed, so nothing tries to store them.
void CheckUnstorableNames(cRun &run);

}  // namespace pelmar
