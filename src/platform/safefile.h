// Whole-file reading and safe replacing of files that the program rewrites (profiles, batch
// files, the options file, snapshots, stamps lists, cut logs).
//
// A safe write never leaves a half-written file under the target's name: the data goes to a
// unique temporary file in the target's directory, is flushed to the disk, and only then is
// renamed over the target. When any step fails, the old file stays byte for byte as it was and
// the temporary file is removed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

#include "platform/result.h"

namespace pelmar {

enum class eFileMode {
  Normal,   // new files get 0666 less the umask; a replaced file keeps its permission bits
  Private,  // always 0600 (files that can hold scrambled passwords or commands)
};

// Writes `data` as the whole content of `path`, replacing an existing file atomically. When
// `path` is a symbolic link, the file it points to is replaced and the link stays. Returns the
// error of the first step that failed (code from errorFromErrno, `path` set, `detail` the
// system's text); on failure the old file is untouched and no temporary file is left behind.
cError WriteFileSafely(const QString &path, const QByteArray &data, eFileMode mode);

// Gives `file`, which is about to replace `replaced`, the permission bits of `replaced`, as a
// safe write keeps them (a backup someone made private stays private); nothing when `replaced`
// is not a regular file or the bits cannot be set (the file keeps what it was created with).
void KeepPermissionsOf(const QString &replaced, const QString &file);

// The first half of a safe write, for writers that put the file in place themselves (launchers,
// which must never replace a name that is taken): a new file with a unique hidden name in the
// directory of `target` (an encoded path), created with `permissions` less the umask, holding
// `data`, its permission bits set to exactly `exactMode` when given, and flushed to the disk.
// Returns the encoded name of that file; a failure gives the mapped errno with `path` and the
// system's text, and leaves no file behind.
cResult<QByteArray> WriteTemporaryBeside(const QString &path, const QByteArray &target, const QByteArray &data,
                                         unsigned permissions, std::optional<unsigned> exactMode = std::nullopt);

// A safe write of a file given in pieces, for contents too large to build in memory first:
// Open makes the temporary file, Write appends (a failure is kept for Commit), Commit flushes
// and renames it over the target as WriteFileSafely does. A writer destroyed or reopened
// before Commit removes its temporary file and leaves the target untouched.
class cSafeFileWriter {
 public:
  cSafeFileWriter() = default;
  cSafeFileWriter(const cSafeFileWriter &) = delete;
  cSafeFileWriter &operator=(const cSafeFileWriter &) = delete;
  ~cSafeFileWriter();

  cError Open(const QString &path, eFileMode mode);
  void Write(const QByteArray &piece);
  // Returns the error of the first step that failed, as WriteFileSafely.
  cError Commit();

 private:
  void Abandon();
  QString m_path;
  QByteArray m_target, m_tempName;
  eFileMode m_mode = eFileMode::Normal;
  int m_fd = -1;
  int m_error = 0;
};

// Reads a regular file from start to end in pieces of up to 64 KiB, handing each to `piece`
// in order; `opened`, when given, first learns the file's size. Errors as ReadWholeFile's; a
// read that fails midway returns its error after the pieces read before it.
cError ReadFileInPieces(const QString &path, const std::function<void(QByteArrayView)> &piece,
                        const std::function<void(qint64)> &opened = {});

// Reads the whole content of a regular file. A missing file gives win::kFileNotFound, a
// directory win::kDirectory, any other kind of file (FIFO, device) win::kInvalidParameter;
// other failures the mapped errno (`path` and `detail` set).
cResult<QByteArray> ReadWholeFile(const QString &path);

}  // namespace pelmar
