#include "engine/search/compareoptions.h"

#include "platform/filetime.h"

namespace pelmar {

namespace {

// The earliest moment whose local time is `local`. In the hour repeated when summer time ends
// a wall time names two moments; taking the later one would leave out the changes made between
// them, which are changes since the run.
std::uint64_t EarliestUtcOf(std::uint64_t local) {
  const std::uint64_t found = FileTimeLocalToUtc(local);
  const std::uint64_t day = std::uint64_t(kFileTimeTicksPerDay);
  std::uint64_t earliest = found;
  // The zone's offsets on the day before and the day after are the two a wall time can carry.
  for (const std::uint64_t around : {found - day, found + day}) {
    const std::uint64_t other = local - (FileTimeUtcToLocal(around) - around);
    if (other < earliest && FileTimeUtcToLocal(other) == local) earliest = other;
  }
  return earliest;
}

}  // namespace

std::uint64_t LastSuccessfulRunInRunTime(const cParameters &p) {
  // A high half of 0 means no run: no zone applies to it.
  if (!p.UseUTC || (p.LastSuccessfulRun >> 32) == 0) return p.LastSuccessfulRun;
  return EarliestUtcOf(p.LastSuccessfulRun);
}

cCompareOptions CompareOptionsFrom(const cParameters &p, const cDestinationFeatures &destination) {
  cCompareOptions o;
  o.RunTouchSrc = p.RunTouchSrc;
  o.RunTouchDest = p.RunTouchDest;
  o.OrphanModeD1 = eOrphanMode(p.OrphanModeD1);
  o.OrphanModeD2 = eOrphanMode(p.OrphanModeD2);
  o.OrphanModeB = eOrphanMode(p.OrphanModeB);
  o.OrphanModeS1 = eOrphanMode(p.OrphanModeS1);
  o.OrphanModeS2 = eOrphanMode(p.OrphanModeS2);
  o.ListSkip = p.ListSkip;
  o.EnforceBackward = p.EnforceBackward;
  o.SizeDifferencesCompare = p.SizeDifferencesCompare;
  o.SizeDifferencesFactor = p.SizeDifferencesFactor;
  o.CompareProperties = p.CompareProperties;
  o.TimeDifference = p.TimeDifference;
  o.IgnoreDST = p.IgnoreDST;
  o.LastSuccessfulRun = LastSuccessfulRunInRunTime(p);
  o.DestCarriesProperties = destination.CarriesProperties;
  o.RunSizeDifferencesDefault = p.RunSizeDifferencesDefault;
  o.RunDoubleModificationsDefault = p.RunDoubleModificationsDefault;
  return o;
}

}  // namespace pelmar
