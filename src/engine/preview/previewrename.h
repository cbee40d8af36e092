// Renaming files from the preview, and merging two single-side pairs into one pair.
//
// Renames go through cPreviewSides, one operation per side, so the rules (conflicts, the order
// source first, the undo of a half-done rename) are tested without a disk. No function here
// asks anything: each returns what the window shows or asks, and the window calls on.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/preview/previewtexts.h"
#include "engine/run/candidate.h"

namespace pelmar {

class cRun;
class cPreviewModel;

// The two sides of the run as the preview's renames see them. `dir` is a relative directory
// of the side (as in SrcFolders and DestFolders).
class cPreviewSides {
 public:
  enum class eEntry { None, File, Directory };
  virtual ~cPreviewSides() = default;
  // What the side holds under `name` in `dir`; for a file its state goes to `info`.
  virtual eEntry Lookup(ePreviewSide side, const QString &dir, const QString &name, cFileInfo *info) = 0;
  // Renames one file in `dir`; never replaces. 0, 183 (or 12104) when `to` exists, or the code.
  virtual std::uint32_t Rename(ePreviewSide side, const QString &dir, const QString &from, const QString &to) = 0;
};

// The run's own sides: the source tree and the run's destination (a Zip run renames its entries).
std::unique_ptr<cPreviewSides> MakeRunPreviewSides(cRun &run);

// The name part of a typed text: what follows the last separator.
QString TypedFileName(const QString &text);

enum class eRenameVerdict {
  Go,         // nothing stands in the way
  BadName,    // BADFILE with the name
  Unchanged,  // NOTRENAMED with 12103
  Stop,       // a conflict: show Message (Information) and select Highlight
  Ask,        // a directory of that name on the other side: ask Message (Yes, No)
};

struct cRenameCheck {
  eRenameVerdict Verdict = eRenameVerdict::Go;
  QString NewName;         // the file name that counts
  QString Message;
  std::vector<int> Highlight;  // candidates to select (after a pair was added, their new indexes)
  bool PairAdded = false;      // a file found on disk was added to the list (the list is re-sorted)
};

// The checks before "Rename source and destination" of candidate `index` to the typed `text`.
// A conflicting file that exists on disk but was not listed is added as a new pair (Skip) and
// the list is re-sorted; Highlight then names the indexes after the sort.
cRenameCheck CheckRename(cPreviewModel &model, int index, const QString &text, cPreviewSides &sides);

// The result of a rename on disk.
struct cRenameResult {
  std::uint32_t Code = 0;  // 0 when every side was renamed
  bool SourceSide = true;  // the side that failed
  // A destination failure after the source was renamed, whose undo failed too: the source now
  // carries the new name and the destination the old one. Both names are in the report.
  bool UndoFailed = false;
  std::uint32_t UndoCode = 0;
  int Index = -1;  // the pair's index after the re-sort (on success)
  // With UndoFailed: the text that names both files as they are now.
  QString Detail;
};

// Renames candidate `index` to `newName` on each side where its file exists, source first;
// when the destination fails after the source succeeded the source is renamed back. On success
// the pair takes the new name, its path-too-long mark is recomputed (a path above the limit
// also makes it Skip) and the list is re-sorted.
cRenameResult RenamePair(cPreviewModel &model, int index, const QString &newName, cPreviewSides &sides);

// "Rename source like destination" (`sourceLikeDestination`) or "destination like source" of
// two single-side pairs of one directory: renames the one file to the other's name, then merges
// the two into one pair (merge below). Returns the merged pair's index after the re-sort in
// `Index`, or the failing code.
cRenameResult RenameLike(cPreviewModel &model, int first, int second, bool sourceLikeDestination,
                         cPreviewSides &sides);

// Merges the source-only pair `sourceOnly` into the destination-only pair `destinationOnly`:
// one pair with both files, Skip with CopyContent, its marks computed afresh as the comparison
// does; the source-only pair leaves the list and the list is re-sorted. Returns the merged
// pair's index after the sort. The two must be of one directory with one name.
int MergePairs(cPreviewModel &model, int sourceOnly, int destinationOnly);

// The merged pair asks the two follow-up questions when stamps and sizes are equal.
bool IdenticalStampsAndSizes(const cRun &run, const cCandidate &c);

// Removes candidate `index` from the list (after "remove from the preview"); re-sorts.
void RemovePair(cPreviewModel &model, int index);

// The index of the candidate of directory `folder` with the file name `fileName`, or -1.
int FindCandidate(const cCandidateList &candidates, int folder, const QString &fileName);

}  // namespace pelmar
