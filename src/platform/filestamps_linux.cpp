/*
 * Converts between Unix times and file times and reads or sets file stamps through statx,
 * utimensat and futimens. Paths go through PlaceOf, so inside a run's trees a link's own entry is
 * read or changed. A 0 stamp means "none": reading gives 0 for times before 1601 and for a
 * creation time the file system does not report, and writing leaves a 0 time as it is through
 * UTIME_OMIT.
 */
#include "platform/filestamps.h"

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"

namespace pelmar {

namespace {
// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// Times before 1601 give 0 (no stamp).
std::uint64_t FileTimeFromTimespec(std::int64_t seconds, std::int64_t nanoseconds) {
  constexpr std::int64_t kEpochSeconds = kUnixEpochTicks / kTicksPerSecond;
  // The largest second whose tick count still fits in int64; later times are clamped to it instead
  // of overflowing.
  constexpr std::int64_t kLastSecond = INT64_MAX / kTicksPerSecond - kEpochSeconds - 1;
  if (seconds < -kEpochSeconds) return 0;
  if (seconds > kLastSecond) seconds = kLastSecond;
  // For example 0 seconds and 150 ns give 116444736000000001; nanoseconds are cut down to whole
  // 100-ns ticks.
  return std::uint64_t((seconds + kEpochSeconds) * kTicksPerSecond + nanoseconds / 100);
}

timespec TimespecFromFileTime(std::uint64_t fileTime) {
  const std::int64_t sinceEpoch = std::int64_t(fileTime) - kUnixEpochTicks;
  std::int64_t seconds = sinceEpoch / kTicksPerSecond;
  std::int64_t rest = sinceEpoch % kTicksPerSecond;
  // Floor division: a remainder below zero borrows one second, for example sinceEpoch -5 gives
  // {-1, 999999500}.
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return timespec{time_t(seconds), long(rest * 100)};
}

// The access and write times for utimensat and futimens; a 0 stamp leaves its time alone.
void ToTimes(const cFileStamps &stamps, timespec times[2]) {
  // A 0 stamp becomes UTIME_OMIT, which leaves that time unchanged.
  times[0] = stamps.LastAccess ? TimespecFromFileTime(stamps.LastAccess) : timespec{0, UTIME_OMIT};
  times[1] = stamps.LastWrite ? TimespecFromFileTime(stamps.LastWrite) : timespec{0, UTIME_OMIT};
}

}  // namespace

cResult<cFileStamps> ReadStamps(const QString &path) {
  struct statx sx {};
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  if (statx(place->fd(), place->name(), place->NoFollowAt(), STATX_ATIME | STATX_MTIME | STATX_BTIME, &sx) != 0)
    return cError::failed(errorFromErrno(errno), path);
  auto convert = [](const statx_timestamp &t) {
    return FileTimeFromTimespec(t.tv_sec, t.tv_nsec);
  };
  cFileStamps stamps;
  // The creation time is taken only when statx reports it in the mask; otherwise it stays 0.
  if (sx.stx_mask & STATX_BTIME) stamps.Creation = convert(sx.stx_btime);
  stamps.LastAccess = convert(sx.stx_atime);
  stamps.LastWrite = convert(sx.stx_mtime);
  return stamps;
}

cError WriteStamps(const QString &path, const cFileStamps &stamps) {
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  timespec times[2];
  ToTimes(stamps, times);
  // Inside a run's trees a link gets its own times; its target is never touched.
  if (utimensat(place->fd(), place->name(), times, place->NoFollowAt()) != 0) return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

cFileStamps StampsOf(const cFileHandle::cStatus &status) {
  const auto convert = [](std::int64_t ns) {
    std::int64_t seconds = ns / 1000000000, rest = ns % 1000000000;
    // The same floor split as TimespecFromFileTime, for example -1 ns gives -1 second and
    // 999999999 ns.
    if (rest < 0) {
      rest += 1000000000;
      --seconds;
    }
    return FileTimeFromTimespec(seconds, rest);
  };
  // An open file's status has no creation time, so it stays 0.
  return {0, convert(status.accessTimeNs), convert(status.version.writeTimeNs)};
}

cError WriteStamps(const cFileHandle &file, const cFileStamps &stamps) {
  timespec times[2];
  ToTimes(stamps, times);
  // futimens works on the descriptor, so stamps can be set while the file has no name yet.
  if (::futimens(file.m_fd, times) != 0) return cError::failed(errorFromErrno(errno), file.m_path);
  return cError::none();
}

std::uint64_t ReadWriteTime(const QString &path) {
  struct stat st {};
  const auto place = PlaceOf(path);
  // A failing PlaceOf or fstatat and a directory all give 0, the same value as "no file".
  if (!place || fstatat(place->fd(), place->name(), &st, place->NoFollowAt()) != 0 || S_ISDIR(st.st_mode)) return 0;
  return FileTimeFromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

}  // namespace pelmar
