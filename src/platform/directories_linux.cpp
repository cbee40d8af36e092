#include "platform/directories.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {

namespace {
bool StatMode(const QString &path, mode_t &mode) {
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  mode = st.st_mode;
  return true;
}
}  // namespace

bool IsExistingDirectory(const QString &path) {
  mode_t mode = 0;
  return !path.isEmpty() && StatMode(path, mode) && S_ISDIR(mode);
}

bool IsExistingFile(const QString &path) {
  mode_t mode = 0;
  return !path.isEmpty() && StatMode(path, mode) && !S_ISDIR(mode);
}

bool IsDirectoryEmpty(const QString &path) {
  DIR *dir = opendir(QFile::encodeName(path).constData());
  if (!dir) return true;
  bool empty = true;
  while (const dirent *entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(dir);
  return empty;
}

cError CreateDirectory(const QString &path) {
  if (mkdir(QFile::encodeName(path).constData(), 0777) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

cError RemoveDirectory(const QString &path) {
  if (rmdir(QFile::encodeName(path).constData()) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

cError RemoveFile(const QString &path) {
  if (unlink(QFile::encodeName(path).constData()) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

}  // namespace pelmar
