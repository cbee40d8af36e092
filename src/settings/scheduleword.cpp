/*
 * Reads, edits and matches 32-bit timetable words and turns the active ones into systemd calendar
 * expressions. Every function works on the plain word through the masks and inline accessors of
 * the header. InsertSorted and SortSchedule order by minute, keeping ties in insertion order.
 */
#include "settings/scheduleword.h"

#include <algorithm>

namespace pelmar {

std::uint32_t ScheduleDayBit(int dayOfWeek) {
  if (dayOfWeek < 1 || dayOfWeek > 7) return 0;
  return 1u << (31 - dayOfWeek);
}

std::int32_t WithScheduleMinute(std::int32_t word, int minute) {
  // C++ % keeps the sign of the dividend, so -30 stays -30 here and becomes 1410 after the
  // correction; 1500 gives 60.
  minute %= kMinutesPerDay;
  if (minute < 0) minute += kMinutesPerDay;
  return std::int32_t((std::uint32_t(word) & ~kScheduleTimeMask) | std::uint32_t(minute));
}

bool HasActiveEntry(const QList<std::int32_t> &schedule) {
  return std::any_of(schedule.begin(), schedule.end(), ScheduleOn);
}

int MatchingEntry(const QList<std::int32_t> &schedule, const QDate &date, int minute) {
  // QDate::dayOfWeek gives 0 for an invalid date, which maps to no bit, so nothing matches.
  const std::uint32_t day = ScheduleDayBit(date.dayOfWeek());
  for (int i = 0; i < schedule.size(); ++i) {
    const std::int32_t word = schedule[i];
    if (ScheduleOn(word) && (std::uint32_t(word) & day) && ScheduleMinute(word) == minute) return i;
  }
  return -1;
}

int InsertSorted(QList<std::int32_t> &schedule, std::int32_t word) {
  int at = 0;
  while (at < schedule.size() && ScheduleMinute(schedule[at]) <= ScheduleMinute(word)) ++at;
  schedule.insert(at, word);
  return at;
}

void SortSchedule(QList<std::int32_t> &schedule) {
  std::stable_sort(schedule.begin(), schedule.end(),
                   [](std::int32_t a, std::int32_t b) { return ScheduleMinute(a) < ScheduleMinute(b); });
}

QList<std::int32_t> FillEntries(int interval, int from, int to, std::uint32_t days) {
  QList<std::int32_t> entries;
  if (interval <= 0 || from > to) return entries;
  // Interval 30 from 600 to 720 gives 600, 630, 660, 690, 720. Masking the days keeps bit 31
  // clear, so every entry is switched on.
  for (int minute = from; minute <= to && minute < kMinutesPerDay; minute += interval)
    entries.append(std::int32_t((days & kScheduleDayMask) | std::uint32_t(minute)));
  return entries;
}

QStringList CalendarExpressions(const QList<std::int32_t> &schedule) {
  static const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  QStringList expressions;
  for (std::int32_t word : schedule) {
    if (!ScheduleOn(word) || ScheduleDays(word) == 0) continue;
    const int minute = ScheduleMinute(word);
    // The time field holds values up to 65535, so values past 1439 are skipped.
    if (minute >= kMinutesPerDay) continue;
    QStringList days;
    for (int d = 1; d <= 7; ++d)
      if (std::uint32_t(word) & ScheduleDayBit(d)) days << QLatin1String(kDays[d - 1]);
    const QString expression = QStringLiteral("%1 *-*-* %2:%3:00")
                                   .arg(days.join(u','))
                                   .arg(minute / 60, 2, 10, QChar(u'0'))
                                   .arg(minute % 60, 2, 10, QChar(u'0'));
    // Entries with the same days and time give the same text and are listed once.
    if (!expressions.contains(expression)) expressions << expression;
  }
  return expressions;
}

}  // namespace pelmar
