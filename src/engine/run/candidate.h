// The items of a run: one cCandidate per file pair that needs an action, and one cFolder per
// group of consecutive candidates in the sorted list. Both lists are owned by the run; groups
// are index ranges into the candidates, so skipping a folder is a linear pass.
//
// A run may hold millions of candidates, so a candidate is small (64 bytes: the two infos, the
// name in cCandidateName, the flags and the folder index) and the list grows in blocks
// (std::deque): a growing vector would hold its old and its new buffer at once, one and a half
// times the list at the peak.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/run/candidatename.h"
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

// A run holds one per file pair that needs an action.
//
// An info is 20 bytes of data in 24. Its default member initialisers make it a class whose
// tail padding the compilers' ABI lets a following member use when the info is declared
// [[no_unique_address]]: the folder index and the flags live in those 4 bytes each, which
// makes a candidate 64 bytes instead of 72. Assigning a whole info copies its 20 bytes of data,
// never the padding, also through a reference (tested).
struct cCandidate {
  [[no_unique_address]] cFileInfo SrcInfo;
  std::int32_t FolderIndex = 0;
  [[no_unique_address]] cFileInfo DestInfo;
  char Kind = 'C';
  bool SortByDest = false;  // the sort keys are the destination's size and date
  std::uint16_t Flags = 0;

  std::uint16_t action() const { return Flags & kActionMask; }
  void setAction(std::uint16_t action) { Flags = std::uint16_t((Flags & ~kActionMask) | action); }

  // The file name as it is on disk.
  QString fileName() const { return m_fileName.ToString(); }
  void setFileName(const QString &diskName) { m_fileName.Assign(diskName); }
  // The file name appended to `out`, which has room for FileNameBound() more units when no
  // allocation is wanted; the bound is at least the name's length.
  void AppendFileName(QString &out) const { m_fileName.AppendTo(out); }
  qsizetype FileNameBound() const { return qsizetype(m_fileName.Bytes().size()); }
  // The name without extension and the extension as SplitFileName (search.h) cuts the file
  // name: the extension from the last "." with the dot, "." for a name without one (which
  // keeps the whole name). Made on each call.
  QString Name() const;
  QString Extension() const;
  // Sets the file name from a name and an extension in that form: Name + Extension, without
  // the extension ".".
  void setName(const QString &name, const QString &extension) {
    setFileName(extension == QLatin1String(".") ? name : name + extension);
  }
  // Name + Extension (a name without extension gets a trailing "."), appended to `out`: the
  // key the snapshot records and the sort compares.
  void AppendFullName(QString &out) const;
  // The size and date the candidate sorts by: the source's, or the destination's when the
  // search took those (SortByDest: a copy backward, or no source file).
  std::int64_t SortSize() const { return SortByDest ? DestInfo.Size : SrcInfo.Size; }
  std::uint64_t SortDate() const { return SortByDest ? DestInfo.WriteTime : SrcInfo.WriteTime; }

 private:
  cCandidateName m_fileName;
};
static_assert(sizeof(cCandidate) == 64, "a candidate's fields fill its infos' tail padding");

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

using cCandidateList = std::deque<cCandidate>;
using cFolderList = std::vector<cFolder>;

}  // namespace pelmar
