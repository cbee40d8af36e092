#include "engine/search/snapshotdraft.h"

#include <algorithm>
#include <functional>

#include "destinations/destination.h"
#include "engine/fileops/linkcopy.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/search/search.h"
#include "engine/search/searchfilter.h"
#include "engine/search/snapshot.h"
#include "platform/dirlister.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

// 0: the directory exists; 1: it does not; 2: it cannot be told.
int DirectoryState(std::uint32_t code) { return code == 0 ? 0 : (code == 2 || code == 3) ? 1 : 2; }

cFileInfo InfoOf(const cDirListing::cEntry &e) {
  cFileInfo info;
  info.FileAttributes = e.Info.FileAttributes;
  info.WriteTime = e.Info.WriteTime;
  info.Size = e.Info.Size;
  return info;
}

}  // namespace

void cSnapshotDraft::Begin(const cRun &run) {
  m_lists = ListsKey(run);
  m_valid = true;
  m_dirs.clear();
  m_runs.clear();
  m_pieces.clear();
  m_last = nullptr;
}

// Everything the search of the snapshot reads from the settings: when any of it differs after
// the processing (the preview can change the source lists), the draft is not used.
QString cSnapshotDraft::ListsKey(const cRun &run) {
  const cParameters &p = run.P;
  QStringList parts;
  for (const TMyTntStringList *list : {&p.RunCompareFiles, &p.RunEnforceFiles, &p.RunDeleteFiles, &p.RunExcludeFiles,
                                       &p.RunSearchDirectories, &p.RunExcludeDirectories})
    parts << list->ToStringList().join(u'\n');
  const cPairFilter f = PairFilterFrom(p);
  parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(f.AgeThreshold)
               .arg(f.AgeBefore)
               .arg(f.SizeMode)
               .arg(f.SizeFrom)
               .arg(f.SizeTo)
               .arg(f.Attributes)
               .arg(p.RunTouchSrc)
               .arg(p.RunTouchDest)
               .arg(p.UseUTC);
  parts << p.CommonRoot << p.EffectiveDestDir;
  return parts.join(QChar(0));
}

void cSnapshotDraft::Directory(const QString &srcRel, bool srcExists, bool listedOk) {
  if (!listedOk) m_valid = false;
  if (m_valid) m_dirs.push_back({srcRel, srcExists});
}

void cSnapshotDraft::Pair(std::int32_t folderIndex, std::string_view diskName, bool srcExists, bool destExists,
                          bool candidate) {
  if (!m_valid) return;
  const std::size_t size = diskName.size() + 2;
  if (m_pieces.empty() || m_pieces.back().capacity() - m_pieces.back().size() < size) {
    if (m_pieces.size() >= UINT32_MAX) {
      m_valid = false;
      return;
    }
    m_pieces.emplace_back().reserve(std::max(kPieceBytes, size));
  }
  std::string &piece = m_pieces.back();
  if (!m_runs.empty() && m_runs.back().Folder == folderIndex && m_runs.back().Count == UINT32_MAX) {
    m_valid = false;
    return;
  }
  if (m_runs.empty() || m_runs.back().Folder != folderIndex)
    m_runs.push_back({folderIndex, 0, std::uint32_t(m_pieces.size() - 1), std::uint32_t(piece.size())});
  ++m_runs.back().Count;
  const std::size_t at = piece.size();
  piece.push_back(char((srcExists ? kSrc : 0) | (destExists ? kDest : 0) | (candidate ? kCandidate : 0)));
  piece.append(diskName);
  piece.push_back('\0');
  m_last = piece.data() + at;
}

void cSnapshotDraft::MarkCandidate() {
  if (m_valid && m_last) *m_last = char(*m_last | kCandidate);
}

std::size_t cSnapshotDraft::Bytes() const {
  std::size_t bytes = m_runs.capacity() * sizeof(cFolderRun) + m_dirs.capacity() * sizeof(cDir);
  for (const std::string &piece : m_pieces) bytes += piece.capacity();
  return bytes;
}

