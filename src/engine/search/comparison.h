// The comparison: for one file pair found by the search, whether it needs an action, which
// one, and which conflict flags it carries. The decisions are pure functions of the options,
// the pair's two infos and the stamp comparison; the snapshot and the security comparison are
// reached through cDecisionContext.
#pragma once

#include <QString>
#include <cstdint>

#include "engine/run/candidate.h"
#include "engine/search/compareoptions.h"

namespace pelmar {

class cRun;

// -1 when `a` is older than `b`, 1 when newer, 0 when equal within the tolerance: stamps count
// as equal when they differ by less than timeDifference + 1 whole seconds (the difference is
// truncated toward zero), or by a whole number of hours up to ignoreDst plus or minus the
// tolerance; a negative timeDifference counts as 0. A missing `b` (0) gives 1.
int CompareStamps(std::uint64_t a, std::uint64_t b, std::int32_t timeDifference, std::int32_t ignoreDst);
inline int CompareStamps(std::uint64_t a, std::uint64_t b, const cCompareOptions &o) {
  return CompareStamps(a, b, o.TimeDifference, o.IgnoreDST);
}

// Where the pair lies: the relative source and destination directories and the file name as
// it is on disk.
struct cPairPlace {
  QString RelDir;
  QString DestRel;
  QString DiskName;
};

// What a decision asks beyond the pair's infos.
class cDecisionContext {
 public:
  virtual ~cDecisionContext() = default;
  // The snapshot lookups of the pair's file in its destination (source) directory; false when
  // there is no snapshot or it may not be trusted here.
  virtual bool SnapshotHasDestFile(const cPairPlace &place) = 0;
  virtual bool SnapshotHasSrcFile(const cPairPlace &place) = 0;
  // True when the owner, group, mode or ACLs of the two files differ. A failure to read
  // either side is logged and counted by the implementation and gives false.
  virtual bool SecurityDiffers(const cPairPlace &place) = 0;
};

struct cDecision {
  bool IsCandidate = false;
  std::uint16_t Flags = 0;
  bool operator==(const cDecision &) const = default;
};

// A compare pair whose source is newer or equal (cmp >= 0).
cDecision DecideNewer(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, bool snapshotMode,
                      int cmp, const cFileInfo &src, const cFileInfo &dest);
// A compare pair whose source is older (cmp < 0).
cDecision DecideOlder(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, int cmp,
                      const cFileInfo &src, const cFileInfo &dest);
// An enforce pair whose source exists: forward, whatever the stamps say.
cDecision DecideEnforce(const cCompareOptions &o, cDecisionContext &ctx, const cPairPlace &place, int cmp,
                        const cFileInfo &src, const cFileInfo &dest);
// An enforce pair whose source is missing: delete the destination file when "Delete when
// enforcing" is set, else nothing.
cDecision DecideEnforceMissing(const cCompareOptions &o, const cFileInfo &src);
// A delete pair: always a candidate for deletion.
cDecision DecideDelete(const cCompareOptions &o, int cmp, const cFileInfo &src, const cFileInfo &dest);

// After a pair's action was changed (a default action, the preview): a pair sent forward or
// backward copies its content unless its two files are alike (both there, equal sizes, stamps
// equal within the tolerance), the only pairs the comparison lets transfer properties alone. A
// pair meant for deletion carries no CopyContent, and would otherwise only have its properties
// set: on an older file left in place, or on a file that does not exist.
void CopyContentUnlessAlike(cCandidate &c, const cCompareOptions &o);

// The default actions for size differences and double modifications, then Skip for every
// candidate whose path is too long. Does nothing when `cancelRun` is set.
void ResolveDefaults(cCandidateList &candidates, const cCompareOptions &o, bool cancelRun);
// The run's form: the candidates of the run, the options of its settings object.
void ResolveDefaults(cRun &run);

}  // namespace pelmar
