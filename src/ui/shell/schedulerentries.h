// The rules of the scheduler dialog, without widgets: the dialog's own copy of the timetable
// (kept in order of the time of day), the selection, what the buttons, keys and clicks do, and
// the geometry of the two clock faces.
#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QTime>
#include <cstdint>

namespace pelmar {

class cSchedulerEntries {
 public:
  explicit cSchedulerEntries(QList<std::int32_t> schedule = {});

  const QList<std::int32_t> &Entries() const { return m_entries; }
  int Count() const { return int(m_entries.size()); }
  // What OK writes back: the entries in their displayed order.
  QList<std::int32_t> Result() const { return m_entries; }

  // Selection: the selected rows and the current one (-1 none).
  const QSet<int> &Selected() const { return m_selected; }
  int Current() const { return m_current; }
  void Select(int index, bool extend = false);
  bool MinusEnabled() const { return !m_selected.isEmpty(); }

  // Plus (and Insert): a new entry (on, Monday to Friday, 00:00), selected alone; its index.
  int Add();
  // Minus (and Delete): removes the selected entries and selects the one that followed the last
  // of them, or the last entry; nothing when none is selected.
  void RemoveSelected();
  // A click on the tick-mark column switches the entry on or off; on a day column (1 Monday ..
  // 7 Sunday) toggles that day. Out-of-range rows and days are ignored.
  void ToggleOn(int index);
  void ToggleDay(int index, int dayOfWeek);
  // While a hand is dragged: the entry's time follows (the list is re-sorted on release).
  void SetMinute(int index, int minute);
  // Releasing a hand: re-sorts and keeps the moved entry selected and current.
  void Resort();
  // "Fill ...": adds the entries (see FillEntries); existing ones are kept. Returns how many.
  int Fill(int intervalMinutes, int from, int to, std::uint32_t days);

  // The hand's angle in degrees clockwise from 12 o'clock for a time (minutes modulo 720, / 2).
  static double HandAngle(int minute);
  // The time for a pointer at `point` on a clock centred at `centre`: the angle clockwise from
  // 12 o'clock in degrees (0 up to 360) times 2, plus 720 on the lower clock, fraction cut off.
  static int MinuteAt(QPointF centre, QPointF point, bool lowerClock);
  // Which clock shows a time: false the upper (0:00-11:59), true the lower (12:00-23:59).
  static bool OnLowerClock(int minute) { return minute >= 720; }
  // The row text: the time as "%04d" minutes (sorting by text sorts by time).
  static QString RowKey(std::int32_t word);

 private:
  QList<std::int32_t> m_entries;
  QSet<int> m_selected;
  int m_current = -1;
};

// The fill dialog's rules: "Every" a number with minutes or hours, From, To (taken to the
// nearest minute) and the ticked weekdays.
struct cFillRequest {
  int Every = 1;
  bool Hours = false;
  QTime From = QTime(0, 0);
  QTime To = QTime(0, 0);
  std::uint32_t Days = 0;
  int IntervalMinutes() const { return Hours ? Every * 60 : Every; }
  static int ToMinute(const QTime &t);
};

}  // namespace pelmar
