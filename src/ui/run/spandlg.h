// TSpanDlg: the settings dialog of splitting a Zip archive to disks after a run and merging it
// from them before the next ("Split & merge ..." of the Zip options). It draws cSpanDlgRules:
// the drive field with its folder browser, the boxes of " Before " and " After " enabled as
// the main boxes allow, and OK, which refuses a drive field that is neither a drive nor holds a
// variable (the field turns red, MISSINGSPECS is shown) and otherwise writes the drive and the
// twelve switches back to the profile. Cancel changes nothing. F1 and Help open the manual.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/run/spandlgrules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pelmar {

class cParameters;

class TSpanDlg : public QDialog {
  Q_OBJECT
 public:
  // `p` gives the first states and receives OK's write-back; it must outlive the dialog.
  TSpanDlg(cParameters &p, std::function<void(const QString &)> showManual, QWidget *parent = nullptr);

  // MISSINGSPECS (tests replace it) and the folder browser (returns the chosen folder, empty
  // when none was chosen).
  std::function<void()> ShowMissingSpecs;
  std::function<QString()> BrowseFolder;

  cSpanForm Form() const;
  QLineEdit *DriveEdt() const { return m_driveEdt; }
  QCheckBox *Box(const char *objectName) const;

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void UpdateEnabled();
  void SetDriveRed(bool red);

  cParameters &m_p;
  std::function<void(const QString &)> m_showManual;
  QLineEdit *m_driveEdt = nullptr;
  QCheckBox *m_mergeChk = nullptr, *m_mergeTouchChk = nullptr, *m_mergeNotExistChk = nullptr,
            *m_mergeEjectChk = nullptr, *m_mergeNotLastChk = nullptr;
  QCheckBox *m_splitChk = nullptr, *m_splitTouchChk = nullptr, *m_splitDifferencesChk = nullptr,
            *m_splitWarnChk = nullptr, *m_splitEjectChk = nullptr, *m_splitNotLastChk = nullptr,
            *m_splitDeleteChk = nullptr;
};

}  // namespace pelmar
