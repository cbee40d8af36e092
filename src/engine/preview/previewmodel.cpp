/*
 * cPreviewModel presents a cRun's candidates and folder groups as preview rows and applies the
 * preview's edits to them. Category edits go through the category rules and end in Recount, which
 * refreshes group counts and the space requirement. Sort changes resort the candidates, then
 * rebuild the groups and then the rows, since rows refer to group and candidate indexes; folder
 * open and close edit the row list.
 */
#include "engine/preview/previewmodel.h"

#include <algorithm>

#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/rundestination.h"
#include "engine/checks/spacecheck.h"
#include "engine/preview/categories.h"
#include "engine/preview/previewsort.h"
#include "engine/preview/previewtexts.h"
#include "engine/run/run.h"
#include "engine/search/comparison.h"
#include "engine/search/sortgroup.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Both sides draw on one pool when they lie on one file system, as the space check decides.
bool ComputeSameVolume(cRun &run) {
  const cParameters &p = run.P;
  // The SameDrive parameter decides at once; a destination off the local drives is never the same
  // volume.
  if (p.SameDrive) return true;
  if (!RunDestinationFeatures(run).OnLocalDrive) return false;
  const QString source = RunDrives(run).VolumeIdentity(p.RunSrcDrive);
  // An empty identity counts as unknown, so two unreadable volumes are not taken as one.
  return !source.isEmpty() && source == RunDrives(run).VolumeIdentity(p.RunDestDrive);
}

}  // namespace

cPreviewModel::cPreviewModel(cRun &run) : cPreviewModel(run, ComputeSameVolume(run)) {}

cPreviewModel::cPreviewModel(cRun &run, bool sameVolume) : m_run(run), m_sameVolume(sameVolume) {
  Recount();
  RebuildRows();
}

cParameters &cPreviewModel::P() { return m_run.P; }
const cParameters &cPreviewModel::P() const { return m_run.P; }

int cPreviewModel::SortMode() const { return P().RunSortMode; }

const cCandidate *cPreviewModel::CandidateAt(int position) const {
  if (position < 0 || position >= RowCount()) return nullptr;
  const std::int32_t row = RowAt(position);
  return IsFolderRow(row) ? nullptr : &m_run.Candidates[std::size_t(row)];
}

const cFolder *cPreviewModel::GroupAt(int position) const {
  if (position < 0 || position >= RowCount()) return nullptr;
  const std::int32_t row = RowAt(position);
  return IsFolderRow(row) ? &m_run.Groups[std::size_t(GroupOfFolderRow(row))] : nullptr;
}

// Needs groups sorted by FirstIndex. Example: with groups 0..3 and 4..9 and index 5, upper_bound
// stops at the end, the step back lands on the second group, and 5 <= 9 gives 1. An index before
// the first group or past a group's LastIndex gives -1.
int cPreviewModel::GroupOfCandidate(int index) const {
  const cFolderList &groups = m_run.Groups;
  // Groups are consecutive ranges in list order: the last group starting at or before it.
  auto it = std::upper_bound(groups.begin(), groups.end(), index,
                             [](int value, const cFolder &g) { return value < g.FirstIndex; });
  if (it == groups.begin()) return -1;
  --it;
  return index <= it->LastIndex ? int(it - groups.begin()) : -1;
}

