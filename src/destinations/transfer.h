// What a destination's file transfers share with the run without knowing it: the options of
// one transfer, its result, the run's side of it (progress, stop, trash, deferred flush), and
// a plain reading stream. The engine implements cTransferContext over the run; tests give
// their own.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

class cPendingFlush;

// How one file is moved between the source side and a destination.
struct cTransferOptions {
  // Never let a partial or half-replaced file carry the target's name (the setting SafeCopy):
  // the content goes to a temporary file first and takes the target's name when complete.
  bool Safe = true;
  // Report the bytes of each block to the progress window.
  bool ShowProgress = true;
  // The block size: the transfer's own default when BufferAuto, else 2^BufferSize bytes
  // (CopyBufferAuto, CopyBufferSize).
  bool BufferAuto = true;
  int BufferSize = 20;
};

// What a transfer reports back on success.
struct cTransferResult {
  // The bytes read from the giving file (its size at the end of the reading; it may differ
  // from the size the search saw when the file changed meanwhile).
  std::int64_t BytesRead = 0;
  // The taking file already carries the giving file's last-access and last-write times.
  bool StampsSet = false;
  // The permission bits the taking file was left with, where the transfer knows them (a local
  // copy); -1 otherwise.
  int TargetPermissions = -1;
};

// The run's side of a transfer.
class cTransferContext {
 public:
  virtual ~cTransferContext() = default;
  // Called after every block moved or compared with the bytes of the current file so far:
  // shows them when `showProgress`, lets pending window messages run, and returns true when the
  // run wants to stop (cancelled or interrupted); the operation then ends with 1235.
  virtual bool AfterBlock(std::int64_t bytesOfFile, bool showProgress) = 0;
  // True when a file that is replaced or deleted goes to the trash first (the setting Recycle).
  virtual bool Recycle() const = 0;
  // Moves a local file to the trash and lets messages run. 0 when the file is gone, 2 when it
  // is not an existing file, 12101 when it still exists afterwards (`reason` then receives the
  // system's failure).
  virtual std::uint32_t MoveToTrash(const QString &localPath, cError *reason) = 0;
  // Where the flush of a new file may be deferred to the end of the copying; null when every
  // copy must be flushed before the run goes on (a run that goes both ways).
  virtual cPendingFlush *DeferredFlush() = 0;
};

// A file's content read from the start, as the run compares it (a destination that stores
// files transformed gives them back plain).
class cReadStream {
 public:
  virtual ~cReadStream() = default;
  // Reads until `length` bytes or the end; returns the count (0 at the end) or the failure.
  virtual cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) = 0;
};

}  // namespace pelmar
