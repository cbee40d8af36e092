// Reading a server's top directories into a dialog's server tree, as the destination dialog and
// the express setup do for "Read directories from server". The login is asked for by the dialog
// itself (the two differ in what Cancel does); the reading, the failure report and the tree's
// first level are the same.
#pragma once

#include <QString>

#include "destinations/ftpsession.h"
#include "engine/reports/showreport.h"
#include "ui/profile/destinationdlgserver.h"
#include "ui/profile/logindlgrules.h"

namespace pelmar {

class cParameters;
class TDirectoryTree;

// The connection to `server` with the profile's FTP port, time-out and passive mode, logged in
// as `login`.
cFtpConnection ServerConnection(const cParameters &parameters, const QString &server, const cLoginValues &login);

// Lists the root of `connection` through `lister` under a wait cursor. On success sets
// `*current` to `connection` (the tree's own lister reads further nodes with it), gives `tree`
// the server as its root with the listing as its first level, opens `directory` in it and
// returns true. On failure shows LOGINFAILED with the failure text and code 12402 through
// `context`, leaves the tree and `*current` as they were and returns false.
bool ReadServerIntoTree(TDirectoryTree *tree, const cServerLister &lister, const cFtpConnection &connection,
                        const QString &directory, cReportContext context, cFtpConnection *current);

}  // namespace pelmar
