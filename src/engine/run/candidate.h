// The items of a run: one cCandidate per file pair that needs an action, and one cFolder per
// group of consecutive candidates in the sorted list. Both lists are flat vectors owned by the
// run; groups are index ranges into the candidates, so skipping a folder is a linear pass.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/filetime.h"

namespace pelmar {

// File attributes in the Windows numbering the profiles and logs use.
enum eFileAttribute : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// Action and flags of a candidate.
enum eCandidateFlag : std::uint16_t {
  kForward = 0x0001,
  kSkip = 0x0002,
  kDelete = 0x0004,
  kBackward = 0x0008,
  kCopyContent = 0x0010,
  kSizeDifference = 0x0020,
  kDoubleModification = 0x0040,
  kPropertiesDiffer = 0x0080,
  kPathTooLong = 0x0100,
  kToVerify = 0x0200,
  kDone = 0x0400,
};
constexpr std::uint16_t kActionMask = kForward | kSkip | kDelete | kBackward;

// The state of one file on one side. A default-constructed info stands for a missing file.
struct cFileInfo {
  std::uint64_t WriteTime = 0;  // 100 ns since 1601; UTC or local as the run decides; 0 missing
  std::int64_t Size = 0;
  std::uint32_t FileAttributes = 0;

  bool exists() const { return WriteTime != 0; }
  // The write time in days since 1899-12-30 (0 for a missing file); computed, not stored,
  // since a run keeps two infos per candidate.
  double DateTime() const { return exists() ? FileTimeToDateTime(WriteTime) : 0; }
};

// A run holds one per file pair that needs an action, so the small fields share one word.
struct cCandidate {
  char Kind = 'C';
  std::uint16_t Flags = 0;
  std::int32_t FolderIndex = 0;
  QString Name;       // without extension
  QString Extension;  // from the last "." with the dot; "." for a name without one
  std::int64_t SortSize = 0;
  std::uint64_t SortDate = 0;
  cFileInfo SrcInfo;
  cFileInfo DestInfo;

  std::uint16_t action() const { return Flags & kActionMask; }
  void setAction(std::uint16_t action) { Flags = std::uint16_t((Flags & ~kActionMask) | action); }
  // The file name as it is on disk: a name without extension carries a trailing dot here,
  // which is dropped again.
  QString fileName() const { return Extension == QLatin1String(".") ? Name : Name + Extension; }
};

struct cFolder {
  char Kind = 'F';
  QString Caption;
  std::int32_t FirstIndex = 0;
  std::int32_t LastIndex = -1;
  bool Open = true;
  std::int32_t GroupFolderIndex = -1;
  std::int32_t CountForward = 0;
  std::int32_t CountSkip = 0;
  std::int32_t CountDelete = 0;
  std::int32_t CountBackward = 0;
};

using cCandidateList = std::vector<cCandidate>;
using cFolderList = std::vector<cFolder>;

}  // namespace pelmar
