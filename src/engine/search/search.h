// The directory search: walks the source and the destination tree one directory pair at a
// time, selects the files of each pair by the profile's file specifications, pairs source and
// destination files by name, filters the pairs by age, size and attributes, and asks the
// comparison which pairs need an action. The result is the run's candidates and the folder
// lists SrcFolders and DestFolders (a candidate's folder index is a position in them).
//
// Names pair exactly (two names that differ only in letter case are two files); masks and
// directory patterns ignore letter case. Symbolic links are never followed: in a directory
// destination that stores files as they are, a link is a file of its own kind (paired by name,
// compared by its target text); elsewhere it is left out with a LINKLEFTOUT entry. A link on
// one side where the other has a directory or a file is logged as LINKCONFLICT and neither side
// is touched (the directory is not searched). Special files are logged as SPECIALFILESKIPPED.
#pragma once

#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/search/compareoptions.h"
#include "engine/search/comparison.h"
#include "destinations/destination.h"
#include "engine/search/filemask.h"
#include "engine/search/searchfilter.h"
#include "platform/dirlister.h"
#include "platform/workahead.h"

namespace pelmar {

class cRun;
class cSnapshot;
class cSnapshotDraft;

// The services a search uses beyond the run.
struct cSearchServices {
  // The snapshot of the previous synchronisation (OrphanModeB 5); null when there is none.
  const cSnapshot *Snapshot = nullptr;
  // The destination to list; null: the run's (engine/run/rundestination.h).
  cDestination *Destination = nullptr;
  // For a directory destination whose files are stored compressed: the uncompressed size
  // stored in the destination file at `path` (its Display text), -1 when it cannot be read.
  // May set the run's CancelRun. When empty, destination sizes are taken as listed.
  std::function<std::int64_t(const QString &path)> StoredSize;
  // Records what the snapshot of this synchronisation will list (snapshotdraft.h); null: none.
  cSnapshotDraft *Draft = nullptr;
};

// Sides of a directory pair to search.
enum eSides : int { kSideSource = 1, kSideDest = 2, kBothSides = 3 };

class cSearch {
 public:
  cSearch(cRun &run, const cSearchServices &services);
  ~cSearch();

  // SearchAll: empties SrcFolders and DestFolders, sets CommonRoot, and searches every
  // expanded search directory in list order, appending to the run's candidates. A directory
  // with "*" or "?" is searched from its fixed part down; others alone. Stops when CancelRun
  // is set. In snapshot mode the enforce and delete lists stay empty and every compare pair
  // that passes the filters becomes a candidate.
  void SearchAll(bool snapshotMode);

  // SearchDirectory: one directory pair (`relDir` the source directory, starting and ending
  // with the separator) and, when `recursive`, the tree below it. `restricted`: the pair is
  // included only when it matches a search directory. `sides`: eSides.
  void SearchDirectory(const QString &relDir, bool snapshotMode, bool restricted, bool recursive, int sides) {
    SearchDirectory(relDir, snapshotMode, restricted, recursive, sides, nullptr);
  }

 private:
  class cContext;
  enum eKind { kCompareKind = 0, kEnforceKind = 1, kDeleteKind = 2 };
  struct cFileRef {
    std::uint32_t Entry;  // index into the side's listing
  };
  struct cPairRef {
    std::int32_t Src = -1;  // entry index, -1 missing
    std::int32_t Dest = -1;
  };

