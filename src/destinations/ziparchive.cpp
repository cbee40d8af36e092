/*
 * Wraps a libzip archive in two ways: as a directory of entries that can be read, extracted or
 * tested, and as a set of staged additions, deletions and renames that Commit writes in one pass.
 * Open and every Reopen drop libzip's pending state and rebuild the entry list, so an entry's
 * Index is valid only until the next commit or discard. libzip reads each added file through a
 * callback on a cAddedFile held by the archive object, which records failures and the stop flag;
 * Commit uses them to leave files out and write again. Entry reads count bytes and CRC themselves
 * and compare them with the directory at the end.
 */
#include "destinations/ziparchive.h"

#include <zip.h>
#include <zlib.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "destinations/zipnames.h"
#include "destinations/zipworkfile.h"
#include "log/errordescription.h"
#include "platform/directories.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/filecopy.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"

namespace pelmar {

namespace {

constexpr std::uint32_t kInvalidParameter = 87;

// Whether the data read matches the directory's size and (where one is stored) CRC.
bool MatchesDirectory(const cZipEntry &entry, std::int64_t size, std::uint32_t crc) {
  if (size != entry.Size) return false;
  // An AES entry whose directory CRC is 0 has no CRC to check, so only its size must match; every
  // other entry must match both size and CRC.
  return (entry.Aes && entry.Crc == 0) || crc == entry.Crc;
}
constexpr std::uint32_t kInvalidPassword = 86;

// The I/O kinds of libzip error prefer the system errno when libzip kept one: ZIP_ER_WRITE with an
// errno goes through errorFromErrno, and without one it becomes kWriteFault.
std::uint32_t CodeOf(const zip_error_t *error) {
  const int zipCode = zip_error_code_zip(error);
  const int sys = zip_error_code_system(error);
  switch (zipCode) {
    case ZIP_ER_OK: return 0;
    case ZIP_ER_NOENT: return win::kFileNotFound;
    case ZIP_ER_MEMORY: return win::kNotEnoughMemory;
    case ZIP_ER_CRC: return win::kCrc;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return kInvalidPassword;
    case ZIP_ER_CANCELLED: return win::kRequestAborted;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_SEEK:
      if (zip_error_system_type(error) == ZIP_ET_SYS && sys != 0) return errorFromErrno(sys);
      return zipCode == ZIP_ER_READ ? win::kReadFault : win::kWriteFault;
    default: return win::kInvalidData;
  }
}

cError FromZip(zip_error_t *error, const QString &path) {
  const std::uint32_t code = CodeOf(error);
  // Even ZIP_ER_OK, which maps to 0, becomes kInvalidData, so the result always reads as a
  // failure.
  return cError::failed(code ? code : win::kInvalidData, path, QString::fromUtf8(zip_error_strerror(error)));
}

cError FromArchive(zip_t *za, const QString &path) { return FromZip(zip_get_error(za), path); }

// Attributes of an entry: read-only from the Unix mode or the MS-DOS attribute byte.
std::uint32_t EntryAttributes(zip_t *za, zip_uint64_t index, const QString &name) {
  zip_uint8_t opsys = 0;
  zip_uint32_t external = 0;
  std::uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &external) == 0) {
    // The Unix mode sits in the upper 16 bits of the external attributes, and the MS-DOS read-only
    // flag sits in the lowest bit.
    const unsigned mode = external >> 16;
    // A Unix entry is read-only when its owner-write bit 0200 is clear; an entry with a zero mode
    // falls back to the MS-DOS bit.
    if (opsys == ZIP_OPSYS_UNIX && mode != 0) {
      if ((mode & 0200) == 0) attributes |= attr::kReadOnly;
    } else if (external & 0x01) {
      attributes |= attr::kReadOnly;
    }
  }
  // SectionSkipEmpty takes the last non-empty part, so the directory entry "a/.cfg/" gives ".cfg"
  // and is marked hidden as well as a directory.
  const QString leaf = name.section(u'/', -1, -1, QString::SectionSkipEmpty);
  if (leaf.startsWith(u'.')) attributes |= attr::kHidden;
  if (IsZipDirectoryEntry(name)) attributes |= attr::kDirectory;
  return attributes;
}

