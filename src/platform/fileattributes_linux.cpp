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

bool AttributesMatchMode(std::uint32_t attributes, unsigned mode) {
  return !(mode & S_IWUSR) == bool(attributes & attr::kReadOnly);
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
  // Most calls find the read-only state as wanted: one look at the entry itself. A change goes
  // through a descriptor of the entry opened without following a link, so a link put in its
  // place meanwhile is never followed; a link has no permissions of its own.
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  struct stat st {};
  if (fstatat(place->fd(), place->name(), &st, place->NoFollowAt()) != 0)
    return cError::failed(errorFromErrno(errno), path);
  if (S_ISLNK(st.st_mode) || AttributesMatchMode(attributes, st.st_mode)) return cError::none();
  const int fd = openat(place->fd(), place->name(), O_PATH | O_CLOEXEC | place->NoFollowOpen());
  if (fd < 0) return cError::failed(errorFromErrno(errno), path);
  const auto closeFd = qScopeGuard([fd] { close(fd); });
  if (fstat(fd, &st) != 0) return cError::failed(errorFromErrno(errno), path);
  if (S_ISLNK(st.st_mode)) return cError::none();
  const mode_t old = st.st_mode & 07777;
  const mode_t wanted = (attributes & attr::kReadOnly) ? mode_t(old & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                       : mode_t(old | S_IWUSR);
  const QByteArray native = QByteArray("/proc/self/fd/") + QByteArray::number(fd);
  // Without /proc the entry is changed by name, just after it was seen not to be a link.
  if (chmod(native.constData(), wanted) != 0 &&
      (errno != ENOENT || fchmodat(place->fd(), place->name(), wanted, 0) != 0))
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

}  // namespace pelmar
