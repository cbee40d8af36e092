#include "destinations/ftpstamprules.h"

#include <algorithm>

#include "platform/filetime.h"

namespace pelmar {

std::uint64_t ListedStampToUtc(const QDate &date, const QTime &time, const QDateTime &now,
                               const cListedStampRules &rules) {
  if (!date.isValid()) return 0;
  QDate d = date;
  const QTime t = time.isValid() ? time : QTime(0, 0);
  // The listed moment in the listing's own reckoning, compared with "now" in the same one.
  const QDateTime nowThere = rules.ServerLocal ? now.toLocalTime() : now.toUTC();
  const QDateTime nowFields(nowThere.date(), nowThere.time(), Qt::UTC);
  if (rules.FixFuture && QDateTime(d, t, Qt::UTC) > nowFields.addDays(1)) {
    // addYears turns 29 February into 28 February of a common year.
    d = d.addYears(-1);
  }
  QDateTime utc(d, t, Qt::UTC);
  if (rules.ServerLocal) utc = QDateTime(d, t, Qt::LocalTime).toUTC();
  // A listed file exists whatever its date: one before 1601 gets the earliest stamp, not the
  // 0 of a missing file.
  return std::max(FileTimeFromFields(utc.date(), utc.time()), kFileTimeEarliest);
}

std::uint64_t ParseMdtmReply(const QString &reply) {
  if (reply.size() < 18 || !reply.startsWith(u"213") || reply[3] != u' ') return 0;
  for (int i = 4; i < 18; ++i)
    if (!reply[i].isDigit() || reply[i].unicode() > u'9') return 0;
  auto field = [&](int at, int length) { return QStringView(reply).sliced(at, length).toInt(); };
  const int year = field(4, 4), month = field(8, 2), day = field(10, 2);
  const int hour = field(12, 2), minute = field(14, 2), second = field(16, 2);
  if (year < 1980 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return 0;
  const QDate date(year, month, day);
  if (!date.isValid()) return 0;
  return FileTimeFromFields(date, QTime(hour, minute, second));
}

QString StampCommand(eStampCommand kind, std::uint64_t utc, const QString &remotePath) {
  const QString when = FileTimeToFields(utc).toString(u"yyyyMMddHHmmss");
  return (kind == eStampCommand::Mfmt ? QStringLiteral("MFMT ") : QStringLiteral("MDTM ")) + when + u' ' + remotePath;
}

}  // namespace pelmar
