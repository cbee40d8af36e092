/*
 * Lists one server directory in its own short session: log in, list, log out. Only usable
 * directory names are kept, sorted without regard to letter case.
 */
#include "ui/profile/destinationdlgserver.h"

#include <QCollator>
#include <QDate>
#include <algorithm>

#include "destinations/ftplisting.h"

namespace pelmar {

cServerListing ListServerDirectories(const cFtpConnection &connection, const QString &directory) {
  cServerListing result;
  cFtpSession session(connection);
  result.Code = session.Login();
  // A failed login returns at once with its code and text; no listing is tried and Logout is not
  // called.
  if (result.Code != 0) {
    result.Failure = session.LastFailure();
    return result;
  }
  QByteArray body;
  result.Code = session.List(directory, body);
  if (result.Code != 0) {
    result.Failure = session.LastFailure();
  } else {
    for (const cFtpListEntry &entry : ParseFtpListing(body, QDate::currentDate()).Entries)
      if (entry.Kind == eFtpEntryKind::Directory && IsUsableRemoteName(entry.Name)) result.Directories << entry.Name;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With the case-insensitive collator, "archive" sorts before "Backup".
    std::sort(result.Directories.begin(), result.Directories.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
  }
  // Runs after a successful login whether the listing worked or not.
  session.Logout();
  return result;
}

}  // namespace pelmar
