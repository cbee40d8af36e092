/*
 * Implements a destination on an FTP server through a cFtpSession, mapping relative paths below a
 * root that the constructor makes start and end with '/'. List parses the server's text listing,
 * skips upload temporary names and hidden names, and records each file's decided UTC write stamp
 * in m_listedStamps, which ReadStamps consults first. Write stamps come from the stamps list
 * m_stamps when UseList is set, then an exact server time when UseMdtm is set, then the listed
 * date and time. After a failed command, a probe (Size, ChangeDirectory or List) turns a generic
 * failure into a specific code; the session's failure text is saved beforehand and restored with
 * NoteFailure, so the probe's own text does not replace it.
 */
#include "destinations/ftpdestination.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "destinations/ftplisting.h"
#include "platform/clock.h"
#include "platform/directories.h"
#include "platform/errorcodes.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"

namespace pelmar {
namespace {

// A downloaded copy read back from a private temporary directory that goes with the stream.
class cDownloadedStream final : public cReadStream {
 public:
  // The stream owns the temporary directory, so under QTemporaryDir's default auto-removal the
  // directory and the downloaded copy disappear when the stream is destroyed.
  cDownloadedStream(std::unique_ptr<QTemporaryDir> dir, const QString &path) : m_dir(std::move(dir)), m_file(path) {
    m_file.open(QIODevice::ReadOnly);
  }
  // Loops until the buffer is full or the file ends, so fewer bytes come back only at end of file.
  // For example, with 100 bytes left and a length of 4096 it returns 100, and the next call
  // returns 0. A read error returns kReadFault.
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) override {
    std::int64_t total = 0;
    while (total < length) {
      const qint64 n = m_file.read(buffer + total, length - total);
      if (n < 0) return cError::failed(win::kReadFault, m_file.fileName(), m_file.errorString());
      if (n == 0) break;
      total += n;
    }
    return total;
  }

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  QFile m_file;
};

}  // namespace

cFtpDestination::cFtpDestination(std::unique_ptr<cFtpSession> session, cFtpDestinationSettings settings,
                                 const cClock &clock)
    : m_session(std::move(session)), m_settings(std::move(settings)), m_clock(clock) {
  // For example, "backup" becomes "/backup/", and an empty root becomes "/".
  if (!m_settings.RootPath.startsWith(u'/')) m_settings.RootPath.prepend(u'/');
  if (!m_settings.RootPath.endsWith(u'/')) m_settings.RootPath.append(u'/');
  m_features = KindFeatures();
}

cDestinationFeatures cFtpDestination::KindFeatures() {
  cDestinationFeatures features;
  features.SetsStamps = true;
  features.HoldsEmptyDirectories = true;
  return features;
}

