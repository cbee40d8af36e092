// Date-time stamps of files and directories as file times (100 ns since 1601 UTC), with the full
// precision of the file system (nanoseconds are kept to 100 ns). The creation time cannot be
// set on this platform: it is read where the file system reports it (0 otherwise) and is never
// written.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/filecopy.h"
#include "platform/result.h"

namespace pelmar {

struct cFileStamps {
  std::uint64_t Creation = 0;    // 0 when the file system does not report it
  std::uint64_t LastAccess = 0;
  std::uint64_t LastWrite = 0;
};

// The stamps of a file or directory (links are followed outside a run's trees; inside them a
// link's own times are read, platform/beneath.h). Fails with the system's code, for example 2
// when the path does not exist.
cResult<cFileStamps> ReadStamps(const QString &path);

// Sets the last-access and last-write times of a file or directory (a 0 value leaves that
// time as it is; the creation time is ignored). No flush is needed first: the write time is
// taken when data is written by the program, not when the system writes it to the device.
cError WriteStamps(const QString &path, const cFileStamps &stamps);

// The last-access and last-write times in the status of an open file (no creation time).
cFileStamps StampsOf(const cFileHandle::cStatus &status);
// Sets the stamps on an open file, by the same rules as WriteStamps by path; the copy sets them
// before its file has a name.
cError WriteStamps(const cFileHandle &file, const cFileStamps &stamps);

// The last-write time of a file; 0 when the path is missing or is a directory.
std::uint64_t ReadWriteTime(const QString &path);

}  // namespace pelmar
