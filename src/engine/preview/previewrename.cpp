/*
 * Carries out preview renames and pair merges on the run's candidate list through cPreviewSides,
 * which cRunSides backs with the run's own source tree and destination. CheckRename vets a typed
 * name and may add a file it finds on disk as a new Skip pair. RenamePair then renames each side
 * that has a file, source first, and renames the source back when the destination fails.
 * RenameLike renames one single-side file to its partner's name and hands both to MergePairs,
 * which computes the marks afresh. Each function that changes the list calls model.Resort(), so
 * indexes and references taken before it must be found again by folder and name with
 * FindCandidate.
 */
#include "engine/preview/previewrename.h"

#include <QFileInfo>

#include "engine/preview/previewmodel.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "engine/search/comparison.h"
#include "engine/search/compareoptions.h"
#include "engine/search/conflictchecks.h"
#include "engine/search/namerules.h"
#include "engine/search/search.h"
#include "engine/search/snapshotdraft.h"
#include "log/errordescription.h"
#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/security.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// The rename codes returned to the window: a side's 183 is reported as kNameExists, and a rename
// to the same name returns kNameUnchanged without touching disk.
constexpr std::uint32_t kNameExists = 12104;
constexpr std::uint32_t kNameUnchanged = 12103;

// Two carriage returns and an indent, used in every message to set a path on its own indented
// line.
const QString kTwoLines = QStringLiteral("\r\r  ");

QString SideWord(ePreviewSide side) {
  return side == ePreviewSide::Source ? QStringLiteral("source") : QStringLiteral("destination");
}

ePreviewSide Other(ePreviewSide side) {
  return side == ePreviewSide::Source ? ePreviewSide::Destination : ePreviewSide::Source;
}

bool Has(const cCandidate &c, ePreviewSide side) {
  return side == ePreviewSide::Source ? c.SrcInfo.exists() : c.DestInfo.exists();
}

class cRunSides final : public cPreviewSides {
 public:
  explicit cRunSides(cRun &run) : m_run(run) {}

  // Lists the whole directory and compares names exactly, so case counts. A listing that fails
  // reports None, and so does a destination the run has not opened unless its type is a directory.
  // `info` is filled only for a file.
  eEntry Lookup(ePreviewSide side, const QString &dir, const QString &name, cFileInfo *info) override {
    if (side == ePreviewSide::Destination && !m_run.Destination && m_run.P.DestType != kDestDirectory)
      return eEntry::None;
    cDestination &tree = RunSide(m_run, side == ePreviewSide::Source ? eSide::Source : eSide::Destination);
    cDirListing listing;
    if (tree.List(cRelPath::Directory(dir), listing) != 0) return eEntry::None;
    for (const cDirListing::cEntry &e : listing.Entries()) {
      if (listing.NameString(e) != name) continue;
      if (e.IsDirectory) return eEntry::Directory;
      if (info) *info = cFileInfo{e.Info.WriteTime, e.Info.Size, e.Info.FileAttributes};
      return eEntry::File;
    }
    return eEntry::None;
  }

  std::uint32_t Rename(ePreviewSide side, const QString &dir, const QString &from, const QString &to) override {
    cDestination &tree = RunSide(m_run, side == ePreviewSide::Source ? eSide::Source : eSide::Destination);
    const std::uint32_t code = tree.Rename(cRelPath::File(dir, from), cRelPath::File(dir, to));
    // The header gives 183 as the code for an existing `to`; it is reported as kNameExists, and
    // every other code, 0 included, passes through unchanged.
    return code == 183 ? kNameExists : code;
  }

 private:
  cRun &m_run;
};

// Measured in UTF-8 bytes of each side's full path; either side above kMaxPathLength counts.
bool PathTooLong(const cRun &run, const cCandidate &c) {
  for (const ePreviewSide side : {ePreviewSide::Source, ePreviewSide::Destination})
    if (SidePath(run, c, side).toUtf8().size() > kMaxPathLength) return true;
  return false;
}