int cPreviewModel::PositionOf(std::int32_t row) const {
  // Linear search over the visible rows; it gives -1 when the row is hidden or absent.
  const auto it = std::find(m_rows.begin(), m_rows.end(), row);
  return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void cPreviewModel::RebuildRows() { m_rows = BuildRows(m_run.Groups, m_run.Candidates, Filter()); }

void cPreviewModel::Resort() {
  cParameters &p = P();
  // Candidates are resorted first because the groups are rebuilt as index ranges over the new
  // order; Recount and RebuildRows then follow the new groups.
  ResortCandidates(m_run.Candidates, p.SrcFolders.ToStringList(), p.RunSortMode, p.RunReverseOrder, p.Locale);
  m_run.Groups = BuildGroups(m_run.Candidates, p.SrcFolders.ToStringList(), p.CommonRoot, p.RunSortMode,
                             p.PreviewParameters.OpenFolders, p.Locale);
  Recount();
  RebuildRows();
}

bool cPreviewModel::SetSortMode(int sortMode) {
  // Out-of-range or unchanged modes return false without resorting.
  if (sortMode < kSortPath || sortMode > kSortCategory || sortMode == P().RunSortMode) return false;
  P().RunSortMode = std::uint8_t(sortMode);
  Resort();
  return true;
}

bool cPreviewModel::SetReverseOrder(bool reverse) {
  if (reverse == P().RunReverseOrder) return false;
  P().RunReverseOrder = reverse;
  Resort();
  return true;
}

// Only the flag changes; the row list is not rebuilt.
bool cPreviewModel::SetOneLine(bool oneLine) {
  if (oneLine == P().RunOneLine) return false;
  P().RunOneLine = oneLine;
  return true;
}

bool cPreviewModel::SetFilter(const cPreviewFilter &filter) {
  // ToRun stores the filter in the parameters; an equal filter returns false without a rebuild.
  if (filter == Filter()) return false;
  filter.ToRun(P());
  RebuildRows();
  return true;
}

// File rows past the list are dropped, and with `withFolders` a folder row adds its whole group
// range. The result is sorted and deduplicated, so a file selected both alone and through its
// folder appears once.
std::vector<int> cPreviewModel::CandidatesOf(const cPreviewRowList &selection, bool withFolders) const {
  std::vector<int> out;
  for (const std::int32_t row : selection) {
    if (!IsFolderRow(row)) {
      if (row < std::int32_t(m_run.Candidates.size())) out.push_back(row);
    } else if (withFolders) {
      const std::int32_t g = GroupOfFolderRow(row);
      if (g >= std::int32_t(m_run.Groups.size())) continue;
      for (int i = m_run.Groups[std::size_t(g)].FirstIndex; i <= m_run.Groups[std::size_t(g)].LastIndex; ++i)
        out.push_back(i);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Folder rows add only their group's first candidate, and only when the group is not empty; file
// rows are taken unchecked.
std::vector<int> cPreviewModel::PairsOf(const cPreviewRowList &selection, bool folderAsFirst) const {
  std::vector<int> out;
  for (const std::int32_t row : selection) {
    if (!IsFolderRow(row)) {
      out.push_back(row);
    } else if (folderAsFirst) {
      const std::int32_t g = GroupOfFolderRow(row);
      if (g < std::int32_t(m_run.Groups.size()) && m_run.Groups[std::size_t(g)].FirstIndex <= m_run.Groups[std::size_t(g)].LastIndex)
        out.push_back(m_run.Groups[std::size_t(g)].FirstIndex);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int cPreviewModel::SetCategoryOf(const std::vector<int> &candidates,
                                 const std::function<std::uint16_t(const cCandidate &)> &rule) {
  const cCompareOptions o = CompareOptionsFrom(P(), RunDestinationFeatures(m_run));
  int changed = 0;
  for (const int index : candidates) {
    cCandidate &c = m_run.Candidates[std::size_t(index)];
    // Refused or unchanged categories are skipped.
    if (!pelmar::SetCategory(c, rule(c))) continue;
    CopyContentUnlessAlike(c, o);
    ++changed;
  }
  // Recount runs once after all changes, and not at all when nothing changed.
  if (changed > 0) Recount();
  return changed;
}

int cPreviewModel::SetCategory(const cPreviewRowList &selection, std::uint16_t category) {
  // Every candidate of the selection, folders included, gets the same category.
  return SetCategoryOf(CandidatesOf(selection, true), [category](const cCandidate &) { return category; });
}

bool cPreviewModel::Cycle(int position) {
  if (position < 0 || position >= RowCount()) return false;
  const std::int32_t row = RowAt(position);
  // A folder row toggles its group and edits m_rows in place instead of rebuilding them.
  if (IsFolderRow(row)) {
    cFolder &g = m_run.Groups[std::size_t(GroupOfFolderRow(row))];
    g.Open = !g.Open;
    // Only this folder's rows come or go.
    cPreviewRowList own;
    AppendGroupRows(g, m_run.Candidates, Filter(), own);
    const auto at = m_rows.begin() + position + 1;
    if (g.Open) {
      m_rows.insert(at, own.begin(), own.end());
    } else {
      // Closing erases up to the next folder row or the end of the list.
      auto end = at;
      while (end != m_rows.end() && !IsFolderRow(*end)) ++end;
      m_rows.erase(at, end);
    }
    return true;
  }
  cCandidate &c = m_run.Candidates[std::size_t(row)];
  const std::uint16_t next = NextCategory(c);
  // A cycle that would keep the current category returns false.
  if (next == c.action()) return false;
  c.setAction(next);
  CopyContentUnlessAlike(c, CompareOptionsFrom(P(), RunDestinationFeatures(m_run)));
  Recount();
  return true;
}

QString cPreviewModel::GroupDirectory(int group) const {
  // A folder index outside the source folder list gives an empty string.
  const int folder = m_run.Groups[std::size_t(group)].GroupFolderIndex;
  return folder >= 0 && folder < P().SrcFolders.Count() ? P().SrcFolders[folder] : QString();
}

int cPreviewModel::OpenFolders(const cPreviewRowList &selection, eFolderScope scope, bool open) {
  const int groupCount = int(m_run.Groups.size());
  std::vector<char> chosen(std::size_t(groupCount), 0);
  // All opens or closes every group; otherwise the selected groups are chosen, with a file row
  // standing for its own group.
  if (scope == eFolderScope::All) {
    std::fill(chosen.begin(), chosen.end(), 1);
  } else {
    std::vector<int> selectedGroups;
    for (const std::int32_t row : selection) {
      const int g = IsFolderRow(row) ? GroupOfFolderRow(row) : GroupOfCandidate(row);
      if (g >= 0 && g < groupCount) selectedGroups.push_back(g);
    }
    // Related groups are added only in path sort and only for scopes other than Folder.
    const bool tree = scope != eFolderScope::Folder && SortMode() == kSortPath;
    for (const int g : selectedGroups) {
      chosen[std::size_t(g)] = 1;
      if (!tree) continue;
      const QString dir = GroupDirectory(g);
      if (dir.isEmpty()) continue;
      for (int other = 0; other < groupCount; ++other) {
        const QString otherDir = GroupDirectory(other);
        if (otherDir.isEmpty()) continue;
        // With subdirectories, this adds groups whose directory starts with the selected one, such
        // as a/b/ under a/. Any other scope adds groups whose directory the selected one starts
        // with, such as a/ above a/b/.
        const bool related = scope == eFolderScope::WithSubdirectories ? otherDir.startsWith(dir) : dir.startsWith(otherDir);
        if (related) chosen[std::size_t(other)] = 1;
      }
    }
  }
  int first = -1;
  for (int g = 0; g < groupCount; ++g) {
    if (!chosen[std::size_t(g)]) continue;
    if (first < 0) first = g;
    m_run.Groups[std::size_t(g)].Open = open;
  }
  // With no chosen group, nothing changes and -1 is returned. Otherwise the rows are rebuilt and
  // the position of the first chosen group's folder row is returned.
  if (first < 0) return -1;
  RebuildRows();
  return PositionOf(FolderRow(first));
}

void cPreviewModel::Recount() {
  // Group counts come first; the space requirement is then summed over all candidates.
  CountGroups(m_run.Groups, m_run.Candidates);
  ApplySpaceRequirement(P(), ComputeSpaceRequirement(m_run.Candidates), m_sameVolume);
}

void cPreviewModel::RereadFreeSpace() {
  cParameters &p = P();
  p.SrcFreeSpace = RunDrives(m_run).GetFreeSpace(p.RunSrcDrive).Bytes;
  // The destination's free space is reread only on a local drive; otherwise the previous value
  // stays.
  if (RunDestinationFeatures(m_run).OnLocalDrive) p.DestFreeSpace = RunDrives(m_run).GetFreeSpace(p.RunDestDrive).Bytes;
  Recount();
}

cSelectionSummary cPreviewModel::Summarize(const cPreviewRowList &selection) const {
  return SummarizeSelection(selection, m_run.Candidates, SortMode());
}

cEnableContext cPreviewModel::EnableContext() const {
  const cParameters &p = P();
  cEnableContext context;
  // Whitespace-only options count as unset.
  context.FileManagerSet = !p.ProgrammParameters.ShowA.trimmed().isEmpty();
  context.CompareProgramSet = !p.ProgrammParameters.CompareA.trimmed().isEmpty();
  context.ZipDestination = p.DestType == kDestZip;
  context.FtpDestination = p.DestType == kDestFtp;
  return context;
}

QString cPreviewModel::CopyNamesText(const cPreviewRowList &selection, eCopyNames what) const {
  QString text;
  // Each entry ends in CR LF, and the final trimmed drops the trailing one.
  auto line = [&text](const QString &entry) { text += entry + QStringLiteral("\r\n"); };
  for (const std::int32_t row : selection) {
    const cCandidate *c = nullptr;
    if (IsFolderRow(row)) {
      const cFolder &g = m_run.Groups[std::size_t(GroupOfFolderRow(row))];
      // Folder rows add lines only for Paths, through their group's first candidate, and empty
      // groups are skipped.
      if (what != eCopyNames::Paths || g.FirstIndex > g.LastIndex) continue;
      c = &m_run.Candidates[std::size_t(g.FirstIndex)];
    } else {
      c = &m_run.Candidates[std::size_t(row)];
    }
    switch (what) {
      // Two lines per row: source first, then destination.
      case eCopyNames::PathsAndNames:
        line(SidePath(m_run, *c, ePreviewSide::Source));
        line(SidePath(m_run, *c, ePreviewSide::Destination));
        break;
      case eCopyNames::Paths:
        line(SideDirectoryPath(m_run, *c, ePreviewSide::Source));
        line(SideDirectoryPath(m_run, *c, ePreviewSide::Destination));
        break;
      case eCopyNames::Names: line(c->fileName()); break;
    }
  }
  return text.trimmed();
}

}  // namespace pelmar
