// A file that is written from front to back and kept open while it grows: the log of a run.
// The file is held with an exclusive advisory lock, so a second program writing the same log
// at the same time is refused with a sharing violation (win::kSharingViolation) instead of
// mixing its lines into this one's.
//
// What was written is not read back while the file is open, and a log can grow by hundreds of
// megabytes in one run (two lines per copied file): every kReleaseStep bytes the file asks the
// system to write the newest step back and to drop the pages of the step before, which are on
// the disk by then. A long run's log then keeps no more than two steps in memory instead of
// pushing the user's files out of the page cache, and the memory it frees is reused at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

class cAppendFile {
 public:
  enum class eOpenMode {
    Append,   // keep the content and write at its end; create the file when it is missing
    Replace,  // empty an existing file or create a new one
  };

  cAppendFile() = default;
  cAppendFile(const cAppendFile &) = delete;
  cAppendFile &operator=(const cAppendFile &) = delete;
  ~cAppendFile() { Close(); }

  // Opens `path` (the folder must exist). Errors carry the mapped errno, `path` and the
  // system's text; a lock held by another process gives win::kSharingViolation.
  cError Open(const QString &path, eOpenMode mode);
  bool IsOpen() const { return m_fd >= 0; }
  // The size of the file when it was opened.
  std::int64_t SizeAtOpen() const { return m_sizeAtOpen; }
  // The size of the file as this object has written it.
  std::int64_t Size() const { return m_size; }
  // Up to `count` bytes from the start of the file (empty when it cannot be read).
  QByteArray Head(int count) const;
  // Cuts the file to `size` bytes and writes from there on.
  cError Truncate(std::int64_t size);
  // Writes all of `data` at the end of the file. After a failure part of it may have been
  // written (Truncate(Size before) takes it back).
  cError Write(const QByteArray &data);
  // Closes the file (also when it is not open); the error of the close itself, if any.
  cError Close();

  static constexpr std::int64_t kReleaseStep = 4 << 20;

 private:
  // Drops the pages of [m_releaseFrom, m_writtenBackFrom), written back since the last call,
  // and starts the write-back of [m_writtenBackFrom, m_size).
  void ReleaseWritten();

  int m_fd = -1;
  std::int64_t m_sizeAtOpen = 0;
  std::int64_t m_size = 0;
  std::int64_t m_releaseFrom = 0;      // page-aligned; the pages before it were dropped
  std::int64_t m_writtenBackFrom = 0;  // page-aligned; what follows is not handed to the write-back yet
  QString m_path;
};

// Creates the directory `dir` with every missing level above it. An existing directory is no
// error; an existing file in the way gives the mapped ENOTDIR/EEXIST.
cError CreateDirectoryLevels(const QString &dir);

}  // namespace pelmar
