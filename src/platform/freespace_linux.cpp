#include "platform/freespace.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <limits>

#include "platform/errorcodes.h"

namespace pelmar {

std::uint32_t ProbeDriveRoot(const QString &drive) {
  if (drive.isEmpty()) return win::kPathNotFound;
  const QByteArray native = drive.toLocal8Bit();
  struct stat info {};
  if (::stat(native.constData(), &info) != 0) return errorFromErrno(errno);
  if (!S_ISDIR(info.st_mode)) return win::kDirectory;
  return 0;
}

cFreeSpace ReadFreeSpace(const QString &drive) {
  cFreeSpace result;
  if (const std::uint32_t code = ProbeDriveRoot(drive); code != 0) {
    result.Bytes = kDriveNotReady;
    result.Code = code;
    return result;
  }
  struct statvfs fs {};
  if (::statvfs(drive.toLocal8Bit().constData(), &fs) != 0) {
    result.Code = errorFromErrno(errno);
    return result;
  }
  // Blocks available to an unprivileged caller, in fragment-size units; a product beyond the
  // range of the value is clamped rather than wrapped.
  std::uint64_t bytes = 0;
  if (__builtin_mul_overflow(std::uint64_t(fs.f_bavail), std::uint64_t(fs.f_frsize), &bytes) ||
      bytes > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
    bytes = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  result.Bytes = std::int64_t(bytes);
  return result;
}

}  // namespace pelmar
