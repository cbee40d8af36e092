#include "engine/search/search.h"

#include <QSet>
#include <algorithm>
#include <unordered_set>

#include "engine/search/dirmapping.h"
#include "engine/fileops/linkcopy.h"
#include "engine/checks/prerunchecks.h"
#include "engine/run/rundestination.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/search/snapshot.h"
#include "engine/search/snapshotdraft.h"
#include "platform/dirsep.h"
#include "platform/filetime.h"
#include "platform/links.h"
#include "platform/security.h"
#include "settings/parameters.h"

namespace pelmar {

void SplitFileName(const QString &diskName, QString &name, QString &extension) {
  const qsizetype dot = diskName.lastIndexOf(u'.');
  if (dot < 0 || dot == diskName.size() - 1) {
    name = diskName;
    extension = QStringLiteral(".");
  } else {
    name = diskName.left(dot);
    extension = diskName.mid(dot);
  }
}

QString MaskName(const QString &diskName) {
  return diskName.contains(u'.') ? diskName : diskName + u'.';
}

QString SnapshotName(const QString &diskName) {
  return diskName.contains(u'.') && !diskName.endsWith(u'.') ? diskName : diskName + u'.';
}

// The comparison's view of the run: the snapshot, trusted only while both sides of the
// current pair were listed, and the security comparison with its error entries.
class cSearch::cContext final : public cDecisionContext {
 public:
  cContext(cSearch &search) : m_search(search) {}

  bool SnapshotHasDestFile(const cPairPlace &place) override {
    const cSnapshot *s = m_search.m_services.Snapshot;
    return s && m_search.m_unreadSides == 0 && s->SnapshotHasDestFile(place.DestRel, SnapshotName(place.DiskName));
  }
  bool SnapshotHasSrcFile(const cPairPlace &place) override {
    const cSnapshot *s = m_search.m_services.Snapshot;
    return s && m_search.m_unreadSides == 0 && s->SnapshotHasSrcFile(place.RelDir, SnapshotName(place.DiskName));
  }
  bool SecurityDiffers(const cPairPlace &place) override {
    // Only a destination that CarriesProperties is asked, and such a one is on a local file
    // system, where Display is the file's path.
    const QString src = m_search.m_source.Display(cRelPath::File(place.RelDir, place.DiskName));
    const QString dest = m_search.m_destination.Display(cRelPath::File(place.DestRel, place.DiskName));
    const cSecurityComparison result = CompareSecurity(src, dest);
    if (result.Succeeded) return !result.Equal;
    if (result.ErrorA) RunLog(m_search.m_run, u"PROPERTIESNOTREAD", src, result.ErrorA);
    if (result.ErrorB) RunLog(m_search.m_run, u"PROPERTIESNOTREAD", dest, result.ErrorB);
    m_search.m_run.CountError();
    return false;
  }

 private:
  cSearch &m_search;
};

cSearch::cSearch(cRun &run, const cSearchServices &services)
    : m_run(run),
      m_p(run.P),
      m_services(services),
      m_source(RunSource(run)),
      m_destination(services.Destination ? *services.Destination : RunDestination(run)),
      m_timeBase(TimeBaseOf(run.P)),
      m_options(CompareOptionsFrom(run.P, m_destination.Features())),
      m_filter(PairFilterFrom(run.P)),
      m_compare(run.P.RunCompareFiles.ToStringList()),
      m_enforce(run.P.RunEnforceFiles.ToStringList()),
      m_delete(run.P.RunDeleteFiles.ToStringList()),
      m_exclude(run.P.RunExcludeFiles.ToStringList()),
      m_searchDirs(run.P.RunSearchDirectories.ToStringList()),
      m_excludeDirs(run.P.RunExcludeDirectories.ToStringList()),
      m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless),
      m_context(new cContext(*this)) {
  m_carriesLinks = m_destination.Features().HoldsLinks;
  if (m_source.Features().ListsInParallel && m_destination.Features().ListsInParallel)
    m_ahead = std::make_unique<cWorkAhead>();
}

cSearch::~cSearch() { delete m_context; }

void SearchAll(cRun &run, const cSearchServices &services) { cSearch(run, services).SearchAll(false); }

