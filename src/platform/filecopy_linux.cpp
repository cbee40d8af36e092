/*
 * Implements cFileHandle and the rename helpers with raw Linux descriptors. Each path goes through
 * PlaceOf or OpenPlaced, which give a directory descriptor and a name, and every open, stat, link
 * and rename uses that pair, so the rules of beneath.h apply to each call. A handle is the only
 * owner of its descriptor: a move hands it over and leaves -1 behind, and Close or the destructor
 * releases it once. A file made by CreateUnnamedTemp gets its name later through LinkOpenFile,
 * which both LinkAs and LinkUniqueName use. Errors are converted from errno and carry the handle's
 * or the path's name.
 */
#include "platform/filecopy.h"

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/beneath.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"

namespace pelmar {

// A close error is lost here; a caller that needs it calls Close first, which leaves m_fd at -1 so
// that this does nothing.
cFileHandle::~cFileHandle() {
  if (m_fd >= 0) ::close(m_fd);
}

cFileHandle::cFileHandle(cFileHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

cFileHandle &cFileHandle::operator=(cFileHandle &&other) noexcept {
  // Without the self-check, moving into itself would close the very descriptor it then keeps.
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
    m_path = std::move(other.m_path);
  }
  return *this;
}

cError cFileHandle::Failure(int err) const { return cError::failed(errorFromErrno(err), m_path); }

namespace {

// Seconds and nanoseconds become one nanosecond count, for example tv_sec 2 and tv_nsec 5 give
// 2000000005. Only the 0777 bits are kept, so the special bits are dropped.
cFileHandle::cStatus StatusOf(const struct stat &st) {
  return {{std::int64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec},
          std::int64_t(st.st_atim.tv_sec) * 1000000000 + st.st_atim.tv_nsec,
          unsigned(st.st_mode & 0777)};
}

}  // namespace

cResult<cFileHandle> cFileHandle::OpenForReading(const QString &path, cStatus *status) {
  auto opened = OpenPlaced(path, O_RDONLY);
  if (!opened) return opened.error();
  const int fd = *opened;
  struct stat st {};
  // An open for reading succeeds on a directory, so directories are refused here with EISDIR.
  const bool known = fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return cError::failed(errorFromErrno(EISDIR), path);
  }
  // When fstat fails the handle is still returned and `status` gets the defaults: size -1, time 0,
  // permissions 0644.
  if (status) *status = known ? StatusOf(st) : cStatus{};
  return cFileHandle(fd, path);
}

cResult<cFileHandle> cFileHandle::CreateForWriting(const QString &path, unsigned permissions) {
  // Masking with 0777 keeps the setuid, setgid and sticky bits off a new file.
  auto opened = OpenPlaced(path, O_WRONLY | O_CREAT | O_TRUNC, permissions & 0777);
  if (!opened) return opened.error();
  return cFileHandle(*opened, path);
}

namespace {

// The random part is a 32-bit value in upper-case hex without leading zeros, for example 0xA1
// gives "A1", so names differ in length. A separator is added only when `directory` lacks one.
QString UniqueTempName(const QString &directory, const QString &prefix) {
  QString base = directory;
  if (!base.endsWith(QChar(kDirSep))) base += QChar(kDirSep);
  return base + prefix + QString::number(QRandomGenerator::global()->generate(), 16).toUpper() +
         QStringLiteral(".tmp");
}

QByteArray ProcFdPath(int fd) { return QByteArray("/proc/self/fd/") + QByteArray::number(fd); }

// Gives the open file `fd` the name `name` in `dirFd`. The file itself is named where the kernel
// lets its opener do that (Linux 6.10 and later, or a caller with CAP_DAC_READ_SEARCH), which
// saves the walk through /proc; elsewhere through /proc/self/fd. Returns 0 or errno.
int LinkOpenFile(int fd, int dirFd, const char *name) {
  // One flag for the whole process; relaxed order is enough because a stale value costs at most
  // one more refused linkat.
  static std::atomic<bool> emptyPathRefused{false};
  const bool tryEmptyPath = !emptyPathRefused.load(std::memory_order_relaxed);
  if (tryEmptyPath) {
    if (::linkat(fd, "", dirFd, name, AT_EMPTY_PATH) == 0) return 0;
    // ENOENT (older kernels without the capability) or EPERM: the way through /proc.
    if (errno != EPERM && errno != ENOENT) return errno;
  }
  // AT_SYMLINK_FOLLOW makes linkat follow the /proc entry to the open file instead of linking the
  // /proc link itself.
  if (::linkat(AT_FDCWD, ProcFdPath(fd).constData(), dirFd, name, AT_SYMLINK_FOLLOW) != 0) return errno;
  // It worked where the file itself could not be named: /proc for the rest of the process.
  if (tryEmptyPath) emptyPathRefused.store(true, std::memory_order_relaxed);
  return 0;
}

}  // namespace

