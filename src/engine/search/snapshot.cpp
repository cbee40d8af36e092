#include "engine/search/snapshot.h"

#include <algorithm>
#include <cstdint>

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
#include "settings/textlinestream.h"

namespace pelmar {

namespace {

// An invalid name is what the untitled profile's name gives.
std::uint32_t SnapshotCode(std::uint32_t code) { return code == win::kInvalidName ? 2003 : code; }

}  // namespace

QString SnapshotIdentityMarker() { return QStringLiteral("Made against"); }

bool HoldsLineBreak(QStringView text) { return text.contains(u'\n') || text.contains(u'\r'); }

bool HoldsLineBreak(std::string_view utf8) { return utf8.find_first_of("\r\n") != std::string_view::npos; }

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

// Takes the lines one at a time, as the file is decoded: the count of blocks, then for each
// block the source directory, its count and names, the destination directory, its count and
// names; after the blocks the identity. The rules of a short or odd file are those of the
// original reading of whole lines: a count that is no number is 0, empty lines among the names
// are passed over, a file that ends inside an item keeps the item as far as it goes.
class cSnapshot::cReader {
 public:
  cReader(cSnapshot &snapshot, cRun *run) : m_s(snapshot), m_run(run) {}

  void Line(QStringView line) {
    switch (m_state) {
      case kHeader:
        m_blocks = std::max(line.trimmed().toInt(), 0);
        if (m_run) m_run->Ui.InfoProgress(0, m_blocks);
        m_state = m_blocks > 0 ? kDirectory : kTail;
        return;
      case kDirectory:
        if (m_side == 0 && m_run && m_run->CancelRun) {
          m_state = kIgnore;
          return;
        }
        Side().Open(line.toString());
        m_state = kCount;
        return;
      case kCount:
        m_left = line.trimmed().toInt();
        m_index = 0;
        if (m_left > 0) m_state = kNames;
        else CloseItem();
        return;
      case kNames:
        if (!line.isEmpty()) Side().Add(line);
        if (m_run && (m_index & 1023) == 1023) m_run->Ui.ProcessMessages();
        ++m_index;
        if (--m_left == 0) CloseItem();
        return;
      case kTail:
        if (m_tail.size() < 5) m_tail << line.toString();
        return;
      case kIgnore:
        return;
    }
  }

  // After the last line: an item cut short is kept; the identity is read.
  void End(const cSnapIdentity &current) {
    if (m_state == kCount || m_state == kNames) Side().Close();
    if (m_tail.size() == 5 && m_tail[0] == SnapshotIdentityMarker())
      m_s.Identity = {m_tail[1], m_tail[2], m_tail[3], m_tail[4]};
    m_s.m_trusted = !m_s.Identity.IsEmpty() && m_s.Identity == current;
  }

 private:
  enum eState { kHeader, kDirectory, kCount, kNames, kTail, kIgnore };
  cSide &Side() { return m_side == 0 ? m_s.m_src : m_s.m_dest; }
  void CloseItem() {
    Side().Close();
    if (m_side == 0) {
      m_side = 1;
      m_state = kDirectory;
      return;
    }
    m_side = 0;
    ++m_block;
    if (m_run) {
      m_run->Ui.InfoProgress(m_block, m_blocks);
      m_run->Ui.ProcessMessages();
    }
    m_state = m_block < m_blocks ? kDirectory : kTail;
  }

  cSnapshot &m_s;
  cRun *m_run;
  eState m_state = kHeader;
  int m_blocks = 0, m_block = 0, m_side = 0, m_left = 0, m_index = 0;
  QStringList m_tail;
};

void cSnapshot::cSide::Open(const QString &directory) { Items_.push_back({directory, std::uint32_t(Names.size()), 0}); }

void cSnapshot::cSide::Add(QStringView name) {
  const std::size_t offset = Text.size();
  // Names are mostly ASCII: those are narrowed in place, without a converted copy.
  if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    Text.resize(offset + std::size_t(name.size()));
    std::transform(name.begin(), name.end(), Text.begin() + std::ptrdiff_t(offset), [](QChar c) { return char(c.unicode()); });
  } else {
    const QByteArray utf8 = name.toUtf8();
    Text.append(utf8.constData(), std::size_t(utf8.size()));
  }
  Names.push_back({std::uint32_t(offset), std::uint32_t(Text.size() - offset)});
  ++Items_.back().Count;
}

