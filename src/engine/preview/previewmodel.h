// cPreviewModel: the preview of one run without a window. It works directly on the run's
// candidates and groups and on the run's working view values (RunSortMode, RunReverseOrder,
// RunOneLine, RunFilter...), keeps the visible rows (previewrows.h) and recomputes the totals
// after every change. The window, its printout and the console draw what it holds.
//
// Row arguments are positions in Rows(); a selection is a list of row values
// (Rows()[position]), which stay valid until the rows are rebuilt or the list is re-sorted.
// Nothing here touches a file: renames and retrievals are previewrename.h's and the window's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/preview/previewenables.h"
#include "engine/preview/previewrows.h"

namespace pelmar {

class cRun;
class cParameters;

enum class eFolderScope { Folder, WithSubdirectories, Path, All };
enum class eCopyNames { PathsAndNames, Paths, Names };

class cPreviewModel {
 public:
  // Takes the run's groups as BuildGroups left them, counts them and the totals, and lists the
  // rows. `sameVolume`: both sides draw on one free space (computed from the drives when
  // not given).
  explicit cPreviewModel(cRun &run);
  cPreviewModel(cRun &run, bool sameVolume);

  cRun &Run() { return m_run; }
  const cRun &Run() const { return m_run; }
  const cPreviewRowList &Rows() const { return m_rows; }
  int RowCount() const { return int(m_rows.size()); }
  // The row value at `position`; the candidate of a file row or null for a folder row.
  std::int32_t RowAt(int position) const { return m_rows[std::size_t(position)]; }
  const cCandidate *CandidateAt(int position) const;
  const cFolder *GroupAt(int position) const;
  // The group that holds candidate `index` (-1 when none does).
  int GroupOfCandidate(int index) const;
  // The position of a row value in Rows(), or -1 when it is not listed.
  int PositionOf(std::int32_t row) const;

  // ---- View: each returns true when it changed anything. ----
  // Sort key and order: re-sort the candidates, rebuild and recount the groups (each new group
  // opens as the profile's OpenFolders says) and the rows.
  bool SetSortMode(int sortMode);
  bool SetReverseOrder(bool reverse);
  // One-line or two-line display: only the drawing changes.
  bool SetOneLine(bool oneLine);
  // The filters rebuild the rows without re-sorting.
  bool SetFilter(const cPreviewFilter &filter);
  cPreviewFilter Filter() const { return cPreviewFilter::FromRun(P()); }
  int SortMode() const;
  // Re-sorts by the present keys and rebuilds everything (after renames, merges, new pairs).
  void Resort();
  // Lists the rows again from the groups.
  void RebuildRows();

  // ---- Categories ----
  // Sets `category` on every selected file row's candidate and on all candidates of a selected
  // folder row's group (listed or not); refused changes (previewcategories.h) leave a pair as
  // it was. A pair sent forward or backward copies its content unless its two files are alike
  // (CopyContentUnlessAlike, comparison.h). Returns the number of candidates changed; the
  // counts and totals are recomputed.
  int SetCategory(const cPreviewRowList &selection, std::uint16_t category);
  // Sets a category on the candidates given by index: `rule` returns the category for each.
  int SetCategoryOf(const std::vector<int> &candidates, const std::function<std::uint16_t(const cCandidate &)> &rule);
  // A click in the left margin or a double click: a file row cycles its category, a folder
  // row opens or closes. Returns true when something changed.
  bool Cycle(int position);

  // ---- Folders ----
  // Opens or closes the folders of the selected rows (a file row's folder is the folder row
  // above it) in `scope`: the folder itself, every folder whose directory equals or lies below
  // (WithSubdirectories) or above (Path) it, or all. Returns the position of the first
  // affected folder row after the rows are rebuilt, -1 when none.
  int OpenFolders(const cPreviewRowList &selection, eFolderScope scope, bool open);

  // ---- Totals ----
  // The group counts and the totals in the settings object (TotalForward ..., BytesToProcess,
  // SrcSpaceLeft, DestSpaceLeft).
  void Recount();
  // Reads the free space of both drives again (not for an FTP destination) and recounts.
  void RereadFreeSpace();
  bool SameVolume() const { return m_sameVolume; }

  // ---- Selection ----
  cSelectionSummary Summarize(const cPreviewRowList &selection) const;
  cEnableContext EnableContext() const;

  // The candidates of the selection: file rows' candidates, in list order, each once; with
  // `withFolders` a folder row adds all candidates of its group.
  std::vector<int> CandidatesOf(const cPreviewRowList &selection, bool withFolders) const;
  // The rows of the selection that are file rows, as candidate indexes; folder rows give the
  // first candidate of their group when `folderAsFirst`.
  std::vector<int> PairsOf(const cPreviewRowList &selection, bool folderAsFirst) const;

  // The text of "Copy names" for the selection in list order: full source and destination
  // paths, the two directories (folder rows too), or names with extension; one entry a line
  // (CR LF between lines, none after the last).
  QString CopyNamesText(const cPreviewRowList &selection, eCopyNames what) const;

 private:
  cParameters &P();
  const cParameters &P() const;
  QString GroupDirectory(int group) const;

  cRun &m_run;
  bool m_sameVolume = false;
  cPreviewRowList m_rows;
};

}  // namespace pelmar