// Reads an entry block by block, checking size and CRC at the end.
template <typename Sink>
cError ReadChecked(zip_t *za, const cZipEntry &entry, const QByteArray &password, Sink &&sink) {
  // Entries refused here are never opened, so no sink ever receives their data.
  if (!entry.Safe || entry.Duplicate) return cError::failed(kInvalidParameter, entry.Name, QStringLiteral("unsafe entry name"));
  zip_file_t *file = entry.Encrypted ? zip_fopen_index_encrypted(za, entry.Index, 0, password.isEmpty() ? nullptr : password.constData())
                                     : zip_fopen_index(za, entry.Index, 0);
  if (!file) return FromArchive(za, entry.Name);
  std::vector<char> buffer(1 << 16);
  uLong crc = crc32(0, nullptr, 0);
  std::int64_t total = 0;
  cError failure;
  for (;;) {
    const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      failure = FromZip(zip_file_get_error(file), entry.Name);
      break;
    }
    if (n == 0) break;
    total += n;
    // The limit is checked before the block reaches the sink, so a sink never receives more than
    // entry.Size bytes.
    if (total > entry.Size) {
      failure = cError::failed(win::kCrc, entry.Name, QStringLiteral("more data than the directory states"));
      break;
    }
    crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), uInt(n));
    failure = sink(buffer.data(), n);
    if (failure) break;
  }
  // The entry is closed on every way out of the loop; size and CRC are compared only when neither
  // libzip nor the sink failed.
  zip_fclose(file);
  if (!failure && !MatchesDirectory(entry, total, std::uint32_t(crc)))
    failure = cError::failed(win::kCrc, entry.Name, QStringLiteral("size or CRC does not match"));
  return failure;
}

}  // namespace

// A file being added: libzip reads it through Callback, which records why it could not.
struct cZipArchive::cAddedFile {
  QString entryName;
  QString sourcePath;
  std::int64_t size = 0;
  std::int64_t read = 0;
  time_t mtime = 0;
  zip_uint64_t index = 0;
  bool replaces = false;
  bool leftOut = false;
  const cZipCommitHooks *hooks = nullptr;
  // Points at the archive's m_stopped. It is set here when the stop hook answers true, so Commit
  // can tell a stop from a read failure.
  bool *stopped = nullptr;
  cFileHandle file;
  cFileHandle::cVersion version;  // the source's size and write time when it was opened
  // Nonzero after the callback failed; Commit leaves each file with a failure out and writes
  // again.
  std::uint32_t failure = 0;
  QString failureDetail;
  // Holds the libzip error that ZIP_SOURCE_ERROR copies out; StageAdd sets it up, and it is
  // released when m_added is cleared.
  zip_error_t error;

  // Keeps the program's code and text for Commit, and gives libzip a read error with `sys` as
  // errno so that zip_close fails.
  zip_int64_t Fail(std::uint32_t code, const QString &detail, int sys) {
    failure = code;
    failureDetail = detail;
    zip_error_set(&error, ZIP_ER_READ, sys);
    return -1;
  }

