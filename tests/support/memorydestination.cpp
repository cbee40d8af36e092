/*
 * Keeps a transfer destination in memory for tests. cMemoryDestination works on m_work, started
 * from the shared cMemoryStore. Only Commit writes m_work into the store, keeping the store's
 * commit and abandon counters and its stage list, while Abandon only counts and logs. Files are
 * keyed by relative path text and directories are a set of texts. Transfers step through the
 * content in blocks so the transfer context can track progress or stop them, and stamps and
 * attributes are kept per file, while directories accept them without storing.
 */
#include "support/memorydestination.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"

namespace pelmar::test {

namespace {

// Progress comes every 65536 bytes; for example, a 150000-byte file reports 65536, 131072 and then
// 150000.
constexpr std::int64_t kBlock = 65536;

// Reads from its own bytes: ReadFull hands out up to `length` bytes from the current position and
// 0 once all have been read.
class cBytesStream final : public cReadStream {
 public:
  explicit cBytesStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) override {
    const std::int64_t n = std::min<std::int64_t>(length, m_bytes.size() - m_at);
    std::memcpy(buffer, m_bytes.constData() + m_at, std::size_t(n));
    m_at += n;
    return n;
  }

 private:
  QByteArray m_bytes;
  std::int64_t m_at = 0;
};

// The bytes moved in blocks, with the context asked after each; true when it stopped them.
bool Blocks(std::int64_t size, bool showProgress, cTransferContext &context) {
  std::int64_t done = 0;
  // do-while so an empty file still makes one AfterBlock call with 0 done, which lets the context
  // stop even an empty transfer.
  do {
    done = std::min(size, done + kBlock);
    if (context.AfterBlock(done, showProgress)) return true;
  } while (done < size);
  return false;
}

}  // namespace

// Lists each file as "path=content" in the map's order, so a whole store can be compared in one
// list.
QStringList cMemoryStore::Tree() const {
  QStringList out;
  for (const auto &[rel, file] : Files) out << rel + QLatin1Char('=') + QString::fromUtf8(file.Content);
  return out;
}

cMemoryDestination::cMemoryDestination(std::shared_ptr<cMemoryStore> store, eTimeBase timeBase)
    : m_store(std::move(store)), m_work(*m_store), m_timeBase(timeBase) {
  // The destination sets stamps, holds empty directories and needs a commit; the local-drive and
  // process flags come from the store.
  m_features.SetsStamps = true;
  m_features.HoldsEmptyDirectories = true;
  m_features.NeedsCommit = true;
  m_features.OnLocalDrive = m_store->OnLocalDrive;
  m_features.ProcessesRun = m_store->ProcessesRun;
}

std::int64_t cMemoryDestination::FreeSpace() {
  std::vector<std::int64_t> &answers = m_store->FreeSpaceAnswers;
  // With no answers, free space is unknown (-1). The last answer is never removed and repeats, so
  // answers {100, 50} give 100, then 50 every time after.
  if (answers.empty()) return -1;
  const std::int64_t answer = answers.front();
  if (answers.size() > 1) answers.erase(answers.begin());
  return answer;
}

std::uint32_t cMemoryDestination::MissingParent(const cRelPath &rel) const {
  // 0 when the parent directory is in Directories, otherwise path-not-found.
  return m_work.Directories.count(rel.Parent().Text()) ? 0 : win::kPathNotFound;
}

std::uint32_t cMemoryDestination::List(const cRelPath &directory, cDirListing &out) {
  out.Clear();
  if (!m_work.Directories.count(directory.Text())) return win::kPathNotFound;
  // Every directory whose parent is `directory` is listed, the directory itself excepted, then
  // every file in it.
  for (const QString &sub : m_work.Directories)
    if (sub != directory.Text() && cRelPath::Directory(sub).Parent() == directory)
      out.Add(QStringView(cRelPath::Directory(sub).Name()), true);
  for (const auto &[rel, file] : m_work.Files) {
    const cRelPath path = cRelPath::FromText(rel);
    if (!(path.Parent() == directory)) continue;
    cListedInfo info;
    info.Size = file.Content.size();
    // The write time is stored in UTC and converted to local time unless the destination works in
    // UTC.
    info.WriteTime = m_timeBase == eTimeBase::Utc ? file.WriteTime : FileTimeUtcToLocal(file.WriteTime);
    info.FileAttributes = file.Attributes;
    out.Add(QStringView(path.Name()), false, info);
  }
  return 0;
}

