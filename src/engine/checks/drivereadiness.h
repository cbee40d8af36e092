// Waiting for a drive to be ready before a run: reading its free space, asking the user to
// retry while it is not ready, and connecting with the profile's login after a password or
// logon failure.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cRun;

// Reads the free space of `drive` into `freeSpace` until it is ready. A drive that is not
// ready is logged and reported as DRIVENOTREADY (counted each time); the answer No sets
// CancelRun, any other answer reads again. A password or logon failure on the first attempt
// connects with the login instead (ConnectWithLogin); when no login can be had, PASSWORD is
// logged (without a report), the error counted and CancelRun set. `userName` and `password`
// are the run's login values of that side; a login typed by the user replaces them.
void WaitUntilDriveReady(cRun &run, const QString &drive, std::int64_t &freeSpace, QString &userName,
                         QString &password);

// Connects `drive` with the expanded login. When the user name or password is empty, plays the
// sound of the group Others and, when that group's report is switched on, asks for both; the
// answers replace `userName` and `password`. Returns false when either is still empty,
// otherwise true whatever the connection itself answers.
bool ConnectWithLogin(cRun &run, const QString &drive, QString &userName, QString &password);

}  // namespace pelmar
