// One Zip archive opened for reading and changing, on top of libzip.
//
// libzip is all-or-nothing where a backup must not be: one source file that cannot be read
// aborts the whole write, the new archive is always built beside the old one, and sizes beyond
// 4 GB silently switch to Zip64, which older readers cannot open. This wrapper therefore
//  - reads every added file through its own source that records the file's failure; the write
//    is then repeated without that file (its old entry, if any, stays as it was);
//  - builds the new archive in a directory of the caller's choice (zipworkfile.h);
//  - keeps the archive within the classic limits: files of at most kZipMaxFileSize bytes, at
//    most kZipMaxEntries entries, an archive of at most kZipMaxArchiveSize bytes;
//  - writes names as UTF-8 (with the UTF-8 flag where they need it).
// Extraction goes through a temporary file in the target's directory that replaces the target
// only after the entry's CRC and size were checked, so a wrong password that slips past the
// traditional check byte, or damaged data, never overwrites a good file.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "destinations/transfer.h"
#include "platform/result.h"

struct zip;

namespace pelmar {

constexpr std::int64_t kZipMaxFileSize = 4294967292LL;
constexpr std::int64_t kZipMaxEntries = 65534;
constexpr std::int64_t kZipMaxArchiveSize = 4294967294LL;

enum class eZipEncryption { None, Traditional, Aes256 };

// One entry of the archive's directory.
struct cZipEntry {
  QString Name;                    // '/'-separated, backslashes turned into '/'
  std::uint64_t Index = 0;         // libzip's index
  std::uint32_t Attributes = 0;    // the program's attributes (read-only, hidden, directory)
  std::int64_t ModTime = 0;        // seconds since 1970 (the MS-DOS time read as local time)
  std::int64_t Size = 0;           // uncompressed
  std::int64_t CompressedSize = 0;
  std::uint32_t Crc = 0;
  bool Encrypted = false;
  // WinZip AES: the data is checked by its authentication code when it is read; the AE-2 form
  // stores no CRC (0), so the CRC is compared only where one is stored.
  bool Aes = false;
  bool Safe = false;               // the name may name a file below a target directory
  bool Duplicate = false;          // an earlier entry has the same name
  bool IsDirectory = false;
};

struct cZipAddSettings {
  int Level = 6;  // 0 stores; 1..9 deflate levels
  eZipEncryption Encryption = eZipEncryption::None;
  QByteArray Password;  // 8-bit text
};

// What a Commit tells while it writes, and how it is stopped. Every member may be empty.
struct cZipCommitHooks {
  // An added file begins to be read (`entryName`, `sourcePath`), has `bytes` read so far, and
  // has been read whole (`size` bytes).
  std::function<void(const QString &entryName, const QString &sourcePath)> fileStarted;
  std::function<void(std::int64_t bytes)> fileBytes;
  std::function<void(std::int64_t size)> fileDone;
  // Asked while the archive is written: true stops the write; the Commit then fails with 1235
  // and the archive stays as it was.
  std::function<bool()> stop;
  // Removes the archive file when a Commit leaves it without entries (empty: deleted
  // directly); true when it is gone.
  std::function<bool(const QString &path)> removeArchive;
};

// A file that the last Commit left out, and why (an error code).
struct cZipLeftOut {
  QString EntryName;
  std::uint32_t Code = 0;
  QString Detail;
};

class cZipArchive {
 public:
  ~cZipArchive();
  cZipArchive(const cZipArchive &) = delete;
  cZipArchive &operator=(const cZipArchive &) = delete;

  // Opens the archive at `path` and reads its directory. With `create`, a missing archive is a
  // new, empty one (its file appears at the first Commit that leaves entries in it); without
  // it, a missing archive fails with 2. An archive that is damaged or cannot be read fails
  // (13 invalid data, or the system's code) and is never taken as empty. `workDir` is where
  // new versions of the archive are built (empty: beside the archive).
  static cResult<std::unique_ptr<cZipArchive>> Open(const QString &path, bool create,
                                                    const QString &workDir = {});

  const QString &Path() const { return m_path; }
  // The entries as read at opening or after the last Commit; directory entries included.
  const std::vector<cZipEntry> &Entries() const { return m_entries; }
  // The position in Entries() of the entry named `name` (exact), or -1.
  int Find(const QString &name) const;
  // The number of entries that are not directories.
  std::int64_t FileCount() const;

  // Changes, carried out by Commit. StageAdd replaces an entry of the same name. It fails with
  // 12306 when the file is larger than kZipMaxFileSize, with the system's code when it cannot
  // be examined, with 87 for an unsafe entry name.
  cError StageAdd(const QString &entryName, const QString &sourcePath, const cZipAddSettings &settings);
  // Fails with 2 when there is no such entry.
  cError StageDelete(const QString &entryName);
  // Fails with 2 when there is no entry `from`, 12104 when `to` exists, 87 for an unsafe name.
  cError StageRename(const QString &from, const QString &to);
  bool HasChanges() const { return m_changes > 0; }

  // Writes the archive with the staged changes and reads its directory again. Files that
  // could not be read, that grew beyond the file limit, that were written to while they were
  // read (32, as a local copy of them gives), or that would push the archive past its size
  // limit (checked against the largest size the new data could take) are left out and named
  // in `leftOut`; the rest is written. An archive left without entries is removed
  // (`removedEmpty` set). Fails with the code of the failure, the archive unchanged; with 1235
  // when the hooks stopped it (the staged changes are dropped then).
  cError Commit(std::vector<cZipLeftOut> &leftOut, bool *removedEmpty = nullptr);
  // Drops the staged changes.
  void Discard();
  // The hooks of the following Commits (kept until replaced).
  void SetCommitHooks(cZipCommitHooks hooks) { m_hooks = std::move(hooks); }

  // Extracts entry `entry` (from Entries()) to `targetPath`, whose directory must exist, via a
  // temporary file that replaces the target only when the data's size and CRC match the
  // directory; where it replaces a file, its data is flushed to the device before the rename.
  // The write time becomes the entry's. Fails with 87 for an unsafe name, 86 for a
  // missing or wrong password, 23 for a CRC or size mismatch, 13 for damaged data, or the
  // system's code; the target is then untouched.
  cError Extract(const cZipEntry &entry, const QString &targetPath, const QByteArray &password) const;
  // Reads the whole entry into memory (same checks as Extract), for comparisons of small files.
  cError ReadEntry(const cZipEntry &entry, const QByteArray &password, QByteArray &data) const;
  // A stream of the entry's content for comparisons of any size; its last read fails with 23
  // when size or CRC do not match the directory. Fails like Extract when the entry cannot be
  // opened. The stream must not outlive the archive or its next Commit.
  cResult<std::unique_ptr<cReadStream>> OpenEntry(const cZipEntry &entry, const QByteArray &password) const;

  // Reads every file entry and checks its size and CRC (encrypted ones with `password`; without
  // one they are passed over). Returns the first failure, with the entry's name as path.
  cError Test(const QByteArray &password) const;

  // Whether this libzip can write the encryption method.
  static bool EncryptionSupported(eZipEncryption method);

 private:
  struct cAddedFile;
  cZipArchive() = default;
  cError ReadDirectory();
  cError Reopen();

  QString m_path;
  QString m_workDir;
  bool m_create = false;
  zip *m_za = nullptr;
  std::vector<cZipEntry> m_entries;
  std::vector<std::unique_ptr<cAddedFile>> m_added;
  int m_changes = 0;
  cZipCommitHooks m_hooks;
  bool m_stopped = false;  // the last write was stopped through the hooks
};

}  // namespace pelmar
