// The settings that the search, the comparison and the snapshot read, as one plain value.
// The run fills it from its working copies (the Run... values and the expanded lists) before
// the search, so these parts are testable without a whole settings object.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

enum eDestType : std::uint8_t { kDestDirectory = 0, kDestZip = 1, kDestFtp = 2 };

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

// Everything the search reads besides the comparison's options.
struct cSearchOptions {
  cCompareOptions Compare;

  QString RunSrcDrive;        // an absolute directory ("/" or "/media/anna/USB")
  QString RunDestDrive;
  QString EffectiveDestDir;   // starts and ends with the separator
  std::int32_t ShortenPaths = 1;
  QString PathOffset;
  QString CommonRoot;         // set by SearchAll

  QStringList RunSearchDirectories;
  QStringList RunExcludeDirectories;
  QStringList RunCompareFiles;
  QStringList RunEnforceFiles;
  QStringList RunDeleteFiles;
  QStringList RunExcludeFiles;

  std::int32_t Attributes = 0;  // 1 read-only, 2 hidden, 4 system files
  bool UseUTC = false;
  bool TransferDirProperties = false;
  bool DirZlib = false;
  bool MonitorPulse = false;
  bool ShowExtra = false;
  std::int32_t SlowDown = 0;    // milliseconds after each name shown with ShowExtra
  bool LogSearch = false;       // the log setting "Search"

  std::uint64_t AgeThreshold = 0;  // file time
  bool AgeBefore = false;
  bool SizeMode = false;
  std::int64_t SizeFrom = 0;
  std::int64_t SizeTo = 0;
};

}  // namespace pelmar
