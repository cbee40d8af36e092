// Reading the directories of an FTP server for the destination dialog's server tree: one short
// session per listing (log in, list, log out), as the tree is read node by node.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "destinations/ftpsession.h"

namespace pelmar {

struct cServerListing {
  std::uint32_t Code = 0;   // 0, or kFtpFailure (12402) with Failure, or the session's code
  QString Failure;          // the server's or the client's text of the failure
  QStringList Directories;  // the sub-directories of the listed directory, sorted
};

// Logs in, lists `directory` (an absolute server path with "/") and logs out. Entries of
// directory type other than "." and ".." are kept; names that cannot be a path component are
// left out. A failed login or listing gives its code and text and no directories.
cServerListing ListServerDirectories(const cFtpConnection &connection, const QString &directory);

// The function the dialog uses; tests replace it.
using cServerLister = std::function<cServerListing(const cFtpConnection &, const QString &)>;

}  // namespace pelmar