void cSearch::SearchAll(bool snapshotMode) {
  const QStringList dirs = m_p.RunSearchDirectories.ToStringList();
  m_run.Ui.InfoOpen(QStringLiteral("Searching ..."), true);
  m_run.Ui.InfoProgress(0, dirs.size());
  m_p.SrcFolders.Clear();
  m_p.DestFolders.Clear();
  m_judgedDirs.clear();
  m_p.CommonRoot = ComputeCommonRoot(m_p.ShortenPaths, m_p.PathOffset, dirs);
  m_destination.Prepare(m_source.Display(cRelPath::Directory(m_p.CommonRoot)));
  if (m_services.Draft && !snapshotMode) m_services.Draft->Begin(m_run);
  for (qsizetype i = 0; i < dirs.size() && !m_run.CancelRun; ++i) {
    const QString &s = dirs[i];
    if (s.contains(u'*') || s.contains(u'?')) {
      const QString base = s.left(s.lastIndexOf(QChar(kDirSep)) + 1);
      const QString star = QChar(kDirSep) + QStringLiteral("*");
      const bool restricted = s.indexOf(star) != s.size() - star.size();
      SearchDirectory(base, snapshotMode, restricted, true, kBothSides);
    } else {
      SearchDirectory(s, snapshotMode, false, false, kBothSides);
    }
    m_run.Ui.InfoProgress(i + 1, dirs.size());
  }
  // No shrink_to_fit here: a copy to the exact size would hold the list twice at the peak,
  // while the unused capacity of a large list is address space the program never touches.
  m_run.Ui.InfoExtra(QString());
  if (m_p.SrcFolders.Count() != m_p.DestFolders.Count()) {
    const QString a = QString::number(m_p.SrcFolders.Count()), b = QString::number(m_p.DestFolders.Count());
    RunLog(m_run, u"DIRECTORYCOUNTNOTMATCHED", a, 0, {b});
    RunReport(m_run, eReportKey::DIRECTORYCOUNTNOTMATCHED, std::int32_t(m_p.SrcFolders.Count()),
              std::int32_t(m_p.DestFolders.Count()));
    m_run.CountError();
    m_run.CancelRun = true;
  }
}

// A directory that two search directories cover ("/Data/*" and "/Data/Sub/") takes part once,
// where the search first comes to it: a second visit would make every file of it a candidate
// again, to be copied twice or deleted a second time after it is gone. A later visit still
// searches the directories below it.
bool cSearch::Included(const QString &relDir, bool restricted) const {
  if (m_judgedDirs.contains(relDir)) return false;
  if (restricted && !m_searchDirs.Matches(relDir)) return false;
  return !m_excludeDirs.Matches(relDir);
}

void cSearch::ReportShortenPathsWrong(const QString &relDir) {
  const QString root = NormaliseRoot(m_p.CommonRoot);
  RunLog(m_run, u"SHORTENPATHSWRONG", relDir, 0, {root});
  RunReport(m_run, eReportKey::SHORTENPATHSWRONG, relDir, root);
  m_run.CountError();
  m_run.CancelRun = true;
}

void cSearch::ShowPair(const QString &srcPath, const QString &destPath) {
  if (m_p.LogParameters.Search) RunLog(m_run, u"SEARCHING", srcPath, 0, {destPath});
  if (!m_p.ShowExtra) return;
  m_run.Ui.InfoExtra(QStringLiteral("in ") + srcPath + QStringLiteral(" and ") + destPath);
  if (m_p.SlowDown > 0 && !m_run.Ui.ShiftHeld()) m_run.Ui.Sleep(m_p.SlowDown);
}

