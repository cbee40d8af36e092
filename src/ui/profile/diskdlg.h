// TDiskDlg ("Disk - Quindrel Pelmar 6"): the label check, the formatting offer and the eject of
// the destination disk. It edits the destination dialog's copy (cDiskForm), which reaches the
// settings only when the destination dialog is confirmed. Rules: cDiskForm in
// destinationdlgrules.h.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/profile/destinationdlgrules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pelmar {

class TDiskDlg : public QDialog {
  Q_OBJECT
 public:
  // `drive`: the destination dialog's drive, expanded. `expand` expands a text's variables.
  TDiskDlg(const cDiskForm &form, const QString &drive, std::function<QString(const QString &)> expand,
           QWidget *parent = nullptr);

  cDiskForm Form() const;
  QCheckBox *CheckLabelChk() const { return m_check; }
  QLineEdit *LabelEdt() const { return m_label; }
  QPushButton *Button(const QString &objectName) const;

  // The volume label of a drive; false when it cannot be read. Tests replace it.
  std::function<bool(const QString &drive, QString *label)> ReadLabel;
  // Shows the label check's message; tests replace it.
  std::function<void(const QString &)> ShowMessage;

 private:
  void UpdateEnabled();

  QString m_drive;
  std::function<QString(const QString &)> m_expand;
  QCheckBox *m_check = nullptr;
  QLineEdit *m_label = nullptr;
  QCheckBox *m_format = nullptr;
  QCheckBox *m_eject = nullptr;
};

}  // namespace pelmar
