// cSnapshotDraft: what the run's own search saw of the files a snapshot lists, so that a
// synchronisation can write its snapshot after the processing without listing both trees a
// second time.
//
// The search records every directory pair it visits and every compare pair that the search of
// the snapshot would list (it passes the filters, its stamps are in range, it is no conflict
// of a link with a file), in UTF-8, its name and two bytes per pair. Only the pairs that became
// candidates can have changed since: after the processing each of them is looked up again on
// both sides (one stat each, whatever the processing did with it, so a failed copy or deletion
// is recorded as it left the disk), and each visited directory is looked up once, because a
// source directory that appeared or vanished changes the order of the blocks.
//
// The draft gives up (Encode returns false) where it cannot give the file the search of the
// snapshot would give: the preview renamed files or added pairs (Invalidate), the run's lists
// of files or directories changed, a directory could not be listed, a looked-up entry is now a
// directory or a special file, or a source directory appeared or vanished. The caller then
// searches the trees as before.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar {

class cRun;
class cDestination;
struct cSnapIdentity;

class cSnapshotDraft {
 public:
  // Starts the record of a search (SearchAll, once its common root is set): forgets what was
  // recorded and remembers the lists and filters the search works with.
  void Begin(const cRun &run);

  // A directory pair the search visits, in search order, by its source side: `srcExists` as
  // listed (a side not searched counts as missing); `listedOk` false when a side could not be
  // read. Only the source side moves a block of the file when it appears or vanishes.
  void Directory(const QString &srcRel, bool srcExists, bool listedOk);
  // A pair of folder `folderIndex` that the snapshot would list, in the search's pair order.
  // `diskName` UTF-8; `candidate`: the pair became a candidate of the run.
  void Pair(std::int32_t folderIndex, std::string_view diskName, bool srcExists, bool destExists, bool candidate);
  // Marks the last recorded pair as a candidate.
  void MarkCandidate();
  // The trees changed in a way the draft does not follow (a rename in the preview).
  void Invalidate() { m_valid = false; }
  bool Valid() const { return m_valid; }

  // The bytes of the snapshot file (EncodeLines of the SnapshotLines that a search of the trees
  // as they are now would give), made against `identity`; false when the draft cannot give
  // them. `source` and `destination` are the trees of the run, on local paths.
  // Uses the draft up: it updates the recorded pairs in place.
  bool Encode(cRun &run, cDestination &source, cDestination &destination, const cSnapIdentity &identity,
              QByteArray &bytes);
  // Encode in two steps, for writing the file in pieces: Prepare looks up what may have
  // changed, leaves out the names and folders that SnapshotLines leaves out (a line break,
  // snapshot.h) and decides (false: the draft cannot give the file); Emit, after a successful
  // Prepare, hands the bytes to `sink` in pieces of about 64 KiB.
  bool Prepare(cRun &run, cDestination &source, cDestination &destination);
  void Emit(cRun &run, const cSnapIdentity &identity, const std::function<void(const QByteArray &)> &sink) const;

  // Bytes the draft holds (for the benchmarks).
  std::size_t Bytes() const;

 private:
  struct cDir {
    QString SrcRel;
    bool SrcExists;
  };
  // The pairs are kept in search order as records: one byte of flags, the name as on disk
  // (UTF-8), '\0'. Records go into pieces of 64 KiB that never move or grow (a record never
  // straddles two), so the record costs its name and two bytes, with no slack of a doubling
  // buffer and no copy while it grows. The folder of a pair is kept once per run of consecutive
  // pairs of one folder.
  enum : std::uint8_t { kSrc = 1, kDest = 2, kCandidate = 4 };
  struct cFolderRun {
    std::int32_t Folder;
    std::uint32_t Count;         // pairs in the run
    std::uint32_t Piece, Start;  // where its first record is
  };
  static constexpr std::size_t kPieceBytes = 65536;

  static QString ListsKey(const cRun &run);
  // The records of run `r`, in order, in `records` (cleared first).
  void RecordsOf(const cFolderRun &r, std::vector<char *> &records);
  void RecordsOf(const cFolderRun &r, std::vector<const char *> &records) const;
  static std::string_view NameOf(const char *record) { return std::string_view(record + 1); }
  bool LookUpCandidates(cRun &run, cDestination &source, cDestination &destination);
  bool DirectoriesAsSearched(cDestination &source) const;

  QString m_lists;
  std::vector<std::size_t> m_blocks;  // the runs with a listed name, after Prepare
  bool m_valid = true;
  std::vector<cDir> m_dirs;
  std::vector<cFolderRun> m_runs;
  std::vector<std::string> m_pieces;  // each reserved once; filled, never reallocated
  char *m_last = nullptr;             // the flags of the last record, for MarkCandidate
};

}  // namespace pelmar
