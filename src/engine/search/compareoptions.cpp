#include "engine/search/compareoptions.h"

#include "platform/filetime.h"

namespace pelmar {

std::uint64_t LastSuccessfulRunInRunTime(const cParameters &p) {
  // A high half of 0 means no run: no zone applies to it.
  if (!p.UseUTC || (p.LastSuccessfulRun >> 32) == 0) return p.LastSuccessfulRun;
  // In the hour repeated when summer time ends, the earlier moment: the changes made between
  // the two are changes since the run.
  return FileTimeLocalToEarliestUtc(p.LastSuccessfulRun);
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
