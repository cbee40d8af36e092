// Open files for the copy and comparison routines: reading, creating, unique temporary files,
// block reads and writes, flushing, the kernel's in-kernel copy, and the atomic rename that
// puts a finished copy in place. Failures carry the system's code (errorcodes.h). Inside a run's
// confined trees (platform/beneath.h) paths resolve beneath the root and no link is followed: a
// link where a file is opened fails with 1921, and a rename moves or replaces the link itself.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

struct cFileStamps;

class cFileHandle {
 public:
  cFileHandle() = default;
  ~cFileHandle();
  cFileHandle(cFileHandle &&other) noexcept;
  cFileHandle &operator=(cFileHandle &&other) noexcept;
  cFileHandle(const cFileHandle &) = delete;
  cFileHandle &operator=(const cFileHandle &) = delete;

  struct cStatus;
  // Opens an existing file for reading; `status`, when given, receives its Status().
  static cResult<cFileHandle> OpenForReading(const QString &path, cStatus *status = nullptr);
  // Creates the file for writing or truncates an existing one. `permissions` (the rwx bits)
  // apply when the file is new, limited by the process umask.
  static cResult<cFileHandle> CreateForWriting(const QString &path, unsigned permissions);
  // Creates a new file with a unique name "<directory>/<prefix><random>.tmp" exclusively (it
  // never opens an existing file). `createdPath` receives the name.
  static cResult<cFileHandle> CreateUniqueTemp(const QString &directory, const QString &prefix,
                                               unsigned permissions, QString &createdPath);
  // Creates a file without a name in `directory` (O_TMPFILE): when the process dies before
  // LinkUniqueName, the file system drops it, so a killed copy leaves nothing behind. Fails
  // with 50 (not supported) where the file system or kernel has no unnamed files; the caller
  // then uses CreateUniqueTemp.
  static cResult<cFileHandle> CreateUnnamedTemp(const QString &directory, unsigned permissions);
  // Gives a file made by CreateUnnamedTemp the unique name "<directory><prefix><random>.tmp"
  // (`directory` ends with a separator or is empty); `createdPath` receives it.
  cError LinkUniqueName(const QString &directory, const QString &prefix, QString &createdPath);

  bool isOpen() const { return m_fd >= 0; }
  // True when `path` names this very file (the same inode, also through another link).
  bool IsSameFileAs(const QString &path) const;
  // The size and write time of the open file, to tell whether someone wrote to it meanwhile;
  // size -1 when unknown.
  struct cVersion {
    std::int64_t size = -1;
    std::int64_t writeTimeNs = 0;
    bool operator==(const cVersion &) const = default;
  };
  cVersion Version() const;
  // The version, the last-access time and the permission bits, from one query of the system.
  struct cStatus {
    cVersion version;
    std::int64_t accessTimeNs = 0;
    unsigned permissions = 0644;
  };
  cStatus Status() const;
  // The file's own permission bits as they are now; -1 when they cannot be read.
  int Permissions() const;
  // Gives a file made by CreateUnnamedTemp the name `path`; fails with 183 (already exists)
  // when something has that name, and never replaces it.
  cError LinkAs(const QString &path);

  // Reads up to `length` bytes; 0 means end of file.
  cResult<std::int64_t> Read(char *buffer, std::int64_t length);
  // Reads until `length` bytes or the end of the file; returns the count.
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length);
  // Writes all `length` bytes, or fails; returns the count written (a count below `length`
  // without a system error means the device took no more).
  cResult<std::int64_t> WriteAll(const char *buffer, std::int64_t length);
  // Writes `length` bytes at `offset` without moving the file position.
  cError WriteAt(std::int64_t offset, const char *buffer, std::int64_t length);
  // Flushes the file's data to the device.
  cError Flush();
  // Asks the system to start writing `length` bytes from `offset` (0: to the end) to the device
  // without waiting for it, so that a later Flush or file-system sync finds less to do. A hint:
  // failures show in the later flush.
  void StartWriteback(std::int64_t offset, std::int64_t length);
  // Closes the file; the error of the close itself (data that could not be written) is returned.
  cError Close();

  // Copies up to `length` bytes from `source` to `target` inside the kernel, at both files'
  // positions. Returns the count (0 at the end of the source). `unsupported` is set, with no
  // byte moved, when the kernel cannot copy between these two files; the caller then copies
  // through a buffer from the same positions.
  static cResult<std::int64_t> KernelCopy(cFileHandle &source, cFileHandle &target,
                                          std::int64_t length, bool &unsupported);

 private:
  friend class cPendingFlush;
  friend cError WriteStamps(const cFileHandle &file, const cFileStamps &stamps);
  explicit cFileHandle(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
  cError Failure(int err) const;

  int m_fd = -1;
  QString m_path;
};

// Renames `from` to `to`, replacing a file `to` atomically (readers see the old or the new
// file, never a missing or partial one).
cError RenameReplacing(const QString &from, const QString &to);

// Renames `from` to `to` in one step and never replaces: 183 when `to` exists, 2 when `from`
// does not.
cError RenameNoReplace(const QString &from, const QString &to);

// The directory part of a path: everything up to its last separator, with the separator
// (empty when the path holds none).
QString DirectoryPartOf(const QString &path);

}  // namespace pelmar
