// TDestinationDlg ("Destination"): the destination type (directory, Zip archive, FTP server),
// drive, directory, archive and server, the variation, the list of last used servers, and the
// disk dialog. The dialog works on a copy (cDestinationForm); OK checks it and writes it into
// the settings object, Cancel leaves the settings as they were. Rules: destinationdlgrules.h.
//
// Use: TDestinationDlg dlg(parameters, ui, parent); if (dlg.exec() == QDialog::Accepted) ...
#pragma once

#include <QDialog>
#include <functional>

#include "ui/profile/destinationdlgrules.h"
#include "ui/profile/destinationdlgserver.h"
#include "ui/profile/logindlgrules.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace pelmar {

class cMountTable;
class cParameters;
class cRunUi;
class TDirectoryTree;
class TDriveList;

class TDestinationDlg : public QDialog {
  Q_OBJECT
 public:
  // `mounts` null: the system's mount table.
  TDestinationDlg(cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr, const cMountTable *mounts = nullptr);

  // Reads a server directory; tests replace it (default: ListServerDirectories).
  cServerLister ServerLister;
  // Asks for the login when the profile's user name or password is empty: (server, user name,
  // password) -> the expanded values, or false on Cancel. Tests replace it.
  std::function<bool(const QString &, const QString &, const QString &, cLoginValues *)> AskLogin;
  // Edits the disk settings; tests replace it (default: TDiskDlg).
  std::function<bool(cDiskForm *)> EditDisk;
  // "Options ..." with the options section of the chosen type (16, 32, 48); empty: disabled.
  std::function<void(int)> OpenOptions;
  // "Wizard CD/DVD/Blu-ray ...": the drive the confirmed wizard hands back, or empty; empty
  // function: disabled.
  std::function<QString()> OpenCdWizard;

  // The form as the controls hold it now.
  cDestinationForm Form() const;
  QPushButton *TypeButton(std::uint8_t type) const;
  QPushButton *Button(const QString &objectName) const;
  QLineEdit *DriveEdt() const { return m_driveEdt; }
  QLineEdit *DirectoryEdt() const { return m_directoryEdt; }
  QLineEdit *ArchiveEdt() const { return m_archiveEdt; }
  QLineEdit *ServerEdt() const { return m_serverEdt; }
  QComboBox *VariationCbo() const { return m_variation; }
  QListWidget *ServerLst() const { return m_servers; }
  QTreeWidget *ArchiveLvw() const { return m_archives; }
  TDirectoryTree *DirectoryTvw() const { return m_tree; }
  TDirectoryTree *ServerTvw() const { return m_serverTree; }

  void SetType(std::uint8_t type);
  // "Read directories from server".
  void ReadServer();

 public Q_SLOTS:
  void accept() override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildFields();
  void ShowServers();
  void RefreshArchives();
  void ShowArchiveInList();
  void ShowDirectoryInTree();
  void CheckField(int which);
  QString Expand(const QString &text) const;

  cParameters &m_p;
  cRunUi &m_ui;
  cDestinationForm m_form;  // the values the controls do not hold themselves (servers, disk)
  std::uint8_t m_type = 0;
  QLineEdit *m_driveEdt = nullptr;
  QLineEdit *m_directoryEdt = nullptr;
  QLineEdit *m_archiveEdt = nullptr;
  QLineEdit *m_serverEdt = nullptr;
  QComboBox *m_variation = nullptr;
  QListWidget *m_servers = nullptr;
  QTreeWidget *m_archives = nullptr;
  TDriveList *m_drives = nullptr;
  TDirectoryTree *m_tree = nullptr;
  TDirectoryTree *m_serverTree = nullptr;
  QStackedWidget *m_trees = nullptr;
  QWidget *m_drivePanel = nullptr;
  QWidget *m_archivePanel = nullptr;
  QWidget *m_serverPanel = nullptr;
  cFtpConnection m_connection;  // the login of the last server reading, for the tree's nodes
  bool m_filling = false;
};

}  // namespace pelmar
