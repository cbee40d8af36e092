// The settings that the comparison reads, as one plain value taken from the settings object
// once per run, so the decisions are pure functions of it.
#pragma once

#include <cstdint>

#include "settings/parameters.h"

namespace pelmar {

// Orphan modes (what to do with a file found on one side only).
enum eOrphanMode : std::uint8_t {
  kOrphanForward = 0,
  kOrphanSkip = 1,
  kOrphanDelete = 2,
  kOrphanBackward = 3,
  kOrphanCopy = 4,  // forward or backward, whichever way the file is missing
  kOrphanSnapshot = 5,
  kOrphanOnly = 6,
};

// Default actions for size differences and double modifications.
enum eConflictDefault : std::int32_t {
  kKeepNewer = 0,
  kDefaultForward = 1,
  kDefaultSkip = 2,
  kDefaultBackward = 3,
  kNoDefault = 4,
};

// How the flags and the orphan modes decide.
struct cCompareOptions {
  bool RunTouchSrc = false;
  bool RunTouchDest = true;
  std::uint8_t OrphanModeD1 = 0;
  std::uint8_t OrphanModeD2 = 1;
  std::uint8_t OrphanModeB = 4;
  std::uint8_t OrphanModeS1 = 3;
  std::uint8_t OrphanModeS2 = 1;
  bool ListSkip = false;
  bool EnforceBackward = false;
  bool SizeDifferencesCompare = true;
  std::int32_t SizeDifferencesFactor = 3;
  bool CompareProperties = false;
  std::int32_t TimeDifference = 2;  // seconds
  std::int32_t IgnoreDST = 1;       // hours
  std::uint64_t LastSuccessfulRun = 0;  // file time, local clock; 0 never
  std::uint8_t DestType = kDestDirectory;
  std::int32_t RunSizeDifferencesDefault = kNoDefault;
  std::int32_t RunDoubleModificationsDefault = kNoDefault;
};

// The comparison options of the profile and the run copies in `p`.
cCompareOptions CompareOptionsFrom(const cParameters &p);

}  // namespace pelmar