  static zip_int64_t Callback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto &f = *static_cast<cAddedFile *>(userdata);
    switch (cmd) {
      case ZIP_SOURCE_OPEN: {
        cFileHandle::cStatus status;
        auto opened = cFileHandle::OpenForReading(f.sourcePath, &status);
        if (!opened) return f.Fail(opened.error().code, opened.error().detail, EIO);
        f.file = std::move(*opened);
        f.version = status.version;
        // A repeated write in Commit opens the source again, so the count starts over each time.
        f.read = 0;
        if (f.hooks->fileStarted) f.hooks->fileStarted(f.entryName, f.sourcePath);
        return 0;
      }
      case ZIP_SOURCE_READ: {
        // The stop hook is asked before every block; the cancelled error makes libzip end the
        // write.
        if (f.hooks->stop && f.hooks->stop()) {
          *f.stopped = true;
          zip_error_set(&f.error, ZIP_ER_CANCELLED, 0);
          return -1;
        }
        auto n = f.file.Read(static_cast<char *>(data), std::int64_t(len));
        if (!n) return f.Fail(n.error().code ? n.error().code : owncode::kZipCannotRead, n.error().detail, EIO);
        f.read += *n;
        // The bytes actually read are counted, not the size seen at staging, so a file that grew
        // past kZipMaxFileSize since StageAdd is still refused.
        if (f.read > kZipMaxFileSize) return f.Fail(owncode::kZipFileTooLarge, {}, EFBIG);
        if (*n > 0 && f.hooks->fileBytes) f.hooks->fileBytes(f.read);
        // A source written to while it was read would be stored as a mixture of two versions:
        // it is refused as a local copy of it is, and its old entry stays.
        if (*n == 0 && f.file.Version() != f.version)
          return f.Fail(win::kSharingViolation, QStringLiteral("the file was changed while it was read"), EIO);
        // fileDone is reached only at end of file and after the version check passed, so it
        // reports a complete, unchanged read.
        if (*n == 0 && f.hooks->fileDone) f.hooks->fileDone(f.read);
        return *n;
      }
      case ZIP_SOURCE_CLOSE:
        f.file.Close();
        return 0;
      case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        // The size and time come from what StageAdd saw of the file, not from the open handle.
        st->size = zip_uint64_t(f.size);
        st->mtime = f.mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f.error, data, len);
      case ZIP_SOURCE_FREE:
        return 0;  // owned by the archive object
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default:
        zip_error_set(&f.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

// zip_discard drops every staged change and frees the sources while the cAddedFile objects they
// point at still exist, since m_added is destroyed only after this body.
cZipArchive::~cZipArchive() {
  if (m_za) zip_discard(m_za);
  for (auto &f : m_added) zip_error_fini(&f->error);
}

bool cZipArchive::EncryptionSupported(eZipEncryption method) {
  switch (method) {
    case eZipEncryption::None: return true;
    case eZipEncryption::Traditional: return zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) != 0;
    case eZipEncryption::Aes256: return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
  }
  return false;
}

// All setup, including the first directory read, is Reopen's, so any failure there returns no
// object.
cResult<std::unique_ptr<cZipArchive>> cZipArchive::Open(const QString &path, bool create, const QString &workDir) {
  std::unique_ptr<cZipArchive> archive(new cZipArchive);
  archive->m_path = path;
  archive->m_workDir = workDir;
  archive->m_create = create;
  if (cError e = archive->Reopen()) return e;
  return archive;
}

// Returns to the archive as stored: libzip's staged changes are dropped, the added files and the
// change count are cleared, and the directory is read again.
cError cZipArchive::Reopen() {
  if (m_za) {
    zip_discard(m_za);
    m_za = nullptr;
  }
  m_entries.clear();
  for (auto &f : m_added) zip_error_fini(&f->error);
  m_added.clear();
  m_changes = 0;
  const bool exists = QFileInfo::exists(m_path);
  if (!exists && !m_create) return cError::failed(win::kFileNotFound, m_path);
  // A path that exists but is not a regular file is refused before libzip touches it.
  if (exists && !QFileInfo(m_path).isFile()) return cError::failed(win::kAccessDenied, m_path, QStringLiteral("not a file"));
  // ZIP_CHECKCONS has libzip check the archive's consistency when opening, so a damaged directory
  // fails here rather than on a later read.
  const int flags = ZIP_CHECKCONS | (m_create ? ZIP_CREATE : 0);
  zip_error_t error;
  zip_error_init(&error);
  if (m_workDir.isEmpty()) {
    int code = 0;
    m_za = zip_open(QFile::encodeName(m_path).constData(), flags, &code);
    if (!m_za) zip_error_init_with_code(&error, code);
  } else {
    zip_source_t *src = CreateZipWorkSource(m_path, m_workDir, &error, &m_hooks.removeArchive);
    if (src) {
      m_za = zip_open_from_source(src, flags, &error);
      // libzip takes the source only when the open succeeds, so a failed open leaves it to be
      // freed here.
      if (!m_za) zip_source_free(src);
    }
  }
  if (!m_za) {
    cError e = FromZip(&error, m_path);
    zip_error_fini(&error);
    return e;
  }
  zip_error_fini(&error);
  return ReadDirectory();
}

cError cZipArchive::ReadDirectory() {
  const zip_int64_t count = zip_get_num_entries(m_za, 0);
  if (count < 0) return FromArchive(m_za, m_path);
  m_entries.reserve(std::size_t(count));
  std::unordered_set<QString> seen;
  // Entries are numbered as libzip indexes them, and Index keeps that number for later opens,
  // renames and deletions.
  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    zip_stat_t st;
    if (zip_stat_index(m_za, i, 0, &st) != 0) return FromArchive(m_za, m_path);
    const char *raw = zip_get_name(m_za, i, ZIP_FL_ENC_GUESS);
    if (!raw) return FromArchive(m_za, m_path);
    cZipEntry e;
    e.Index = i;
    e.Name = NormaliseZipEntryName(QString::fromUtf8(raw));
    e.IsDirectory = IsZipDirectoryEntry(e.Name);
    // A directory entry loses its last character before the safety check.
    e.Safe = e.IsDirectory ? IsSafeZipEntryName(e.Name.chopped(1)) : IsSafeZipEntryName(e.Name);
    // The first entry of a name stays usable; each later entry with the same normalised name is
    // marked Duplicate, and every read refuses it.
    e.Duplicate = !seen.insert(e.Name).second;
    e.Attributes = EntryAttributes(m_za, i, e.Name);
    // When libzip gives no time, the entry's time reads as 0.
    e.ModTime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    e.Size = std::int64_t(st.size);
    e.CompressedSize = std::int64_t(st.comp_size);
    e.Crc = st.crc;
    e.Encrypted = st.encryption_method != ZIP_EM_NONE;
    // Covers AES of any key length, which is what the CRC rule in MatchesDirectory needs.
    e.Aes = st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192 ||
            st.encryption_method == ZIP_EM_AES_256;
    m_entries.push_back(std::move(e));
  }
  return {};
}