void cSearch::SearchDirectory(const QString &relDir, bool snapshotMode, bool restricted, bool recursive, int sides,
                              cPairListing *ahead) {
  if (m_run.CancelRun || sides == 0) return;
  m_run.Ui.ProcessMessages();
  const bool included = Included(relDir, restricted);
  if (!included && !recursive) return;
  if (included && m_p.TransferDirProperties && m_p.RunTouchDest) m_p.PropertyFolders.Add(relDir);
  const QString destRel = MapToDestination(relDir, m_p.CommonRoot, m_p.EffectiveDestDir);
  if (destRel.isEmpty()) return ReportShortenPathsWrong(relDir);
  std::int32_t folderIndex = -1;
  if (included) {
    ++m_run.Counters.DirPairsSearched;
    ShowPair(m_source.Display(cRelPath::Directory(relDir)), m_destination.Display(cRelPath::Directory(destRel)));
    folderIndex = std::int32_t(m_p.SrcFolders.Count());
    m_judgedDirs.insert(relDir);
    m_p.SrcFolders.Add(relDir);
    m_p.DestFolders.Add(destRel);
  }
  cPairListing pair = ahead && ahead->side[0]
                           ? std::move(*ahead)
                           : StartListing(relDir, destRel, recursive, included, snapshotMode, sides);
  FinishListing(pair);
  QStringList srcSubs = std::move(m_side[0]->subdirs), destSubs = std::move(m_side[1]->subdirs);
  const std::uint32_t srcCode = m_side[0]->code, destCode = m_side[1]->code;
  // A side that does not exist (2, 3) is listed as empty; any other failure leaves it unread.
  const auto listedOk = [](std::uint32_t code) { return code == 0 || code == 2 || code == 3; };
  const int unread = (listedOk(srcCode) ? 0 : kSideSource) | (listedOk(destCode) ? 0 : kSideDest);
  if (!snapshotMode) ReportUnlisted(relDir, destRel, unread, srcCode, destCode);
  ReportInvalidNames(relDir, destRel);
  SettleLinkConflicts(relDir, destRel, srcSubs, destSubs, included && !snapshotMode);
  SettleLeftOut();
  ReportPassedOver(relDir, destRel, !snapshotMode);
  // A side that could not be read may still hold the files the snapshot remembers; its word
  // deletes nothing in this pair, nor below it, where the subdirectories of the unread side are
  // unknown and those of the other side would look like orphans (m_unreadSides).
  if (m_services.Draft && !snapshotMode)
    m_services.Draft->Directory(relDir, (sides & kSideSource) && srcCode == 0, unread == 0);
  const int unreadBefore = m_unreadSides;
  m_unreadSides |= unread;
  if (included && folderIndex >= 0) {
    if (m_p.MonitorPulse) CheckDrivesAlive(m_run);
    for (eKind kind : {kCompareKind, kEnforceKind, kDeleteKind}) {
      if (m_run.CancelRun) break;
      JudgePairs(kind, relDir, destRel, folderIndex, snapshotMode);
    }
  }
  if (!m_run.CancelRun && recursive)
    SearchSubdirectories(std::move(srcSubs), std::move(destSubs), snapshotMode, restricted);
  m_unreadSides = unreadBefore;
}

// A directory that exists but cannot be listed is not an empty one: the failure is an error of
// the run (the FTP destination reports its own and stops the run).
void cSearch::ReportUnlisted(const QString &srcRel, const QString &destRel, int unread, std::uint32_t srcCode,
                             std::uint32_t destCode) {
  for (int side = 0; side < 2; ++side) {
    if (!(unread & (side == 0 ? kSideSource : kSideDest)) || m_run.CancelRun) continue;
    const std::uint32_t code = side == 0 ? srcCode : destCode;
    const cDestination &tree = side == 0 ? m_source : m_destination;
    RunLog(m_run, u"DIRNOTLISTED", tree.Display(cRelPath::Directory(side == 0 ? srcRel : destRel)), code);
    m_run.CountError();
  }
}

// Decodes into `out`, reusing its buffer: the names of a directory cost no allocation each.
bool cSearch::DecodeNameInto(QStringDecoder &decoder, std::string_view utf8, QString &out) {
  out.resize(qsizetype(utf8.size()) + 1);
  QChar *end = decoder.appendToBuffer(out.data(), QByteArrayView(utf8.data(), qsizetype(utf8.size())));
  const bool valid = !decoder.hasError();
  decoder.resetState();
  out.resize(end - out.constData());
  return valid;
}

