#include "ui/shell/schedulertick.h"

#include "settings/scheduleword.h"

namespace pelmar {

std::int64_t cSchedulerTick::WallKey(const QDateTime &local) {
  const QTime time = local.time();
  return local.date().toJulianDay() * kMinutesPerDay + time.hour() * 60 + time.minute();
}

void cSchedulerTick::ResetAt(const QDateTime &now) {
  m_lastWall = WallKey(now);
  m_lastReal = RealMinute(now);
}

cSchedulerTick::cDecision cSchedulerTick::Tick(const QDateTime &now, const QList<std::int32_t> &schedule,
                                               bool busy) {
  cDecision decision;
  const std::int64_t wall = WallKey(now);
  const std::int64_t real = RealMinute(now);
  if (!m_lastWall) {
    m_lastWall = wall - 1;
    m_lastReal = real - 1;
  }
  std::int64_t from = *m_lastWall + 1;
  if (wall < from) {
    // The clock went back: the wall minutes up to the last one examined are not examined again,
    // unless it went back so far that the old count means nothing any more.
    if (*m_lastWall - wall <= kSetBackResetMinutes) {
      m_lastReal = real;
      return decision;
    }
    from = wall;
  }
  const std::int64_t realGap = real - m_lastReal;
  // Asleep, or the clock jumped ahead: what passed is not made up. The wall gap is allowed one
  // extra hour for the hour that daylight saving skips.
  if (realGap > kCatchUpMinutes || realGap < 0 || wall - from >= kCatchUpMinutes + 60) from = wall;
  m_lastWall = wall;
  m_lastReal = real;
  if (busy) return decision;

  for (std::int64_t key = from; key <= wall; ++key) {
    ++decision.ExaminedMinutes;
    const QDate date = QDate::fromJulianDay(key / kMinutesPerDay);
    const int minute = int(key % kMinutesPerDay);
    const int entry = MatchingEntry(schedule, date, minute);
    if (entry >= 0) {
      decision.Entry = entry;
      decision.Day = date;
      decision.MinuteOfDay = minute;
      // The minutes after this one are left for the next tick (one run per tick).
      m_lastWall = key;
      break;
    }
  }
  return decision;
}

}  // namespace pelmar
