// Which minutes the scheduler looks at when its timer ticks. The timer is not exact: a tick may
// come late, the clock may be set back or jump forward (a daylight-saving change, a correction,
// a machine waking up). This class keeps the last wall-clock minute it has examined and decides,
// for each tick, which minutes are still to be examined, so that
//   - a minute is never examined twice, so one entry never starts two runs (a clock set back a
//     little, or the hour repeated when daylight saving ends, is not examined again);
//   - a tick that comes late (up to kCatchUpMinutes of real time) examines every minute it
//     passed over, and so do ticks across the hour skipped when daylight saving begins;
//   - times that pass while the program was asleep or the clock jumped far ahead, and times
//     that pass while a dialog is open or a run is in progress, are not made up later: only the
//     current minute is examined.
// At most one run starts per tick: the first minute in order that has a matching entry; the
// minutes after it are examined by the next tick (unless a run is going on by then).
#pragma once

#include <QDateTime>
#include <QList>
#include <cstdint>
#include <optional>

namespace pelmar {

class cSchedulerTick {
 public:
  // Real minutes a late tick may have passed over and still examine them all.
  static constexpr std::int64_t kCatchUpMinutes = 5;
  // A clock set back further than this (in wall-clock minutes) starts a new count: the clock
  // was wrong, and the current minute is examined again.
  static constexpr std::int64_t kSetBackResetMinutes = 120;

  struct cDecision {
    int Entry = -1;            // index into the schedule of the entry that starts a run; -1 none
    QDate Day;                 // the local day and minute it matched (invalid day when none); a
    int MinuteOfDay = -1;      // minute skipped by daylight saving is still named as on the clock
    int ExaminedMinutes = 0;   // how many wall-clock minutes this tick examined
  };

  // One tick at local time `now`. `busy`: a dialog is open or a run is in progress; the minutes
  // pass unexamined. The first tick after construction (or Reset) examines the current minute.
  cDecision Tick(const QDateTime &now, const QList<std::int32_t> &schedule, bool busy);

  // Forgets the minutes examined (a new file was opened: its timetable starts fresh, but the
  // current minute is treated as examined, so that opening a file never starts a run at once).
  void ResetAt(const QDateTime &now);

 private:
  // Wall-clock minute: the local date's Julian day × 1440 + minute of the day.
  static std::int64_t WallKey(const QDateTime &local);
  static std::int64_t RealMinute(const QDateTime &t) { return t.toSecsSinceEpoch() / 60; }

  std::optional<std::int64_t> m_lastWall;  // last wall-clock minute examined
  std::int64_t m_lastReal = 0;             // real minute of that tick
};

}  // namespace pelmar