// The kind of a file by the masks. A name that is not valid UTF-8 is tested in its decoded form
// (with replacement characters), so that the masks can still exclude it; `valid` tells.
int cSearch::Classify(cSideScratch &scratch, const cDirListing &listing, const cDirListing::cEntry &entry,
                      bool &valid) const {
  QString &name = scratch.name;
  valid = DecodeNameInto(scratch.decoder, listing.Name(entry), name);
  if (!name.contains(u'.')) name.append(u'.');
  if (m_exclude.Matches(name)) return -1;
  // The run's copies in m_options: this runs on the lister thread too, while the run's own
  // parameters stay open to the search's thread.
  if (m_delete.Matches(name)) return m_options.RunTouchSrc && m_options.RunTouchDest ? kDeleteKind : -1;
  if (m_enforce.Matches(name)) return m_options.RunTouchDest ? kEnforceKind : -1;
  if (m_compare.Matches(name)) return kCompareKind;
  return -1;
}

namespace {

// A name that is not valid UTF-8, for the log: its bytes outside ASCII as "\xNN".
QString EscapedName(std::string_view bytes) {
  QString out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) out += QChar(b);
    else out += QStringLiteral("\\x%1").arg(b, 2, 16, QChar(u'0'));
  }
  return out;
}

}  // namespace

void cSearch::cSideListing::Clear() {
  listing.Clear();
  for (auto &list : lists) list.clear();
  subdirs.clear();
  code = 0;
  scratch.invalidNames.clear();
  scratch.links.clear();
  scratch.leftOutLinks.clear();
  scratch.specials.clear();
}

// A side listing no piece of work holds any more, emptied, or a new one.
std::shared_ptr<cSearch::cSideListing> cSearch::SpareSideListing() {
  for (auto it = m_spareSides.begin(); it != m_spareSides.end(); ++it) {
    if (it->use_count() != 1) continue;
    std::shared_ptr<cSideListing> side = std::move(*it);
    m_spareSides.erase(it);
    side->Clear();
    return side;
  }
  return std::make_shared<cSideListing>();
}

// The two directories of a pair are read and sorted out as pieces of work that the second
// thread takes ahead of need, and this thread takes over when it needs them first (WorkAhead):
// reading a directory is mostly the system's work, and the sides are independent until they are
// paired. Where a side cannot be listed on another thread, both are listed here and now.
// Nothing here logs or asks: names to report wait in each side's scratch.
cSearch::cPairListing cSearch::StartListing(const QString &relDir, const QString &destRel, bool recursive,
                                            bool included, bool snapshotMode, int sides) {
  cPairListing pair;
  for (int side = 0; side < 2; ++side) {
    pair.side[side] = SpareSideListing();
    if (!(sides & (side == 0 ? kSideSource : kSideDest))) continue;
    cSidePass pass{side, side == 0 ? relDir : destRel, recursive, included, snapshotMode};
    if (!m_ahead) {
      ListSide(pass, *pair.side[side]);
      continue;
    }
    pair.job[side] = m_ahead->Post([this, pass = std::move(pass), out = pair.side[side]] { ListSide(pass, *out); },
                                   true);
  }
  return pair;
}

// Makes `pair` the current one once both sides are listed; the sides of the one before go back
// to the spares.
void cSearch::FinishListing(cPairListing &pair) {
  if (m_ahead) m_ahead->Finish({pair.job[0], pair.job[1]});
  for (int side = 0; side < 2; ++side) {
    if (m_side[side]) m_spareSides.push_back(std::move(m_side[side]));
    m_side[side] = std::move(pair.side[side]);
  }
}

void cSearch::ListSide(const cSidePass &s, cSideListing &out) {
  out.code = (s.side == 0 ? m_source : m_destination).List(cRelPath::Directory(s.rel), out.listing);
  if (out.code == 0) SortOutSide(s, out);
}

