// Time stamps of server files. An FTP server does not keep the time stamp of an uploaded file;
// the listing shows the time of the upload in the server's own reckoning. These rules turn a
// listed date and time into a file time, read the exact time a server reports for one file
// (MDTM), and build the command that sets a file's time on the server.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace pelmar {

struct cListedStampRules {
  bool FixFuture = true;    // a listed time more than one day ahead is moved back one year
  bool ServerLocal = true;  // the listed time is this computer's local time (else UTC)
};

// The UTC file time of a listed date and time. `now` is the current moment (any zone). Moving
// 29 February back one year gives 28 February. A date before 1601 gives the earliest stamp,
// never the 0 of a missing file.
std::uint64_t ListedStampToUtc(const QDate &date, const QTime &time, const QDateTime &now,
                               const cListedStampRules &rules);

// Reads the reply to "MDTM name": at least 18 characters, "213", a blank, then
// YYYYMMDDhhmmss (a fraction after it is ignored) with a year of at least 1980 and a real
// calendar date and time. Gives the UTC file time, or 0 when the reply is not such a reply.
std::uint64_t ParseMdtmReply(const QString &reply);

// How a server lets a client set the time of a file.
enum class eStampCommand { Mfmt, MdtmWrite };

// The command that sets `remotePath`'s modification time to the UTC file time `utc`:
// "MFMT yyyymmddhhnnss path" or "MDTM yyyymmddhhnnss path".
QString StampCommand(eStampCommand kind, std::uint64_t utc, const QString &remotePath);

}  // namespace pelmar