// A linear search of the directory as last read. Staged additions and renames are not in it, and
// with duplicate names the first entry wins.
int cZipArchive::Find(const QString &name) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].Name == name) return int(i);
  }
  return -1;
}

std::int64_t cZipArchive::FileCount() const {
  std::int64_t n = 0;
  for (const cZipEntry &e : m_entries) n += e.IsDirectory ? 0 : 1;
  return n;
}

// Nothing is written yet: the file is registered with libzip as a callback source and read only
// when Commit closes the archive, so the size and time taken here are those at staging.
cError cZipArchive::StageAdd(const QString &entryName, const QString &sourcePath, const cZipAddSettings &settings) {
  if (!IsSafeZipEntryName(entryName)) return cError::failed(kInvalidParameter, entryName, QStringLiteral("unsafe entry name"));
  QFileInfo info(sourcePath);
  if (!info.exists() || !info.isFile()) return cError::failed(win::kFileNotFound, sourcePath);
  if (info.size() > kZipMaxFileSize) return cError::failed(owncode::kZipFileTooLarge, sourcePath);
  auto added = std::make_unique<cAddedFile>();
  zip_error_init(&added->error);
  added->hooks = &m_hooks;
  added->stopped = &m_stopped;
  added->entryName = entryName;
  added->sourcePath = sourcePath;
  added->size = info.size();
  added->mtime = info.lastModified().toSecsSinceEpoch();
  const int existing = Find(entryName);
  // Whether the name is already stored decides how a failed file is undone: the old entry is
  // restored, or the new one is deleted.
  added->replaces = existing >= 0;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *src = zip_source_function_create(cAddedFile::Callback, added.get(), &error);
  if (!src) {
    cError e = FromZip(&error, sourcePath);
    zip_error_fini(&error);
    zip_error_fini(&added->error);
    return e;
  }
  zip_error_fini(&error);
  const QByteArray name = entryName.toUtf8();
  // ZIP_FL_OVERWRITE lets the new source take the place of a stored entry of the same name.
  const zip_int64_t index = zip_file_add(m_za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip does not own the source after a failed add, so it is freed here.
    zip_source_free(src);
    zip_error_fini(&added->error);
    return FromArchive(m_za, entryName);
  }
  added->index = zip_uint64_t(index);
  // Level 0 would mean "the library's default" to libzip: storing is asked for by method.
  const bool store = settings.Level <= 0 || IsStoreOnlySuffix(entryName);
  // Levels above 9 are clamped, so a level of 12 deflates at 9; 0 or below stores.
  zip_set_file_compression(m_za, added->index, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                           store ? 0 : zip_uint32_t(std::min(settings.Level, 9)));
  zip_file_set_mtime(m_za, added->index, added->mtime, 0);
  auto permissions = GetFileAttributes(sourcePath);
  const bool readOnly = permissions.ok() && (*permissions & attr::kReadOnly);
  // A Unix regular-file mode, 0444 when read-only and 0644 otherwise, goes into the upper 16 bits,
  // and the MS-DOS read-only bit goes into bit 0. These are the two places EntryAttributes reads.
  const unsigned mode = 0100000u | (readOnly ? 0444u : 0644u);
  zip_file_set_external_attributes(m_za, added->index, 0, ZIP_OPSYS_UNIX, (mode << 16) | (readOnly ? 1u : 0u));
  if (settings.Encryption != eZipEncryption::None) {
    const zip_uint16_t method = settings.Encryption == eZipEncryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
    if (zip_file_set_encryption(m_za, added->index, method, settings.Password.constData()) != 0) {
      cError e = FromArchive(m_za, entryName);
      // The failed entry is undone as Commit's leave-out does it: a replaced entry is restored and
      // a new one deleted.
      if (added->replaces) zip_unchange(m_za, added->index);
      else zip_delete(m_za, added->index);
      return e;
    }
  }
  // Kept in m_added so the pointer given to the source stays valid until Commit or Reopen.
  m_added.push_back(std::move(added));
  ++m_changes;
  return {};
}

