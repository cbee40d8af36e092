/*
 * Reads and copies symbolic links without following them: each path goes through PlaceOf, and its
 * descriptor and name feed the *at system calls, so they act on the entry itself. ReadLinkTarget
 * grows its buffer until the whole target fits. CopyLinkEntry makes a link with the same target
 * under a random temporary name in the destination's directory, copies the source link's times
 * onto it, then renames it over the destination.
 */
#include "platform/links.h"

#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/errorcodes.h"
#include "platform/filecopy.h"

namespace pelmar {

namespace {

cError Failure(int err, const QString &path) { return cError::failed(errorFromErrno(err), path); }

}  // namespace

cResult<QByteArray> ReadLinkTarget(const QString &path) {
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  QByteArray buffer(256, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::readlinkat(place->fd(), place->name(), buffer.data(), size_t(buffer.size()));
    if (n < 0) return Failure(errno, path);
    // readlinkat writes no terminator and cuts a long target off silently, so only a result
    // shorter than the buffer is known to be whole; a 300-byte target returns 256 at first, then
    // fits once the buffer doubles to 512.
    if (n < buffer.size()) {
      buffer.truncate(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool IsLink(const QString &path) {
  const auto place = PlaceOf(path);
  struct stat st {};
  return place && ::fstatat(place->fd(), place->name(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

cError CopyLinkEntry(const QString &from, const QString &path) {
  const auto target = ReadLinkTarget(from);
  if (!target) return target.error();
  const auto source = PlaceOf(from);
  if (!source) return source.error();
  struct stat fromSt {};
  if (::fstatat(source->fd(), source->name(), &fromSt, AT_SYMLINK_NOFOLLOW) != 0) return Failure(errno, from);
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  std::optional<cPlace> temp;
  int err = EEXIST;
  // EEXIST means the random name is taken, so another is drawn, up to 100 times; any other error
  // ends the loop at once.
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const QString name = DirectoryPartOf(path) + QStringLiteral("Cpy") +
                         QString::number(QRandomGenerator::global()->generate(), 16).toUpper() + QStringLiteral(".tmp");
    auto placed = PlaceOf(name);
    if (!placed) return placed.error();
    temp = *placed;
    err = ::symlinkat(target->constData(), temp->fd(), temp->name()) == 0 ? 0 : errno;
  }
  if (err != 0) return Failure(err, DirectoryPartOf(path));
  const timespec times[2] = {fromSt.st_atim, fromSt.st_mtim};
  // A file system without times of links keeps the time of the copy.
  ::utimensat(temp->fd(), temp->name(), times, AT_SYMLINK_NOFOLLOW);
  struct stat old {};
  // A directory at the destination is refused with EISDIR before any rename is tried.
  if (::fstatat(place->fd(), place->name(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(old.st_mode))
    err = EISDIR;
  else if (::renameat(temp->fd(), temp->name(), place->fd(), place->name()) != 0)
    err = errno;
  // On failure the temporary link is unlinked, so nothing is left behind and the destination keeps
  // its old entry.
  if (err != 0) {
    ::unlinkat(temp->fd(), temp->name(), 0);
    return Failure(err, path);
  }
  return cError::none();
}

}  // namespace pelmar
