// An exclusive advisory lock held on a lock file, so that several instances of the program can
// update one shared file (the program options file) by read, modify and write without losing
// each other's changes. The lock is flock(2) on the lock file, released when the object dies
// (or the process ends). The lock file is created 0600 when missing and never removed, so that
// every instance locks the same inode.
#pragma once

#include <QString>

#include "platform/result.h"

namespace pelmar {

class cFileLock {
 public:
  cFileLock() = default;
  ~cFileLock() { Unlock(); }
  cFileLock(const cFileLock &) = delete;
  cFileLock &operator=(const cFileLock &) = delete;
  cFileLock(cFileLock &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  cFileLock &operator=(cFileLock &&other) noexcept;

  // Opens (creating when missing, never following a symbolic link) `lockPath` and waits until
  // the exclusive lock is granted. Returns the mapped error when the file cannot be opened or
  // locked; the object then holds nothing.
  cError Lock(const QString &lockPath);
  bool Locked() const { return m_fd >= 0; }
  void Unlock();

 private:
  int m_fd = -1;
};

}  // namespace pelmar
