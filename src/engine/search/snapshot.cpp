#include "engine/search/snapshot.h"

#include "engine/search/dirmapping.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/search/search.h"
#include "engine/search/snapshotdraft.h"
#include "platform/safefile.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/fsidentity.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace pelmar {

namespace {

// An invalid name is what the untitled profile's name gives.
std::uint32_t SnapshotCode(std::uint32_t code) { return code == win::kInvalidName ? 2003 : code; }

}  // namespace

QString SnapshotIdentityMarker() { return QStringLiteral("Made against"); }

cSnapIdentity CurrentSnapIdentity(const cRun &run) {
  const cParameters &p = run.P;
  const cDestinationFeatures destination = RunDestinationFeatures(run);
  cSnapIdentity id;
  // The common root as the search will compute it (the snapshot is read before the search).
  const QString root = ComputeCommonRoot(p.ShortenPaths, p.PathOffset, p.RunSearchDirectories.ToStringList());
  id.SrcPath = joinDrive(p.RunSrcDrive, root);
  id.SrcFileSystem = FileSystemIdentity(id.SrcPath);
  if (!destination.OnLocalDrive) {
    // A destination off this computer: its server and directory, as the snapshot file names it.
    id.DestPath = QStringLiteral("ftp://") + p.RunDestServer + p.EffectiveDestDir;
    return id;
  }
  id.DestPath = joinDrive(p.RunDestDrive, p.EffectiveDestDir);
  if (destination.OneArchiveFile) id.DestPath += p.EffectiveZipName;
  id.DestFileSystem = FileSystemIdentity(id.DestPath);
  return id;
}

std::uint32_t cSnapshot::ReadSnapshot(const QString &path, cRun &run, const cSnapIdentity &current) {
  run.Ui.InfoProgress(0, 0);
  const cResult<QStringList> lines = ReadTextFile(path);
  if (!lines) {
    ReleaseLookups();
    return SnapshotCode(lines.error().code);
  }
  ReadLines(*lines, &run, current);
  return 0;
}

namespace {

// Reads one block (directory, count, names) from `at`; false when the lines end first.
bool ReadBlock(const QStringList &lines, qsizetype &at, cSnapItem &item, cRun *run) {
  if (at >= lines.size()) return false;
  item.Directory = lines[at++];
  const int count = at < lines.size() ? lines[at].trimmed().toInt() : 0;
  ++at;
  for (int i = 0; i < count && at < lines.size(); ++i, ++at) {
    if (!lines[at].isEmpty()) item.Names.append(lines[at]);
    if (run && (i & 1023) == 1023) run->Ui.ProcessMessages();
  }
  return true;
}

}  // namespace

void cSnapshot::ReadLines(const QStringList &lines, cRun *run, const cSnapIdentity &current) {
  ReleaseLookups();
  const int n = lines.isEmpty() ? 0 : std::max(lines[0].trimmed().toInt(), 0);
  if (run) run->Ui.InfoProgress(0, n);
  qsizetype at = 1;
  for (int i = 0; i < n; ++i) {
    if (run && run->CancelRun) break;
    cSnapItem src, dest;
    if (!ReadBlock(lines, at, src, run)) break;
    SrcItems.push_back(std::move(src));
    if (!ReadBlock(lines, at, dest, run)) break;
    DestItems.push_back(std::move(dest));
    if (run) {
      run->Ui.InfoProgress(i + 1, n);
      run->Ui.ProcessMessages();
    }
  }
  if (at + 4 < lines.size() && lines[at] == SnapshotIdentityMarker())
    Identity = {lines[at + 1], lines[at + 2], lines[at + 3], lines[at + 4]};
  m_trusted = !Identity.IsEmpty() && Identity == current;
  BuildIndex(SrcItems, m_src);
  BuildIndex(DestItems, m_dest);
}

void cSnapshot::BuildIndex(const std::vector<cSnapItem> &items, cIndex &index) {
  index.FirstItem.clear();
  index.Names.assign(items.size(), {});
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!index.FirstItem.contains(items[i].Directory)) index.FirstItem.insert(items[i].Directory, int(i));
    index.Names[i] = QSet<QString>(items[i].Names.begin(), items[i].Names.end());
  }
}

