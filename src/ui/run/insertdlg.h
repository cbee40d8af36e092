// TInsertDlg: the modal request for the next disk of a split or merge ("Please insert disk no.
// N into drive D", with the estimated number of disks when there is one). It closes by itself
// with OK once the drive was seen without a readable disk and then with one (cInsertDiskWatch),
// reading the drive every WatchIntervalMs while it is shown.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "ui/run/insertdlgrules.h"

class QLabel;
class QPushButton;
class QTimer;

namespace pelmar {

class TInsertDlg : public QDialog {
  Q_OBJECT
 public:
  // `freeSpace` reads the drive (negative: no readable disk); empty: the dialog never closes
  // by itself.
  TInsertDlg(const QString &profileFileName, int disk, int estimate, const QString &drive,
             std::function<std::int64_t()> freeSpace, QWidget *parent = nullptr);

  // The interval of the drive readings (tests shorten it before showing the dialog).
  int WatchIntervalMs = cInsertDlgRules::kWatchIntervalMs;
  // How often the drive was read.
  int Readings() const { return m_readings; }
  cInsertDiskWatch::ePhase Phase() const { return m_watch.Phase(); }

  QLabel *DiskLbl() const { return m_diskLbl; }
  QLabel *DriveLbl() const { return m_driveLbl; }
  QLabel *EstimateLbl() const { return m_estimateLbl; }
  QPushButton *OkBtn() const { return m_okBtn; }

 protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void Tick();

  std::function<std::int64_t()> m_freeSpace;
  cInsertDiskWatch m_watch;
  QTimer *m_timer = nullptr;
  int m_readings = 0;
  QLabel *m_diskLbl = nullptr;
  QLabel *m_driveLbl = nullptr;
  QLabel *m_estimateLbl = nullptr;
  QPushButton *m_okBtn = nullptr;
};

}  // namespace pelmar
