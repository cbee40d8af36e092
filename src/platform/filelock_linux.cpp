/*
 * Takes and releases the flock behind cFileLock. The object keeps a descriptor only while it holds
 * the lock, so Locked and Unlock look at m_fd alone.
 */
#include "platform/filelock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {

cFileLock &cFileLock::operator=(cFileLock &&other) noexcept {
  if (this != &other) {
    Unlock();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

cError cFileLock::Lock(const QString &lockPath) {
  // A lock already held is released first, so a second Lock never keeps two descriptors.
  Unlock();
  const QByteArray name = lockPath.toLocal8Bit();
  int fd = -1;
  do {
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    return cError::failed(errorFromErrno(err), lockPath, QString::fromLocal8Bit(std::strerror(err)));
  }
  int rc = 0;
  do {
    // Blocks until granted; an interrupted wait is started again.
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return cError::failed(errorFromErrno(err), lockPath, QString::fromLocal8Bit(std::strerror(err)));
  }
  m_fd = fd;
  return cError::none();
}

void cFileLock::Unlock() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace pelmar
