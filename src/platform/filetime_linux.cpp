#include "platform/filetime.h"

#include <ctime>

namespace pelmar {

std::uint64_t FileTimeUtcToLocal(std::uint64_t utcFileTime) {
  if (utcFileTime == 0) return 0;
  const std::int64_t unixSeconds =
      std::int64_t(utcFileTime / std::uint64_t(kFileTimeTicksPerSecond)) - kFileTimeUnixOffsetSeconds;
  const time_t t = time_t(unixSeconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return utcFileTime;
  const std::int64_t shifted = std::int64_t(utcFileTime) + std::int64_t(local.tm_gmtoff) * kFileTimeTicksPerSecond;
  return shifted > 0 ? std::uint64_t(shifted) : utcFileTime;
}

}  // namespace pelmar