// A path over the limit both marks the pair and forces it to Skip; a path back within the limit
// only loses the mark, and its category stays as it was.
void RecomputePathMark(const cRun &run, cCandidate &c) {
  if (PathTooLong(run, c)) {
    c.Flags |= kPathTooLong;
    c.setAction(kSkip);
  } else {
    c.Flags &= std::uint16_t(~kPathTooLong);
  }
}

// The message for a listed file that stands in the way of candidate `c` (see CheckRename).
QString ListedConflictText(const cRun &run, const cCandidate &c, const cCandidate &other, bool added) {
  const QString notListed = added ? QStringLiteral(" This file was not listed in the preview but is now.") : QString();
  // Three cases: `other` has files on both sides; `other` sits on a side where `c` also has a
  // file, a plain clash; or `other` sits on the side where `c` has none, so the two could be
  // merged instead.
  if (other.SrcInfo.exists() && other.DestInfo.exists()) {
    QString text = QStringLiteral("There already is a file pair") + kTwoLines + SidePath(run, other, ePreviewSide::Source) +
                   QStringLiteral("\r\rand") + kTwoLines + SidePath(run, other, ePreviewSide::Destination) +
                   QStringLiteral("\r\rin source and destination.");
    if (added) text += QStringLiteral(" This file pair was not listed in the preview but is now.");
    return text;
  }
  const ePreviewSide otherSide = other.SrcInfo.exists() ? ePreviewSide::Source : ePreviewSide::Destination;
  const QString path = SidePath(run, other, otherSide);
  if (Has(c, otherSide))
    return QStringLiteral("There already is a file") + kTwoLines + path + QStringLiteral("\r\rin the ") +
           SideWord(otherSide) + u'.' + notListed + QStringLiteral("\r\rIt is highlighted now.");
  // The other file lies where this pair has none: the two could become one pair.
  const ePreviewSide own = Other(otherSide);
  // F5 is named when the rename would happen in the destination, F6 when it would happen in the
  // source.
  return QStringLiteral("There is a file") + kTwoLines + path + QStringLiteral("\r\rin the ") + SideWord(otherSide) +
         u'.' + notListed + QStringLiteral("\r\rYou can rename the file in the ") + SideWord(own) +
         QStringLiteral(" nevertheless. It is better, however, to use Pelmar's special rename commands for such "
                        "cases.\r\rThe files are highlighted now. After OK, press key ") +
         (own == ePreviewSide::Destination ? QStringLiteral("F5") : QStringLiteral("F6")) +
         QStringLiteral(" to rename.");
}

// Names the source by its directory plus the new name, and the destination by its current full
// path, which still ends in the old name.
QString HalfRenamedText(const cRun &run, const cCandidate &c, const QString &newName) {
  const QString srcDir = SideDirectoryPath(run, c, ePreviewSide::Source);
  const QString destPath = SidePath(run, c, ePreviewSide::Destination);
  return QStringLiteral("The source file is now named") + kTwoLines + srcDir + newName +
         QStringLiteral("\r\rwhile the destination file is still named") + kTwoLines + destPath +
         QStringLiteral("\r\rRename one of them by hand so that the two names match again.");
}

}  // namespace

std::unique_ptr<cPreviewSides> MakeRunPreviewSides(cRun &run) { return std::make_unique<cRunSides>(run); }

QString TypedFileName(const QString &text) {
  // Text without a separator is returned whole; a trailing separator yields an empty name, which
  // IsValidFileName then judges.
  const qsizetype at = text.lastIndexOf(QChar(kDirSep));
  return at < 0 ? text : text.mid(at + 1);
}

int FindCandidate(const cCandidateList &candidates, int folder, const QString &fileName) {
  // A linear scan that returns the first match, comparing names exactly; callers use it to find a
  // pair again after Resort has moved it.
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].FolderIndex == folder && candidates[i].fileName() == fileName) return int(i);
  return -1;
}

