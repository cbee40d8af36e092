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
// The server path of the stamps list: the destination's directory + profile name + ".ftp".
QString RemoteStampsListPath(const cRun &run);

// Makes the run's FTP destination from the profile and logs in; with FtpUseList (and a profile
// with a name) fetches the stamps list. With FtpLogComm the communication log is opened first
// (cRunUi::FtpLogOpen) and gets every line of the conversation (FtpLogLine), the password
// masked. FtpTls asks for explicit TLS with the certificate checked (FtpCertificateFile, when
// given, holds the only trusted certificates). Returns null with the run stopped (CancelRun) when
// there is no login or it fails, or when the list is locked and the user chose not to go on.
std::unique_ptr<cFtpDestination> OpenFtpDestination(cRun &run);

// The end of the run: writes the local list and uploads it (when the run went through, used
// the list, and had something to do), gives the server lock back and logs out.
void CloseFtpDestination(cRun &run, cFtpDestination &destination, bool wentThrough);

// Downloads `directory` + `separator` + `name` (a server path; "\\" counts as "/") from the server
// into the instance's temporary directory (mode 0700; the same relative path below it) for
// viewing, through the destination's Retrieve; an old copy there is removed first. Returns the
// local path, or "" after the FTPNOTRETRIEVED report (code 12402, its text the server's or the
// client's; also for a name that cannot be a local name). The caller removes the copy when it
// is done with it (RemoveRetrievedFtpCopy); the run's end cleans the directory as well.
QString RetrieveFtpFile(cRun &run, cFtpDestination &destination, const QString &directory,
                        const QString &separator, const QString &name);
// Removes a copy that RetrieveFtpFile made; nothing for a path outside the instance's temporary
// directory.
void RemoveRetrievedFtpCopy(cRun &run, const QString &path);

}  // namespace pelmar