cResult<cFileHandle> cFileHandle::CreateUniqueTemp(const QString &directory, const QString &prefix,
                                                   unsigned permissions, QString &createdPath) {
  int err = EEXIST;
  // Only a name collision leads to another try; after 100 collisions the EEXIST failure is
  // returned.
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const QString candidate = UniqueTempName(directory, prefix);
    auto opened = OpenPlaced(candidate, O_WRONLY | O_CREAT | O_EXCL, permissions & 0777);
    if (opened) {
      createdPath = candidate;
      return cFileHandle(*opened, candidate);
    }
    err = errnoFromError(opened.error().code);
    // 183 counts as a collision whatever errno it maps back to; a code with no errno (0) is
    // returned at once with its own code.
    if (opened.error().code == win::kAlreadyExists) err = EEXIST;
    else if (err == 0) return cError::failed(opened.error().code, directory);
  }
  return cError::failed(errorFromErrno(err), directory);
}

cResult<cFileHandle> cFileHandle::CreateUnnamedTemp(const QString &directory, unsigned permissions) {
#ifdef O_TMPFILE
  // The name is given later through /proc; without it the file could never be named.
  static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
  if (!procMounted) return cError::failed(win::kNotSupported, directory);
  // "." in the directory: inside a run's trees the directory's descriptor kept by the resolution
  // of its files, reached without following links.
  QString inside = directory.isEmpty() ? QStringLiteral(".") : directory;
  if (!inside.endsWith(QChar(kDirSep))) inside += QChar(kDirSep);
  // Asking for "<directory>/." gives the directory's own descriptor with the name ".", so openat
  // creates the unnamed file in the directory itself; an empty directory becomes "./.".
  const auto place = PlaceOf(inside + QStringLiteral("."));
  if (!place) return place.error();
  const int fd = ::openat(place->fd(), place->name(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(permissions & 0777));
  // Until LinkUniqueName or LinkAs names the file, the handle's path is the directory, so failures
  // before that name the directory.
  if (fd >= 0) return cFileHandle(fd, directory);
  // Kernels and file systems without unnamed files answer one of these.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return cError::failed(win::kNotSupported, directory);
  return cError::failed(errorFromErrno(errno), directory);
#else
  (void)permissions;
  return cError::failed(win::kNotSupported, directory);
#endif
}

cError cFileHandle::LinkUniqueName(const QString &directory, const QString &prefix, QString &createdPath) {
  int err = EEXIST;
  // Only EEXIST leads to another name; a failing PlaceOf or any other error ends the loop at once.
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const QString candidate = UniqueTempName(directory, prefix);
    const auto place = PlaceOf(candidate);
    if (!place) return place.error();
    err = LinkOpenFile(m_fd, place->fd(), place->name());
    if (err == 0) {
      createdPath = candidate;
      // Later failures of this handle then name the file instead of the directory.
      m_path = candidate;
      return cError::none();
    }
  }
  return cError::failed(errorFromErrno(err), directory);
}

bool cFileHandle::IsSameFileAs(const QString &path) const {
  struct stat mine {}, other {};
  const auto place = PlaceOf(path);
  // Same device and inode; every failing step gives false, not an error.
  return place && m_fd >= 0 && fstat(m_fd, &mine) == 0 &&
         ::fstatat(place->fd(), place->name(), &other, place->NoFollowAt()) == 0 &&
         mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

cFileHandle::cVersion cFileHandle::Version() const {
  struct stat st {};
  // On failure the default cVersion: size -1, write time 0.
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return {};
  return {std::int64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

cFileHandle::cStatus cFileHandle::Status() const {
  struct stat st {};
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return {};
  return StatusOf(st);
}

int cFileHandle::Permissions() const {
  struct stat st {};
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return -1;
  // Unlike Status, the mask 07777 keeps the setuid, setgid and sticky bits.
  return int(st.st_mode & 07777);
}

cError cFileHandle::LinkAs(const QString &path) {
  const auto place = PlaceOf(path);
  if (!place) return place.error();
  // linkat never replaces, so an existing name comes back as EEXIST, which the header gives as
  // 183.
  if (const int err = LinkOpenFile(m_fd, place->fd(), place->name())) return cError::failed(errorFromErrno(err), path);
  m_path = path;
  return cError::none();
}

cResult<std::int64_t> cFileHandle::Read(char *buffer, std::int64_t length) {
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, size_t(length));
    // Interrupted reads are repeated; 0 is end of file.
    if (n >= 0) return std::int64_t(n);
    if (errno != EINTR) return Failure(errno);
  }
}

cResult<std::int64_t> cFileHandle::ReadFull(char *buffer, std::int64_t length) {
  std::int64_t total = 0;
  while (total < length) {
    auto n = Read(buffer + total, length - total);
    if (!n) return n.error();
    // End of file stops early, so the count can be below `length` without an error.
    if (*n == 0) break;
    total += *n;
  }
  return total;
}

cResult<std::int64_t> cFileHandle::WriteAll(const char *buffer, std::int64_t length) {
  std::int64_t total = 0;
  while (total < length) {
    const ssize_t n = ::write(m_fd, buffer + total, size_t(length - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno);
    }
    // A write of 0 bytes ends the loop and the short count is returned without error; WriteAt
    // treats the same case as ENOSPC.
    if (n == 0) break;
    total += n;
  }
  return total;
}

cError cFileHandle::WriteAt(std::int64_t offset, const char *buffer, std::int64_t length) {
  std::int64_t done = 0;
  while (done < length) {
    // pwrite leaves the file position alone; `offset + done` moves the write on after each partial
    // write.
    const ssize_t n = ::pwrite(m_fd, buffer + done, size_t(length - done), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno);
    }
    if (n == 0) return Failure(ENOSPC);
    done += n;
  }
  return cError::none();
}