// The index comes from the directory as last read, so only entries already stored can be deleted.
cError cZipArchive::StageDelete(const QString &entryName) {
  const int i = Find(entryName);
  if (i < 0) return cError::failed(win::kFileNotFound, entryName);
  if (zip_delete(m_za, m_entries[std::size_t(i)].Index) != 0) return FromArchive(m_za, entryName);
  ++m_changes;
  return {};
}

cError cZipArchive::StageRename(const QString &from, const QString &to) {
  const int i = Find(from);
  if (i < 0) return cError::failed(win::kFileNotFound, from);
  if (!IsSafeZipEntryName(to)) return cError::failed(kInvalidParameter, to, QStringLiteral("unsafe entry name"));
  // A target name that is already stored is refused, so two entries never share one name.
  if (Find(to) >= 0) return cError::failed(owncode::kNameExists, to);
  const QByteArray name = to.toUtf8();
  if (zip_file_rename(m_za, m_entries[std::size_t(i)].Index, name.constData(), ZIP_FL_ENC_UTF_8) != 0)
    return FromArchive(m_za, to);
  ++m_changes;
  return {};
}

// Dropping the staged changes is a reopen of the stored archive; its failure is not reported.
void cZipArchive::Discard() { Reopen(); }

// Writes every staged change with zip_close, after leaving out new files that could push the
// archive over its size limit. Files whose reading fails are then left out one round at a time,
// until a write succeeds, nothing new fails, or the run stops.
cError cZipArchive::Commit(std::vector<cZipLeftOut> &leftOut, bool *removedEmpty) {
  if (removedEmpty) *removedEmpty = false;
  auto leaveOut = [&](cAddedFile &f, std::uint32_t code, const QString &detail) {
    if (f.replaces) zip_unchange(m_za, f.index);
    else zip_delete(m_za, f.index);
    f.leftOut = true;
    leftOut.push_back({f.entryName, code, detail});
  };
  // The size limit: the largest size the new data could take (stored, plus headers, plus what
  // deflate and encryption may add) must keep the archive below the limit. New files are left
  // out from the last one backwards until it fits.
  {
    // A missing archive counts as 22 bytes, the size of an empty archive's end record.
    const std::int64_t current = QFileInfo::exists(m_path) ? QFileInfo(m_path).size() : 22;
    std::unordered_map<QString, std::int64_t> replacedSize;
    for (const cZipEntry &e : m_entries) replacedSize[e.Name] = e.CompressedSize;
    std::int64_t worst = current;
    std::vector<std::int64_t> costs;
    for (auto &f : m_added) {
      const std::int64_t nameBytes = f->entryName.toUtf8().size();
      // For example, a 32,000-byte file named "a.txt" costs 32,000 + 10 + 5 + 2 × 115 + 12 + 28 +
      // 16 = 32,301 bytes.
      std::int64_t cost = f->size + f->size / 16000 * 5 + 5 + 2 * (46 + nameBytes + 64) + 12 + 28 + 16;
      auto r = replacedSize.find(f->entryName);
      // The stored bytes of a replaced entry go away, so its compressed size is taken off the
      // cost.
      if (r != replacedSize.end()) cost -= r->second;
      costs.push_back(cost);
      worst += cost;
    }
    // Counting down from the last staged file, each file left out gives back its cost, until the
    // worst case fits or no file is left.
    for (std::size_t i = m_added.size(); i-- > 0 && worst > kZipMaxArchiveSize;) {
      leaveOut(*m_added[i], owncode::kZipArchiveTooLarge, {});
      worst -= costs[i];
    }
  }
  // The entry limit is the caller's (it decides which new files to drop); this is the guard.
  if (zip_get_num_entries(m_za, 0) > kZipMaxEntries) return cError::failed(owncode::kZipTooManyEntries, m_path);

  // Stopping: asked while the added files are read (their source) and while libzip copies the
  // rest (its cancel callback, which it asks as its progress moves).
  m_stopped = false;
  // The flag is sticky: once the hook or a source read has asked to stop, every later ask returns
  // 1 and libzip's write ends.
  zip_register_cancel_callback_with_state(
      m_za,
      [](zip_t *, void *ud) -> int {
        auto *self = static_cast<cZipArchive *>(ud);
        if (self->m_stopped || (self->m_hooks.stop && self->m_hooks.stop())) self->m_stopped = true;
        return self->m_stopped ? 1 : 0;
      },
      nullptr, this);
  zip_register_progress_callback_with_state(m_za, 0.001, [](zip_t *, double, void *) {}, nullptr, nullptr);
  for (;;) {
    const bool existedBefore = QFileInfo::exists(m_path);
    // On success libzip has written and freed the archive, so m_za is cleared before Reopen reads
    // the new directory. An archive left with no entries is removed from disk by libzip, which
    // removedEmpty reports.
    if (zip_close(m_za) == 0) {
      m_za = nullptr;
      if (removedEmpty) *removedEmpty = existedBefore && !QFileInfo::exists(m_path);
      return Reopen();
    }
    // A failed zip_close leaves the archive open with its changes, which is why the write can be
    // tried again below; after a stop, Reopen drops them.
    if (m_stopped) {
      Reopen();
      return cError::failed(win::kRequestAborted, m_path, QStringLiteral("stopped"));
    }
    // Files that failed while being read are left out and the write is repeated.
    bool anyNew = false;
    for (auto &f : m_added) {
      if (f->failure != 0 && !f->leftOut) {
        leaveOut(*f, f->failure == owncode::kZipFileTooLarge ? owncode::kZipFileTooLarge : f->failure, f->failureDetail);
        anyNew = true;
      }
    }
    // No source failed anew, so the failure is the archive's own; its error is taken before Reopen
    // discards m_za.
    if (!anyNew) {
      cError e = FromArchive(m_za, m_path);
      Reopen();
      return e;
    }
  }
}

