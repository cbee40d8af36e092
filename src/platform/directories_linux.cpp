/*
 * Implements the existence tests, directory creation and removal declared in directories.h on the
 * descriptor-relative system calls. Each call resolves the path through PlaceOf into a directory
 * descriptor and an entry name, then acts with fstatat, mkdirat or unlinkat on that pair. Failures
 * become the program's codes through errorFromErrno, tagged with the path. Removing a directory
 * also drops the kept descriptors through ForgetOpenDirectories.
 */
#include "platform/directories.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"

namespace pelmar {

namespace {
// Inside a run's trees the entry itself is examined: a link is neither a directory nor followed.
bool StatMode(const QString &path, mode_t &mode) {
  // A failed PlaceOf or a failed fstatat both return false, so a missing entry and an unreadable
  // one look alike to the callers.
  struct stat st {};
  const auto place = PlaceOf(path);
  if (!place || fstatat(place->fd(), place->name(), &st, place->NoFollowAt()) != 0) return false;
  mode = st.st_mode;
  return true;
}
}  // namespace

bool IsExistingDirectory(const QString &path) {
  mode_t mode = 0;
  // An empty path returns false before PlaceOf is ever called.
  return !path.isEmpty() && StatMode(path, mode) && S_ISDIR(mode);
}

bool IsExistingFile(const QString &path) {
  mode_t mode = 0;
  // Anything that is not a directory counts, so links, sockets and devices are files here.
  return !path.isEmpty() && StatMode(path, mode) && !S_ISDIR(mode);
}

bool IsDirectoryEmpty(const QString &path) {
  const auto fd = OpenDirectory(path);
  // An unopenable directory counts as empty, so the following removal reports the real error.
  if (!fd) return true;
  DIR *dir = fdopendir(*fd);
  if (!dir) {
    // fdopendir failed and did not take the descriptor, so it is closed here; on success closedir
    // closes it.
    close(*fd);
    return true;
  }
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
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  // Mode 0777 is narrowed by the process umask; an existing entry fails with EEXIST, mapped to
  // 183.
  if (mkdirat(place->fd(), place->name(), 0777) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

cError RemoveDirectory(const QString &path) {
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  const int removed = unlinkat(place->fd(), place->name(), AT_REMOVEDIR);
  // errno is kept before ForgetOpenDirectories, which could overwrite it.
  const int err = errno;
  ForgetOpenDirectories();  // the kept descriptor may be the removed directory's
  if (removed != 0) return cError::failed(errorFromErrno(err), path);
  return cError::none();
}

cError RemoveFile(const QString &path) {
  // unlinkat removes a link itself, never its target.
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  // Flag 0 makes unlinkat refuse a directory (EISDIR, mapped to 267).
  if (unlinkat(place->fd(), place->name(), 0) != 0)
    return cError::failed(errorFromErrno(errno), path);
  return cError::none();
}

}  // namespace pelmar
