#include "engine/search/comparison.h"

#include <algorithm>
#include <cstdlib>

#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "platform/filetime.h"

namespace pelmar {

int CompareStamps(std::uint64_t a, std::uint64_t b, std::int32_t timeDifference, std::int32_t ignoreDst) {
  if (b == 0) return 1;
  // The difference of two file times fits in signed 64 bits for every time up to 30828.
  const std::int64_t d = (std::int64_t(a) - std::int64_t(b)) / kFileTimeTicksPerSecond;
  // A negative tolerance (a damaged or hand-edited profile) is none: taken as it is, it would
  // call a newer file older and copy the other side's old version over it.
  const std::int64_t t = std::max(timeDifference, 0);
  int result = d < -t ? -1 : (d > t ? 1 : 0);
  if (result != 0) {
    const std::int64_t absD = std::llabs(d);
    for (std::int64_t h = 1; h <= ignoreDst; ++h)
      if (h * 3600 - t <= absD && absD <= h * 3600 + t) result = 0;
  }
  return result;
}

namespace {

// a > factor * b; a product too large for 64 bits is larger than any size.
bool ExceedsFactor(std::int64_t a, std::int64_t factor, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(factor, b, &product)) return false;
  return a > product;
}

bool FactorRule(const cCompareOptions &o, std::int64_t srcSize, std::int64_t destSize) {
  return ExceedsFactor(srcSize, o.SizeDifferencesFactor, destSize) ||
         ExceedsFactor(destSize, o.SizeDifferencesFactor, srcSize);
}

// Size difference of a pair that goes forward: equal stamps and different sizes, or the
// factor rule when the destination exists.
bool ForwardSizeDifference(const cCompareOptions &o, int cmp, const cFileInfo &src, const cFileInfo &dest) {
  if (cmp == 0) return src.Size != dest.Size;
  return o.SizeDifferencesCompare && dest.exists() && FactorRule(o, src.Size, dest.Size);
}

bool DoubleModification(const cCompareOptions &o, std::uint64_t writeTime) {
  return (o.LastSuccessfulRun >> 32) != 0 && writeTime >= o.LastSuccessfulRun;
}

bool PropertiesDiffer(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place,
                      const cFileInfo &src, const cFileInfo &dest) {
  if (!o.DestCarriesProperties || !o.CompareProperties) return false;
  const bool attributes = src.FileAttributes != dest.FileAttributes;
  const bool security = ctx.SecurityDiffers(place);
  return attributes || security;
}

// Equal stamps copy nothing unless the sizes or the properties differ; different stamps copy
// the content.
cDecision Finish(std::uint16_t flags, int cmp, bool snapshotMode) {
  if (cmp != 0 || snapshotMode) return {true, std::uint16_t(flags | kCopyContent)};
  if (flags & kSizeDifference) return {true, std::uint16_t(flags | kCopyContent)};
  return {(flags & kPropertiesDiffer) != 0, flags};
}

}  // namespace

cDecision DecideNewer(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, bool snapshotMode,
                      int cmp, const cFileInfo &src, const cFileInfo &dest) {
  std::uint16_t action = kForward;
  const bool both = o.RunTouchSrc && o.RunTouchDest;
  bool deletedThere = false;
  if (!dest.exists()) {
    if (both) {
      if (o.OrphanModeB == eOrphanMode::Skip) action = kSkip;
      else if (o.OrphanModeB == eOrphanMode::Delete) action = kDelete;
      else if (o.OrphanModeB == eOrphanMode::Snapshot && ctx.SnapshotHasDestFile(place))
        action = kDelete, deletedThere = true;
    } else if (o.RunTouchDest) {
      if (o.OrphanModeD1 == eOrphanMode::Skip) action = kSkip;
    } else {
      // Restore: the destination may not be written, so an orphan in the source is only
      // deleted or listed.
      action = o.OrphanModeS2 == eOrphanMode::Delete ? kDelete : kSkip;
    }
  } else {
    if (!o.RunTouchDest) return {};
    if ((!o.RunTouchSrc && o.OrphanModeD1 == eOrphanMode::Only) || (both && o.OrphanModeB == eOrphanMode::Only))
      action = kSkip;
  }
  if (action == kSkip && !o.ListSkip) return {};
  std::uint16_t flags = action;
  if (ForwardSizeDifference(o, cmp, src, dest)) flags |= kSizeDifference;
  if (DoubleModification(o, deletedThere ? src.WriteTime : dest.WriteTime)) flags |= kDoubleModification;
  if (dest.exists() && PropertiesDiffer(o, ctx, place, src, dest)) flags |= kPropertiesDiffer;
  return Finish(flags, cmp, snapshotMode);
}

