/*
 * Turns the selected preview rows into a cSelectionSummary in one pass, then derives every
 * command's enable flag from that summary and a cEnableContext. Neither step changes the run's
 * lists.
 */
#include "engine/preview/previewenables.h"

#include "engine/search/sortgroup.h"

namespace pelmar {

cSelectionSummary SummarizeSelection(const cPreviewRowList &selectedRows, const cCandidateList &candidates,
                                     int sortMode) {
  cSelectionSummary s;
  s.SortMode = sortMode;
  for (const std::int32_t row : selectedRows) {
    if (IsFolderRow(row)) {
      ++s.FolderRows;
      // Only the first two folder rows are kept; any further ones are just counted.
      if (s.FirstGroup < 0) s.FirstGroup = GroupOfFolderRow(row);
      else if (s.SecondGroup < 0) s.SecondGroup = GroupOfFolderRow(row);
      continue;
    }
    // A file row beyond the candidate list is skipped and not counted.
    if (row >= std::int32_t(candidates.size())) continue;
    ++s.FileRows;
    const cCandidate &c = candidates[std::size_t(row)];
    s.AnySource |= c.SrcInfo.exists();
    s.AnyDestination |= c.DestInfo.exists();
    if (s.FirstPair < 0) s.FirstPair = row;
    else if (s.SecondPair < 0) s.SecondPair = row;
  }
  // Single-file details are filled only for exactly one file row; folder rows do not prevent this.
  if (s.FileRows == 1 && s.FirstPair >= 0) {
    const cCandidate &c = candidates[std::size_t(s.FirstPair)];
    s.BothFiles = c.SrcInfo.exists() && c.DestInfo.exists();
    s.SizesEqual = s.BothFiles && c.SrcInfo.Size == c.DestInfo.Size;
  } else if (s.FileRows == 2) {
    const cCandidate &a = candidates[std::size_t(s.FirstPair)];
    const cCandidate &b = candidates[std::size_t(s.SecondPair)];
    // Each existing side adds one, giving a value from 0 to 4.
    s.ExistingSides = a.SrcInfo.exists() + a.DestInfo.exists() + b.SrcInfo.exists() + b.DestInfo.exists();
    s.SameDirectory = a.FolderIndex == b.FolderIndex;
    if (s.ExistingSides == 2) {
      const bool aOne = a.SrcInfo.exists() != a.DestInfo.exists();
      const bool bOne = b.SrcInfo.exists() != b.DestInfo.exists();
      // Example: `a` with only a source file and `b` with only a destination file give true; two
      // source-only rows give false.
      s.OppositeSides = aOne && bOne && a.SrcInfo.exists() != b.SrcInfo.exists();
      // The two existing files, wherever they are.
      std::int64_t sizes[2];
      int n = 0;
      for (const cCandidate *c : {&a, &b}) {
        // Files are taken in the order a source, a destination, b source, b destination; with two
        // existing sides, n ends at 2.
        if (c->SrcInfo.exists() && n < 2) sizes[n++] = c->SrcInfo.Size;
        if (c->DestInfo.exists() && n < 2) sizes[n++] = c->DestInfo.Size;
      }
      s.SizesEqual = n == 2 && sizes[0] == sizes[1];
    }
  }
  return s;
}

cPreviewEnables ComputeEnables(const cSelectionSummary &s, const cEnableContext &context) {
  cPreviewEnables e;
  const bool any = s.Rows() > 0;
  const bool byPath = s.SortMode == kSortPath;
  const bool filesOnly = s.FilesOnly();
  e.Category = any;
  e.FolderTree = any && byPath;
  e.Open = filesOnly;
  e.OpenSource = filesOnly && s.AnySource;
  e.OpenDestination = filesOnly && s.AnyDestination;
  // A file manager is needed, and folder rows count only in path sort.
  e.ShowDirectories = (filesOnly || (any && byPath)) && context.FileManagerSet;
  e.CopyPathsAndNames = s.FileRows > 0;
  e.CopyPaths = filesOnly || (any && byPath);
  e.CopyNames = filesOnly;
  e.Shortcuts = s.FileRows > 0 || (any && byPath);
  e.IdentifyType = filesOnly || (any && s.SortMode == kSortType);
  e.SourceDirectories = filesOnly || (any && byPath);
  e.SourceFiles = filesOnly;
  e.SourceFileTypes = filesOnly || (any && s.SortMode == kSortType);
  const bool oneOrTwoFiles = s.FolderRows == 0 && (s.FileRows == 1 || s.FileRows == 2);
  e.CompareFileNames = oneOrTwoFiles;
  e.CompareDirectoryNames = oneOrTwoFiles || (s.FileRows == 0 && (s.FolderRows == 1 || s.FolderRows == 2) && byPath);
  e.RenameBoth = s.Rows() == 1 && s.FileRows == 1;
  // Both renames need two file rows of one directory pair whose two files lie on opposite sides.
  const bool like = s.Rows() == 2 && s.FileRows == 2 && s.SameDirectory && s.ExistingSides == 2 && s.OppositeSides;
  e.RenameSourceLikeDestination = like;
  e.RenameDestinationLikeSource = like;
  if (context.ZipDestination) {
    // An archive's entry is renamed only by rewriting the archive, which the preview leaves to the run.
    e.RenameBoth = e.RenameBoth && s.AnySource && !s.AnyDestination;
    e.RenameSourceLikeDestination = false;
    e.RenameDestinationLikeSource = false;
  }
  // Comparable means there are no folder rows, and either one pair has both files or two pairs
  // have exactly two existing files.
  const bool comparable =
      s.Rows() == s.FileRows && ((s.FileRows == 1 && s.BothFiles) || (s.FileRows == 2 && s.ExistingSides == 2));
  e.CompareExternally = comparable && context.CompareProgramSet && !context.Comparing;
  // The internal comparison also needs equal sizes.
  e.CompareInternally = comparable && s.SizesEqual;
  return e;
}

}  // namespace pelmar
