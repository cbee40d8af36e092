/*
 * Lets new files skip their own flush and syncs each noted file system in bulk instead. Defer
 * keeps one duplicated descriptor per device, found by fstat and skipped when the directory
 * repeats. Once enough files or bytes have gathered, it starts a background syncfs over a copy of
 * that list. Flush waits for the job, syncs and closes each descriptor, and returns the first
 * failure of either.
 */
#include "platform/pendingflush.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/errorcodes.h"
#include "platform/filecopy.h"

namespace pelmar {

cPendingFlush::~cPendingFlush() {
  m_syncJob.reset();  // its sync uses the descriptors
  for (const cFileSystem &fs : m_fileSystems) ::close(fs.descriptor);
}

void cPendingFlush::StartBackgroundSync() {
  if (!m_syncJob) m_syncJob = std::make_unique<cBackgroundJob>();
  if (m_syncJob->Busy()) return;  // the copying never waits for it
  // The counters are reset only when a job really starts, so while one is busy the next Defer
  // tries again.
  m_bytesSinceSync = 0;
  m_filesSinceSync = 0;
  // The list is copied into the job, so file systems added by later Defer calls never change the
  // vector it walks.
  m_syncJob->Start([this, fileSystems = m_fileSystems] {
    for (const cFileSystem &fs : fileSystems)
      if (::syncfs(fs.descriptor) != 0 && m_backgroundFailure.ok())
        m_backgroundFailure = cError::failed(errorFromErrno(errno), fs.path);
  });
}

bool cPendingFlush::Defer(const cFileHandle &file, const QString &directory, std::int64_t bytes) {
  if (!file.isOpen()) return false;
  m_bytesSinceSync += bytes;
  if (++m_filesSinceSync >= kFilesPerSync || m_bytesSinceSync >= kBytesPerSync) StartBackgroundSync();
  if (!m_fileSystems.empty() && directory == m_lastDirectory) return true;
  struct stat st {};
  if (::fstat(file.m_fd, &st) != 0) return false;
  m_lastDirectory = directory;
  for (const cFileSystem &fs : m_fileSystems)
    if (fs.device == st.st_dev) return true;
  // A duplicate shares the file's open description, whose error mark dates from its opening.
  const int descriptor = ::fcntl(file.m_fd, F_DUPFD_CLOEXEC, 3);
  if (descriptor < 0) {
    // Forgetting the directory makes the next file of it look up its file system again.
    m_lastDirectory.clear();
    return false;
  }
  m_fileSystems.push_back({st.st_dev, descriptor, file.m_path});
  return true;
}

cError cPendingFlush::Flush() {
  if (m_syncJob) m_syncJob->Wait();
  cError first = std::exchange(m_backgroundFailure, cError::none());
  for (const cFileSystem &fs : m_fileSystems) {
    if (::syncfs(fs.descriptor) != 0 && first.ok()) first = cError::failed(errorFromErrno(errno), fs.path);
    ::close(fs.descriptor);
  }
  m_fileSystems.clear();
  m_lastDirectory.clear();
  m_bytesSinceSync = 0;
  m_filesSinceSync = 0;
  return first;
}

}  // namespace pelmar
