// Steps of a run done by the pre-run checks and the drives.
#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/search/conflictchecks.h"
#include "engine/checks/prerunchecks.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/run/runsteps.h"
#include "engine/checks/spacecheck.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

namespace {

constexpr int kWakeUpPauseMs = 1000;

// Wakes a drive that may be asleep: connects it with the side's login (shares are mounted
// here, so that only answers) and reads its root, which spins a disk up or triggers an
// automount. Results are ignored.
void WakeDrive(cRun &run, const QString &drive, const QString &userName, const QString &password) {
  cDriveServices &drives = RunDrives(run);
  drives.ConnectNetworkDrive(drive, ExpandForRun(run, userName), ExpandForRun(run, password));
  drives.IsDriveAlive(drive);
  run.Ui.Sleep(kWakeUpPauseMs);
}

}  // namespace

void CheckDialUp(cRun &run) { pelmar::CheckDialUp(run); }

void ChecksBeforeDestination(cRun &run) { pelmar::ChecksBeforeDestination(run); }

// Once the overlap check has passed, the three generations turn (before that, the folders or
// archives so named may be the user's own files in the source) and the destination prepares its
// part of the run (an archive's work directory, test file and name; a server's login and stamps
// list).
void ChecksAfterDestination(cRun &run) {
  CheckOverlap(run);
  if (run.CancelRun) return;
  run.P.RotateDestinationGenerations();
  if (run.Destination) run.Destination->PrepareRun();
}

void ChecksAfterSearch(cRun &run) {
  pelmar::ChecksAfterSearch(run);
  if (!run.CancelRun) CheckUnstorableNames(run);
}

void ConflictLists(cRun &run) { ShowConflictLists(run); }

void ChecksBeforeProcessing(cRun &run) {
  CheckDeletionShare(run);
  if (!run.CancelRun) CheckFreeSpace(run);
}

// A destination on a local drive is woken like the source; any other wakes itself (a server
// reconnects).
void WakeUp(cRun &run) {
  const cParameters &p = run.P;
  if (RunDestinationFeatures(run).OnLocalDrive) WakeDrive(run, p.RunDestDrive, p.RunDestUserName, p.RunDestPassword);
  else if (run.Destination) run.Destination->WakeUp();
  WakeDrive(run, p.RunSrcDrive, p.RunSrcUserName, p.RunSrcPassword);
}

void EjectDestination(cRun &run) {
  if (!RunDestinationFeatures(run).OnLocalDrive) return;
  RunDrives(run).EjectDrive(run.P.RunDestDrive, [&run](const cError &failure) {
    RunLog(run, u"NOTEJECTED", failure.path, failure.code);
  });
}

}  // namespace pelmar::RunSteps