// Sorts the listed entries of one side into its subdirectories and its compare, enforce and
// delete lists.
void cSearch::SortOutSide(const cSidePass &s, cSideListing &out) {
  cSideScratch &scratch = out.scratch;
  const cDirListing &listing = out.listing;
  const auto &entries = listing.Entries();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const cDirListing::cEntry &e = entries[i];
    bool valid = true;
    if (e.IsLink) scratch.links.push_back(i);
    if (e.IsSpecial) {
      if (s.included && Classify(scratch, listing, e, valid) >= 0) scratch.specials.emplace_back(listing.Name(e));
      continue;
    }
    if (e.IsDirectory) {
      if (s.recursive) {
        valid = DecodeNameInto(scratch.decoder, listing.Name(e), scratch.name);
        const QString subdir = s.rel + scratch.name + QChar(kDirSep);
        if (valid) out.subdirs.append(subdir);
        else if (!m_excludeDirs.Matches(subdir)) scratch.invalidNames.emplace_back(listing.Name(e));
      }
      continue;
    }
    if (!s.included) continue;
    const int kind = Classify(scratch, listing, e, valid);
    if (kind < 0 || (s.snapshotMode && kind != kCompareKind)) continue;
    // The decoded form of such a name is not the file's name, so no operation could reach the
    // file: it is reported instead of being passed over in silence.
    if (!valid) {
      scratch.invalidNames.emplace_back(listing.Name(e));
      continue;
    }
    if (e.IsLink && !m_carriesLinks) {
      scratch.leftOutLinks.emplace_back(listing.Name(e));
      continue;
    }
    out.lists[kind].push_back({i});
  }
}

void cSearch::ReportInvalidNames(const QString &srcRel, const QString &destRel) {
  for (int side = 0; side < 2; ++side) {
    for (const std::string &bytes : m_side[side]->scratch.invalidNames) {
      RunLog(m_run, u"NAMENOTUTF8",
                (side == 0 ? m_source : m_destination).Display(cRelPath::Directory(side == 0 ? srcRel : destRel)) +
                    EscapedName(bytes));
      m_run.CountError();
    }
    m_side[side]->scratch.invalidNames.clear();
  }
}

// Each link the destination cannot hold and each special file is logged once (`log`: not in
// the snapshot's second search), where the search passes over it.
void cSearch::ReportPassedOver(const QString &srcRel, const QString &destRel, bool log) {
  for (int side = 0; side < 2 && log; ++side) {
    const cDestination &tree = side == 0 ? m_source : m_destination;
    const QString &directory = side == 0 ? srcRel : destRel;
    for (const std::string &bytes : m_side[side]->scratch.leftOutLinks)
      RunLog(m_run, u"LINKLEFTOUT", tree.Display(cRelPath::File(directory, QString::fromUtf8(bytes))));
    for (const std::string &bytes : m_side[side]->scratch.specials)
      RunLog(m_run, u"SPECIALFILESKIPPED", tree.Display(cRelPath::File(directory, QString::fromUtf8(bytes))));
  }
  for (const auto &side : m_side) {
    side->scratch.leftOutLinks.clear();
    side->scratch.specials.clear();
  }
}

// An entry one side leaves out (a link the destination cannot hold, a special file) is no
// missing file: the other side's file of the same name takes no part in the pairing, so it is
// neither deleted as an orphan nor copied over the entry. The entry's own log line says why.
void cSearch::SettleLeftOut() {
  for (int side = 0; side < 2; ++side) {
    const cSideScratch &scratch = m_side[side]->scratch;
    if (scratch.leftOutLinks.empty() && scratch.specials.empty()) continue;
    std::unordered_set<std::string_view> names;
    for (const std::string &name : scratch.leftOutLinks) names.insert(name);
    for (const std::string &name : scratch.specials) names.insert(name);
    const cDirListing &other = m_side[1 - side]->listing;
    for (auto &list : m_side[1 - side]->lists)
      std::erase_if(list, [&](const cFileRef &ref) { return names.count(other.Name(other.Entries()[ref.Entry])) != 0; });
  }
}