// The content goes to a unique temporary file beside the target and is checked while it is
// written. It takes the target's name only when size and CRC matched; on failure the temporary
// file is removed and the target is left as it was.
cError cZipArchive::Extract(const cZipEntry &entry, const QString &targetPath, const QByteArray &password) const {
  if (!entry.Safe || entry.Duplicate || entry.IsDirectory)
    return cError::failed(kInvalidParameter, entry.Name, QStringLiteral("unsafe entry name"));
  QString tempPath;
  auto temp = cFileHandle::CreateUniqueTemp(DirectoryPartOf(targetPath), QStringLiteral(".pelmar-"), 0644, tempPath);
  if (!temp) return temp.error();
  cError failure = ReadChecked(m_za, entry, password, [&](const char *data, zip_int64_t n) -> cError {
    auto w = temp->WriteAll(data, n);
    if (!w) return w.error();
    // A short write counts as a full disk.
    if (*w != n) return cError::failed(win::kDiskFull, targetPath);
    return {};
  });
  // Replacing a file: the data reaches the device before the rename, so that a crash leaves the
  // old version or the new one, never an empty file under the target's name.
  if (!failure && IsExistingFile(targetPath)) failure = temp->Flush();
  // A failure to close is reported only when nothing failed before it.
  if (cError closed = temp->Close(); !failure && closed) failure = closed;
  if (!failure) {
    cFileStamps stamps;
    // Only the last-write time is set, taken from the entry's Unix time.
    stamps.LastWrite = FileTimeFromUnix(entry.ModTime, 0);
    WriteStamps(tempPath, stamps);
    failure = RenameReplacing(tempPath, targetPath);
  }
  if (failure) QFile::remove(tempPath);
  return failure;
}

