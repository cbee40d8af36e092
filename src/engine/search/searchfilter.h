// The filters of the search: which file pairs are looked at by age, size and attributes, and
// the stamp range a file must lie in to be handled at all.
#pragma once

#include <cstdint>

#include "engine/run/candidate.h"

namespace pelmar {

class cParameters;
class cClock;

struct cPairFilter {
  std::uint64_t AgeThreshold = 0;  // file time
  bool AgeBefore = false;
  bool SizeMode = false;
  std::int64_t SizeFrom = 0;
  std::int64_t SizeTo = 0;
  std::int32_t Attributes = 0;  // 2 hidden files, 4 system files are found
};

// The run's age and size limits from AgeMode, RelativeAge, AbsoluteAge, LastSuccessfulRun,
// DateOffset and the size settings: sets AgeThreshold, AgeBefore and, when SizeMode is on,
// SizeFrom and SizeTo of `p`. Dates become file times from their calendar fields as they are;
// the last successful run is taken in the run's time base (LastSuccessfulRunInRunTime).
void ComputeLimits(cParameters &p, const cClock &clock);

// The filter values of the settings object (after ComputeLimits).
cPairFilter PairFilterFrom(const cParameters &p);

// True when the pair passes the age, size and attribute filters. A missing side has all
// fields 0.
bool PassesAge(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest);
bool PassesSize(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest);
bool PassesAttributes(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest);
inline bool PassesFilters(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest) {
  return PassesAge(f, src, dest) && PassesSize(f, src, dest) && PassesAttributes(f, src, dest);
}

// True when the stamp of an existing file lies in the range the program handles (about
// 1980-01-01 to 2101-01-01); a missing file (0) is always valid.
bool StampInRange(std::uint64_t writeTime);

}  // namespace pelmar
