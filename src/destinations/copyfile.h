// Copying and comparing file contents: the copy routine of files on local file systems with
// its safe mode, and the byte comparison of the verification. Both report each block to the
// transfer context (progress, pending messages) and stop with 1235 when it asks them to.
// Neither logs nor asks anything: the run decides on the code.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "destinations/transfer.h"
#include "destinations/copychain.h"
#include "platform/filecopy.h"

namespace pelmar {

// How one file is copied.
struct cCopyOptions {
  // The stream chain: plain, or compressing/encrypting (or the reverse) with Key of KeyBits bits.
  eCompression Compression = eCompression::None;
  eEncryption Encryption = eEncryption::None;
  std::int32_t KeyBits = 0;
  QByteArray Key;
  // A transforming chain writes the source's size into a header before the data.
  bool WriteSizeHeader = true;
  bool ShowProgress = true;
  bool Safe = true;
  // The block size (see CopyBlockExponent).
  bool BufferAuto = true;
  int BufferSize = 20;
  // The chains other than the plain one (the compressed and encrypted file format).
  cCopyChainFactory Chains;
};

// Copies `source` to `target` through the stream chain of the options and returns 0 or an
// error code. `size` holds on entry the size recorded for the source (a size header carries
// it) and on success the number of bytes read from the reading stream.
//
// With `Safe` the copy goes into a new temporary file in the target's directory (16387 when
// that directory does not exist, the system's code | 0x4000 when the file cannot be created).
// Where the file system has unnamed files the temporary file has no name until its content is
// complete, so a process killed during the copy leaves nothing behind; a complete copy then
// takes the target's name directly when no target exists. Otherwise the copy is flushed to the
// device, named "Cpy<random>.tmp" and renamed over the target: until that moment the old
// target stays as it was, and no partial file ever carries the target's name. A new file's
// flush joins the context's DeferredFlush where it offers one (platform/pendingflush.h). When
// the context asks to Recycle, an existing target is moved to the trash first (a failure gives
// its code | 0x8000 and the temporary file is removed); a failing rename gives the code |
// 0x8000 and keeps the new content in the temporary file. Without `Safe` the target is written
// in place; a target that is the source itself (the same file through another name or link) is
// refused with 32 before anything is written. A source whose size or write time changes while
// it is read fails with 32 too (the copy would mix two versions of it). On any failure of the
// copy itself the file written (temporary or target) is removed.
//
// The copy carries the source's last-access and last-write times as they were before it was
// read; `result`, when given, receives on success the bytes read, whether setting the stamps
// worked (the caller otherwise transfers them by name) and the permission bits the target was
// left with.
//
// A new file gets the source's permission bits (limited by the umask). Block size: see
// CopyBlockExponent; a plain copy moves the bytes inside the kernel where the file systems
// allow it, in steps of at least 1 MiB. Progress goes to the context after each block.
//
// A transforming copy whose chain `Chains` does not offer (or without `Chains`) is refused with
// 50 (not supported) before anything is created.
std::uint32_t CopyFile(const QString &source, const QString &target, std::int64_t &size, const cCopyOptions &options,
                       cTransferContext &context, cTransferResult *result = nullptr);

// A safe copy split in two, so that the content of several small files can be written at
// once on other threads while the names are given on the run's thread in the run's order.
// PrepareCopy (on any thread, with a context of that thread) writes the whole content into a
// file without a name in the target's directory, checks it against the source's version and
// sets its stamps; nothing carries a name yet, so dropping the object (a cancelled run) leaves
// nothing behind. FinishPreparedCopy (on the run's thread) reports the copy's block to the
// run's context, then names the file as CopyFile does (the target's name, or a temporary name
// and the rename over an existing target) and returns what CopyFile would have returned.
struct cPreparedCopy {
  // The failure of the first half; 0 when the content is complete.
  std::uint32_t Code = 0;
  // Nothing was created (no safe copy, or no unnamed files here): FinishPreparedCopy makes the
  // whole copy with CopyFile.
  bool Fallback = false;
  std::unique_ptr<cCopyChain> Chain;
  cFileHandle Source;
  cFileHandle Target;
  QString Written;  // the name of the file written; empty while it has none
  std::int64_t BytesRead = 0;
  std::int64_t BytesWritten = 0;
  int Blocks = 0;  // blocks reported to the context
  bool Stamped = false;
  int TargetPermissions = -1;  // -1 when they could not be read
};

cPreparedCopy PrepareCopy(const QString &source, const QString &target, std::int64_t size,
                          const cCopyOptions &options, cTransferContext &context);
// `source`, `target`, `size`, `options` as given to PrepareCopy; `size` receives what CopyFile
// gives.
std::uint32_t FinishPreparedCopy(cPreparedCopy prepared, const QString &source, const QString &target,
                                 std::int64_t &size, const cCopyOptions &options, cTransferContext &context,
                                 cTransferResult *result = nullptr);

// The exponent k of the copy block (2^k bytes): the chain's default when `bufferAuto`
// (CopyBufferAuto), otherwise `bufferSize` (CopyBufferSize); a k below 10 or above 30 is 20.
int CopyBlockExponent(int chainDefault, bool bufferAuto, int bufferSize);

// Compares two contents byte by byte in blocks of 131,072 bytes. `count` receives the bytes
// read from `b`. Returns 0 when they are equal, 2000 when their sizes differ (found at the
// block where the shorter one ends), 2001 when the contents differ, 1235 when interrupted, or
// the system's code of a failure to read.
std::uint32_t CompareContents(cReadStream &a, cReadStream &b, std::int64_t &count, bool showProgress,
                              cTransferContext &context);

// A local file opened for reading as a stream; fails with the system's code (2 when missing).
cResult<std::unique_ptr<cReadStream>> OpenLocalForReading(const QString &path);

// Compares two local files as CompareContents does (the system's code of a failure to open).
std::uint32_t CompareFileContents(const QString &a, const QString &b, std::int64_t &count, bool showProgress,
                                  cTransferContext &context);

}  // namespace pelmar
