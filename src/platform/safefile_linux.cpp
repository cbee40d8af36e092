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

// The permission bits a safely written file is given: a private file is always 0600, a
// replaced file keeps its own; none for a new file (the umask applied when it was created).
std::optional<unsigned> ExactModeFor(const QByteArray &target, eFileMode mode) {
  struct stat old;
  if (mode == eFileMode::Private) return 0600u;
  if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) return unsigned(old.st_mode & 07777);
  return std::nullopt;
}

// Gives the written temporary file its permission bits and flushes it; 0 or the errno.
int FinishTemporary(int fd, std::optional<unsigned> exactMode) {
  if (exactMode && ::fchmod(fd, mode_t(*exactMode)) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

void SyncDirectory(const QByteArray &dir) {
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; a directory that cannot be synced is no error
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void KeepPermissionsOf(const QString &replaced, const QString &file) {
  if (const std::optional<unsigned> mode = ExactModeFor(QFile::encodeName(replaced), eFileMode::Normal))
    ::chmod(QFile::encodeName(file).constData(), mode_t(*mode));
}

cResult<QByteArray> WriteTemporaryBeside(const QString &path, const QByteArray &target, const QByteArray &data,
                                         unsigned permissions, std::optional<unsigned> exactMode) {
  QByteArray tempName;
  const int fd = CreateTemporary(target, mode_t(permissions), tempName);
  if (fd < 0) return ErrnoError(errno, path);
  int err = WriteAll(fd, data);
  if (err == 0) err = FinishTemporary(fd, exactMode);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(tempName.constData());
    return ErrnoError(err, path);
  }
  return tempName;
}

cError WriteFileSafely(const QString &path, const QByteArray &data, eFileMode mode) {
  if (path.isEmpty()) return cError::failed(win::kPathNotFound, path);
  const QByteArray target = ResolveTarget(QFile::encodeName(path));
  const cResult<QByteArray> tempName =
      WriteTemporaryBeside(path, target, data, mode == eFileMode::Private ? 0600 : 0666, ExactModeFor(target, mode));
  if (!tempName) return tempName.error();
  if (::rename(tempName->constData(), target.constData()) != 0) {
    const int err = errno;
    ::unlink(tempName->constData());
    return ErrnoError(err, path);
  }
  SyncDirectory(DirectoryOf(target));
  return cError::none();
}

cError ReadFileInPieces(const QString &path, const std::function<void(QByteArrayView)> &piece,
                        const std::function<void(qint64)> &opened) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below as not a file.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrnoError(errno, path);
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (err == 0 && opened) opened(qint64(st.st_size));
  char buffer[65536];
  while (err == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) piece(QByteArrayView(buffer, qsizetype(n)));
    else if (errno != EINTR) err = errno;
  }
  ::close(fd);
  return err == 0 ? cError::none() : ErrnoError(err, path);
}

cResult<QByteArray> ReadWholeFile(const QString &path) {
  QByteArray data;
  const cError read = ReadFileInPieces(
      path, [&data](QByteArrayView piece) { data.append(piece); },
      [&data](qint64 size) { data.reserve(qsizetype(size)); });
  if (!read.ok()) return read;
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
  if (err == 0) err = FinishTemporary(m_fd, ExactModeFor(m_target, m_mode));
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
