// The visible rows of the preview. A row is one 32-bit value: a file row holds the index of its
// candidate in the run's list, a folder row the group's index as -1 - index. The list keeps
// nothing else per row (texts are drawn from the run's lists), so a million rows take 4 MB.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/run/candidate.h"

namespace pelmar {

class cParameters;

using cPreviewRowList = std::vector<std::int32_t>;

constexpr std::int32_t FolderRow(std::int32_t group) { return -1 - group; }
constexpr bool IsFolderRow(std::int32_t row) { return row < 0; }
// The group of a folder row; the candidate of a file row is the row value itself.
constexpr std::int32_t GroupOfFolderRow(std::int32_t row) { return -1 - row; }

constexpr std::uint16_t kMarkMask = kDoubleModification | kSizeDifference | kPropertiesDiffer | kPathTooLong;

// The eight filter buttons. A filter with no button down lets everything pass; with buttons
// down a candidate must carry one of the chosen marks, and its category must be a chosen one.
struct cPreviewFilter {
  std::uint16_t Marks = 0;       // kDoubleModification, kSizeDifference, kPropertiesDiffer, kPathTooLong
  std::uint16_t Categories = 0;  // kForward, kSkip, kDelete, kBackward

  bool Passes(std::uint16_t flags) const {
    return (Marks == 0 || (flags & Marks) != 0) && (Categories == 0 || (flags & Categories) != 0);
  }
  bool operator==(const cPreviewFilter &) const = default;

  // The run's working filter values (RunFilter...), and back.
  static cPreviewFilter FromRun(const cParameters &p);
  void ToRun(cParameters &p) const;
};

// The rows of all groups: each group's folder row, followed, when the group is open, by the
// rows of its candidates that pass `filter`. Folder rows are always listed.
cPreviewRowList BuildRows(const cFolderList &groups, const cCandidateList &candidates, const cPreviewFilter &filter);

// The file rows of one group that pass `filter`, in list order (appended to `out`).
void AppendGroupRows(const cFolder &group, const cCandidateList &candidates, const cPreviewFilter &filter,
                     cPreviewRowList &out);

}  // namespace pelmar