cRenameCheck CheckRename(cPreviewModel &model, int index, const QString &text, cPreviewSides &sides) {
  cRun &run = model.Run();
  cRenameCheck check;
  check.NewName = TypedFileName(text);
  if (!IsValidFileName(check.NewName, true)) {
    check.Verdict = eRenameVerdict::BadName;
    return check;
  }
  // A copy rather than a reference, because Resort below reorders run.Candidates while the old
  // name and folder are still needed.
  const cCandidate c = run.Candidates[std::size_t(index)];
  if (check.NewName == c.fileName()) {
    check.Verdict = eRenameVerdict::Unchanged;
    return check;
  }
  // A listed pair of this directory with the new name.
  int other = FindCandidate(run.Candidates, c.FolderIndex, check.NewName);
  if (other < 0) {
    // A file of that name on disk that the preview did not list becomes a listed pair.
    cCandidate found;
    found.FolderIndex = c.FolderIndex;
    found.setFileName(check.NewName);
    const auto src = sides.Lookup(ePreviewSide::Source, SideDirectory(run.P, c, ePreviewSide::Source), check.NewName,
                                  &found.SrcInfo);
    const auto dest = sides.Lookup(ePreviewSide::Destination, SideDirectory(run.P, c, ePreviewSide::Destination),
                                   check.NewName, &found.DestInfo);
    // Only a file hit counts: for a directory or a missing entry the info is reset, so exists()
    // stays false.
    if (src != cPreviewSides::eEntry::File) found.SrcInfo = {};
    if (dest != cPreviewSides::eEntry::File) found.DestInfo = {};
    if (found.SrcInfo.exists() || found.DestInfo.exists()) {
      // The added pair enters as Skip and is sorted by its destination when it has no source file.
      found.Flags = kSkip;
      found.SortByDest = !found.SrcInfo.exists();
      run.Candidates.push_back(found);
      if (run.SnapshotDraft) run.SnapshotDraft->Invalidate();  // a pair the search did not list
      // The sort moves pairs, so both the conflicting pair and the pair being renamed are looked
      // up again; Highlight later carries these new indexes.
      model.Resort();
      check.PairAdded = true;
      other = FindCandidate(run.Candidates, c.FolderIndex, check.NewName);
      index = FindCandidate(run.Candidates, c.FolderIndex, c.fileName());
    }
    // A directory of that name.
    for (const ePreviewSide side : {ePreviewSide::Source, ePreviewSide::Destination}) {
      // A listed conflict, found earlier or just added, takes precedence over the directory
      // checks.
      if (other >= 0) break;
      if (sides.Lookup(side, SideDirectory(run.P, c, side), check.NewName, nullptr) != cPreviewSides::eEntry::Directory)
        continue;
      const QString path = joinDrive(side == ePreviewSide::Source ? run.P.RunSrcDrive : run.P.RunDestDrive,
                                     SideDirectory(run.P, c, side)) + check.NewName;
      // If this pair has its own file on that side, the rename there would collide at once, so
      // Stop; otherwise only a later copy to that side would fail, so Ask.
      if (Has(c, side)) {
        check.Verdict = eRenameVerdict::Stop;
        check.Message = QStringLiteral("The name") + kTwoLines + path + QStringLiteral("\r\ris already in use in the ") +
                        SideWord(side) + QStringLiteral(" for a directory.");
        return check;
      }
      check.Verdict = eRenameVerdict::Ask;
      check.Message = QStringLiteral("There is a directory") + kTwoLines + path + QStringLiteral("\r\rin the ") +
                      SideWord(side) + QStringLiteral(".\r\rAfter renaming, trying to copy this file into the ") +
                      SideWord(side) + QStringLiteral(" will result in an error. Continue anyway?");
    }
  }
  // A listed pair with the new name stops the rename, and both pairs are highlighted.
  if (other >= 0) {
    check.Verdict = eRenameVerdict::Stop;
    check.Message = ListedConflictText(run, run.Candidates[std::size_t(index)], run.Candidates[std::size_t(other)],
                                       check.PairAdded);
    check.Highlight = {index, other};
  }
  return check;
}

