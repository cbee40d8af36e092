// File times as the program keeps them: the 64-bit count of 100-nanosecond intervals since
// 1601-01-01, in UTC or in local time as the run decides. 0 stands for "no file".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>
#include <cstdint>

namespace pelmar {

constexpr std::int64_t kFileTimeUnixOffsetSeconds = 11644473600LL;  // 1601-01-01 .. 1970-01-01
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;
constexpr std::int64_t kFileTimeTicksPerDay = 86400LL * kFileTimeTicksPerSecond;

// The earliest and the latest file time of an existing file. 0 means "no file", so a file
// dated at or before 1601 gets the earliest tick; one beyond the signed 64-bit range gets the
// latest instead of wrapping round into ordinary years.
constexpr std::uint64_t kFileTimeEarliest = 1;
constexpr std::uint64_t kFileTimeLatest = std::uint64_t(INT64_MAX);

// Seconds and nanoseconds since 1970 UTC to a file time, held to the range above.
inline std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  std::int64_t s = 0, ticks = 0;
  if (__builtin_add_overflow(seconds, kFileTimeUnixOffsetSeconds, &s) ||
      __builtin_mul_overflow(s, kFileTimeTicksPerSecond, &ticks) ||
      __builtin_add_overflow(ticks, nanoseconds / 100, &ticks))
    return seconds < 0 ? kFileTimeEarliest : kFileTimeLatest;
  return ticks < std::int64_t(kFileTimeEarliest) ? kFileTimeEarliest : std::uint64_t(ticks);
}

// The calendar fields of a file time, taken as they are (no zone conversion).
inline QDateTime FileTimeToFields(std::uint64_t fileTime) {
  const QDate epoch(1601, 1, 1);
  const std::int64_t days = std::int64_t(fileTime / std::uint64_t(kFileTimeTicksPerDay));
  const std::int64_t rest = std::int64_t(fileTime % std::uint64_t(kFileTimeTicksPerDay));
  return QDateTime(epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest / 10000)),
                   Qt::UTC);
}

// A file time from calendar fields, taken as they are (no zone conversion).
inline std::uint64_t FileTimeFromFields(const QDate &date, const QTime &time = QTime(0, 0)) {
  const std::int64_t days = QDate(1601, 1, 1).daysTo(date);
  if (days < 0) return 0;
  return std::uint64_t(days) * kFileTimeTicksPerDay + std::uint64_t(time.msecsSinceStartOfDay()) * 10000;
}

// A file time as a calendar date-time value: whole days since 1899-12-30, time as fraction.
inline double FileTimeToDateTime(std::uint64_t fileTime) {
  // 1601-01-01 lies 109205 days before 1899-12-30.
  return double(fileTime) / double(kFileTimeTicksPerDay) - 109205.0;
}

// Converts a UTC file time to the local time of the process's time zone at that moment.
std::uint64_t FileTimeUtcToLocal(std::uint64_t utcFileTime);
// Converts a local file time (the zone of the process, by its rules at that moment) to UTC;
// 0 stays 0.
std::uint64_t FileTimeLocalToUtc(std::uint64_t localFileTime);
// FileTimeLocalToUtc, but where the wall time names two moments (the hour repeated when summer
// time ends) always the earlier one.
std::uint64_t FileTimeLocalToEarliestUtc(std::uint64_t localFileTime);

// FileTimeUtcToLocal for many times in a row, as a directory listing needs: the zone's offset
// is looked up once per UTC day, and used for the whole day when the day's first and last
// second have the same offset (no zone changes its offset and back within one day); a day
// with a change is converted time by time. Each lookup of the C library takes a lock that the
// two listing threads of a search would otherwise meet on at every file. One per thread; it
// keeps the zone it saw, so make a new one after the zone is changed.
class cLocalTimeConverter {
 public:
  std::uint64_t ToLocal(std::uint64_t utcFileTime);

 private:
  struct cDay {
    std::int64_t Day = -1;  // UTC days since 1601-01-01; -1: empty
    std::int32_t OffsetSeconds = 0;
  };
  std::array<cDay, 16> m_days{};  // direct-mapped by day
};

}  // namespace pelmar
