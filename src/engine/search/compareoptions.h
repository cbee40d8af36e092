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

// How the flags and the orphan modes decide. The values come from the settings object only
// (CompareOptionsFrom), so the profile's defaults are written once, in cParameters; a value
// made here holds zeros.
struct cCompareOptions {
  bool RunTouchSrc{};
  bool RunTouchDest{};
  std::uint8_t OrphanModeD1{};
  std::uint8_t OrphanModeD2{};
  std::uint8_t OrphanModeB{};
  std::uint8_t OrphanModeS1{};
  std::uint8_t OrphanModeS2{};
  bool ListSkip{};
  bool EnforceBackward{};
  bool SizeDifferencesCompare{};
  std::int32_t SizeDifferencesFactor{};
  bool CompareProperties{};
  std::int32_t TimeDifference{};  // seconds
  std::int32_t IgnoreDST{};       // hours
  std::uint64_t LastSuccessfulRun{};  // file time, local clock; 0 never
  std::uint8_t DestType{};
  std::int32_t RunSizeDifferencesDefault{};
  std::int32_t RunDoubleModificationsDefault{};
};

// The comparison options of the profile and the run copies in `p`.
cCompareOptions CompareOptionsFrom(const cParameters &p);

}  // namespace pelmar
