// TBatchProfilesDlg ("Profiles"): the list of profiles that a batch file runs, each with its
// continue condition. Profiles are chosen by drive, directory and name (typed, or picked from
// the mounted drives, the directory tree and the profiles found there), added after the
// selected rows, moved with wrap-around, toggled, viewed and opened in a second copy of the
// program. It edits rows (batchrows.h); OK writes them into the batch file and marks it
// modified when they differ; Cancel changes nothing.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/batch/batchrows.h"

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace pelmar {

class cParameters;
class cMountTable;
class cProcessStarter;
class TDriveList;

class TBatchProfilesDlg : public QDialog {
  Q_OBJECT

 public:
  TBatchProfilesDlg(cParameters &parameters, const cMountTable &mounts, QWidget *parent = nullptr);

  const cBatchRows &Rows() const { return m_rows; }
  QLineEdit *DriveEdt() const { return m_drive; }
  QLineEdit *DirectoryEdt() const { return m_directory; }
  QLineEdit *ProfileEdt() const { return m_profile; }
  QListWidget *ProfilesLst() const { return m_list; }
  QListWidget *ProfileLvw() const { return m_available; }
  TDriveList *DriveLst() const { return m_drives; }
  QPushButton *Button(const QString &name) const;
  // Selects rows of the batch list as clicks would.
  void SelectRows(const QList<int> &rows);
  // What a drop does (the drag and drop handlers call these): the selected rows of the batch
  // list, or the selected available profiles, dropped onto row `targetRow` (-1: below the last
  // row); the selected rows dropped onto the dialog's background are removed.
  void DropOnList(QWidget *source, int targetRow);
  void DropOnBackground(QWidget *source);

  // Services; tests replace them.
  std::function<void(const QString &key, const QString &text)> Report;
  std::function<void(const QString &path)> ViewProfile;
  cProcessStarter *Processes = nullptr;
  std::function<void(const QString &topic)> ShowHelp;

 public Q_SLOTS:
  void accept() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  void ShowRows();
  void TakeSelection();
  void UpdateEnabled();
  void FillAvailableProfiles();
  void AddRows();
  void Verify(int field);
  QString Expand(const QString &text) const;
  QString JoinedPath(const cBatchRow &row) const;

  cParameters &m_p;
  const cMountTable &m_mounts;
  cBatchRows m_rows;
  QLineEdit *m_drive = nullptr;
  QLineEdit *m_directory = nullptr;
  QLineEdit *m_profile = nullptr;
  TDriveList *m_drives = nullptr;
  QTreeView *m_tree = nullptr;
  QFileSystemModel *m_model = nullptr;
  QListWidget *m_available = nullptr;
  QListWidget *m_list = nullptr;
  bool m_showing = false;
};

// Whether the three fields are well formed (after expansion): the drive an absolute directory
// path, the directory beginning and ending with the separator without a doubled one, the
// profile a valid profile name.
bool IsValidBatchDrive(const QString &drive);
bool IsValidBatchDirectory(const QString &directory);

}  // namespace pelmar