cDecision DecideOlder(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, int cmp,
                      const cFileInfo &src, const cFileInfo &dest) {
  (void)cmp;
  std::uint16_t action = kBackward;
  const bool both = o.RunTouchSrc && o.RunTouchDest;
  bool deletedThere = false;
  if (!src.exists()) {
    if (both) {
      if (o.OrphanModeB == eOrphanMode::Skip) action = kSkip;
      else if (o.OrphanModeB == eOrphanMode::Delete) action = kDelete;
      else if (o.OrphanModeB == eOrphanMode::Snapshot && ctx.SnapshotHasSrcFile(place))
        action = kDelete, deletedThere = true;
    } else if (o.RunTouchDest) {
      // Backup: the source may not be written, so an orphan in the destination is only
      // deleted or listed.
      action = o.OrphanModeD2 == eOrphanMode::Delete ? kDelete : kSkip;
    } else {
      if (o.OrphanModeS1 == eOrphanMode::Skip) action = kSkip;
    }
  } else {
    if (!o.RunTouchSrc) return {};
    if ((both && o.OrphanModeB == eOrphanMode::Only) || (!o.RunTouchDest && o.OrphanModeS1 == eOrphanMode::Only))
      action = kSkip;
  }
  if (action == kSkip && !o.ListSkip) return {};
  std::uint16_t flags = action | kCopyContent;
  if (o.SizeDifferencesCompare && src.exists() && FactorRule(o, src.Size, dest.Size)) flags |= kSizeDifference;
  if (DoubleModification(o, deletedThere ? dest.WriteTime : src.WriteTime)) flags |= kDoubleModification;
  if (src.exists() && PropertiesDiffer(o, ctx, place, src, dest)) flags |= kPropertiesDiffer;
  return {true, flags};
}

cDecision DecideEnforce(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, int cmp,
                        const cFileInfo &src, const cFileInfo &dest) {
  std::uint16_t flags = kForward;
  if (ForwardSizeDifference(o, cmp, src, dest)) flags |= kSizeDifference;
  if (DoubleModification(o, dest.WriteTime)) flags |= kDoubleModification;
  if (dest.exists() && PropertiesDiffer(o, ctx, place, src, dest)) flags |= kPropertiesDiffer;
  return Finish(flags, cmp, false);
}

cDecision DecideEnforceMissing(const cCompareOptions &o, const cFileInfo &src) {
  (void)src;
  if (o.EnforceBackward) return {true, kDelete};
  return {};
}

cDecision DecideDelete(const cCompareOptions &o, int cmp, const cFileInfo &src, const cFileInfo &dest) {
  std::uint16_t flags = kDelete;
  const cFileInfo &older = cmp >= 0 ? dest : src;
  bool sizeDifference = false;
  if (cmp == 0)
    sizeDifference = src.Size != dest.Size;
  else
    sizeDifference = o.SizeDifferencesCompare && older.exists() && FactorRule(o, src.Size, dest.Size);
  if (sizeDifference) flags |= kSizeDifference;
  if (DoubleModification(o, older.WriteTime)) flags |= kDoubleModification;
  return {true, flags};
}

namespace {

std::uint16_t DefaultAction(std::int32_t def, const cCandidate &c, const cCompareOptions &o) {
  std::uint16_t action = kSkip;
  switch (def) {
    case kDefaultForward: action = kForward; break;
    case kDefaultSkip: action = kSkip; break;
    case kDefaultBackward: action = kBackward; break;
    default: action = CompareStamps(c.SrcInfo.WriteTime, c.DestInfo.WriteTime, o) < 0 ? kBackward : kForward;
  }
  // A default never writes to a side the run may not touch: a backup does not copy backward
  // and a restore does not copy forward. Nor does it copy from a side that has no file (a
  // file deleted on one side and changed on the other since the last run).
  if ((action == kForward && !o.RunTouchDest) || (action == kBackward && !o.RunTouchSrc)) return kSkip;
  if ((action == kForward && !c.SrcInfo.exists()) || (action == kBackward && !c.DestInfo.exists())) return kSkip;
  return action;
}

void ApplyDefault(cCandidateList &candidates, std::uint16_t flag, std::int32_t def, const cCompareOptions &o) {
  if (def == kNoDefault) return;
  for (cCandidate &c : candidates) {
    if (!(c.Flags & flag)) continue;
    c.setAction(DefaultAction(def, c, o));
    CopyContentUnlessAlike(c, o);
  }
}

}  // namespace

void CopyContentUnlessAlike(cCandidate &c, const cCompareOptions &o) {
  if ((c.action() != kForward && c.action() != kBackward) || (c.Flags & kCopyContent)) return;
  const bool alike = c.SrcInfo.exists() && c.DestInfo.exists() && c.SrcInfo.Size == c.DestInfo.Size &&
                     CompareStamps(c.SrcInfo.WriteTime, c.DestInfo.WriteTime, o) == 0;
  if (!alike) c.Flags |= kCopyContent;
}

void ResolveDefaults(cCandidateList &candidates, const cCompareOptions &o, bool cancelRun) {
  if (cancelRun || candidates.empty()) return;
  ApplyDefault(candidates, kSizeDifference, o.RunSizeDifferencesDefault, o);
  ApplyDefault(candidates, kDoubleModification, o.RunDoubleModificationsDefault, o);
  for (cCandidate &c : candidates)
    if (c.Flags & kPathTooLong) c.setAction(kSkip);
}

void ResolveDefaults(cRun &run) {
  ResolveDefaults(run.Candidates, CompareOptionsFrom(run.P, RunDestinationFeatures(run)), run.CancelRun);
}

}  // namespace pelmar
