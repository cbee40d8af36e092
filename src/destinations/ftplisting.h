// Parsing of the directory listings an FTP server sends for LIST. Two forms are understood:
// the Unix form of "ls -l" (with or without a group column, with a time for recent entries
// and a year for older ones) and the DOS form of Windows servers ("12-31-25  10:15PM  <DIR>
// name"). Lines of any other form (totals, blank lines, unknown layouts) are passed over.
//
// Names are taken byte for byte from the line: UTF-8 when valid, Windows-1252 otherwise. A name
// that could not be used as one component of a local path ("/", "\", NUL or control characters,
// "." or "..", empty) is not an entry: it is returned among the refused names so the caller can
// log it, and never reaches the search.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <vector>

namespace pelmar {

enum class eFtpEntryKind { File, Directory, Other };

struct cFtpListEntry {
  eFtpEntryKind Kind = eFtpEntryKind::Other;
  QString Name;
  std::int64_t Size = 0;
  // The listed date and time as the server wrote them (no zone). An entry of the Unix form that
  // shows a time instead of a year gets the year of `today`.
  QDate Date;
  QTime Time;
};

enum class eFtpLineResult { Entry, Refused, Skipped };

// Parses one line (without its line end). `today` supplies the year that recent Unix entries
// leave out. Entry: `out` filled; Refused: `out.Name` holds the unusable name (control
// characters shown as "?"); Skipped: not an entry line, or "." / "..".
eFtpLineResult ParseFtpListLine(QByteArrayView line, const QDate &today, cFtpListEntry &out);

struct cFtpListing {
  std::vector<cFtpListEntry> Entries;
  QStringList Refused;  // names passed over because they are unusable as local names
};

// Parses a whole LIST reply (lines ended by CR LF or LF).
cFtpListing ParseFtpListing(const QByteArray &body, const QDate &today);

// True when `name` may be one component of a local path: not empty, not "." or "..", without
// "/", "\", NUL or other control characters.
bool IsUsableRemoteName(const QString &name);

}  // namespace pelmar
