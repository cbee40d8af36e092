// Copies whose data is made durable together instead of one by one.
//
// Flushing every new file to the device on its own costs one device round trip per file, which
// dominates a first backup of many small files. A copy that creates a file where none was (so
// no earlier version can be lost) therefore hands its flush to this object instead: the data
// goes to the device with the system's writeback, and Flush() syncs each file system written
// to in one step, before the run reports its result. A copy that replaces an existing file
// still flushes its own data before the rename, so the old version survives any crash.
//
// After a power failure before Flush(), a file created during the run can be missing or shorter
// than its source while carrying the source's stamps; the next run sees equal stamps with
// different sizes and copies it again. A killed process loses nothing: the data is already the
// system's. The copy decides which files may wait (engine/copyfile.cpp: only in runs that go
// one way, where such a file is never copied back over its source).
//
// Each file system is held open from its first deferred file on, so that a write-back error
// at any later time is reported by Flush() (the system reports such errors to handles opened
// before them).
//
// While the copying goes on, every kBytesPerSync bytes or kFilesPerSync files deferred start a
// sync of the noted file systems on a thread of its own, so that the device works meanwhile
// and Flush() finds little left. The first failure of such a sync is kept for Flush().
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <vector>

#include "platform/backgroundjob.h"
#include "platform/result.h"

namespace pelmar {

class cFileHandle;

class cPendingFlush {
 public:
  cPendingFlush() = default;
  // Closes the handles without flushing: the caller flushes at the points it reports from.
  ~cPendingFlush();
  cPendingFlush(const cPendingFlush &) = delete;
  cPendingFlush &operator=(const cPendingFlush &) = delete;

  // Takes over the flush of `file`'s data; `directory` is the one it is in (files of the same
  // directory are on the same file system, which saves asking the system). False when it
  // cannot (no handle left): the caller then flushes the file itself.
  bool Defer(const cFileHandle &file, const QString &directory, std::int64_t bytes);
  // Syncs every file system that holds deferred data. Returns the first failure (its path is a
  // file of that file system); afterwards nothing is pending.
  cError Flush();
  bool IsEmpty() const { return m_fileSystems.empty(); }

 private:
  struct cFileSystem {
    dev_t device;
    int descriptor;
    QString path;
  };
  void StartBackgroundSync();

  static constexpr std::int64_t kBytesPerSync = 64 << 20;
  static constexpr int kFilesPerSync = 2000;
  std::vector<cFileSystem> m_fileSystems;
  QString m_lastDirectory;
  std::int64_t m_bytesSinceSync = 0;
  int m_filesSinceSync = 0;
  std::unique_ptr<cBackgroundJob> m_syncJob;
  cError m_backgroundFailure;  // written by the sync job only while it runs
};

}  // namespace pelmar