QString cFtpDestination::Remote(const cRelPath &rel) const {
  // The first character of the relative text is dropped because the root already ends in '/'. For
  // example, root "/backup/" with text "/a/b" gives "/backup/a/b". A trailing slash is then
  // chopped, except when the whole path is "/".
  QString path = m_settings.RootPath + rel.Text().mid(1);
  if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

QString cFtpDestination::Display(const cRelPath &rel) const {
  // The server and the path, never the user name or password.
  return QStringLiteral("ftp://") + m_session->Connection().Host + Remote(rel);
}

eStampCommand cFtpDestination::StampCommandKind() {
  // A negative value means not yet decided. The command form is chosen once per destination, from
  // whether the server's features include MFMT.
  if (m_stampCommand < 0)
    m_stampCommand = int(m_session->Features().contains(QStringLiteral("MFMT")) ? eStampCommand::Mfmt
                                                                                 : eStampCommand::MdtmWrite);
  return eStampCommand(m_stampCommand);
}

// Precedence: a stamps-list entry when UseList is set; otherwise the listed date and time,
// replaced by the exact server time when UseMdtm is set and the server answers.
std::uint64_t cFtpDestination::DecideStamp(const cRelPath &directory, const cFtpListEntry &entry, const QDateTime &now) {
  // A stamps list entry has the last word, so the server is not asked for such a file.
  if (m_settings.UseList) {
    if (const cFtpStamp *s = m_stamps.FindFile(directory.Text(), entry.Name)) return s->Stamp;
  }
  std::uint64_t stamp = ListedStampToUtc(entry.Date, entry.Time, now, m_settings.ListedStamps);
  if (m_settings.UseMdtm) {
    const std::uint64_t exact = m_session->ModificationTime(Remote(directory.Child(entry.Name)));
    // A zero from ModificationTime means no answer, so the listed stamp stays.
    if (exact != 0) stamp = exact;
  }
  return stamp;
}

std::uint32_t cFtpDestination::List(const cRelPath &directory, cDirListing &out) {
  out.Clear();
  QByteArray body;
  const std::uint32_t code = m_session->List(Remote(directory), body);
  if (code != 0) {
    // A missing directory is returned quietly; every other failure is also passed to the
    // list-failure callback when one is set.
    if (code != win::kPathNotFound && m_onListFailure) m_onListFailure(directory, code);
    return code;
  }
  const QDateTime now = m_clock.Now();
  const cFtpListing listing = ParseFtpListing(body, now.toUTC().date());
  if (m_onRefused)
    for (const QString &name : listing.Refused) m_onRefused(directory, name);
  for (const cFtpListEntry &entry : listing.Entries) {
    if (cFtpSession::IsUploadTempName(entry.Name)) continue;
    if (directory == m_settings.HiddenNamesDirectory && m_settings.HiddenNames.contains(entry.Name)) continue;
    if (entry.Kind == eFtpEntryKind::Directory) {
      out.Add(QStringView(entry.Name), true);
      continue;
    }
    const std::uint64_t utc = DecideStamp(directory, entry, now);
    // The cache holds UTC regardless of the time base and is keyed by the file's full relative
    // text; ReadStamps reads it before asking the server.
    m_listedStamps.insert(directory.Child(entry.Name).Text(), utc);
    cListedInfo info;
    info.Size = entry.Size;
    // Only the listing is converted to the configured time base.
    info.WriteTime = m_settings.TimeBase == eTimeBase::Utc ? utc : FileTimeUtcToLocal(utc);
    out.Add(QStringView(entry.Name), false, info);
  }
  return 0;
}

bool cFtpDestination::HasDirectory(const cRelPath &directory) {
  return m_session->ChangeDirectory(Remote(directory)) == 0;
}

std::uint32_t cFtpDestination::Put(const QString &localSource, const cRelPath &target, std::int64_t,
                                   const cTransferOptions &options, cTransferContext &context,
                                   cTransferResult &result) {
  // The local write time is read before the upload so it can be set on the remote copy afterwards.
  const std::uint64_t sourceStamp = ReadWriteTime(localSource);
  std::int64_t bytes = 0;
  const std::uint32_t code = m_session->Store(localSource, Remote(target), [&](std::int64_t done) {
    bytes = done;
    return !context.AfterBlock(done, options.ShowProgress);
  });
  if (code != 0) return code;
  // BytesRead is the local file's size after a successful store, not the last progress count.
  result.BytesRead = QFile(localSource).size();
  (void)bytes;
  // Only the write stamp is sent. StampsSet is true only when SetStamps returns 0.
  result.StampsSet = SetStamps(target, cFileStamps{0, 0, sourceStamp}) == 0;
  return 0;
}

std::uint32_t cFtpDestination::Retrieve(const cRelPath &source, const QString &localTarget,
                                        const cTransferOptions &options, cTransferContext &context,
                                        cTransferResult &result) {
  // The file that the download replaces goes to the trash first (Recycle), as with a copy
  // between directories; when that fails the download is dropped and the file stays.
  const auto trashReplaced = [&]() -> std::uint32_t {
    // Returns 0 when recycling is off or no file exists yet. When trashing fails, the reason's
    // code is preferred over the trash call's own code.
    if (!context.Recycle() || !IsExistingFile(localTarget)) return 0;
    cError reason;
    const std::uint32_t trashed = context.MoveToTrash(localTarget, &reason);
    return trashed == 0 ? 0 : (reason.code != 0 ? reason.code : trashed);
  };
  const std::uint32_t code = m_session->Retrieve(
      Remote(source), localTarget, [&](std::int64_t done) { return !context.AfterBlock(done, options.ShowProgress); },
      trashReplaced);
  if (code != 0) {
    std::int64_t size = 0;
    // A generic FTP failure is probed with Size, so that a file missing on the server is reported
    // as kFileNotFound.
    if (code == kFtpFailure && m_session->Size(Remote(source), size) == win::kFileNotFound) return win::kFileNotFound;
    return code;
  }
  result.BytesRead = QFile(localTarget).size();
  const cResult<cFileStamps> stamps = ReadStamps(source);
  // The server's write stamp is set on the download only when it is non-zero; it goes into both
  // non-creation fields.
  if (stamps && stamps->LastWrite != 0)
    result.StampsSet = !WriteStamps(localTarget, cFileStamps{0, stamps->LastWrite, stamps->LastWrite});
  return 0;
}

cResult<std::unique_ptr<cReadStream>> cFtpDestination::OpenForReading(const cRelPath &file) {
  // The temporary directory is created under the configured directory when one is given, otherwise
  // in the system's default place.
  auto dir = m_settings.TemporaryDirectory.isEmpty()
                 ? std::make_unique<QTemporaryDir>()
                 : std::make_unique<QTemporaryDir>(m_settings.TemporaryDirectory + QStringLiteral("/ftp-XXXXXX"));
  if (!dir->isValid()) return cError::failed(win::kCannotMake, dir->path(), dir->errorString());
  const QString local = dir->filePath(QStringLiteral("copy"));
  const std::uint32_t code = m_session->Retrieve(Remote(file), local);
  if (code != 0) return cError::failed(code, Display(file), m_session->LastFailure());
  return std::unique_ptr<cReadStream>(std::make_unique<cDownloadedStream>(std::move(dir), local));
}

// Attributes, the read-only flag and the context are ignored, so removal never goes to the trash.
std::uint32_t cFtpDestination::Remove(const cRelPath &file, std::uint32_t, bool, cTransferContext &) {
  const std::uint32_t code = m_session->Delete(Remote(file));
  if (code != 0) {
    std::int64_t size = 0;
    const QString failure = m_session->LastFailure();
    // The failure text is saved before the Size probe and restored afterwards, unless the probe
    // shows the file is already gone.
    if (m_session->Size(Remote(file), size) == win::kFileNotFound) return win::kFileNotFound;
    m_session->NoteFailure(failure);
    return code;
  }
  // The file's entries are dropped from the stamps list and the listing cache so that a later file
  // with the same name does not inherit them.
  m_stamps.Remove(file.Parent().Text(), QString(), file.Name());
  m_listedStamps.remove(file.Text());
  return 0;
}

std::uint32_t cFtpDestination::Rename(const cRelPath &from, const cRelPath &to) {
  std::int64_t size = 0;
  // The rename is refused when the target answers as a file (Size succeeds) or as a directory
  // (ChangeDirectory succeeds).
  if (m_session->Size(Remote(to), size) == 0 || m_session->ChangeDirectory(Remote(to)) == 0)
    return win::kAlreadyExists;
  const std::uint32_t code = m_session->Rename(Remote(from), Remote(to));
  if (code != 0) return code;
  if (const cFtpStamp *s = m_stamps.FindFile(from.Parent().Text(), from.Name())) {
    // The moved entry is built before Remove because s points into m_stamps and cannot be used
    // once that entry is removed.
    cFtpStamp moved{to.Parent().Text(), QString(), to.Name(), s->Stamp};
    m_stamps.Remove(s->Folder, s->SubPath, s->Name);
    m_stamps.Put(std::move(moved));
  }
  return 0;
}

std::uint32_t cFtpDestination::MakeDirectory(const cRelPath &directory) {
  const std::uint32_t code = m_session->MakeDirectory(Remote(directory));
  if (code == 0) return 0;
  const QString failure = m_session->LastFailure();
  // A failed create on a directory that can be entered is reported as kAlreadyExists.
  if (m_session->ChangeDirectory(Remote(directory)) == 0) return win::kAlreadyExists;
  m_session->NoteFailure(failure);
  return code;
}

std::uint32_t cFtpDestination::RemoveEmptyDirectory(const cRelPath &directory, bool) {
  const std::uint32_t code = m_session->RemoveDirectory(Remote(directory));
  if (code == 0) return 0;
  const QString failure = m_session->LastFailure();
  QByteArray body;
  const std::uint32_t listed = m_session->List(Remote(directory), body);
  // Listing the directory separates a missing directory, a non-empty one (any parsed or refused
  // entry) and other failures, which keep the original code and text.
  if (listed == win::kPathNotFound) return win::kPathNotFound;
  if (listed == 0) {
    const cFtpListing listing = ParseFtpListing(body, m_clock.Now().date());
    if (!listing.Entries.empty() || !listing.Refused.isEmpty()) return win::kDirNotEmpty;
  }
  m_session->NoteFailure(failure);
  return code;
}

cResult<cFileStamps> cFtpDestination::ReadStamps(const cRelPath &rel) {
  auto it = m_listedStamps.constFind(rel.Text());
  // Fallback order: the listing cache, then the stamps list when UseList is set, then the server's
  // modification time; a zero from all three counts as not found.
  std::uint64_t stamp = it != m_listedStamps.cend() ? *it : 0;
  if (stamp == 0 && m_settings.UseList)
    if (const cFtpStamp *s = m_stamps.FindFile(rel.Parent().Text(), rel.Name())) stamp = s->Stamp;
  if (stamp == 0) stamp = m_session->ModificationTime(Remote(rel));
  if (stamp == 0) return cError::failed(win::kFileNotFound, Display(rel));
  return cFileStamps{0, stamp, stamp};
}

std::uint32_t cFtpDestination::SetStamps(const cRelPath &rel, const cFileStamps &stamps) {
  // A zero write stamp means nothing to set, so this succeeds without contacting the server.
  if (stamps.LastWrite == 0) return 0;
  std::uint32_t code = 0;
  if (m_settings.UseMdtm) {
    // The server's answer is not needed: the stamps list, or the next MDTM, tells the truth.
    code = m_session->Command(StampCommand(StampCommandKind(), stamps.LastWrite, Remote(rel)));
  }
  if (m_settings.UseList) {
    m_stamps.Put({rel.Parent().Text(), QString(), rel.Name(), stamps.LastWrite});
    // With UseList set the stamp is held in the list, so a failed server command does not fail the
    // call.
    code = 0;
  }
  // The cache is updated only on success, so a later ReadStamps returns the new stamp without
  // asking the server.
  if (code == 0) m_listedStamps.insert(rel.Text(), stamps.LastWrite);
  return code;
}

}  // namespace pelmar