bool cMemoryDestination::HasDirectory(const cRelPath &directory) {
  return m_work.Directories.count(directory.Text()) > 0;
}

std::uint32_t cMemoryDestination::Put(const QString &localSource, const cRelPath &target, std::int64_t,
                                      const cTransferOptions &options, cTransferContext &context,
                                      cTransferResult &result) {
  QFile source(localSource);
  // An unopenable source reports access-denied when it exists and not-found otherwise.
  if (!source.open(QIODevice::ReadOnly)) return source.exists() ? win::kAccessDenied : win::kFileNotFound;
  // A safe transfer reports a missing target directory with its own code.
  if (MissingParent(target)) return options.Safe ? fileop::kSafeTargetDirMissing : win::kPathNotFound;
  const QByteArray content = source.readAll();
  // A stopped transfer writes nothing.
  if (Blocks(content.size(), options.ShowProgress, context)) return fileop::kInterrupted;
  auto stamps = pelmar::ReadStamps(localSource);
  // operator[] creates the entry or replaces an existing file, whose attributes are then reset to
  // 0.
  cMemoryFile &file = m_work.Files[target.Text()];
  file.Content = content;
  file.Attributes = 0;
  result.StampsSet = stamps.ok();
  // When stamps cannot be read, a replaced file keeps its old times, a new one keeps the defaults,
  // and StampsSet is false.
  if (stamps) {
    file.WriteTime = stamps->LastWrite;
    file.AccessTime = stamps->LastAccess;
  }
  result.BytesRead = content.size();
  return 0;
}

std::uint32_t cMemoryDestination::Retrieve(const cRelPath &source, const QString &localTarget,
                                           const cTransferOptions &options, cTransferContext &context,
                                           cTransferResult &result) {
  const auto found = m_work.Files.find(source.Text());
  if (found == m_work.Files.end()) return win::kFileNotFound;
  const cMemoryFile &file = found->second;
  if (Blocks(file.Content.size(), options.ShowProgress, context)) return fileop::kInterrupted;
  // A safe retrieval writes a temporary file and renames it over the target.
  QSaveFile target(localTarget);
  // Without Safe, QSaveFile may write straight into the target when it cannot use a temporary
  // file.
  target.setDirectWriteFallback(!options.Safe);
  if (!target.open(QIODevice::WriteOnly)) return win::kPathNotFound;
  if (target.write(file.Content) != file.Content.size() || !target.commit()) return win::kWriteFault;
  // Failing to set stamps does not fail the retrieval; it only shows in StampsSet.
  result.StampsSet = WriteStamps(localTarget, {0, file.AccessTime, file.WriteTime}).ok();
  result.BytesRead = file.Content.size();
  return 0;
}

cResult<std::unique_ptr<cReadStream>> cMemoryDestination::OpenForReading(const cRelPath &file) {
  const auto found = m_work.Files.find(file.Text());
  if (found == m_work.Files.end()) return cError::failed(win::kFileNotFound, Display(file));
  return std::unique_ptr<cReadStream>(std::make_unique<cBytesStream>(found->second.Content));
}

std::uint32_t cMemoryDestination::Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                                         cTransferContext &) {
  // The attributes are the caller's, not the stored file's; read-only is refused unless
  // overwriting is allowed.
  if ((attributes & attr::kReadOnly) && !overwriteReadOnly) return fileop::kReadOnlyNotAllowed;
  return m_work.Files.erase(file.Text()) ? 0 : win::kFileNotFound;
}