cRenameResult RenamePair(cPreviewModel &model, int index, const QString &newName, cPreviewSides &sides) {
  cRun &run = model.Run();
  // The snapshot's draft does not follow names changed on disk: the snapshot is searched afresh.
  if (run.SnapshotDraft) run.SnapshotDraft->Invalidate();
  cCandidate &c = run.Candidates[std::size_t(index)];
  const QString oldName = c.fileName();
  cRenameResult result;
  // The same name touches no disk and returns the unchanged code with Index left at -1.
  if (newName == oldName) {
    result.Code = kNameUnchanged;
    return result;
  }
  const QString srcDir = SideDirectory(run.P, c, ePreviewSide::Source);
  const QString destDir = SideDirectory(run.P, c, ePreviewSide::Destination);
  // Source first: a source failure returns at once, with SourceSide still true and nothing else
  // changed.
  if (c.SrcInfo.exists()) {
    result.Code = sides.Rename(ePreviewSide::Source, srcDir, oldName, newName);
    if (result.Code != 0) return result;
  }
  if (c.DestInfo.exists()) {
    result.Code = sides.Rename(ePreviewSide::Destination, destDir, oldName, newName);
    if (result.Code != 0) {
      result.SourceSide = false;
      // The two sides must not part in silence: the source goes back to its old name.
      if (c.SrcInfo.exists()) {
        result.UndoCode = sides.Rename(ePreviewSide::Source, srcDir, newName, oldName);
        result.UndoFailed = result.UndoCode != 0;
        if (result.UndoFailed) {
          // The source keeps the new name: the list says so, the report names both.
          result.Detail = HalfRenamedText(run, c, newName);
          // The list is split to match the disk: a new Skip pair holds only the source under the
          // new name, while `c` keeps only the destination under the old name. The copy is taken
          // before c.SrcInfo is cleared.
          cCandidate renamed = c;
          renamed.DestInfo = {};
          renamed.setFileName(newName);
          renamed.setAction(kSkip);
          c.SrcInfo = {};
          c.setAction(kSkip);
          run.Candidates.push_back(renamed);
          model.Resort();
        }
      }
      return result;
    }
  }
  // The folder is saved because Resort moves `c`; Index is found again by folder and new name.
  const int folder = c.FolderIndex;
  c.setFileName(newName);
  // The new name can lengthen or shorten either path, so the mark is recomputed before the sort.
  RecomputePathMark(run, c);
  model.Resort();
  result.Index = FindCandidate(run.Candidates, folder, newName);
  return result;
}

bool IdenticalStampsAndSizes(const cRun &run, const cCandidate &c) {
  // Both files must exist, their sizes must be equal, and their stamps must be equal as
  // CompareStamps judges them under the run's compare options.
  const cCompareOptions o = CompareOptionsFrom(run.P, RunDestinationFeatures(run));
  return c.SrcInfo.exists() && c.DestInfo.exists() && c.SrcInfo.Size == c.DestInfo.Size &&
         CompareStamps(c.SrcInfo.WriteTime, c.DestInfo.WriteTime, o) == 0;
}

