// Steps of a run done by the pre-run checks and the drives.
#include "engine/destinations/ziprun.h"
#include "engine/destinations/ftprun.h"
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

// Zip and FTP destinations add their preparation here (temporary directory, test file and
// archive name; login and stamps list) once the overlap check has passed.
void ChecksAfterDestination(cRun &run) {
  CheckOverlap(run);
  if (!run.CancelRun && run.Zip) run.Zip->Prepare();
  // The FTP destination is made here rather than by MakeRunDestination: making it logs in.
  if (!run.CancelRun && run.P.DestType == kDestFtp && !run.Destination) run.Destination = OpenFtpDestination(run);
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

// An FTP destination wakes its server by reconnecting (the FTP module's part).
void WakeUp(cRun &run) {
  const cParameters &p = run.P;
  if (auto *ftp = dynamic_cast<cFtpDestination *>(run.Destination.get())) {
    // Log out, wait, log in again; the outcome only shows in the session's logged-in mark.
    ftp->Session().Logout();
    run.Ui.Sleep(kWakeUpPauseMs);
    ftp->Session().Login();
  } else if (RunDestinationFeatures(run).OnLocalDrive) {
    WakeDrive(run, p.RunDestDrive, p.RunDestUserName, p.RunDestPassword);
  }
  WakeDrive(run, p.RunSrcDrive, p.RunSrcUserName, p.RunSrcPassword);
}

void EjectDestination(cRun &run) {
  if (!RunDestinationFeatures(run).OnLocalDrive) return;
  RunDrives(run).EjectDrive(run.P.RunDestDrive, [&run](const cError &failure) {
    RunLog(run, u"NOTEJECTED", failure.path, failure.code);
  });
}

}  // namespace pelmar::RunSteps
