#include "platform/safefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

cError ErrnoError(int err, const QString &path) {
  return cError::failed(errorFromErrno(err), path, QString::fromLocal8Bit(std::strerror(err)));
}

// The file a write to `path` must replace: the target of a symbolic link, so that the link
// itself survives the rename; `path` itself otherwise (also when it does not exist yet).
QByteArray ResolveTarget(const QByteArray &path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.constData(), resolved) != nullptr) return QByteArray(resolved);
  return path;  // a dangling link: rename replaces the link, as creating through it would fail
}

QByteArray DirectoryOf(const QByteArray &path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArray(".");
  if (slash == 0) return QByteArray("/");
  return path.left(slash);
}

// Creates a new file with a unique name beside `target`; returns its descriptor or -1 (errno
// set). The umask applies to `perm`, as for any file the user creates.
int CreateTemporary(const QByteArray &target, mode_t perm, QByteArray &tempName) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const QByteArray dir = DirectoryOf(target);
  const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray suffix(8, 'x');
    for (char &c : suffix) c = kChars[QRandomGenerator::system()->bounded(int(sizeof kChars) - 1)];
    // The temporary name stays short enough even when the target's name is at the limit.
    tempName = dir + "/." + base.left(200) + "." + suffix + ".tmp";
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, perm);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int WriteAll(int fd, const QByteArray &data) {
  const char *p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= n;
  }
  return 0;
}

// Fills the temporary file: data, permission bits, flush. Returns 0 or the errno.
// Gives the written temporary file its permissions and flushes it.
int FinishTemporary(int fd, const QByteArray &target, eFileMode mode) {
  struct stat old;
  if (mode == eFileMode::Private) {
    if (::fchmod(fd, 0600) != 0) return errno;
  } else if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
  }
  if (::fsync(fd) != 0) return errno;
  return 0;
}

int FillTemporary(int fd, const QByteArray &data, const QByteArray &target, eFileMode mode) {
  if (int err = WriteAll(fd, data)) return err;
  return FinishTemporary(fd, target, mode);
}

void SyncDirectory(const QByteArray &dir) {
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; a directory that cannot be synced is no error
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

cError WriteFileSafely(const QString &path, const QByteArray &data, eFileMode mode) {
  if (path.isEmpty()) return cError::failed(win::kPathNotFound, path);
  const QByteArray target = ResolveTarget(QFile::encodeName(path));
  QByteArray tempName;
  const int fd = CreateTemporary(target, mode == eFileMode::Private ? 0600 : 0666, tempName);
  if (fd < 0) return ErrnoError(errno, path);
  int err = FillTemporary(fd, data, target, mode);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tempName.constData(), target.constData()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tempName.constData());
    return ErrnoError(err, path);
  }
  SyncDirectory(DirectoryOf(target));
  return cError::none();
}

cResult<QByteArray> ReadWholeFile(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below as not a file.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrnoError(errno, path);
  struct stat st;
  int statErr = ::fstat(fd, &st) != 0 ? errno : 0;
  if (statErr == 0 && !S_ISREG(st.st_mode)) statErr = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (statErr != 0) {
    ::close(fd);
    return ErrnoError(statErr, path);
  }
  QByteArray data;
  data.reserve(qsizetype(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return ErrnoError(err, path);
    }
    data.append(buffer, n);
  }
  ::close(fd);
  return data;
}

cSafeFileWriter::~cSafeFileWriter() { Abandon(); }

void cSafeFileWriter::Abandon() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_tempName.constData());
  m_fd = -1;
}

cError cSafeFileWriter::Open(const QString &path, eFileMode mode) {
  Abandon();
  m_path = path;
  m_mode = mode;
  m_error = 0;
  if (path.isEmpty()) return cError::failed(win::kPathNotFound, path);
  m_target = ResolveTarget(QFile::encodeName(path));
  m_fd = CreateTemporary(m_target, mode == eFileMode::Private ? 0600 : 0666, m_tempName);
  if (m_fd < 0) return ErrnoError(errno, path);
  return cError::none();
}

void cSafeFileWriter::Write(const QByteArray &piece) {
  if (m_fd >= 0 && m_error == 0) m_error = WriteAll(m_fd, piece);
}

cError cSafeFileWriter::Commit() {
  if (m_fd < 0) return cError::failed(win::kInvalidHandle, m_path);
  int err = m_error;
  if (err == 0) err = FinishTemporary(m_fd, m_target, m_mode);
  if (::close(m_fd) != 0 && err == 0) err = errno;
  m_fd = -1;
  if (err == 0 && ::rename(m_tempName.constData(), m_target.constData()) != 0) err = errno;
  if (err != 0) {
    ::unlink(m_tempName.constData());
    return ErrnoError(err, m_path);
  }
  SyncDirectory(DirectoryOf(m_target));
  return cError::none();
}

}  // namespace pelmar