namespace {

// The records of a run of `count` pairs whose first record is at `start` of piece `piece`, in
// order; `Record` is char * or const char * as `pieces` is mutable or not.
template <class Pieces, class Record>
void CollectRecords(Pieces &pieces, std::size_t piece, std::size_t start, std::uint32_t count,
                    std::vector<Record> &records) {
  records.clear();
  std::size_t at = start;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (at == pieces[piece].size()) {
      ++piece;
      at = 0;
    }
    Record record = pieces[piece].data() + at;
    records.push_back(record);
    at += std::char_traits<char>::length(record + 1) + 2;
  }
}

}  // namespace

void cSnapshotDraft::RecordsOf(const cFolderRun &r, std::vector<char *> &records) {
  CollectRecords(m_pieces, r.Piece, r.Start, r.Count, records);
}

void cSnapshotDraft::RecordsOf(const cFolderRun &r, std::vector<const char *> &records) const {
  CollectRecords(m_pieces, r.Piece, r.Start, r.Count, records);
}

// Each visited source directory must exist now exactly when it existed in the search: one that
// appeared (a copy backward into a directory of the destination alone) or vanished (an empty
// directory removed) moves its pair in the order of the search.
bool cSnapshotDraft::DirectoriesAsSearched(cDestination &source) const {
  cDirListing none;
  for (const cDir &d : m_dirs) {
    const int state = DirectoryState(ListSomeEntries(source.Display(cRelPath::Directory(d.SrcRel)), {},
                                                     eTimeBase::Utc, none));
    if (state == 2 || (state == 0) != d.SrcExists) return false;
  }
  return true;
}

// Looks up both sides of every candidate pair as they are now and decides, as the search of the
// snapshot would, whether the pair is listed and on which sides.
bool cSnapshotDraft::LookUpCandidates(cRun &run, cDestination &source, cDestination &destination) {
  const eTimeBase timeBase = TimeBaseOf(run.P);
  const cPairFilter filter = PairFilterFrom(run.P);
  const bool carriesLinks = destination.Features().HoldsLinks;
  const QStringList srcFolders = run.P.SrcFolders.ToStringList();
  const QStringList destFolders = run.P.DestFolders.ToStringList();
  std::vector<char *> records, members;
  std::vector<std::string_view> names;
  cDirListing listed[2];
  for (const cFolderRun &folderRun : m_runs) {
    RecordsOf(folderRun, records);
    names.clear();
    members.clear();
    for (char *record : records) {
      if (!(*record & kCandidate)) continue;
      names.push_back(NameOf(record));
      members.push_back(record);
    }
    if (names.empty()) continue;
    const std::int32_t folder = folderRun.Folder;
    if (folder < 0 || folder >= srcFolders.size() || folder >= destFolders.size()) return false;
    for (int side = 0; side < 2; ++side) {
      const cRelPath dir = cRelPath::Directory(side == 0 ? srcFolders[folder] : destFolders[folder]);
      const int state = DirectoryState(
          ListSomeEntries((side == 0 ? source : destination).Display(dir), names, timeBase, listed[side]));
      if (state == 2) return false;
    }
    std::size_t at[2] = {0, 0};
    for (std::size_t k = 0; k < names.size(); ++k) {
      cFileInfo info[2];
      bool leftOut = false;  // the search leaves the pair out, with the link on one side
      for (int side = 0; side < 2; ++side) {
        const auto &entries = listed[side].Entries();
        if (at[side] >= entries.size() || listed[side].Name(entries[at[side]]) != names[k]) continue;
        const cDirListing::cEntry &e = entries[at[side]++];
        if (e.IsDirectory || e.IsSpecial) return false;  // the tree's shape changed
        if (e.IsLink && !carriesLinks) {
          leftOut = true;
          continue;
        }
        info[side] = InfoOf(e);
      }
      const cFileInfo &src = info[0], &dest = info[1];
      const bool listedPair = !leftOut && (src.exists() || dest.exists()) && PassesFilters(filter, src, dest) &&
                              !(src.exists() && dest.exists() && IsLinkInfo(src) != IsLinkInfo(dest)) &&
                              StampInRange(src.WriteTime) && StampInRange(dest.WriteTime);
      *members[k] = listedPair ? char((src.exists() ? kSrc : 0) | (dest.exists() ? kDest : 0)) : 0;
    }
  }
  return true;
}