bool cSnapshot::Has(const cIndex &index, const QString &dir, const QString &fileName) {
  const auto it = index.FirstItem.constFind(dir);
  return it != index.FirstItem.constEnd() && index.Names[std::size_t(*it)].contains(fileName);
}

bool cSnapshot::SnapshotHasSrcFile(const QString &relDir, const QString &fileName) const {
  return m_trusted && Has(m_src, relDir, fileName);
}

bool cSnapshot::SnapshotHasDestFile(const QString &destRel, const QString &fileName) const {
  return m_trusted && Has(m_dest, destRel, fileName);
}

void cSnapshot::ReleaseLookups() {
  SrcItems.clear();
  DestItems.clear();
  m_src = {};
  m_dest = {};
  Identity = {};
  m_trusted = false;
}

QStringList SnapshotLines(const cCandidateList &candidates, const QStringList &srcFolders,
                          const QStringList &destFolders, const cSnapIdentity &identity) {
  // One pass sorts the candidates' names into their folders, keeping candidate order.
  std::vector<QStringList> srcNames(std::size_t(srcFolders.size())), destNames(std::size_t(srcFolders.size()));
  for (const cCandidate &c : candidates) {
    if (c.FolderIndex < 0 || c.FolderIndex >= srcFolders.size()) continue;
    const QString key = c.Name + c.Extension;
    if (c.SrcInfo.exists()) srcNames[std::size_t(c.FolderIndex)].append(key);
    if (c.DestInfo.exists()) destNames[std::size_t(c.FolderIndex)].append(key);
  }
  QStringList lines;
  int blocks = 0;
  for (qsizetype i = 0; i < srcFolders.size(); ++i) {
    const QStringList &s = srcNames[std::size_t(i)], &d = destNames[std::size_t(i)];
    if (s.isEmpty() && d.isEmpty()) continue;
    lines << srcFolders[i] << QString::number(s.size()) << s;
    lines << (i < destFolders.size() ? destFolders[i] : QString()) << QString::number(d.size()) << d;
    ++blocks;
  }
  lines.prepend(QString::number(blocks));
  lines << SnapshotIdentityMarker() << identity.SrcFileSystem << identity.SrcPath << identity.DestFileSystem
        << identity.DestPath;
  return lines;
}

std::uint32_t WriteSnapshotBySearch(const QString &path, cRun &run, const cSearchServices *services) {
  const std::int32_t dirPairs = run.Counters.DirPairsSearched;
  const std::int32_t filePairs = run.Counters.FilePairsExamined;
  run.Candidates.clear();
  run.P.SrcFolders.Clear();
  run.P.DestFolders.Clear();
  cSearchServices own;
  if (services) own.Destination = services->Destination;
  cSearch(run, own).SearchAll(true);
  run.Counters.DirPairsSearched = dirPairs;
  run.Counters.FilePairsExamined = filePairs;
  if (run.CancelRun) return win::kRequestAborted;
  const QStringList lines = SnapshotLines(run.Candidates, run.P.SrcFolders.ToStringList(),
                                          run.P.DestFolders.ToStringList(), CurrentSnapIdentity(run));
  // The file is replaced as a whole through a temporary file, so a failed write leaves the old
  // snapshot as it was.
  return SnapshotCode(WriteTextFile(path, lines, eFileMode::Normal).code);
}

std::uint32_t WriteSnapshot(const QString &path, cRun &run, const cSearchServices *services) {
  if (run.CancelRun) return win::kRequestAborted;
  // The draft is used up by this write, whichever way the file is made.
  const std::shared_ptr<cSnapshotDraft> draft = std::move(run.SnapshotDraft);
  QByteArray bytes;
  if (draft && !qEnvironmentVariableIsSet("PELMAR_SNAPSHOT_BY_SEARCH") &&
      draft->Encode(run, RunSource(run), services && services->Destination ? *services->Destination : RunDestination(run),
                    CurrentSnapIdentity(run), bytes))
    return SnapshotCode(WriteFileSafely(path, bytes, eFileMode::Normal).code);
  return WriteSnapshotBySearch(path, run, services);
}

}  // namespace pelmar
