// The FTP destination's part of a run: preparing the session and logging in, fetching the
// stamps list (with its server lock), and at the end writing and uploading the list, unlocking
// and logging out; and retrieving one server file for viewing.
//
// Log entries: FTPSERVER, PASSWORD, LOGINFAILED, STAMPSLISTCOPIEDFROMSERVER, STAMPSLISTREAD,
// STAMPSLISTWRITTEN, STAMPSLISTCOPIEDTOSERVER, LOGOUTFAILED, FTPNAMEREFUSED (a listed name
// that cannot be a local name, counted as an error), FTPNOTLISTED (a directory that could not
// be listed: counted, and the run stops, so that it is never taken as empty). Questions: the login (cRunUi::AskLogin,
// which the console answers at once), LOGINFAILED, STAMPSLISTLOCKEDONSERVER, FTPNOTRETRIEVED.
// Failures of the server text code 12402 are described by the run's LastFailure text.
#pragma once

#include <QString>
#include <memory>

#include "destinations/ftpdestination.h"

namespace pelmar {

class cRun;

// The local stamps list of the run's profile (profile path + ".ftp"); empty for an untitled
// profile.
QString LocalStampsListPath(const cRun &run);
// The communication log of an FTP run (FtpLogComm): profile path + ".ftplog", a text file of
// the profile's kind readable by its owner only, "> " before each line sent and "< " before
// each reply, the password masked; empty for an untitled profile.
QString CommunicationLogPath(const cRun &run);
// The server path of the stamps list: the destination's directory + profile name + ".ftp".
QString RemoteStampsListPath(const cRun &run);

// Makes the run's FTP destination from the profile and logs in; with FtpUseList (and a profile
// with a name) fetches the stamps list. Returns null with the run stopped (CancelRun) when
// there is no login or it fails, or when the list is locked and the user chose not to go on.
std::unique_ptr<cFtpDestination> OpenFtpDestination(cRun &run);

// The end of the run: writes the local list and uploads it (when the run went through, used
// the list, and had something to do), gives the server lock back and logs out.
void CloseFtpDestination(cRun &run, cFtpDestination &destination, bool wentThrough);

// Downloads `directory` + `separator` + `name` from the server into the run's temporary
// directory (the same relative path below it) for viewing; returns the local path, or "" after
// the FTPNOTRETRIEVED report.
QString RetrieveFtpFile(cRun &run, cFtpDestination &destination, const QString &directory,
                        const QString &separator, const QString &name);

}  // namespace pelmar