  bool Included(const QString &relDir, bool restricted) const;
  void ReportShortenPathsWrong(const QString &relDir);
  void ShowPair(const QString &srcPath, const QString &destPath);
  // What sorting out one side needs for itself, so that the two sides can be sorted out on two
  // threads.
  struct cSideScratch {
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString name;
    std::vector<std::string> invalidNames;  // names that are not UTF-8, reported afterwards
    std::vector<std::uint32_t> links;       // entries that are links (for the conflicts)
    std::vector<std::string> leftOutLinks;  // links the destination cannot hold
    std::vector<std::string> specials;      // sockets, pipes and devices passed over
  };
  // One side of a directory pair, listed and sorted out on either thread; the pair's other
  // steps read it on the search's own thread.
  struct cSideListing {
    cDirListing listing;
    std::vector<cFileRef> lists[3];  // by eKind
    QStringList subdirs;
    std::uint32_t code = 0;
    cSideScratch scratch;
    void Clear();
  };
  // What to list and sort out for one side.
  struct cSidePass {
    int side;  // 0 source, 1 destination
    QString rel;
    bool recursive, included, snapshotMode;
  };
  // The two sides of a directory pair and the pieces of work that fill them (none when the
  // sides were listed at once).
  struct cPairListing {
    std::shared_ptr<cSideListing> side[2];
    cWorkAhead::cHandle job[2];
  };
  void SearchDirectory(const QString &relDir, bool snapshotMode, bool restricted, bool recursive, int sides,
                       cPairListing *ahead);
  cPairListing StartListing(const QString &relDir, const QString &destRel, bool recursive, bool included,
                            bool snapshotMode, int sides);
  void FinishListing(cPairListing &pair);
  std::shared_ptr<cSideListing> SpareSideListing();
  void ListSide(const cSidePass &s, cSideListing &out);
  void SortOutSide(const cSidePass &s, cSideListing &out);
  int Classify(cSideScratch &scratch, const cDirListing &listing, const cDirListing::cEntry &entry,
               bool &valid) const;
  void ReportUnlisted(const QString &srcRel, const QString &destRel, int unread, std::uint32_t srcCode,
                      std::uint32_t destCode);
  void SettleLeftOut();
  void ReportInvalidNames(const QString &srcRel, const QString &destRel);
  void ReportPassedOver(const QString &srcRel, const QString &destRel, bool log);
  void SettleLinkConflicts(const QString &srcRel, const QString &destRel, QStringList &srcSubs,
                           QStringList &destSubs, bool log);
  bool LinkPairSettled(const cFileInfo &src, const cFileInfo &dest, const QString &srcPath,
                       const QString &destPath, bool snapshotMode);
  void JudgePairs(eKind kind, const QString &relDir, const QString &destRel, std::int32_t folderIndex,
                  bool snapshotMode);
  std::vector<cPairRef> PairLists(eKind kind);
  // The path is made only for a stamp out of range: every pair of a search passes here.
  bool CheckStamp(const cFileInfo &info, const cDestination &tree, const QString &relDir, const QString &name);
  void Judge(eKind kind, const cPairPlace &place, std::int32_t folderIndex, bool snapshotMode, cFileInfo src,
             cFileInfo dest);
  void AddCandidate(std::int32_t folderIndex, const QString &diskName, const cFileInfo &src, const cFileInfo &dest,
                    std::uint16_t flags);
  void SearchSubdirectories(QStringList srcSubs, QStringList destSubs, bool snapshotMode, bool restricted);
  static bool DecodeNameInto(QStringDecoder &decoder, std::string_view utf8, QString &out);

  cRun &m_run;
  cParameters &m_p;
  cSearchServices m_services;
  cDestination &m_source;
  cDestination &m_destination;
  eTimeBase m_timeBase;
  cCompareOptions m_options;
  cPairFilter m_filter;
  cMaskList m_compare, m_enforce, m_delete, m_exclude;
  cDirPatternList m_searchDirs, m_excludeDirs;
  std::shared_ptr<cSideListing> m_side[2];  // the current pair: source, destination
  std::vector<std::shared_ptr<cSideListing>> m_spareSides;  // listed before, kept for their buffers
  QStringDecoder m_decoder;
  bool m_carriesLinks = false;  // the destination holds links as links
  // The sides (kSideSource, kSideDest) that could not be listed in the current pair or a pair
  // above it: a file missing there may exist, so no pair missing on such a side is acted on,
  // and the snapshot decides nothing while any side is unread.
  int m_unreadSides = 0;
  // The source directories whose files this search judged: each is judged once (Included).
  QSet<QString> m_judgedDirs;
  cContext *m_context;
  // Lists directories ahead on a second thread where both sides allow it; null: on this one.
  // Last, so that it ends before the members its work reads.
  std::unique_ptr<cWorkAhead> m_ahead;
};

// The run's search (SearchAll outside snapshot mode).
void SearchAll(cRun &run, const cSearchServices &services);

// The name and extension of a file name as the candidates keep them: the extension runs from
// the last "." (with the dot); a name without "." and a name ending with "." get the extension
// "." and keep the whole name, so "README" gives ("README", "."), "a.txt" ("a", ".txt") and
// "file." ("file.", "."). The key Name + Extension is distinct for every name on disk.
void SplitFileName(const QString &diskName, QString &name, QString &extension);

// The name the masks test: a name without "." with "." appended.
QString MaskName(const QString &diskName);

// The name the snapshot records and looks up: Name + Extension of SplitFileName.
QString SnapshotName(const QString &diskName);

}  // namespace pelmar
