/*
 * Gives libzip a writable source driven by one callback: reads, seeks and stat come from the
 * archive file, and every write goes to a unique temporary file in the work directory.
 * CreateZipWorkSource allocates the shared cWorkSource state, and Callback receives each command
 * with it. A commit flushes and closes the temporary file, and PutInPlace renames it over the
 * archive or, failing that, copies it beside the archive and renames the copy. The state is
 * deleted only on ZIP_SOURCE_FREE.
 */
#include "destinations/zipworkfile.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/dirsep.h"
#include "platform/filecopy.h"
#include "platform/safefile.h"

namespace pelmar {
namespace {

struct cWorkSource {
  QString archivePath;
  QString workDir;
  QFile in;
  QFile out;
  QString outPath;
  // Borrowed, never owned; the caller keeps it alive as long as the source.
  const std::function<bool(const QString &)> *removeArchive = nullptr;
  zip_error_t error;
};

// Records the libzip and system codes in the state and returns -1, which libzip reads as a failed
// command.
zip_int64_t Fail(cWorkSource &s, int zipCode, int sys = 0) {
  zip_error_set(&s.error, zipCode, sys);
  return -1;
}

// Moves the finished temporary file over the archive.
bool PutInPlace(cWorkSource &s) {
  {
    auto flushed = cFileHandle::OpenForReading(s.outPath);
    if (!flushed || flushed->Flush()) return false;
  }
  // The rewritten archive keeps the old one's permission bits.
  KeepPermissionsOf(s.archivePath, s.outPath);
  // RenameReplacing answers a falsy value on success, so a plain rename ends here; any failure
  // falls through to the copy.
  if (!RenameReplacing(s.outPath, s.archivePath)) return true;
  // Another file system: copy beside the archive first, so the archive is replaced at once.
  QString besidePath;
  auto beside = cFileHandle::CreateUniqueTemp(DirectoryPartOf(s.archivePath), QStringLiteral(".pelmar-zip-"),
                                              0644, besidePath);
  if (!beside) return false;
  auto source = cFileHandle::OpenForReading(s.outPath);
  bool ok = source.ok();
  // Copies in 128 KiB blocks (1 << 17 bytes); a failed read or a short write stops the loop with
  // ok false, and a zero-length read ends it.
  std::vector<char> buffer(1 << 17);
  while (ok) {
    auto n = source->Read(buffer.data(), std::int64_t(buffer.size()));
    if (!n) ok = false;
    else if (*n == 0) break;
    else {
      auto w = beside->WriteAll(buffer.data(), *n);
      ok = w.ok() && *w == *n;
    }
  }
  KeepPermissionsOf(s.archivePath, besidePath);
  ok = ok && !beside->Flush();
  ok = !beside->Close() && ok;
  if (ok) ok = !RenameReplacing(besidePath, s.archivePath);
  // The beside copy is removed only when it did not replace the archive; the temporary file in the
  // work directory is removed either way.
  if (!ok) QFile::remove(besidePath);
  QFile::remove(s.outPath);
  return ok;
}

zip_int64_t Callback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto &s = *static_cast<cWorkSource *>(userdata);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s.in.setFileName(s.archivePath);
      if (!s.in.open(QIODevice::ReadOnly)) return Fail(s, ZIP_ER_OPEN, EACCES);
      return 0;
    case ZIP_SOURCE_READ: {
      const qint64 n = s.in.read(static_cast<char *>(data), qint64(len));
      if (n < 0) return Fail(s, ZIP_ER_READ, EIO);
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      s.in.close();
      return 0;
    case ZIP_SOURCE_SEEK: {
      // Computes the absolute target from libzip's seek arguments and the current position and
      // size; a negative result has already set `error`.
      const zip_int64_t pos = zip_source_seek_compute_offset(zip_uint64_t(s.in.pos()), zip_uint64_t(s.in.size()),
                                                             data, len, &s.error);
      if (pos < 0 || !s.in.seek(pos)) return Fail(s, ZIP_ER_SEEK, EINVAL);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return s.in.pos();
    case ZIP_SOURCE_STAT: {
      QFileInfo info(s.archivePath);
      if (!info.exists()) return Fail(s, ZIP_ER_READ, ENOENT);
      auto *st = static_cast<zip_stat_t *>(data);
      zip_stat_init(st);
      st->size = zip_uint64_t(info.size());
      st->mtime = info.lastModified().toSecsSinceEpoch();
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE: {
      // The unique file is created and closed at once, then reopened through QFile for reading and
      // writing; `out` then serves WRITE, SEEK_WRITE and TELL_WRITE.
      auto temp = cFileHandle::CreateUniqueTemp(s.workDir, QStringLiteral(".pelmar-zip-"), 0644, s.outPath);
      if (!temp) return Fail(s, ZIP_ER_TMPOPEN, EACCES);
      temp->Close();
      s.out.setFileName(s.outPath);
      if (!s.out.open(QIODevice::ReadWrite)) {
        QFile::remove(s.outPath);
        return Fail(s, ZIP_ER_TMPOPEN, EACCES);
      }
      return 0;
    }
    case ZIP_SOURCE_WRITE: {
      const qint64 n = s.out.write(static_cast<const char *>(data), qint64(len));
      if (n != qint64(len)) return Fail(s, ZIP_ER_WRITE, ENOSPC);
      return n;
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      const zip_int64_t pos = zip_source_seek_compute_offset(zip_uint64_t(s.out.pos()), zip_uint64_t(s.out.size()),
                                                             data, len, &s.error);
      if (pos < 0 || !s.out.seek(pos)) return Fail(s, ZIP_ER_SEEK, EINVAL);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return s.out.pos();
    case ZIP_SOURCE_COMMIT_WRITE: {
      // The QFile is closed before PutInPlace reopens the path; on any failure the temporary file
      // is removed.
      const bool flushed = s.out.flush();
      s.out.close();
      if (!flushed || !PutInPlace(s)) {
        QFile::remove(s.outPath);
        return Fail(s, ZIP_ER_RENAME, EIO);
      }
      return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
      s.out.close();
      QFile::remove(s.outPath);
      return 0;
    case ZIP_SOURCE_REMOVE: {
      if (!QFileInfo::exists(s.archivePath)) return 0;
      // The caller's function is used only when the pointer is set and the function is not empty;
      // whichever way the file was removed, its existence is checked again.
      const bool removed = s.removeArchive && *s.removeArchive ? (*s.removeArchive)(s.archivePath)
                                                               : QFile::remove(s.archivePath);
      if (!removed || QFileInfo::exists(s.archivePath)) return Fail(s, ZIP_ER_REMOVE, EACCES);
      return 0;
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s.error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s.error);
      // `s` is the object allocated in CreateZipWorkSource, so no state may be used after this
      // command.
      delete &s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
      return Fail(s, ZIP_ER_OPNOTSUPP);
  }
}

}  // namespace

zip_source *CreateZipWorkSource(const QString &archivePath, const QString &workDir, zip_error *error,
                                const std::function<bool(const QString &)> *removeArchive) {
  auto *s = new cWorkSource;
  s->removeArchive = removeArchive;
  s->archivePath = archivePath;
  // A trailing separator is added once, so "/tmp" and "/tmp/" both become "/tmp/".
  s->workDir = workDir.endsWith(kDirSep) ? workDir : workDir + kDirSep;
  zip_error_init(&s->error);
  zip_source_t *src = zip_source_function_create(Callback, s, error);
  // When no source could be made, the callback never receives FREE, so the state is released here.
  if (!src) {
    zip_error_fini(&s->error);
    delete s;
  }
  return src;
}

}  // namespace pelmar
