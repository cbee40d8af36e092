/*
 * Probes drives with stat and servers with a non-blocking TCP connect to each resolved address in
 * turn.
 */
#include "platform/reachability.h"

#include <QFile>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelmar {

bool cSystemReachability::DriveAvailable(const QString &drive) {
  if (!drive.startsWith(u'/')) return false;
  struct stat st{};
  // stat follows symbolic links, so a link to a directory counts; a plain file or a broken link
  // does not.
  return ::stat(QFile::encodeName(drive).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool cSystemReachability::ServerReachable(const QString &host, std::uint16_t port, int timeoutMs) {
  if (host.isEmpty()) return false;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_family = AF_UNSPEC;
  addrinfo *found = nullptr;
  if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
    return false;
  bool reached = false;
  for (addrinfo *a = found; a && !reached; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      reached = true;
    } else if (errno == EINPROGRESS) {
      // The connect is under way: the socket turns writable when it ends, and SO_ERROR tells
      // whether it worked. The timeout applies to each address, so several addresses can take
      // several timeouts.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, timeoutMs) == 1) {
        int error = 0;
        socklen_t length = sizeof error;
        reached = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      }
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return reached;
}

}  // namespace pelmar
