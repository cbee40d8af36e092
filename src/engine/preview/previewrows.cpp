/*
 * Converts the eight filter buttons to and from the run's RunFilter values and turns the groups
 * into the flat row list: each folder row, followed by its passing candidates when the group is
 * open.
 */
#include "engine/preview/previewrows.h"

#include "settings/parameters.h"

namespace pelmar {

cPreviewFilter cPreviewFilter::FromRun(const cParameters &p) {
  cPreviewFilter f;
  if (p.RunFilterDoubleModifications) f.Marks |= kDoubleModification;
  if (p.RunFilterSizeDifferences) f.Marks |= kSizeDifference;
  if (p.RunFilterDifferentProperties) f.Marks |= kPropertiesDiffer;
  if (p.RunFilterPathTooLong) f.Marks |= kPathTooLong;
  if (p.RunFilterForward) f.Categories |= kForward;
  if (p.RunFilterSkip) f.Categories |= kSkip;
  if (p.RunFilterDelete) f.Categories |= kDelete;
  if (p.RunFilterBackward) f.Categories |= kBackward;
  return f;
}

void cPreviewFilter::ToRun(cParameters &p) const {
  // Each bool takes whether its bit is set, and FromRun reads the same flags back, so a round trip
  // keeps the filter.
  p.RunFilterDoubleModifications = Marks & kDoubleModification;
  p.RunFilterSizeDifferences = Marks & kSizeDifference;
  p.RunFilterDifferentProperties = Marks & kPropertiesDiffer;
  p.RunFilterPathTooLong = Marks & kPathTooLong;
  p.RunFilterForward = Categories & kForward;
  p.RunFilterSkip = Categories & kSkip;
  p.RunFilterDelete = Categories & kDelete;
  p.RunFilterBackward = Categories & kBackward;
}

void AppendGroupRows(const cFolder &group, const cCandidateList &candidates, const cPreviewFilter &filter,
                     cPreviewRowList &out) {
  // The range is clamped to the list: a negative FirstIndex starts at 0, a LastIndex past the end
  // stops at the last candidate, and LastIndex below FirstIndex adds nothing.
  const std::int32_t last = std::min<std::int32_t>(group.LastIndex, std::int32_t(candidates.size()) - 1);
  for (std::int32_t i = std::max(group.FirstIndex, 0); i <= last; ++i)
    if (filter.Passes(candidates[std::size_t(i)].Flags)) out.push_back(i);
}

cPreviewRowList BuildRows(const cFolderList &groups, const cCandidateList &candidates, const cPreviewFilter &filter) {
  cPreviewRowList rows;
  std::size_t open = 0;
  for (const cFolder &g : groups)
    if (g.Open) open += std::size_t(std::max(0, g.LastIndex - g.FirstIndex + 1));
  // Only the empty filter reserves every open candidate, since each one then passes. Example:
  // three groups, two of them open with 10 and 5 candidates, reserve 18.
  rows.reserve(groups.size() + (filter == cPreviewFilter{} ? open : 0));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    rows.push_back(FolderRow(std::int32_t(g)));
    if (groups[g].Open) AppendGroupRows(groups[g], candidates, filter, rows);
  }
  return rows;
}

}  // namespace pelmar