cError cFileHandle::Flush() {
  // EINVAL and EROFS, where the file cannot be synced at all, count as success.
  if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) return Failure(errno);
  return cError::none();
}

void cFileHandle::StartWriteback(std::int64_t offset, std::int64_t length) {
  // The result is ignored; this is only a hint.
  if (m_fd >= 0) ::sync_file_range(m_fd, off64_t(offset), off64_t(length), SYNC_FILE_RANGE_WRITE);
}

cError cFileHandle::Close() {
  if (m_fd < 0) return cError::none();
  // m_fd is cleared before close, so the handle counts as closed whether or not close fails.
  const int fd = std::exchange(m_fd, -1);
  // Linux releases the descriptor even when close reports an error; never close it twice.
  if (::close(fd) != 0 && errno != EINTR) return Failure(errno);
  return cError::none();
}

cResult<std::int64_t> cFileHandle::KernelCopy(cFileHandle &source, cFileHandle &target,
                                              std::int64_t length, bool &unsupported) {
  unsupported = false;
  for (;;) {
    // Null offsets make the copy start at both files' positions and move them on. Interrupted
    // calls are repeated.
    const ssize_t n = ::copy_file_range(source.m_fd, nullptr, target.m_fd, nullptr, size_t(length), 0);
    if (n >= 0) return std::int64_t(n);
    if (errno == EINTR) continue;
    // These errors set `unsupported` and return 0 bytes; the caller then copies through a buffer.
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
        errno == EBADF) {
      unsupported = true;
      return std::int64_t(0);
    }
    // Any other error is reported with the source's path.
    return source.Failure(errno);
  }
}

cError RenameReplacing(const QString &from, const QString &to) {
  const auto fromPlace = PlaceOf(from);
  if (!fromPlace) return fromPlace.error();
  // Both names are resolved before the rename; a failure of the rename itself names `to`.
  const auto toPlace = PlaceOf(to);
  if (!toPlace) return toPlace.error();
  // renameat works on the entries themselves: a link at either name is moved or replaced as a
  // link, never followed.
  if (::renameat(fromPlace->fd(), fromPlace->name(), toPlace->fd(), toPlace->name()) != 0)
    return cError::failed(errorFromErrno(errno), to);
  return cError::none();
}

cError RenameNoReplace(const QString &from, const QString &to) {
  const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
  // Both paths are taken as they are, relative to the working directory, without PlaceOf.
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return cError::none();
  // EEXIST is reported with `to`, every other error with `from`; only EINVAL and ENOSYS lead to
  // the fallback.
  if (errno != EINVAL && errno != ENOSYS) return cError::failed(errorFromErrno(errno), errno == EEXIST ? to : from);
  // A file system without the flag: a hard link refuses an existing name, then the old name goes.
  if (::link(a.constData(), b.constData()) != 0) return cError::failed(errorFromErrno(errno), errno == EEXIST ? to : from);
  ::unlink(a.constData());
  return cError::none();
}

QString DirectoryPartOf(const QString &path) {
  const qsizetype at = path.lastIndexOf(QChar(kDirSep));
  // "a/b/c.txt" gives "a/b/"; "c.txt" gives an empty string.
  return at < 0 ? QString() : path.left(at + 1);
}

}  // namespace pelmar