// A link on one side where the other side has a directory of the same name: the directory is
// not searched and the link takes no part in the pairing, so neither is copied over the other
// or deleted as an orphan; the conflict is logged once (`log`).
void cSearch::SettleLinkConflicts(const QString &srcRel, const QString &destRel, QStringList &srcSubs,
                                  QStringList &destSubs, bool log) {
  for (int side = 0; side < 2; ++side) {
    std::vector<std::uint32_t> &links = m_side[side]->scratch.links;
    if (links.empty()) continue;
    const int other = 1 - side;
    std::unordered_set<std::string_view> otherDirs;
    for (const cDirListing::cEntry &e : m_side[other]->listing.Entries())
      if (e.IsDirectory) otherDirs.insert(m_side[other]->listing.Name(e));
    for (const std::uint32_t entry : links) {
      const std::string_view name = m_side[side]->listing.Name(m_side[side]->listing.Entries()[entry]);
      if (!otherDirs.count(name)) continue;
      const QString decoded = QString::fromUtf8(name.data(), qsizetype(name.size()));
      const QString &otherRel = other == 0 ? srcRel : destRel;
      (other == 0 ? srcSubs : destSubs).removeAll(otherRel + decoded + QChar(kDirSep));
      for (auto &list : m_side[side]->lists)
        std::erase_if(list, [entry](const cFileRef &ref) { return ref.Entry == entry; });
      if (!log) continue;
      const cRelPath link = cRelPath::File(side == 0 ? srcRel : destRel, decoded);
      const cRelPath directory = cRelPath::Directory(otherRel + decoded);
      RunLog(m_run, u"LINKCONFLICT", (side == 0 ? m_source : m_destination).Display(link), 0,
             {(other == 0 ? m_source : m_destination).Display(directory)});
    }
    links.clear();
  }
}

std::vector<cSearch::cPairRef> cSearch::PairLists(eKind kind) {
  const auto byName = [](const cDirListing &listing) {
    return [&listing](const cFileRef &a, const cFileRef &b) {
      return listing.Name(listing.Entries()[a.Entry]) < listing.Name(listing.Entries()[b.Entry]);
    };
  };
  auto &src = m_side[0]->lists[kind];
  auto &dest = m_side[1]->lists[kind];
  std::sort(src.begin(), src.end(), byName(m_side[0]->listing));
  std::sort(dest.begin(), dest.end(), byName(m_side[1]->listing));
  // Every source entry in order, paired with the destination entry of the same name; then the
  // destination entries left over.
  std::vector<cPairRef> pairs;
  pairs.reserve(src.size() + dest.size());
  std::vector<bool> taken(dest.size(), false);
  std::size_t d = 0;
  for (const cFileRef &s : src) {
    const std::string_view name = m_side[0]->listing.Name(m_side[0]->listing.Entries()[s.Entry]);
    while (d < dest.size() && m_side[1]->listing.Name(m_side[1]->listing.Entries()[dest[d].Entry]) < name) ++d;
    cPairRef pair{std::int32_t(s.Entry), -1};
    if (d < dest.size() && m_side[1]->listing.Name(m_side[1]->listing.Entries()[dest[d].Entry]) == name) {
      pair.Dest = std::int32_t(dest[d].Entry);
      taken[d] = true;
    }
    pairs.push_back(pair);
  }
  for (std::size_t i = 0; i < dest.size(); ++i)
    if (!taken[i]) pairs.push_back({-1, std::int32_t(dest[i].Entry)});
  return pairs;
}

namespace {

cFileInfo InfoOf(const cDirListing &listing, std::int32_t entry) {
  cFileInfo info;
  if (entry < 0) return info;
  const cListedInfo &l = listing.Entries()[std::size_t(entry)].Info;
  info.FileAttributes = l.FileAttributes;
  info.WriteTime = l.WriteTime;
  info.Size = l.Size;
  return info;
}

}  // namespace

