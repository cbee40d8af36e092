// The settings that the comparison reads, as one plain value taken from the settings object
// once per run, so the decisions are pure functions of it.
#pragma once

#include <cstdint>

#include "destinations/destination.h"
#include "settings/parameters.h"

namespace pelmar {

// What happens to a file found on one side only. The numbers are the values of the settings
// OrphanModeD1 .. OrphanModeS2 as the profile file stores them; which of them a setting accepts
// depends on its touch mode and side.
enum class eOrphanMode : std::uint8_t {
  Forward = 0,
  Skip = 1,
  Delete = 2,
  Backward = 3,
  Copy = 4,      // forward or backward, whichever way the file is missing
  Snapshot = 5,  // deleted when the snapshot of the last synchronisation knew it
  Only = 6,      // only orphans are processed; pairs are left alone
};

// Default actions for size differences and double modifications.
enum eConflictDefault : std::int32_t {
  kKeepNewer = 0,
  kDefaultForward = 1,
  kDefaultSkip = 2,
  kDefaultBackward = 3,
  kNoDefault = 4,
};

// How the flags and the orphan modes decide. The values come from the settings object only
// (CompareOptionsFrom), so the profile's defaults are written once, in cParameters; a value
// made here holds zeros.
struct cCompareOptions {
  bool RunTouchSrc{};
  bool RunTouchDest{};
  eOrphanMode OrphanModeD1{};
  eOrphanMode OrphanModeD2{};
  eOrphanMode OrphanModeB{};
  eOrphanMode OrphanModeS1{};
  eOrphanMode OrphanModeS2{};
  bool ListSkip{};
  bool EnforceBackward{};
  bool SizeDifferencesCompare{};
  std::int32_t SizeDifferencesFactor{};
  bool CompareProperties{};
  std::int32_t TimeDifference{};  // seconds
  std::int32_t IgnoreDST{};       // hours
  std::uint64_t LastSuccessfulRun{};  // file time in the run's time base; 0 never
  // The destination keeps attributes, permissions and owners (CarriesProperties), so they
  // can be compared.
  bool DestCarriesProperties{};
  std::int32_t RunSizeDifferencesDefault{};
  std::int32_t RunDoubleModificationsDefault{};
};

// p.LastSuccessfulRun in the time base of the run's stamps. It is kept as the local wall time of
// the run's start, as profiles have always stored it, but a run with UseUTC lists UTC stamps:
// there it is converted by the zone's rules at that moment (summer time included), so "changed
// since the last run" means the same moment in every zone.
std::uint64_t LastSuccessfulRunInRunTime(const cParameters &p);

// The comparison options of the profile and the run copies in `p`, for a destination with
// `destination`'s features.
cCompareOptions CompareOptionsFrom(const cParameters &p, const cDestinationFeatures &destination);

}  // namespace pelmar
