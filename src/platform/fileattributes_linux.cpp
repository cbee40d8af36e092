#include "platform/fileattributes.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <sys/stat.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"

namespace pelmar {

std::uint32_t AttributesFromMode(const QString &name, unsigned mode) {
  std::uint32_t attributes = 0;
  if (!(mode & S_IWUSR)) attributes |= attr::kReadOnly;
  if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String(".."))
    attributes |= attr::kHidden;
  if (S_ISDIR(mode)) attributes |= attr::kDirectory;
  return attributes;
}

cResult<std::uint32_t> GetFileAttributes(const QString &path) {
  struct stat st {};
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  if (fstatat(place->fd(), place->name(), &st, place->NoFollowAt()) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return AttributesFromMode(QFileInfo(path).fileName(), st.st_mode);
}

cError SetFileAttributes(const QString &path, std::uint32_t attributes) {
  // The entry is opened without following a link and changed through that descriptor, so a
  // link put in its place meanwhile is never followed; a link has no permissions of its own.
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  const int fd = openat(place->fd(), place->name(), O_PATH | O_CLOEXEC | place->NoFollowOpen());
  if (fd < 0) return cError::failed(errorFromErrno(errno), path);
  struct stat st {};
  const int statted = fstat(fd, &st);
  const int statErr = errno;
  const QByteArray native = QByteArray("/proc/self/fd/") + QByteArray::number(fd);
  const auto closeFd = qScopeGuard([fd] { close(fd); });
  if (statted != 0) return cError::failed(errorFromErrno(statErr), path);
  if (S_ISLNK(st.st_mode)) return cError::none();
  const mode_t old = st.st_mode & 07777;
  const mode_t wanted = (attributes & attr::kReadOnly) ? mode_t(old & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                       : mode_t(old | S_IWUSR);
  const bool readOnlyNow = !(old & S_IWUSR);
  if (readOnlyNow == bool(attributes & attr::kReadOnly)) return cError::none();
  if (chmod(native.constData(), wanted) != 0) return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

}  // namespace pelmar