void cSearch::JudgePairs(eKind kind, const QString &relDir, const QString &destRel, std::int32_t folderIndex,
                         bool snapshotMode) {
  const std::vector<cPairRef> pairs = PairLists(kind);
  cPairPlace place{relDir, destRel, {}};
  cSnapshotDraft *draft = kind == kCompareKind && !snapshotMode ? m_services.Draft : nullptr;
  for (const cPairRef &pair : pairs) {
    if (m_run.CancelRun) break;
    cFileInfo src = InfoOf(m_side[0]->listing, pair.Src);
    cFileInfo dest = InfoOf(m_side[1]->listing, pair.Dest);
    if (!PassesFilters(m_filter, src, dest)) continue;
    const cDirListing &owner = pair.Src >= 0 ? m_side[0]->listing : m_side[1]->listing;
    const std::string_view diskName = owner.Name(owner.Entries()[std::size_t(pair.Src >= 0 ? pair.Src : pair.Dest)]);
    DecodeNameInto(m_decoder, diskName, place.DiskName);
    // The pairs the search of the snapshot would list: those of the compare list that are no
    // conflict of a link with a file and whose stamps are in range.
    const bool drafted = draft && !(src.exists() && dest.exists() && IsLinkInfo(src) != IsLinkInfo(dest)) &&
                         StampInRange(src.WriteTime) && StampInRange(dest.WriteTime);
    if (drafted) draft->Pair(folderIndex, diskName, src.exists(), dest.exists(), false);
    // A file missing on a side that could not be listed may be there: neither an orphan to
    // delete or copy back nor a new file to copy over whatever the side holds.
    if (!snapshotMode && (((m_unreadSides & kSideSource) && !src.exists()) ||
                          ((m_unreadSides & kSideDest) && !dest.exists())))
      continue;
    if ((IsLinkInfo(src) || IsLinkInfo(dest)) &&
        LinkPairSettled(src, dest, m_source.Display(cRelPath::File(relDir, place.DiskName)),
                        m_destination.Display(cRelPath::File(destRel, place.DiskName)), snapshotMode))
      continue;
    if (m_p.DirZlib && !snapshotMode && dest.exists() && m_services.StoredSize && m_destination.Features().LocalPaths) {
      dest.Size = m_services.StoredSize(m_destination.Display(cRelPath::Directory(destRel)) + place.DiskName);
      if (m_run.CancelRun) break;
      if (dest.Size == -1) continue;
    }
    if (!CheckStamp(src, m_source, relDir, place.DiskName) ||
        !CheckStamp(dest, m_destination, destRel, place.DiskName)) {
      if (m_run.CancelRun) break;
      continue;
    }
    const std::size_t before = m_run.Candidates.size();
    Judge(kind, place, folderIndex, snapshotMode, src, dest);
    if (drafted && m_run.Candidates.size() != before) draft->MarkCandidate();
  }
  m_run.Counters.FilePairsExamined += std::int32_t(pairs.size());
}

// A pair with a link on at least one side: a link against a file is a conflict (logged, both
// left alone); two links with the same target text are equal whatever their stamps. True when
// the pair is settled here and needs no comparison.
bool cSearch::LinkPairSettled(const cFileInfo &src, const cFileInfo &dest, const QString &srcPath,
                              const QString &destPath, bool snapshotMode) {
  if (!src.exists() || !dest.exists()) return false;
  if (IsLinkInfo(src) != IsLinkInfo(dest)) {
    if (!snapshotMode)
      RunLog(m_run, u"LINKCONFLICT", IsLinkInfo(src) ? srcPath : destPath, 0, {IsLinkInfo(src) ? destPath : srcPath});
    return true;
  }
  if (snapshotMode) return false;
  const auto srcTarget = ReadLinkTarget(srcPath);
  const auto destTarget = ReadLinkTarget(destPath);
  return srcTarget && destTarget && *srcTarget == *destTarget;
}

// INVALIDSTAMP1: a stamp outside the handled range is reported; the pair is passed over.
bool cSearch::CheckStamp(const cFileInfo &info, const cDestination &tree, const QString &relDir, const QString &name) {
  if (StampInRange(info.WriteTime)) return true;
  const QString path = tree.Display(cRelPath::Directory(relDir)) + name;
  cStampFields fields = kStampOutOfRange;
  if (!(info.WriteTime >> 63)) {
    const QDateTime t = FileTimeToFields(info.WriteTime);
    fields = {std::uint16_t(t.date().year()), std::uint16_t(t.date().month()),
              std::uint16_t(t.date().dayOfWeek() % 7), std::uint16_t(t.date().day()),
              std::uint16_t(t.time().hour()), std::uint16_t(t.time().minute()),
              std::uint16_t(t.time().second()), std::uint16_t(t.time().msec())};
  }
  const QString stamp = QStringLiteral("%1-%2-%3 %4:%5:%6")
                            .arg(fields.Year)
                            .arg(fields.Month, 2, 10, QChar(u'0'))
                            .arg(fields.Day, 2, 10, QChar(u'0'))
                            .arg(fields.Hour, 2, 10, QChar(u'0'))
                            .arg(fields.Minute, 2, 10, QChar(u'0'))
                            .arg(fields.Second, 2, 10, QChar(u'0'));
  RunLog(m_run, u"INVALIDSTAMP1", path, 0, {stamp});
  const int answer = RunReport(m_run, eReportKey::INVALIDSTAMP1, path, fields);
  m_run.CountError();
  if (answer == kAnswerYes) {
    if (!m_p.ExcludeFiles.Contains(name)) {
      m_p.ExcludeFiles.Add(name);
      m_p.Modified = true;
    }
  } else if (answer == kAnswerCancel) {
    m_run.CancelRun = true;
  }
  return false;
}

