// Free space and reachability of a drive (an absolute directory, normally a mount point).
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

// Markers of a free-space value.
constexpr std::int64_t kDriveNotReady = -2;  // the drive's root cannot be read
constexpr std::int64_t kSpaceUnknown = -1;   // the root can be read, the size cannot

struct cFreeSpace {
  std::int64_t Bytes = kSpaceUnknown;  // bytes available to the caller, or one of the markers
  std::uint32_t Code = 0;              // the error code of the failure, 0 when there was none
};

// The bytes available to the calling user on the file system of `drive`: kDriveNotReady (with
// the code) when the drive's root cannot be examined, kSpaceUnknown (with the code) when the
// root exists but the file system cannot tell its free space.
cFreeSpace ReadFreeSpace(const QString &drive);

// Whether the root of `drive` can be examined: 0 when it can, otherwise the error code.
std::uint32_t ProbeDriveRoot(const QString &drive);

}  // namespace pelmar
