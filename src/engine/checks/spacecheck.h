// The last checks before processing: the share of deletions and the free space the planned
// actions need.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "engine/run/candidate.h"

namespace pelmar {

class cRun;
class cParameters;

// What the planned actions need and free on each side.
struct cSpaceRequirement {
  std::int32_t TotalForward = 0, TotalSkip = 0, TotalDelete = 0, TotalBackward = 0;
  std::int64_t BytesToProcess = 0;
  std::int64_t SrcNeed = 0, SrcFreed = 0, DestNeed = 0, DestFreed = 0;
};

// Sums the candidates by action. Throws std::overflow_error when a sum leaves the signed
// 64-bit range (the run driver reports it as an unexpected failure).
cSpaceRequirement ComputeSpaceRequirement(const cCandidateList &candidates);

// Stores the totals, BytesToProcess and the space left on each side in `p`; on one volume
// both sides share one free-space value. Throws std::overflow_error like the above.
void ApplySpaceRequirement(cParameters &p, const cSpaceRequirement &need, bool sameVolume);

// The missing amount of a negative space left, in megabytes with three decimals and the
// locale's group separators ("%.3n").
QString MissingMegabytes(std::int64_t spaceLeft, const QLocale &locale);

// With Percentage set and at least PercentageCount candidates: PERCENTAGE when the share of
// deletions (whole percent) reaches PercentageThreshold; No sets CancelRun (not an error).
void CheckDeletionShare(cRun &run);

// Computes the space requirement and asks NOTENOUGHSPACE for the source and then (for a
// destination not on the source's volume) the destination when the space left is negative and
// the free space was known. The destination's free space is the destination's own answer
// (cDestination::FreeSpace, read here into DestFreeSpace); a destination that cannot tell is
// not asked about. Yes reads the free space again and goes on; any other answer sets
// CancelRun. Not an error.
void CheckFreeSpace(cRun &run);

}  // namespace pelmar
