/*
 * Holds the dialog's working timetable sorted by minute of day, together with a set of selected
 * rows and one current row, and changes them in place for the list, the clock faces and the
 * buttons. Any step that reorders or removes entries also rebuilds the selection to match. The
 * static helpers convert between minutes of the day and clock-hand angles.
 */
#include "ui/shell/schedulerentries.h"

#include <QtMath>
#include <algorithm>

#include "settings/scheduleword.h"

namespace pelmar {

cSchedulerEntries::cSchedulerEntries(QList<std::int32_t> schedule) : m_entries(std::move(schedule)) {
  SortSchedule(m_entries);
}

void cSchedulerEntries::Select(int index, bool extend) {
  if (!extend) m_selected.clear();
  if (index < 0 || index >= Count()) {
    m_current = -1;
    return;
  }
  m_selected.insert(index);
  m_current = index;
}

int cSchedulerEntries::Add() {
  const int at = InsertSorted(m_entries, kNewScheduleEntry);
  Select(at);
  return at;
}

void cSchedulerEntries::RemoveSelected() {
  if (m_selected.isEmpty()) return;
  QList<int> rows(m_selected.begin(), m_selected.end());
  std::sort(rows.begin(), rows.end());
  // Worked example: removing rows 2, 3 and 5 gives 5 + 1 - 3 = 3, which is where the old row 6
  // ends up.
  const int following = rows.last() + 1 - int(rows.size());  // its index once the rows are gone
  // Rows are removed from the back, so the indices still to be removed do not shift.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_entries.removeAt(*it);
  // If the last entry was removed, the next entry is clamped to the new last one. If the list
  // became empty, Select(-1) leaves nothing selected.
  Select(std::min(following, Count() - 1));
}

void cSchedulerEntries::ToggleOn(int index) {
  if (index < 0 || index >= Count()) return;
  // XOR with kScheduleOff switches the entry between on and off; the other bits stay the same.
  m_entries[index] = std::int32_t(std::uint32_t(m_entries[index]) ^ kScheduleOff);
}

void cSchedulerEntries::ToggleDay(int index, int dayOfWeek) {
  if (index < 0 || index >= Count() || !ScheduleDayBit(dayOfWeek)) return;
  m_entries[index] = std::int32_t(std::uint32_t(m_entries[index]) ^ ScheduleDayBit(dayOfWeek));
}

void cSchedulerEntries::SetMinute(int index, int minute) {
  if (index < 0 || index >= Count()) return;
  m_entries[index] = WithScheduleMinute(m_entries[index], minute);
}

void cSchedulerEntries::Resort() {
  if (m_current < 0) {
    SortSchedule(m_entries);
    return;
  }
  // Sort a list of indices so that the moved entry can be found again.
  QList<int> order(Count());
  for (int i = 0; i < Count(); ++i) order[i] = i;
  // The stable sort keeps entries with equal minutes in their previous order. Sorting indices lets
  // the selection and the current row follow their entries.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return ScheduleMinute(m_entries[a]) < ScheduleMinute(m_entries[b]); });
  QList<std::int32_t> sorted;
  QSet<int> selected;
  int current = -1;
  for (int i = 0; i < order.size(); ++i) {
    sorted << m_entries[order[i]];
    if (m_selected.contains(order[i])) selected.insert(i);
    if (order[i] == m_current) current = i;
  }
  m_entries = sorted;
  m_selected = selected;
  m_current = current;
}

int cSchedulerEntries::Fill(int intervalMinutes, int from, int to, std::uint32_t days) {
  const QList<std::int32_t> added = FillEntries(intervalMinutes, from, to, days);
  for (std::int32_t word : added) InsertSorted(m_entries, word);
  // New entries shift the existing indices, so the selection is cleared.
  if (!added.isEmpty()) Select(-1);
  return int(added.size());
}

double cSchedulerEntries::HandAngle(int minute) { return (minute % 720) / 2.0; }

int cSchedulerEntries::MinuteAt(QPointF centre, QPointF point, bool lowerClock) {
  const double dx = point.x() - centre.x();
  const double dy = point.y() - centre.y();
  // atan2(dx, -dy) measures clockwise from straight up, because screen y grows downward.
  double degrees = qRadiansToDegrees(std::atan2(dx, -dy));  // clockwise from 12 o'clock
  if (degrees < 0) degrees += 360;
  // Guards against a rounding result of exactly 360 after the wrap.
  if (degrees >= 360) degrees = 0;
  // Worked example: 90 degrees on the lower clock gives 180 + 720 = 900, which is 15:00.
  const int minute = int(degrees * 2) + (lowerClock ? 720 : 0);
  return std::min(minute, kMinutesPerDay - 1);
}

QString cSchedulerEntries::RowKey(std::int32_t word) {
  return QStringLiteral("%1").arg(ScheduleMinute(word), 4, 10, QChar(u'0'));
}

int cFillRequest::ToMinute(const QTime &t) {
  const int seconds = t.msecsSinceStartOfDay() / 1000;
  // Seconds are rounded to the nearest minute: 00:29:30 gives (1770 + 30) / 60 = 30. 23:59:40
  // would give 1440 and is clamped to 1439.
  return std::min((seconds + 30) / 60, kMinutesPerDay - 1);
}

}  // namespace pelmar
