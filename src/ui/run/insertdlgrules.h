// The rules of the disk request dialog (TInsertDlg), apart from its widgets: its caption, when
// the estimate line shows, and when the dialog closes by itself.
//
// Closing by itself: the dialog watches the drive once a second. First it waits until the drive
// holds no readable disk (the old disk was taken out); from the next reading on it waits for a
// readable disk again and then closes with OK. A disk that is already readable when the dialog
// opens therefore needs OK, or a change of disk.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cInsertDlgRules {
 public:
  static constexpr int kWatchIntervalMs = 1000;

  // "Next Disk - <profile file name without folder> - Quindrel Pelmar 6".
  static QString Caption(const QString &profileFileName);
  // The estimate line shows only for an estimate of at least one disk.
  static bool EstimateVisible(int estimate) { return estimate >= 1; }
};

// The two watches of the drive, one reading at a time.
class cInsertDiskWatch {
 public:
  enum class ePhase { WaitingForRemoval, WaitingForDisk, Closed };

  ePhase Phase() const { return m_phase; }
  // One reading of the drive's free space (negative: no readable disk); returns true when the
  // dialog is to close with OK now.
  bool Reading(std::int64_t freeSpace);

 private:
  ePhase m_phase = ePhase::WaitingForRemoval;
};

}  // namespace pelmar
