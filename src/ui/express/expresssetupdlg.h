// TExpressSetupDlg ("Express Setup"): the whole job on one page. The source drive and a tree
// with ticks for the source directories; the destination as a directory, a Zip archive or an
// FTP server; the files to compare and to exclude; then "Restore", "Sync" or "Backup", which
// choose the direction and confirm. With "Set other settings automatically" every other setting
// gets a fixed preset, listed before it is applied. The dialog works on a copy (cExpressForm);
// a confirmed dialog writes it into the settings object, Cancel leaves the settings as they were.
// Rules: expressrules.h.
//
// Use: TExpressSetupDlg dlg(parameters, ui, parent);
//      if (dlg.exec() == QDialog::Accepted && dlg.RunAfterwards()) ...
#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <functional>

#include "ui/express/expressrules.h"
#include "ui/profile/destinationdlgserver.h"
#include "ui/profile/logindlgrules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace pelmar {

class cMountTable;
class cParameters;
class cRunUi;
class TDirectoryTree;
class TSelectableDirectoryTree;

class TExpressSetupDlg : public QDialog {
  Q_OBJECT
 public:
  // `mounts` null: the system's mount table.
  TExpressSetupDlg(cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr, const cMountTable *mounts = nullptr);

  // The questions of the direction buttons; tests replace them.
  cExpressQuestions Questions;
  // Reads a server directory; tests replace it (default: ListServerDirectories).
  cServerLister ServerLister;
  // Asks for the login when the profile's user name or password is empty (see TDestinationDlg).
  std::function<bool(const QString &, const QString &, const QString &, cLoginValues *)> AskLogin;
  // "Zip options ..." and "FTP options ...": the options dialog at a page (32, 48); empty: not offered.
  std::function<void(int)> OpenOptions;

  // Set when the dialog closed confirmed: run unless "Do not run immediately" was ticked.
  bool RunAfterwards() const { return m_runAfterwards; }
  const cExpressForm &Form() const { return m_form; }

  QComboBox *SrcDriveCbo() const { return m_srcDrive; }
  TSelectableDirectoryTree *SrcDirectoryTvw() const { return m_srcTree; }
  QPushButton *TypeButton(std::uint8_t type) const;
  QLineEdit *DestDriveEdt() const { return m_destDriveEdt; }
  QLineEdit *DestDirectoryEdt() const { return m_destDirectoryEdt; }
  QLineEdit *DestArchiveEdt() const { return m_destArchiveEdt; }
  QLineEdit *DestServerEdt() const { return m_destServerEdt; }
  QComboBox *DestDriveCbo() const { return m_destDrive; }
  TDirectoryTree *DestDirectoryTvw() const { return m_destTree; }
  QTreeWidget *DestArchiveLvw() const { return m_archives; }
  TDirectoryTree *DestServerTvw() const { return m_serverTree; }
  QLineEdit *CompareEdt() const { return m_compareEdt; }
  QLineEdit *ExcludeEdt() const { return m_excludeEdt; }
  QCheckBox *ShowPreviewChk() const { return m_showPreview; }
  QCheckBox *SetDefaultsChk() const { return m_setDefaults; }
  QCheckBox *DontRunChk() const { return m_dontRun; }
  QPushButton *Button(const QString &objectName) const;

  // Commands, as their controls give them.
  void SetType(std::uint8_t type);
  void ChangeSourceDrive(const QString &drive);
  void Press(eExpressDirection direction);
  void ReadServer();
  // "Select Desktop" / "Select My Documents" of the source tree (variable prefix DESKTOP or MYDOCS).
  void SelectSpecialFolder(const QString &prefix);

 protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  QWidget *BuildSource();
  QWidget *BuildDestination();
  QWidget *BuildBottom();
  void FillDriveList(QComboBox *combo, const QString &drive);
  void SetDestinationDrive(const QString &drive);
  void RefreshArchives();
  void ShowDestinationDirectory();
  void ShowArchiveInList();
  void ReadFields();
  QString Expand(const QString &text) const;

  cParameters &m_p;
  cRunUi &m_ui;
  const cMountTable &m_mounts;
  cExpressForm m_form;
  std::uint8_t m_type = 0;
  bool m_runAfterwards = false;
  bool m_placed = false;
  QString m_shownDrive;  // the drive the source tree shows

  QComboBox *m_srcDrive = nullptr;
  TSelectableDirectoryTree *m_srcTree = nullptr;
  QLabel *m_rememberedLbl = nullptr;
  QLineEdit *m_destDriveEdt = nullptr;
  QLineEdit *m_destDirectoryEdt = nullptr;
  QLineEdit *m_destArchiveEdt = nullptr;
  QLineEdit *m_destServerEdt = nullptr;
  QList<QWidget *> m_driveRow, m_archiveRow, m_serverRow;  // label, field and button
  QComboBox *m_destDrive = nullptr;
  TDirectoryTree *m_destTree = nullptr;
  QTreeWidget *m_archives = nullptr;
  TDirectoryTree *m_serverTree = nullptr;
  QStackedWidget *m_destViews = nullptr;
  QWidget *m_localView = nullptr;
  QLineEdit *m_compareEdt = nullptr;
  QLineEdit *m_excludeEdt = nullptr;
  QCheckBox *m_showPreview = nullptr;
  QCheckBox *m_setDefaults = nullptr;
  QCheckBox *m_dontRun = nullptr;
  cFtpConnection m_connection;
};

}  // namespace pelmar
