/*
 * Turns the bytes of a LIST reply into entries. ParseFtpListing cuts the body at each LF and hands
 * every line to ParseFtpListLine, which strips the line end and tries the Unix layout first, then
 * the DOS layout. Both parsers locate columns with Tokens, read numbers with ToNumber and pass the
 * kind and the raw name bytes to Finish. Finish decodes the name and sorts the line into entry,
 * refused or skipped. IsUsableRemoteName is the one name test, used here and by callers.
 */
#include "destinations/ftplisting.h"

#include <QStringDecoder>
#include <array>

#include "settings/textcodec.h"

namespace pelmar {
namespace {

// A half-open byte range [Begin, End) of one token within the line.
struct cToken {
  qsizetype Begin = 0;
  qsizetype End = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first `max` blank-separated tokens of the line with their positions.
std::vector<cToken> Tokens(QByteArrayView line, std::size_t max) {
  std::vector<cToken> tokens;
  qsizetype i = 0;
  while (tokens.size() < max) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    cToken t{i, i};
    while (i < line.size() && !IsBlank(line[i])) ++i;
    t.End = i;
    tokens.push_back(t);
  }
  return tokens;
}

QByteArrayView Text(QByteArrayView line, const cToken &t) { return line.sliced(t.Begin, t.End - t.Begin); }

bool AllDigits(QByteArrayView s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number of at most 18 digits (larger sizes do not fit and are refused).
bool ToNumber(QByteArrayView s, std::int64_t &value) {
  // Capping at 18 digits keeps the value below 10^18, under the int64 maximum, so the loop cannot
  // overflow. Leading zeros are accepted ("0123" gives 123).
  if (!AllDigits(s) || s.size() > 18) return false;
  value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return true;
}

int MonthNumber(QByteArrayView s) {
  static constexpr std::array<const char *, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  if (s.size() != 3) return 0;
  for (int m = 0; m < 12; ++m) {
    bool same = true;
    for (int k = 0; k < 3; ++k)
      if ((s[k] | 0x20) != kMonths[std::size_t(m)][k]) same = false;
    if (same) return m + 1;
  }
  return 0;
}

QString DecodeName(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString name = utf8.decode(bytes);
  // A single invalid byte anywhere sends the whole name to Windows-1252, not just the bad part.
  if (!utf8.hasError()) return name;
  return DecodeWindows1252(bytes.toByteArray());
}

QString Shown(const QString &name) {
  QString shown = name;
  for (QChar &c : shown)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'?';
  return shown;
}

eFtpLineResult Finish(eFtpEntryKind kind, QByteArrayView rawName, cFtpListEntry &out) {
  out.Kind = kind;
  out.Name = DecodeName(rawName);
  // Checks run in this order: an empty name or an Other kind (links, devices) is skipped before
  // the name test. A directory named "." or ".." is skipped, but a file with such a name reaches
  // the test and is refused.
  if (out.Name.isEmpty()) return eFtpLineResult::Skipped;
  if (kind == eFtpEntryKind::Other) return eFtpLineResult::Skipped;
  if (kind == eFtpEntryKind::Directory && (out.Name == u"." || out.Name == u".."))
    return eFtpLineResult::Skipped;
  if (!IsUsableRemoteName(out.Name)) {
    out.Name = Shown(out.Name);
    return eFtpLineResult::Refused;
  }
  return eFtpLineResult::Entry;
}

// "drwxr-xr-x 2 owner group 4096 Dec 13 05:50 name", the group column optional, "2021" in
// place of the time for older entries.
bool ParseUnix(QByteArrayView line, const QDate &today, cFtpListEntry &out, eFtpLineResult &result) {
  const std::vector<cToken> t = Tokens(line, 9);
  // Example: "drwxr-xr-x 2 owner group 4096 Dec 13 05:50 name" gives 9 tokens, with the month at
  // index 5.
  if (t.size() < 7) return false;
  const QByteArrayView mode = Text(line, t[0]);
  if (mode.size() < 10 || QByteArrayView("-dlbcps").indexOf(mode[0]) < 0) return false;
  // The month column is found by scanning, not by fixed position, so lines with or without a group
  // column both work. A candidate counts only when a number comes before it (size) and after it
  // (day). In the example, m=5 gives size t[4]=4096, day t[6]=13 and time t[7]="05:50".
  for (std::size_t m = 3; m + 2 < t.size(); ++m) {
    const int month = MonthNumber(Text(line, t[m]));
    std::int64_t size = 0, day = 0;
    if (month == 0 || !ToNumber(Text(line, t[m - 1]), size) || !ToNumber(Text(line, t[m + 1]), day)) continue;
    const QByteArrayView when = Text(line, t[m + 2]);
    int year = today.year(), hour = 0, minute = 0;
    if (when.size() == 5 && when[2] == ':' && AllDigits(when.first(2)) && AllDigits(when.sliced(3))) {
      hour = (when[0] - '0') * 10 + (when[1] - '0');
      minute = (when[3] - '0') * 10 + (when[4] - '0');
    } else if (when.size() == 4 && AllDigits(when)) {
      year = when.toByteArray().toInt();
    } else {
      continue;
    }
    out.Date = QDate(year, month, int(day));
    out.Time = QTime(hour, minute);
    // An impossible date such as Feb 30 rejects the line outright instead of trying a later month
    // candidate, so ParseDos gets the line next.
    if (!out.Date.isValid() || !out.Time.isValid()) return false;
    out.Size = size;
    // The name follows the one blank after the time or year, as it stands (blanks included).
    const qsizetype nameAt = t[m + 2].End + 1;
    if (nameAt > line.size()) return false;
    QByteArrayView name = line.sliced(nameAt);
    eFtpEntryKind kind = eFtpEntryKind::Other;
    // Symlinks ('l') and device or socket modes stay Other and are skipped by Finish.
    if (mode[0] == '-') kind = eFtpEntryKind::File;
    if (mode[0] == 'd') kind = eFtpEntryKind::Directory;
    result = Finish(kind, name, out);
    return true;
  }
  return false;
}

// "12-13-26  05:50AM       <DIR>          name" or with the size in place of "<DIR>"; the year
// may have two or four digits, the time may be on the 24-hour clock.
bool ParseDos(QByteArrayView line, cFtpListEntry &out, eFtpLineResult &result) {
  const std::vector<cToken> t = Tokens(line, 3);
  if (t.size() < 3) return false;
  const QByteArrayView date = Text(line, t[0]);
  // Example: "12-13-26" has separators at 2 and 5, which must be the same character ('-' or '/').
  if ((date.size() != 8 && date.size() != 10) || (date[2] != '-' && date[2] != '/') || date[5] != date[2]) return false;
  std::int64_t month = 0, day = 0, year = 0;
  if (!ToNumber(date.first(2), month) || !ToNumber(date.sliced(3, 2), day) || !ToNumber(date.sliced(6), year)) return false;
  // Two-digit years pivot at 70: 26 becomes 2026, 85 becomes 1985.
  if (date.size() == 8) year += year < 70 ? 2000 : 1900;
  QByteArrayView time = Text(line, t[1]);
  int twelveHour = 0;  // 0: 24-hour clock, 1: AM, 2: PM
  if (time.size() > 2) {
    const QByteArrayView suffix = time.last(2);
    if ((suffix[0] | 0x20) == 'a' || (suffix[0] | 0x20) == 'p') {
      if ((suffix[1] | 0x20) != 'm') return false;
      twelveHour = (suffix[0] | 0x20) == 'p' ? 2 : 1;
      time.chop(2);
    }
  }
  if (time.size() != 5 || time[2] != ':') return false;
  std::int64_t hour = 0, minute = 0;
  if (!ToNumber(time.first(2), hour) || !ToNumber(time.sliced(3), minute)) return false;
  // For 12-hour times, 12AM maps to 0, 12PM to 12 and 05PM to 17. "05:50PM" is chopped to "05:50"
  // before this step.
  if (twelveHour) hour = hour % 12 + (twelveHour == 2 ? 12 : 0);
  out.Date = QDate(int(year), int(month), int(day));
  out.Time = QTime(int(hour), int(minute));
  if (!out.Date.isValid() || !out.Time.isValid()) return false;
  const QByteArrayView what = Text(line, t[2]);
  eFtpEntryKind kind = eFtpEntryKind::File;
  out.Size = 0;
  if (what == "<DIR>") {
    kind = eFtpEntryKind::Directory;
  } else if (!ToNumber(what, out.Size)) {
    return false;
  }
  // Every blank before the name is skipped here, unlike the Unix form; blanks inside and after the
  // name stay.
  qsizetype nameAt = t[2].End;
  while (nameAt < line.size() && IsBlank(line[nameAt])) ++nameAt;
  result = Finish(kind, line.sliced(nameAt), out);
  return true;
}

}  // namespace

bool IsUsableRemoteName(const QString &name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

eFtpLineResult ParseFtpListLine(QByteArrayView line, const QDate &today, cFtpListEntry &out) {
  out = {};
  while (!line.isEmpty() && (line.back() == '\r' || line.back() == '\n')) line.chop(1);
  eFtpLineResult result = eFtpLineResult::Skipped;
  if (ParseUnix(line, today, out, result)) return result;
  // A failed ParseUnix may have filled some fields already, so the entry is reset before the DOS
  // try.
  out = {};
  if (ParseDos(line, out, result)) return result;
  out = {};
  return eFtpLineResult::Skipped;
}

cFtpListing ParseFtpListing(const QByteArray &body, const QDate &today) {
  cFtpListing listing;
  qsizetype start = 0;
  while (start < body.size()) {
    qsizetype end = body.indexOf('\n', start);
    // A last line without LF is still parsed.
    if (end < 0) end = body.size();
    cFtpListEntry entry;
    switch (ParseFtpListLine(QByteArrayView(body).sliced(start, end - start), today, entry)) {
      case eFtpLineResult::Entry:
        listing.Entries.push_back(std::move(entry));
        break;
      case eFtpLineResult::Refused:
        listing.Refused << entry.Name;
        break;
      case eFtpLineResult::Skipped:
        break;
    }
    // Blank lines yield no tokens, fail both parsers and are skipped.
    start = end + 1;
  }
  return listing;
}

}  // namespace pelmar
