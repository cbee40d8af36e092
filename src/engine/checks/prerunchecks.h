// The checks a run makes before it searches and right after the search. Each one runs only
// while CancelRun is clear, in the order given; a failing check logs and reports its key,
// counts the error and sets CancelRun (see FailCheck), and the later checks do not run.
#pragma once

namespace pelmar {

class cRun;
class cParameters;

// With NoDialup set: DIALUPACTIVE when a dial-up connection is active. An unknown state does
// not hold the run back.
void CheckDialUp(cRun &run);

// Before the effective destination is known: label found (LABELNOTFOUND), SameDrive, the
// source drive name (BADDRIVE), the server name (BADSERVER) or destination drive name
// (BADDRIVE), the destination directory name and the search directories, none of which may
// climb out of its drive with ".." (BADDIRECTORY), the archive name (BADARCHIVE),
// nothing to do (NOTHINGTODO), identical paths (IDENTICAL), the source drive ready, the
// destination label (WRONGLABEL), the format offer, the destination drive ready, and the
// midnight question (MIDNIGHT, not an error; Yes sets DateOffset to 1).
void ChecksBeforeDestination(cRun &run);

// After the effective destination is known: OVERLAP.
void CheckOverlap(cRun &run);

// After the search: the drives still reachable (DRIVEDEAD), identical paths after shortening
// (IDENTICAL), and a shortened destination that holds the searched tree (OVERLAP).
void ChecksAfterSearch(cRun &run);

// The source drive and, unless the destination is an FTP server, the destination drive are
// still reachable; otherwise logs and reports DRIVEDEAD, counts the error, sets CancelRun and
// returns false. After the search, and with MonitorPulse for every directory pair searched.
bool CheckDrivesAlive(cRun &run);

// The run has nothing to do: no search directory, or no mask that can lead to an action
// (compare masks; enforce masks when the destination may be touched; delete masks when both
// sides may be).
bool NothingToDo(const cParameters &p);

}  // namespace pelmar
