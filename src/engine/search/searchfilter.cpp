/*
 * Turns the run settings into age and size limits, copies them into a cPairFilter and tests
 * source/destination pairs against it; ComputeLimits must run before PairFilterFrom, which only
 * copies the computed fields.
 */
#include "engine/search/searchfilter.h"

#include <cmath>

#include "engine/search/compareoptions.h"
#include "platform/clock.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

// A unit outside 0..4 counts as 2; each unit step multiplies by 1024, so value 5 with unit 2 gives
// 5242880, saturating at INT64_MAX on overflow.
std::int64_t SizeLimit(std::int32_t value, std::int32_t unit) {
  if (unit < 0 || unit > 4) unit = 2;
  std::int64_t limit = value;
  for (int i = 0; i < unit; ++i) {
    if (__builtin_mul_overflow(limit, std::int64_t(1024), &limit)) return INT64_MAX;
  }
  return limit;
}

}  // namespace

void ComputeLimits(cParameters &p, const cClock &clock) {
  // Bits 0 and 1 choose the age mode; bit 2, read below, makes the threshold an upper bound.
  switch (p.AgeMode & 3) {
    case 1: {
      const QDate today = clock.Now().date();
      // The days back are floor(DateOffset) plus RelativeAge: DateOffset 1.5 and RelativeAge 7
      // give a limit 8 days before today.
      const QDate limit = today.addDays(-std::int64_t(std::floor(p.DateOffset)) - p.RelativeAge);
      p.AgeThreshold = FileTimeFromFields(limit);
      break;
    }
    case 2: p.AgeThreshold = FileTimeFromFields(QDate(1899, 12, 30).addDays(p.AbsoluteAge)); break;
    case 3: p.AgeThreshold = LastSuccessfulRunInRunTime(p); break;
    default: p.AgeThreshold = 0; break;
  }
  p.AgeBefore = (p.AgeMode & 4) != 0;
  if (p.SizeMode) {
    p.SizeFrom = SizeLimit(p.Size1Value, p.Size1Unit);
    p.SizeTo = SizeLimit(p.Size2Value, p.Size2Unit);
  }
}

cPairFilter PairFilterFrom(const cParameters &p) {
  return {p.AgeThreshold, p.AgeBefore, p.SizeMode, p.SizeFrom, p.SizeTo, p.Attributes};
}

bool PassesAge(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest) {
  // A missing side has WriteTime 0, so it never fails the before test; with threshold 0 the after
  // test passes every pair.
  if (f.AgeBefore) return src.WriteTime < f.AgeThreshold && dest.WriteTime < f.AgeThreshold;
  return src.WriteTime >= f.AgeThreshold || dest.WriteTime >= f.AgeThreshold;
}

bool PassesSize(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest) {
  if (!f.SizeMode) return true;
  const auto inRange = [&f](std::int64_t size) { return f.SizeFrom <= size && size <= f.SizeTo; };
  // When only one side exists, only its size is judged.
  if (src.exists() && !dest.exists()) return inRange(src.Size);
  if (dest.exists() && !src.exists()) return inRange(dest.Size);
  return inRange(src.Size) && inRange(dest.Size);
}

bool PassesAttributes(const cPairFilter &f, const cFileInfo &src, const cFileInfo &dest) {
  for (const cFileInfo *side : {&src, &dest}) {
    if ((side->FileAttributes & kAttrHidden) && !(f.Attributes & 2)) return false;
    if ((side->FileAttributes & kAttrSystem) && !(f.Attributes & 4)) return false;
  }
  return true;
}

bool StampInRange(std::uint64_t writeTime) {
  if (writeTime == 0) return true;
  // Only the high 32 bits of the stamp are compared.
  const std::uint32_t high = std::uint32_t(writeTime >> 32);
  return high > 27846559u && high < 36737077u;
}

}  // namespace pelmar