namespace {

// The written form of the snapshot's lines (EncodeLines), built line by line and handed on in
// pieces of about 64 KiB, so the file is never held whole.
class cLineBytes {
 public:
  explicit cLineBytes(const std::function<void(const QByteArray &)> &sink) : m_sink(sink) { Put(0xFEFF); }
  void Line(QStringView text) {
    for (const QChar c : text) Put(c.unicode());
    Put(u'\r');
    Put(u'\n');
    if (m_bytes.size() >= kPiece) Flush();
  }
  void Flush() {
    if (!m_bytes.isEmpty()) m_sink(m_bytes);
    m_bytes.resize(0);
  }

 private:
  static constexpr qsizetype kPiece = 65536;
  void Put(char16_t u) {
    m_bytes.append(char(u & 0xFF));
    m_bytes.append(char(u >> 8));
  }
  const std::function<void(const QByteArray &)> &m_sink;
  QByteArray m_bytes;
};

}  // namespace

bool cSnapshotDraft::Prepare(cRun &run, cDestination &source, cDestination &destination) {
  m_blocks.clear();
  if (!m_valid || ListsKey(run) != m_lists) return false;
  if (!source.Features().LocalPaths || !destination.Features().LocalPaths || destination.Features().OneArchiveFile)
    return false;
  if (!DirectoriesAsSearched(source)) return false;
  if (!LookUpCandidates(run, source, destination)) return false;
  const QStringList srcFolders = run.P.SrcFolders.ToStringList();
  const QStringList destFolders = run.P.DestFolders.ToStringList();
  std::vector<char *> records;
  for (std::size_t r = 0; r < m_runs.size(); ++r) {
    RecordsOf(m_runs[r], records);
    // Names with a line break are left out as SnapshotLines leaves them out (snapshot.h): the
    // pair is not listed on either side.
    for (char *record : records)
      if (HoldsLineBreak(NameOf(record))) *record = 0;
    if (std::none_of(records.begin(), records.end(), [](const char *record) { return *record != 0; })) continue;
    const std::int32_t folder = m_runs[r].Folder;
    if (folder < 0 || folder >= srcFolders.size()) return false;
    // And so is a folder with a line break in its path on either side, with all its names.
    if (HoldsLineBreak(srcFolders[folder]) || HoldsLineBreak(destFolders.value(folder))) continue;
    m_blocks.push_back(r);
  }
  return true;
}

void cSnapshotDraft::Emit(cRun &run, const cSnapIdentity &identity,
                          const std::function<void(const QByteArray &)> &sink) const {
  const QStringList srcFolders = run.P.SrcFolders.ToStringList();
  const QStringList destFolders = run.P.DestFolders.ToStringList();
  cLineBytes out(sink);
  out.Line(QString::number(m_blocks.size()));
  QString decoded;
  std::vector<const char *> records;
  for (const std::size_t r : m_blocks) {
    RecordsOf(m_runs[r], records);
    // The search pairs the sorted source names first, then the sorted names of the destination
    // alone; a copy backward moves a name from the second part to the first.
    std::sort(records.begin(), records.end(), [](const char *a, const char *b) {
      const bool srcA = *a & kSrc, srcB = *b & kSrc;
      return srcA != srcB ? srcA : NameOf(a) < NameOf(b);
    });
    const std::int32_t folder = m_runs[r].Folder;
    for (const std::uint8_t side : {kSrc, kDest}) {
      out.Line(side == kSrc ? srcFolders.value(folder) : destFolders.value(folder));
      qsizetype count = 0;
      for (const char *record : records) count += (*record & side) ? 1 : 0;
      out.Line(QString::number(count));
      for (const char *record : records) {
        if (!(*record & side)) continue;
        const std::string_view n = NameOf(record);
        decoded = SnapshotName(QString::fromUtf8(n.data(), qsizetype(n.size())));
        out.Line(decoded);
      }
    }
  }
  for (const QString &line : {SnapshotIdentityMarker(), identity.SrcFileSystem, identity.SrcPath,
                              identity.DestFileSystem, identity.DestPath})
    out.Line(line);
  out.Flush();
}

bool cSnapshotDraft::Encode(cRun &run, cDestination &source, cDestination &destination,
                            const cSnapIdentity &identity, QByteArray &bytes) {
  if (!Prepare(run, source, destination)) return false;
  bytes.clear();
  Emit(run, identity, [&bytes](const QByteArray &piece) { bytes.append(piece); });
  return true;
}

}  // namespace pelmar
