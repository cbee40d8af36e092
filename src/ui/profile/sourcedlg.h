// TSourceDlg ("Source"): the source drive and the six lists of directories and file masks of a profile, on two
// pages: "Directories" (drive list, directory tree, the lists of directories to be searched and
// excluded) and "Files" (file listing, the lists of files to be compared, enforced, deleted and
// excluded). The dialog works on a copy (cSourceForm); OK checks it and writes it into the
// settings object, Cancel leaves the settings as they were. Rules: sourcedlgrules.h.
//
// Use: TSourceDlg dlg(parameters, ui, parent); if (dlg.exec() == QDialog::Accepted) ...
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "ui/profile/sourcedlgrules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace pelmar {

class cMountTable;
class cParameters;
class cRunUi;
class TDirectoryTree;
class TDriveList;
class TSpecListBox;

class TSourceDlg : public QDialog {
  Q_OBJECT
 public:
  // `mounts` null: the system's mount table.
  TSourceDlg(cParameters &parameters, cRunUi &ui, QWidget *parent = nullptr, const cMountTable *mounts = nullptr);

  // The two questions of OK; tests replace them.
  cSourceQuestions Questions;

  const cSourceForm &Form() const { return m_form; }
  QTabWidget *Pages() const { return m_pages; }
  QLineEdit *DriveEdt() const { return m_driveEdt; }
  QLineEdit *DirectoryEdt() const { return m_directoryEdt; }
  QLineEdit *FileEdt() const { return m_fileEdt; }
  TSpecListBox *ListBox(eSourceList list) const { return m_lists[size_t(list)]; }
  TDirectoryTree *DirectoryTvw() const { return m_tree; }
  QTreeWidget *FileLvw() const { return m_files; }
  QPushButton *Button(const QString &objectName) const;

  // Commands, as their buttons give them.
  void AddDirectory(bool withSubdirectories);
  void ToggleSubdirectories();
  void AddFiles(bool asType);
  void RemoveSelected(bool filesPage);
  // A drop of the widget `source` onto the list box `target` (what the drag and drop calls).
  void DropOn(eSourceList target, QWidget *source, bool shift);
  // A drop onto the dialog's background: the selected entries of the dragged list go.
  void DropOnBackground(QWidget *source);
  // Selects the entries of a list box (as a click would) and makes the list current.
  void SelectEntries(eSourceList list, const QStringList &entries);

 public Q_SLOTS:
  void accept() override;

 protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

 private:
  QWidget *BuildDirectoriesPage();
  QWidget *BuildFilesPage();
  TSpecListBox *MakeList(eSourceList list, const QString &objectName);
  void ReadFields();
  void ShowFields();
  void ShowList(eSourceList list);
  void ShowCurrentMarks();
  void UpdateEnabled();
  void ReadDrive(const QString &drive);
  void ShowDirectoryInTree();
  void ListFiles();
  void ShowFileInList();
  void CheckField(int which);
  eSourceList ListOf(QWidget *widget, bool *found) const;
  QString Expand(const QString &text) const;

  cParameters &m_p;
  cRunUi &m_ui;
  cSourceForm m_form;
  cFileSort m_sort;
  QTabWidget *m_pages = nullptr;
  QLineEdit *m_driveEdt = nullptr;
  QLineEdit *m_directoryEdt = nullptr;
  QLineEdit *m_fileEdt = nullptr;
  TDriveList *m_drives = nullptr;
  TDirectoryTree *m_tree = nullptr;
  QTreeWidget *m_files = nullptr;
  std::array<TSpecListBox *, kSourceListCount> m_lists{};
  std::array<QLabel *, kSourceListCount> m_marks{};
  bool m_filling = false;
};

}  // namespace pelmar