void cSearch::Judge(eKind kind, const cPairPlace &place, std::int32_t folderIndex, bool snapshotMode, cFileInfo src,
                    cFileInfo dest) {
  const int cmp = CompareStamps(src.WriteTime, dest.WriteTime, m_options);
  cDecision d;
  if (snapshotMode)
    d = {true, std::uint16_t(kForward | kCopyContent)};
  else if (kind == kCompareKind)
    d = cmp >= 0 ? DecideNewer(m_options, *m_context, place, false, cmp, src, dest)
                 : DecideOlder(m_options, *m_context, place, cmp, src, dest);
  else if (kind == kEnforceKind)
    d = src.exists() ? DecideEnforce(m_options, *m_context, place, cmp, src, dest) : DecideEnforceMissing(m_options, src);
  else
    d = DecideDelete(m_options, cmp, src, dest);
  if (d.IsCandidate) AddCandidate(folderIndex, place.DiskName, src, dest, d.Flags);
}

void cSearch::AddCandidate(std::int32_t folderIndex, const QString &diskName, const cFileInfo &src,
                           const cFileInfo &dest, std::uint16_t flags) {
  cCandidate c;
  c.FolderIndex = folderIndex;
  c.setFileName(diskName);
  c.SrcInfo = src;
  c.DestInfo = dest;
  c.Flags = flags;
  const std::uint16_t action = flags & kActionMask;
  const bool fromSource = action == kForward || (action != kBackward && src.exists());
  c.SortByDest = !fromSource;
  m_run.Candidates.push_back(std::move(c));
}

void cSearch::SearchSubdirectories(QStringList srcSubs, QStringList destSubs, bool snapshotMode, bool restricted) {
  srcSubs.sort();
  destSubs.sort();
  struct cNext {
    QString RelDir;
    int Sides;
  };
  std::vector<cNext> next;
  next.reserve(std::size_t(srcSubs.size() + destSubs.size()));
  QSet<QString> destLeft(destSubs.begin(), destSubs.end());
  for (const QString &sub : srcSubs) {
    const QString mapped = MapToDestination(sub, m_p.CommonRoot, m_p.EffectiveDestDir);
    const bool both = !mapped.isEmpty() && destLeft.remove(mapped);
    next.push_back({sub, both ? kBothSides : kSideSource});
  }
  for (const QString &sub : destSubs) {
    if (!destLeft.contains(sub)) continue;
    const QString back = MapToDestination(sub, m_p.EffectiveDestDir, m_p.CommonRoot);
    if (!back.isEmpty()) next.push_back({back, kSideDest});
  }
  // Each next directory is listed ahead while the one before is compared (and searched below).
  const auto listAhead = [&](const cNext &n) {
    const QString destRel = MapToDestination(n.RelDir, m_p.CommonRoot, m_p.EffectiveDestDir);
    if (!m_ahead || destRel.isEmpty()) return cPairListing{};
    return StartListing(n.RelDir, destRel, true, Included(n.RelDir, restricted), snapshotMode, n.Sides);
  };
  cPairListing ahead = next.empty() ? cPairListing{} : listAhead(next[0]);
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (m_run.CancelRun) break;
    cPairListing current = std::move(ahead);
    if (i + 1 < next.size()) ahead = listAhead(next[i + 1]);
    SearchDirectory(next[i].RelDir, snapshotMode, restricted, true, next[i].Sides, &current);
  }
}

}  // namespace pelmar
