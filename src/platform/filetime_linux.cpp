#include "platform/filetime.h"

#include <ctime>

namespace pelmar {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The zone's offset from UTC at `unixSeconds`; false when the C library cannot tell.
bool LocalOffsetAt(std::int64_t unixSeconds, std::int32_t &offsetSeconds) {
  const time_t t = time_t(unixSeconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return false;
  offsetSeconds = std::int32_t(local.tm_gmtoff);
  return true;
}

// A time that the shift would carry past either end of the range stays as it is.
std::uint64_t Shifted(std::uint64_t utcFileTime, std::int32_t offsetSeconds) {
  std::int64_t shifted = 0;
  if (__builtin_add_overflow(std::int64_t(utcFileTime), std::int64_t(offsetSeconds) * kFileTimeTicksPerSecond,
                             &shifted))
    return utcFileTime;
  return shifted > 0 ? std::uint64_t(shifted) : utcFileTime;
}

std::int64_t UnixSeconds(std::uint64_t fileTime) {
  return std::int64_t(fileTime / std::uint64_t(kFileTimeTicksPerSecond)) - kFileTimeUnixOffsetSeconds;
}

}  // namespace

std::uint64_t FileTimeUtcToLocal(std::uint64_t utcFileTime) {
  if (utcFileTime == 0) return 0;
  std::int32_t offset = 0;
  if (!LocalOffsetAt(UnixSeconds(utcFileTime), offset)) return utcFileTime;
  return Shifted(utcFileTime, offset);
}

std::uint64_t FileTimeLocalToUtc(std::uint64_t localFileTime) {
  if (localFileTime == 0) return 0;
  const std::int64_t seconds = std::int64_t(localFileTime / kFileTimeTicksPerSecond) - kFileTimeUnixOffsetSeconds;
  const std::int64_t rest = std::int64_t(localFileTime % kFileTimeTicksPerSecond);
  // The wall-clock fields, read as a local time of the process's zone.
  const QDateTime fields = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
  const QDateTime local(fields.date(), fields.time(), Qt::LocalTime);
  const std::int64_t utc = local.toSecsSinceEpoch() + kFileTimeUnixOffsetSeconds;
  return utc < 0 ? 0 : std::uint64_t(utc * kFileTimeTicksPerSecond + rest);
}

std::uint64_t FileTimeLocalToEarliestUtc(std::uint64_t localFileTime) {
  const std::uint64_t found = FileTimeLocalToUtc(localFileTime);
  const std::uint64_t day = std::uint64_t(kFileTimeTicksPerDay);
  if (found <= day) return found;
  std::uint64_t earliest = found;
  // A wall time can carry only the zone's offsets of the day before and of the day after.
  for (const std::uint64_t around : {found - day, found + day}) {
    const std::uint64_t other = localFileTime - (FileTimeUtcToLocal(around) - around);
    if (other < earliest && FileTimeUtcToLocal(other) == localFileTime) earliest = other;
  }
  return earliest;
}

std::uint64_t cLocalTimeConverter::ToLocal(std::uint64_t utcFileTime) {
  if (utcFileTime == 0) return 0;
  const std::int64_t day = std::int64_t(utcFileTime / std::uint64_t(kFileTimeTicksPerDay));
  cDay &slot = m_days[std::size_t(day) % m_days.size()];
  if (slot.Day == day) return Shifted(utcFileTime, slot.OffsetSeconds);
  const std::int64_t first = day * kSecondsPerDay - kFileTimeUnixOffsetSeconds;
  std::int32_t atFirst = 0, atLast = 0;
  if (LocalOffsetAt(first, atFirst) && LocalOffsetAt(first + kSecondsPerDay - 1, atLast) && atFirst == atLast) {
    slot = {day, atFirst};
    return Shifted(utcFileTime, atFirst);
  }
  return FileTimeUtcToLocal(utcFileTime);
}

}  // namespace pelmar