void cSnapshot::cSide::Close() {
  cItem &item = Items_.back();
  const auto byBytes = [this](const cName &a, const cName &b) { return NameAt(a) < NameAt(b); };
  const auto first = Names.begin() + item.First, last = first + item.Count;
  // The program writes each directory's names in candidate order (the collator's, letter case
  // aside), which for most names is byte order already.
  if (!std::is_sorted(first, last, byBytes)) std::sort(first, last, byBytes);
  if (!FirstItem.contains(item.Directory)) FirstItem.insert(item.Directory, int(Items_.size() - 1));
}

bool cSnapshot::cSide::Has(const QString &dir, const QString &fileName) const {
  const auto it = FirstItem.constFind(dir);
  if (it == FirstItem.constEnd()) return false;
  const cItem &item = Items_[std::size_t(*it)];
  const QByteArray utf8 = fileName.toUtf8();
  const std::string_view wanted(utf8.constData(), std::size_t(utf8.size()));
  const auto begin = Names.begin() + item.First, end = begin + item.Count;
  const auto at = std::lower_bound(begin, end, wanted, [this](const cName &n, std::string_view v) { return NameAt(n) < v; });
  return at != end && NameAt(*at) == wanted;
}

std::vector<cSnapItem> cSnapshot::cSide::Items() const {
  std::vector<cSnapItem> out;
  for (const cItem &item : Items_) {
    cSnapItem s{item.Directory, {}};
    for (std::uint32_t i = 0; i < item.Count; ++i) {
      const std::string_view n = NameAt(Names[item.First + i]);
      s.Names << QString::fromUtf8(n.data(), qsizetype(n.size()));
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::uint32_t cSnapshot::ReadSnapshot(const QString &path, cRun &run, const cSnapIdentity &current) {
  ReleaseLookups();
  run.Ui.InfoProgress(0, 0);
  cReader reader(*this, &run);
  const cError read = ForEachTextLine(path, [&reader](QStringView line) { reader.Line(line); });
  if (!read.ok()) {
    ReleaseLookups();
    return SnapshotCode(read.code);
  }
  reader.End(current);
  return 0;
}

void cSnapshot::ReadLines(const QStringList &lines, cRun *run, const cSnapIdentity &current) {
  ReleaseLookups();
  cReader reader(*this, run);
  for (const QString &line : lines) reader.Line(line);
  reader.End(current);
}

bool cSnapshot::SnapshotHasSrcFile(const QString &relDir, const QString &fileName) const {
  return m_trusted && m_src.Has(relDir, fileName);
}

bool cSnapshot::SnapshotHasDestFile(const QString &destRel, const QString &fileName) const {
  return m_trusted && m_dest.Has(destRel, fileName);
}

void cSnapshot::ReleaseLookups() {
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
    QString key;
    c.AppendFullName(key);
    // It would take two lines of the file: left out, the pair is looked up as never seen.
    if (HoldsLineBreak(key)) continue;
    if (c.SrcInfo.exists()) srcNames[std::size_t(c.FolderIndex)].append(key);
    if (c.DestInfo.exists()) destNames[std::size_t(c.FolderIndex)].append(key);
  }
  QStringList lines;
  int blocks = 0;
  for (qsizetype i = 0; i < srcFolders.size(); ++i) {
    const QStringList &s = srcNames[std::size_t(i)], &d = destNames[std::size_t(i)];
    if (s.isEmpty() && d.isEmpty()) continue;
    const QString destFolder = i < destFolders.size() ? destFolders[i] : QString();
    // A folder with a line break in its path is left out with all its names, as a name is.
    if (HoldsLineBreak(srcFolders[i]) || HoldsLineBreak(destFolder)) continue;
    lines << srcFolders[i] << QString::number(s.size()) << s;
    lines << destFolder << QString::number(d.size()) << d;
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
  if (draft && !qEnvironmentVariableIsSet("PELMAR_SNAPSHOT_BY_SEARCH") &&
      draft->Prepare(run, RunSource(run),
                     services && services->Destination ? *services->Destination : RunDestination(run))) {
    // Written in pieces, replacing the old file as a whole as the search's way does.
    cSafeFileWriter file;
    if (const cError opened = file.Open(path, eFileMode::Normal); !opened.ok()) return SnapshotCode(opened.code);
    draft->Emit(run, CurrentSnapIdentity(run), [&file](const QByteArray &piece) { file.Write(piece); });
    return SnapshotCode(file.Commit().code);
  }
  return WriteSnapshotBySearch(path, run, services);
}

}  // namespace pelmar
