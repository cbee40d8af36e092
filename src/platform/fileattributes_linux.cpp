#include "platform/fileattributes.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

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
  if (stat(QFile::encodeName(path).constData(), &st) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return AttributesFromMode(QFileInfo(path).fileName(), st.st_mode);
}

cError SetFileAttributes(const QString &path, std::uint32_t attributes) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  if (stat(native.constData(), &st) != 0) return cError::failed(errorFromErrno(errno), path);
  const mode_t old = st.st_mode & 07777;
  const mode_t wanted = (attributes & attr::kReadOnly) ? mode_t(old & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                       : mode_t(old | S_IWUSR);
  const bool readOnlyNow = !(old & S_IWUSR);
  if (readOnlyNow == bool(attributes & attr::kReadOnly)) return cError::none();
  if (chmod(native.constData(), wanted) != 0) return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

}  // namespace pelmar
