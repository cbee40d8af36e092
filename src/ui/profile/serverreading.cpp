/*
 * Builds an FTP connection from the profile's FTP settings and a login, then lists a server's root
 * into a directory tree. ReadServerIntoTree calls the lister once for "/". On failure it reports
 * through the given context and leaves the tree alone. On success it stores the connection for
 * later node reads and opens the requested directory.
 */
#include "ui/profile/serverreading.h"

#include <QApplication>

#include "settings/parameters.h"
#include "ui/profile/sourcedlgwidgets.h"

namespace pelmar {

cFtpConnection ServerConnection(const cParameters &parameters, const QString &server, const cLoginValues &login) {
  cFtpConnection connection;
  connection.Host = server;
  // The profile's port is taken as it is, with no narrowing or check here.
  connection.Port = parameters.FtpPort;  // the whole range up to 65535
  connection.TimeOutSeconds = parameters.FtpTimeOut;
  connection.Passive = parameters.FtpPassive;
  connection.UserName = login.UserName;
  connection.Password = login.Password;
  return connection;
}

bool ReadServerIntoTree(TDirectoryTree *tree, const cServerLister &lister, const cFtpConnection &connection,
                        const QString &directory, cReportContext context, cFtpConnection *current) {
  // The lister call blocks, so the wait cursor is set before it and removed right after, on both
  // the success and failure paths.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const cServerListing listing = lister(connection, QStringLiteral("/"));
  QApplication::restoreOverrideCursor();
  if (listing.Code != 0) {
    cErrorContext errors;
    errors.LastFailure = listing.Failure;
    // The context is a by-value copy, so pointing it at the local error record changes nothing for
    // the caller; the record outlives the ShowReport call that reads it.
    context.Errors = &errors;
    ShowReport(context, eReportKey::LOGINFAILED, {}, {}, {}, kFtpFailure);
    return false;
  }
  *current = connection;
  // The root just read is not read again while the tree opens `directory`.
  const auto nodes = tree->ListDirectories;
  // For the time it takes to open `directory`, a request for "/" returns the listing already read.
  // Any other path goes to the tree's own lister.
  tree->ListDirectories = [nodes, root = listing.Directories](const QString &path) {
    if (path == QStringLiteral("/")) return root;
    return nodes(path);
  };
  tree->SetRoot(connection.Host);
  tree->ShowDirectory(directory);
  // The tree gets its own lister back, so later expansions, including a fresh "/", read from the
  // server again.
  tree->ListDirectories = nodes;
  return true;
}

}  // namespace pelmar
