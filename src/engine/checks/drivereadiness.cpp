/*
 * Loops on the drive's free space until the drive is ready or the run is cancelled. Each not-ready
 * state is reported, and after a password or logon failure one login is tried.
 */
#include "engine/checks/drivereadiness.h"

#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/run.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

constexpr std::uint32_t kLogonFailure = 1326;

}  // namespace

bool ConnectWithLogin(cRun &run, const QString &drive, QString &userName, QString &password) {
  const cParameters &p = run.P;
  QString user = ExpandForRun(run, userName);
  QString secret = ExpandForRun(run, password);
  // The expanded values decide; the raw `userName` and `password` change only when the user types
  // a login.
  if (user.isEmpty() || secret.isEmpty()) {
    PlayReportSound(run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds,
                    [&run](const QString &text) { return ExpandForRun(run, text); });
    if (p.Problem3Message) {
      run.Ui.SetTrayCancelEnabled(false);
      // Works on copies, so a cancelled dialog leaves both values untouched.
      QString typedUser = user, typedSecret = secret;
      if (run.Ui.AskLogin(drive, typedUser, typedSecret)) {
        userName = typedUser;
        password = typedSecret;
        user = ExpandForRun(run, userName);
        secret = ExpandForRun(run, password);
      }
      run.Ui.SetTrayCancelEnabled(true);
    }
    if (user.isEmpty() || secret.isEmpty()) return false;
  }
  // The connection's code is ignored; the next free-space read shows whether it worked.
  RunDrives(run).ConnectNetworkDrive(drive, user, secret);
  return true;
}

void WaitUntilDriveReady(cRun &run, const QString &drive, std::int64_t &freeSpace, QString &userName,
                         QString &password) {
  cDriveServices &drives = RunDrives(run);
  bool firstTry = true;
  while (!run.CancelRun) {
    const cFreeSpace space = drives.GetFreeSpace(drive);
    freeSpace = space.Bytes;
    if (space.Bytes != kDriveNotReady) return;
    const bool loginFailure = space.Code == win::kInvalidPassword || space.Code == kLogonFailure;
    if (!firstTry || !loginFailure) {
      // Resetting firstTry after a report lets a later login failure try one more login.
      firstTry = true;
      RunLog(run, u"DRIVENOTREADY", drive, space.Code);
      // Only No cancels; the error is counted whatever the answer.
      if (RunReport(run, eReportKey::DRIVENOTREADY, drive, {}, {}, space.Code) == kAnswerNo) run.CancelRun = true;
      run.CountError();
      continue;
    }
    firstTry = false;
    // After a successful connect the loop reads again; a second login failure in a row is reported
    // instead.
    if (!ConnectWithLogin(run, drive, userName, password)) {
      RunLog(run, u"PASSWORD", drive);
      run.CancelRun = true;
      run.CountError();
    }
  }
}

}  // namespace pelmar
