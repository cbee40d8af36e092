// Copying and comparing file contents for a run: the copy routine with its safe mode and the
// byte comparison of the verification. Both report each block to the progress window, let
// pending messages run after it, and stop with 1235 when the run's CancelRun or
// InterruptRequested is set. Neither logs nor asks anything: the run decides on the code.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "engine/copychain.h"

namespace pelmar {

class cRun;

// Copies `source` to `target` through the stream chain of (`compressMode`, `encryptMode`) and
// returns 0 or an error code. `size` holds on entry the size recorded for the source (a size
// header carries it) and on success the number of bytes read from the reading stream.
//
// With `safe` the copy goes into a new temporary file in the target's directory (16387 when
// that directory does not exist, the system's code | 0x4000 when the file cannot be created).
// Where the file system has unnamed files the temporary file has no name until its content is
// complete, so a process killed during the copy leaves nothing behind; a complete copy then
// takes the target's name directly when no target exists. Otherwise the copy is flushed to the
// device, named "Cpy<random>.tmp" and renamed over the target: until that moment the old
// target stays as it was, and no partial file ever carries the target's name. In a run that
// goes one way, a new file's flush joins run.PendingFlush instead (platform/pendingflush.h). With the run's Recycle
// setting an existing target is moved to the trash first (a failure gives its code | 0x8000
// and the temporary file is removed); a failing rename gives the code | 0x8000 and keeps the
// new content in the temporary file. Without `safe` the target is written in place; a target
// that is the source itself (the same file through another name or link) is refused with 32
// before anything is written. A source whose size or write time changes while it is read fails
// with 32 too (the copy would mix two versions of it). On any failure of the copy itself the
// file written (temporary or target) is removed.
//
// The copy carries the source's last-access and last-write times as they were before it was
// read; `stampsSet`, when given, tells whether setting them worked (the caller otherwise
// transfers them by name).
//
// A new file gets the source's permission bits (limited by the umask). Block size: see
// CopyBlockExponent; a plain copy moves the bytes inside the kernel where the file systems
// allow it, in steps of at least 1 MiB. Progress goes to cRunUi::ProgressBytes as the run's
// BytesProcessed plus the bytes of this file so far, against BytesToProcess.
//
// Chains other than the plain one come from `chains` (the compressed and encrypted file
// format); without it, or when it offers none, a transforming copy is refused with 50 (not
// supported) before anything is created.
std::uint32_t CopyFile(cRun &run, const QString &source, const QString &target, std::int64_t &size,
                       bool writeSizeHeader, bool showProgress, bool safe, std::int32_t keyBits,
                       const QByteArray &key, int encryptMode, int compressMode,
                       const cCopyChainFactory &chains = {}, bool *stampsSet = nullptr);

// The exponent k of the copy block (2^k bytes): the chain's default when `bufferAuto`
// (CopyBufferAuto), otherwise `bufferSize` (CopyBufferSize); a k below 10 or above 30 is 20.
int CopyBlockExponent(int chainDefault, bool bufferAuto, int bufferSize);

// Compares two files byte by byte in blocks of 131,072 bytes. `count` receives the bytes read
// from `b`. Returns 0 when they are equal, 2000 when their sizes differ (found at the block
// where the shorter one ends), 2001 when the contents differ, 1235 when interrupted, or the
// system's code of a failure to open or read.
std::uint32_t CompareFileContents(cRun &run, const QString &a, const QString &b, std::int64_t &count,
                                  bool showProgress);

}  // namespace pelmar
