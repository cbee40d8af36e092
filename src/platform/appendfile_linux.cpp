#include "platform/appendfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

cError ErrnoError(int err, const QString &path) {
  const std::uint32_t code = err == EWOULDBLOCK ? win::kSharingViolation : errorFromErrno(err);
  return cError::failed(code, path, QString::fromLocal8Bit(std::strerror(err)));
}

std::int64_t PageStart(std::int64_t offset) {
  static const std::int64_t page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
  return offset - offset % page;
}

}  // namespace

cError cAppendFile::Open(const QString &path, eOpenMode mode) {
  Close();
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoError(errno, path);
  struct stat st;
  int statError = ::fstat(fd, &st) != 0 ? errno : 0;
  if (statError == 0 && !S_ISREG(st.st_mode)) statError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (statError != 0) {
    ::close(fd);
    return ErrnoError(statError, path);
  }
  // The lock comes before emptying, so a log in use by another program stays untouched.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return ErrnoError(err, path);
  }
  m_fd = fd;
  m_path = path;
  m_sizeAtOpen = st.st_size;
  m_size = st.st_size;
  m_releaseFrom = m_writtenBackFrom = PageStart(m_size);
  if (mode == eOpenMode::Replace) {
    if (cError e = Truncate(0)) {
      Close();
      return e;
    }
    m_sizeAtOpen = 0;
  } else if (::lseek(fd, 0, SEEK_END) < 0) {
    const int err = errno;
    Close();
    return ErrnoError(err, path);
  }
  return {};
}

QByteArray cAppendFile::Head(int count) const {
  if (m_fd < 0 || count <= 0) return {};
  QByteArray bytes(count, '\0');
  const ssize_t n = ::pread(m_fd, bytes.data(), size_t(count), 0);
  bytes.resize(n > 0 ? qsizetype(n) : 0);
  return bytes;
}

cError cAppendFile::Truncate(std::int64_t size) {
  if (m_fd < 0) return cError::failed(win::kInvalidHandle, m_path);
  if (::ftruncate(m_fd, off_t(size)) != 0 || ::lseek(m_fd, off_t(size), SEEK_SET) < 0)
    return ErrnoError(errno, m_path);
  m_size = size;
  m_releaseFrom = std::min(m_releaseFrom, PageStart(size));
  m_writtenBackFrom = std::min(m_writtenBackFrom, PageStart(size));
  return {};
}

cError cAppendFile::Write(const QByteArray &data) {
  if (m_fd < 0) return cError::failed(win::kInvalidHandle, m_path);
  const char *p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoError(errno, m_path);
    }
    p += n;
    left -= n;
    m_size += n;
  }
  if (m_size - m_writtenBackFrom >= kReleaseStep) ReleaseWritten();
  return {};
}

void cAppendFile::ReleaseWritten() {
  // The step before was handed to the write-back one step ago: its pages are clean by now and
  // are dropped (one still being written stays). The newest step is only handed on; asking to
  // drop dirty pages would make the system wait on every processor. Both are hints: a file
  // system that ignores them keeps its pages, and nothing else changes.
  if (m_writtenBackFrom > m_releaseFrom)
    (void)::posix_fadvise(m_fd, off_t(m_releaseFrom), off_t(m_writtenBackFrom - m_releaseFrom), POSIX_FADV_DONTNEED);
  (void)::sync_file_range(m_fd, off_t(m_writtenBackFrom), off_t(m_size - m_writtenBackFrom), SYNC_FILE_RANGE_WRITE);
  m_releaseFrom = m_writtenBackFrom;
  m_writtenBackFrom = PageStart(m_size);
}

cError cAppendFile::Close() {
  if (m_fd < 0) return {};
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) return ErrnoError(errno, m_path);
  return {};
}

cError CreateDirectoryLevels(const QString &dir) {
  QByteArray name = QFile::encodeName(dir);
  while (name.size() > 1 && name.endsWith('/')) name.chop(1);
  if (name.isEmpty()) return {};
  struct stat st;
  if (::stat(name.constData(), &st) == 0)
    return S_ISDIR(st.st_mode) ? cError{} : ErrnoError(ENOTDIR, dir);
  // Create every level from the top; a level that appears meanwhile is fine.
  for (qsizetype i = 1; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/') continue;
    const QByteArray level = name.left(i);
    if (::mkdir(level.constData(), 0777) != 0 && errno != EEXIST) return ErrnoError(errno, dir);
  }
  if (::stat(name.constData(), &st) != 0) return ErrnoError(errno, dir);
  return S_ISDIR(st.st_mode) ? cError{} : ErrnoError(ENOTDIR, dir);
}

}  // namespace pelmar
