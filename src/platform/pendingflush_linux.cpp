#include "platform/pendingflush.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "platform/filecopy.h"

namespace pelmar {

cPendingFlush::~cPendingFlush() {
  for (const cFileSystem &fs : m_fileSystems) ::close(fs.descriptor);
}

bool cPendingFlush::Defer(const cFileHandle &file, const QString &directory) {
  if (!file.isOpen()) return false;
  if (!m_fileSystems.empty() && directory == m_lastDirectory) return true;
  struct stat st {};
  if (::fstat(file.m_fd, &st) != 0) return false;
  m_lastDirectory = directory;
  for (const cFileSystem &fs : m_fileSystems)
    if (fs.device == st.st_dev) return true;
  // A duplicate shares the file's open description, whose error mark dates from its opening.
  const int descriptor = ::fcntl(file.m_fd, F_DUPFD_CLOEXEC, 3);
  if (descriptor < 0) {
    m_lastDirectory.clear();
    return false;
  }
  m_fileSystems.push_back({st.st_dev, descriptor, file.m_path});
  return true;
}

cError cPendingFlush::Flush() {
  cError first;
  for (const cFileSystem &fs : m_fileSystems) {
    if (::syncfs(fs.descriptor) != 0 && first.ok()) first = cError::failed(errorFromErrno(errno), fs.path);
    ::close(fs.descriptor);
  }
  m_fileSystems.clear();
  m_lastDirectory.clear();
  return first;
}

}  // namespace pelmar