std::uint32_t cMemoryDestination::Rename(const cRelPath &from, const cRelPath &to) {
  const auto found = m_work.Files.find(from.Text());
  if (found == m_work.Files.end()) return win::kFileNotFound;
  // An existing target is refused rather than replaced.
  if (m_work.Files.count(to.Text())) return win::kAlreadyExists;
  if (MissingParent(to)) return win::kPathNotFound;
  // The entry is copied to its new key before the old one is erased.
  m_work.Files[to.Text()] = found->second;
  m_work.Files.erase(from.Text());
  return 0;
}

std::uint32_t cMemoryDestination::MakeDirectory(const cRelPath &directory) {
  if (m_work.Directories.count(directory.Text())) return win::kAlreadyExists;
  if (MissingParent(directory)) return win::kPathNotFound;
  m_work.Directories.insert(directory.Text());
  return 0;
}

std::uint32_t cMemoryDestination::RemoveEmptyDirectory(const cRelPath &directory, bool) {
  // The root is never removed. The directory counts as non-empty while any other directory or any
  // file has a text beginning with its text.
  if (directory.IsRoot() || !m_work.Directories.count(directory.Text())) return win::kPathNotFound;
  for (const QString &sub : m_work.Directories)
    if (sub != directory.Text() && sub.startsWith(directory.Text())) return win::kDirNotEmpty;
  for (const auto &[rel, file] : m_work.Files)
    if (rel.startsWith(directory.Text())) return win::kDirNotEmpty;
  m_work.Directories.erase(directory.Text());
  return 0;
}

cResult<cFileStamps> cMemoryDestination::ReadStamps(const cRelPath &rel) {
  const auto found = m_work.Files.find(rel.Text());
  if (found != m_work.Files.end()) return cFileStamps{0, found->second.AccessTime, found->second.WriteTime};
  // A directory has empty stamps instead of failing.
  if (m_work.Directories.count(cRelPath::Directory(rel.Text()).Text())) return cFileStamps{};
  return cError::failed(win::kFileNotFound, Display(rel));
}

std::uint32_t cMemoryDestination::SetStamps(const cRelPath &rel, const cFileStamps &stamps) {
  const auto found = m_work.Files.find(rel.Text());
  if (found == m_work.Files.end())
    return m_work.Directories.count(cRelPath::Directory(rel.Text()).Text()) ? 0 : win::kFileNotFound;
  // A zero stamp leaves the stored time as it was, so a caller can set one time alone.
  if (stamps.LastWrite) found->second.WriteTime = stamps.LastWrite;
  if (stamps.LastAccess) found->second.AccessTime = stamps.LastAccess;
  return 0;
}

std::uint32_t cMemoryDestination::SetAttributes(const cRelPath &rel, std::uint32_t attributes) {
  const auto found = m_work.Files.find(rel.Text());
  if (found == m_work.Files.end())
    return m_work.Directories.count(cRelPath::Directory(rel.Text()).Text()) ? 0 : win::kFileNotFound;
  // Only the read-only and hidden bits are kept; all others are dropped.
  found->second.Attributes = attributes & (attr::kReadOnly | attr::kHidden);
  return 0;
}

std::uint32_t cMemoryDestination::Commit(cTransferContext &) {
  // The counters and stage list are saved first because the assignment replaces the whole store
  // with m_work, whose values date from construction. They are put back afterwards, with Commits
  // one higher.
  const int commits = m_store->Commits + 1, abandons = m_store->Abandons;
  const QStringList stages = m_store->Stages;
  *m_store = m_work;
  m_store->Commits = commits;
  m_store->Abandons = abandons;
  m_store->Stages = stages + QStringList{QStringLiteral("Commit")};
  return 0;
}

// The store's files stay as they were; m_work's changes are simply not carried over.
void cMemoryDestination::Abandon() {
  ++m_store->Abandons;
  m_store->Stages << QStringLiteral("Abandon");
}

}  // namespace pelmar::test