// The whole entry is read into memory; on any failure `data` is left empty rather than holding a
// partial read.
cError cZipArchive::ReadEntry(const cZipEntry &entry, const QByteArray &password, QByteArray &data) const {
  data.clear();
  if (entry.IsDirectory) return cError::failed(kInvalidParameter, entry.Name);
  cError e = ReadChecked(m_za, entry, password, [&](const char *bytes, zip_int64_t n) -> cError {
    data.append(bytes, qsizetype(n));
    return {};
  });
  if (e) data.clear();
  return e;
}

namespace {

// An entry read block by block; the read that meets the end checks size and CRC.
class cZipEntryStream final : public cReadStream {
 public:
  // Takes ownership of `file`, which is closed when the stream is destroyed, and keeps its own
  // copy of the entry.
  cZipEntryStream(zip_file_t *file, const cZipEntry &entry) : m_file(file), m_entry(entry) {}
  ~cZipEntryStream() override { zip_fclose(m_file); }

  // A call that comes back short has met the end, and only then are size and CRC checked. For
  // example, a 100-byte entry read 64 bytes at a time returns 64 unchecked on the first call; the
  // second call gets 36 and checks.
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) override {
    std::int64_t got = 0;
    while (got < length) {
      const zip_int64_t n = zip_fread(m_file, buffer + got, zip_uint64_t(length - got));
      if (n < 0) return FromZip(zip_file_get_error(m_file), m_entry.Name);
      if (n == 0) break;
      m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(buffer + got), uInt(n));
      got += n;
      m_total += n;
      if (m_total > m_entry.Size)
        return cError::failed(win::kCrc, m_entry.Name, QStringLiteral("more data than the directory states"));
    }
    if (got < length && !MatchesDirectory(m_entry, m_total, std::uint32_t(m_crc)))
      return cError::failed(win::kCrc, m_entry.Name, QStringLiteral("size or CRC does not match"));
    return got;
  }

 private:
  zip_file_t *m_file;
  cZipEntry m_entry;
  uLong m_crc = crc32(0, nullptr, 0);
  std::int64_t m_total = 0;
};

}  // namespace

// Makes the same refusals as Extract; the opened file is then owned by the returned stream.
cResult<std::unique_ptr<cReadStream>> cZipArchive::OpenEntry(const cZipEntry &entry, const QByteArray &password) const {
  if (!entry.Safe || entry.Duplicate || entry.IsDirectory)
    return cError::failed(kInvalidParameter, entry.Name, QStringLiteral("unsafe entry name"));
  zip_file_t *file = entry.Encrypted
                         ? zip_fopen_index_encrypted(m_za, entry.Index, 0, password.isEmpty() ? nullptr : password.constData())
                         : zip_fopen_index(m_za, entry.Index, 0);
  if (!file) return FromArchive(m_za, entry.Name);
  return std::unique_ptr<cReadStream>(std::make_unique<cZipEntryStream>(file, entry));
}

// Reads each file entry to its end without keeping the data. Encrypted entries are skipped when no
// password is given, and the first failure ends the test.
cError cZipArchive::Test(const QByteArray &password) const {
  for (const cZipEntry &e : m_entries) {
    if (e.IsDirectory || (e.Encrypted && password.isEmpty())) continue;
    cError failure = ReadChecked(m_za, e, password, [](const char *, zip_int64_t) -> cError { return {}; });
    if (failure) return failure;
  }
  return {};
}

}  // namespace pelmar