int MergePairs(cPreviewModel &model, int sourceOnly, int destinationOnly) {
  cRun &run = model.Run();
  // The destination-only pair becomes the merged pair; the source-only pair lends its source info
  // and is erased below.
  cCandidate &merged = run.Candidates[std::size_t(destinationOnly)];
  const cCandidate &giving = run.Candidates[std::size_t(sourceOnly)];
  merged.SrcInfo = giving.SrcInfo;
  // Any earlier category and marks are dropped: the merged pair starts as Skip with CopyContent
  // and collects its marks afresh.
  merged.Flags = kSkip | kCopyContent;
  const cCompareOptions o = CompareOptionsFrom(run.P, RunDestinationFeatures(run));
  const cFileInfo &s = merged.SrcInfo, &d = merged.DestInfo;
  const int cmp = CompareStamps(s.WriteTime, d.WriteTime, o);
  // `a` exceeds `b` when it is larger than the factor times `b`; a product that overflows int64
  // counts as not exceeding. Example: factor 2, sizes 500 and 100, 500 > 200, so the size mark is
  // set.
  auto exceeds = [&o](std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return !__builtin_mul_overflow(std::int64_t(o.SizeDifferencesFactor), b, &product) && a > product;
  };
  // Equal stamps with unequal sizes always mark the pair. With different stamps, the mark needs
  // the size comparison switched on and one size beyond the factor of the other.
  if ((cmp == 0 && s.Size != d.Size) ||
      (cmp != 0 && o.SizeDifferencesCompare && (exceeds(s.Size, d.Size) || exceeds(d.Size, s.Size))))
    merged.Flags |= kSizeDifference;
  // Only a LastSuccessfulRun with nonzero upper 32 bits counts, so zero leaves the mark off; a
  // source written at or after that time is marked.
  if ((o.LastSuccessfulRun >> 32) != 0 && s.WriteTime >= o.LastSuccessfulRun) merged.Flags |= kDoubleModification;
  // Attributes are compared first, and security only when the attributes agree; a security
  // comparison that fails counts as equal.
  if (run.P.DestType == kDestDirectory && o.CompareProperties) {
    bool differ = s.FileAttributes != d.FileAttributes;
    if (!differ) {
      const cSecurityComparison security =
          CompareSecurity(SidePath(run, merged, ePreviewSide::Source), SidePath(run, merged, ePreviewSide::Destination));
      differ = security.Succeeded && !security.Equal;
    }
    if (differ) merged.Flags |= kPropertiesDiffer;
  }
  RecomputePathMark(run, merged);
  // Folder and name are read before the erase, which shifts the later elements and can leave
  // `merged` referring to a different pair.
  const int folder = merged.FolderIndex;
  const QString name = merged.fileName();
  run.Candidates.erase(run.Candidates.begin() + sourceOnly);
  model.Resort();
  return FindCandidate(run.Candidates, folder, name);
}

cRenameResult RenameLike(cPreviewModel &model, int first, int second, bool sourceLikeDestination,
                         cPreviewSides &sides) {
  cRun &run = model.Run();
  // The snapshot's draft does not follow names changed on disk: the snapshot is searched afresh.
  if (run.SnapshotDraft) run.SnapshotDraft->Invalidate();
  // Which pair is source-only is decided by whether `first` has a source file; the other one is
  // taken as destination-only.
  const bool firstIsSource = run.Candidates[std::size_t(first)].SrcInfo.exists();
  const int sourceOnly = firstIsSource ? first : second;
  const int destinationOnly = firstIsSource ? second : first;
  const cCandidate &s = run.Candidates[std::size_t(sourceOnly)];
  const cCandidate &d = run.Candidates[std::size_t(destinationOnly)];
  cRenameResult result;
  // Only the source file is renamed; the destination-only pair, which MergePairs keeps, already
  // carries the right name.
  if (sourceLikeDestination) {
    result.SourceSide = true;
    result.Code = sides.Rename(ePreviewSide::Source, SideDirectory(run.P, s, ePreviewSide::Source), s.fileName(),
                               d.fileName());
  } else {
    result.SourceSide = false;
    result.Code = sides.Rename(ePreviewSide::Destination, SideDirectory(run.P, d, ePreviewSide::Destination),
                               d.fileName(), s.fileName());
    if (result.Code == 0) {
      // The destination-only pair takes the source name in the list too, so the merged pair is
      // found under that name.
      cCandidate &renamed = run.Candidates[std::size_t(destinationOnly)];
      renamed.setFileName(s.fileName());
    }
  }
  // When the rename fails nothing is merged; Code and SourceSide tell the window which side
  // refused.
  if (result.Code != 0) return result;
  result.Index = MergePairs(model, sourceOnly, destinationOnly);
  return result;
}

void RemovePair(cPreviewModel &model, int index) {
  cRun &run = model.Run();
  // An index outside the list is ignored, and no re-sort follows.
  if (index < 0 || index >= int(run.Candidates.size())) return;
  run.Candidates.erase(run.Candidates.begin() + index);
  model.Resort();
}

}  // namespace pelmar
