// The LIST parsers, the listed-stamp rules and the MDTM reply parser.
#include "destinations/ftplisting.h"

#include <gtest/gtest.h>

#include "destinations/ftpstamprules.h"
#include "platform/filetime.h"

#include <ctime>

namespace pelmar {
namespace {

// One LIST line and what parsing should give: the result, the kind, the name, the size and the
// date and time fields. A line skipped before any field was read has year 0, and its other fields
// go unchecked.
struct cLineCase {
  const char *Line;
  eFtpLineResult Result;
  eFtpEntryKind Kind;
  const char *Name;
  std::int64_t Size;
  int Year, Month, Day, Hour, Minute;
};

// Every line is parsed against the same fixed today. A Unix line showing a time instead of a year
// takes the year of that today, and DOS lines give two-digit years.
TEST(FtpListLine, UnixAndDosForms) {
  using R = eFtpLineResult;
  using K = eFtpEntryKind;
  const cLineCase cases[] = {
      // pyftpdlib, recent entry (time, year from today)
      {"-rw-r--r--   1 anna     anna        12345 Dec 13 05:50 notes.txt", R::Entry, K::File, "notes.txt", 12345, 2026, 12, 13, 5, 50},
      // vsftpd numeric owner, older entry (year)
      {"drwxr-xr-x    2 1000     1000         4096 Jan 02  2019 Photos", R::Entry, K::Directory, "Photos", 4096, 2019, 1, 2, 0, 0},
      // no group column
      {"-rw-r--r-- 1 owner 77 Feb 29 2024 leap", R::Entry, K::File, "leap", 77, 2024, 2, 29, 0, 0},
      // names with blanks, leading blank kept
      {"-rw-r--r-- 1 o g 1 Mar  5 10:00 two  words.txt", R::Entry, K::File, "two  words.txt", 1, 2026, 3, 5, 10, 0},
      {"-rw-r--r-- 1 o g 1 Mar  5 10:00  lead", R::Entry, K::File, " lead", 1, 2026, 3, 5, 10, 0},
      // sizes above 4 GiB stay whole
      {"-rw-r--r-- 1 o g 5000000000 Mar  5 10:00 big.iso", R::Entry, K::File, "big.iso", 5000000000LL, 2026, 3, 5, 10, 0},
      // UTF-8 and Windows-1252 names
      {"-rw-r--r-- 1 o g 3 Mar  5 10:00 K\xc3\xa4se", R::Entry, K::File, "K\xc3\xa4se", 3, 2026, 3, 5, 10, 0},
      {"-rw-r--r-- 1 o g 3 Mar  5 10:00 K\xe4se", R::Entry, K::File, "K\xc3\xa4se", 3, 2026, 3, 5, 10, 0},
      // ACL marker after the mode, CR at the end
      {"-rw-r--r--+ 1 o g 9 Apr 30 23:59 acl.txt\r", R::Entry, K::File, "acl.txt", 9, 2026, 4, 30, 23, 59},
      // DOS forms
      {"12-13-26  05:50AM                12345 report.doc", R::Entry, K::File, "report.doc", 12345, 2026, 12, 13, 5, 50},
      {"01-02-99  12:15PM       <DIR>          Old Stuff", R::Entry, K::Directory, "Old Stuff", 0, 1999, 1, 2, 12, 15},
      {"01-02-2024  12:15AM            7 midnight.txt", R::Entry, K::File, "midnight.txt", 7, 2024, 1, 2, 0, 15},
      {"07-04-21  17:30            7 h24.txt", R::Entry, K::File, "h24.txt", 7, 2021, 7, 4, 17, 30},
      // passed over
      {"total 12", R::Skipped, K::Other, "", 0, 0, 0, 0, 0, 0},
      {"", R::Skipped, K::Other, "", 0, 0, 0, 0, 0, 0},
      {"drwxr-xr-x 2 o g 4096 Jan 02 2019 .", R::Skipped, K::Directory, ".", 4096, 2019, 1, 2, 0, 0},
      {"drwxr-xr-x 2 o g 4096 Jan 02 2019 ..", R::Skipped, K::Directory, "..", 4096, 2019, 1, 2, 0, 0},
      {"lrwxrwxrwx 1 o g 11 Jan 02 2019 link -> /etc/passwd", R::Skipped, K::Other, "link -> /etc/passwd", 11, 2019, 1, 2, 0, 0},
      {"-rw-r--r-- 1 o g 1 Feb 30 2019 nodate", R::Skipped, K::Other, "", 0, 0, 0, 0, 0, 0},
      {"13-40-26  05:50AM 1 baddate", R::Skipped, K::Other, "", 0, 0, 0, 0, 0, 0},
      // refused names
      {"-rw-r--r-- 1 o g 1 Jan 02 2019 ..", R::Refused, K::File, "..", 1, 2019, 1, 2, 0, 0},
      {"-rw-r--r-- 1 o g 1 Jan 02 2019 ../../etc/x", R::Refused, K::File, "../../etc/x", 1, 2019, 1, 2, 0, 0},
      {"-rw-r--r-- 1 o g 1 Jan 02 2019 a\\b", R::Refused, K::File, "a\\b", 1, 2019, 1, 2, 0, 0},
      {"-rw-r--r-- 1 o g 1 Jan 02 2019 tab\there", R::Refused, K::File, "tab?here", 1, 2019, 1, 2, 0, 0},
      {"01-02-99  12:15PM       <DIR>          ..\\up", R::Refused, K::Directory, "..\\up", 0, 1999, 1, 2, 12, 15},
  };
  for (const cLineCase &c : cases) {
    SCOPED_TRACE(c.Line);
    cFtpListEntry e;
    ASSERT_EQ(ParseFtpListLine(QByteArrayView(c.Line), QDate(2026, 12, 13), e), c.Result);
    // Skipped lines that were parsed, such as ".", ".." and links, are still checked for their
    // fields.
    if (c.Result == R::Skipped && c.Year == 0) continue;
    EXPECT_EQ(e.Kind, c.Kind);
    EXPECT_EQ(e.Name, QString::fromUtf8(c.Name));
    EXPECT_EQ(e.Size, c.Size);
    EXPECT_EQ(e.Date, QDate(c.Year, c.Month, c.Day));
    EXPECT_EQ(e.Time, QTime(c.Hour, c.Minute));
  }
}

// A NUL ends a C string, so the line is built with its explicit length to keep the bytes after the
// NUL. The NUL becomes "?" in the name, just as the tab does in the table above.
TEST(FtpListLine, NulInsideANameIsRefused) {
  static const char kLine[] = "-rw-r--r-- 1 o g 1 Jan 02 2019 a\0b";
  const QByteArray line(kLine, sizeof kLine - 1);
  cFtpListEntry e;
  EXPECT_EQ(ParseFtpListLine(line, QDate(2026, 1, 1), e), eFtpLineResult::Refused);
  EXPECT_EQ(e.Name, u"a?b");
}

// Lines ending in CRLF, lines ending in a bare LF, and a last line with no end all parse the same
// way. "total" is skipped, and "x/y" is reported in Refused rather than in Entries.
TEST(FtpListing, WholeReplyWithMixedLineEnds) {
  const QByteArray body =
      "total 3\r\n-rw-r--r-- 1 o g 1 Jan 02 2019 one\r\n-rw-r--r-- 1 o g 2 Jan 02 2019 two\n"
      "drwxr-xr-x 2 o g 4096 Jan 02 2019 sub\r\n-rw-r--r-- 1 o g 2 Jan 02 2019 x/y";
  const cFtpListing listing = ParseFtpListing(body, QDate(2026, 1, 1));
  ASSERT_EQ(listing.Entries.size(), 3u);
  EXPECT_EQ(listing.Entries[0].Name, u"one");
  EXPECT_EQ(listing.Entries[1].Name, u"two");
  EXPECT_EQ(listing.Entries[2].Kind, eFtpEntryKind::Directory);
  EXPECT_EQ(listing.Refused, QStringList{u"x/y"_qs});
}

struct cStampCase {
  QDate Date;
  QTime Time;
  bool FixFuture, ServerLocal;
  QDateTime ExpectedUtc;
};

// TZ is set to a zone with summer time and applied with tzset, so server-local stamps convert
// through that zone. TZ is set back to UTC at the end for the later tests.
TEST(FtpListedStamp, FixFutureAndServerLocalTime) {
  qputenv("TZ", "Europe/Berlin");
  tzset();
  const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);  // 14:00 in Berlin
  // A stamp two days ahead of now moves back a year, while one twelve hours ahead is kept, so the
  // cut-off lies between the two. Server-local 8:30 becomes 6:30 UTC in summer and 7:30 UTC in
  // winter.
  const cStampCase cases[] = {
      // two days ahead moves back a year; twelve hours ahead is kept
      {QDate(2026, 6, 12), QTime(12, 0), true, false, QDateTime(QDate(2025, 6, 12), QTime(12, 0), Qt::UTC)},
      {QDate(2026, 6, 11), QTime(0, 0), true, false, QDateTime(QDate(2026, 6, 11), QTime(0, 0), Qt::UTC)},
      {QDate(2026, 6, 12), QTime(12, 0), false, false, QDateTime(QDate(2026, 6, 12), QTime(12, 0), Qt::UTC)},
      // local time of this computer (summer time, UTC+2)
      {QDate(2026, 6, 1), QTime(8, 30), true, true, QDateTime(QDate(2026, 6, 1), QTime(6, 30), Qt::UTC)},
      {QDate(2026, 1, 1), QTime(8, 30), true, true, QDateTime(QDate(2026, 1, 1), QTime(7, 30), Qt::UTC)},
      // 29 February moved back becomes 28 February
      {QDate(2028, 2, 29), QTime(1, 0), true, false, QDateTime(QDate(2027, 2, 28), QTime(1, 0), Qt::UTC)},
  };
  for (const cStampCase &c : cases) {
    SCOPED_TRACE(c.Date.toString().toStdString());
    // The leap-day case uses its own now, under a year before the stamp. Moving back a year then
    // lands in a year with no 29 February, and the day becomes the 28th.
    const QDateTime at = c.Date.year() == 2028 ? QDateTime(QDate(2027, 3, 1), QTime(0, 0), Qt::UTC) : now;
    const std::uint64_t got = ListedStampToUtc(c.Date, c.Time, at, {c.FixFuture, c.ServerLocal});
    EXPECT_EQ(FileTimeToFields(got), c.ExpectedUtc);
  }
  qunsetenv("TZ");
  qputenv("TZ", "UTC");
  tzset();
}

// An accepted reply starts with code 213 and carries a fourteen-digit time, optionally followed by
// a fraction that is dropped. These all give 0: a year before 1980, an impossible month, day, hour
// or minute, thirteen digits, another reply code, another layout and an empty reply.
TEST(FtpMdtmReply, AcceptedAndRejectedReplies) {
  const struct {
    const char *Reply;
    QDateTime Expected;  // invalid: rejected
  } cases[] = {
      {"213 20260613100500", QDateTime(QDate(2026, 6, 13), QTime(10, 5), Qt::UTC)},
      {"213 20260613100500.123", QDateTime(QDate(2026, 6, 13), QTime(10, 5), Qt::UTC)},
      {"213 19800101000000", QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC)},
      {"213 19791231235959", {}},
      {"213 20261301000000", {}},
      {"213 20260230000000", {}},
      {"213 20260613240000", {}},
      {"213 20260613106000", {}},
      {"213 2026061310050", {}},
      {"550 20260613100500", {}},
      {"213 2026-6-13 10:05", {}},
      {"", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Reply);
    const std::uint64_t got = ParseMdtmReply(QString::fromLatin1(c.Reply));
    if (!c.Expected.isValid()) {
      EXPECT_EQ(got, 0u);
    } else {
      EXPECT_EQ(FileTimeToFields(got), c.Expected);
    }
  }
}

// Both stamp commands put the time as fourteen digits ahead of the path, and the path is sent as
// given, blanks included.
TEST(FtpStampCommand, BothForms) {
  const std::uint64_t t = FileTimeFromFields(QDate(2024, 2, 29), QTime(23, 59, 58));
  EXPECT_EQ(StampCommand(eStampCommand::Mfmt, t, u"/a b/c.txt"_qs), u"MFMT 20240229235958 /a b/c.txt");
  EXPECT_EQ(StampCommand(eStampCommand::MdtmWrite, t, u"/c.txt"_qs), u"MDTM 20240229235958 /c.txt");
}

}  // namespace
}  // namespace pelmar
