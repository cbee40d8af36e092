// The browsing widgets that the source and destination dialogs share: the drive list (the
// mounted file systems with their labels and kinds), the directory tree of one drive, and the
// list box of directories or masks that takes part in dragging.
#pragma once

#include <QListWidget>
#include <QString>
#include <QTreeWidget>
#include <functional>

namespace pelmar {

class cMountTable;

// The mounted file systems, one row each: mount point, label and kind. The kernel's own file
// systems are left out. With `details` (the profile's DiskInfo) the file system type and the
// mounted device are shown too. With UseSharedList the list also shows the network shares the
// person added (context menu "Add network share ...", kept in the options file) and, while
// browsing is on, the network locations of the desktop (drivelistrules.h).
class TDriveList : public QTreeWidget {
  Q_OBJECT
 public:
  TDriveList(const cMountTable &mounts, bool details, QWidget *parent = nullptr);
  // Writes the added shares back into the options file when they changed.
  ~TDriveList() override;
  // Reads the shares added to the list `prefix` ("Src", "Dest", "Profiles") from `optionsFile`
  // (none when it is empty) and shows them; `browse` (BrowseNetwork) adds the network
  // locations. Gives the list its context menu.
  void UseSharedList(const QString &optionsFile, QStringView prefix, bool browse);
  // Reads the mount table anew.
  void Refresh();
  const QStringList &AddedShares() const { return m_shares; }
  // The context menu's commands. AddShareFrom offers the network locations not listed yet and
  // takes the one chosen or typed; returns whether a share was added.
  bool AddShareFrom(const QString &chosen);
  void RemoveAddedShares();
  // Where the network locations are found; tests replace them.
  std::function<QString()> GvfsDir;
  std::function<QStringList(const QString &dir)> ListDir;
  // Asks for a share among `offered` (editable); "" when cancelled.
  std::function<QString(const QStringList &offered)> AskShare;
  // The network locations as the list would offer them now.
  QStringList NetworkLocationsNow() const;
  // Selects the row of `drive` (exact mount point); nothing selected when it is not listed.
  void SelectDrive(const QString &drive);
  QString SelectedDrive() const;

 Q_SIGNALS:
  void DriveChosen(const QString &drive);

 private:
  void ShowMenu(const QPoint &at);

  const cMountTable &m_mounts;
  bool m_details;
  bool m_browse = false;
  QString m_optionsFile;
  QString m_prefix;
  QStringList m_shares;
  bool m_sharesChanged = false;
};

// The directories of one drive as a tree; a node is expanded (read) when opened. Symbolic links
// are not followed. Paths are relative directories of the drive ("/", "/Data/", "/Data/Sub/").
class TDirectoryTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TDirectoryTree(QWidget *parent = nullptr);
  // Reads the top of `root` (an absolute directory); an unreadable root gives an empty tree.
  void SetRoot(const QString &root);
  const QString &Root() const { return m_root; }
  // Expands down to `directory` and selects it; returns the path of the deepest node reached
  // (with the tree's spelling), "" when the tree is empty.
  QString ShowDirectory(const QString &directory);
  // The relative directory of the selected node, "" when none is selected.
  QString SelectedDirectory() const;
  // Sub-directories of a node are listed by this function: (relative directory) -> names.
  // Tests and the server tree replace it.
  std::function<QStringList(const QString &)> ListDirectories;

 Q_SIGNALS:
  void DirectoryChosen(const QString &directory);

 protected:
  void startDrag(Qt::DropActions actions) override;

 private:
  void Fill(QTreeWidgetItem *item);
  QString m_root;
};

// The file listing ("Name", "Type"); its selected rows can be dragged onto a file list.
class TFileListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TFileListView(QWidget *parent = nullptr);

 protected:
  void startDrag(Qt::DropActions actions) override;
};

// One of the six list boxes of the source dialog: sorted, multi-select, a drag source and a
// drop target. What a drop means is the dialog's: it gets the widget the drag came from and
// whether Shift was held.
class TSpecListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TSpecListBox(QWidget *parent = nullptr);
  std::function<bool(QWidget *source)> AcceptsFrom;
  std::function<void(QWidget *source, bool shift)> Dropped;
  std::function<void()> BecameCurrent;
  std::function<void()> DeletePressed;

 protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void startDrag(Qt::DropActions actions) override;
};

// Opens `directory` (absolute) with the file manager of the program options (`program` ShowA
// and its `parameters` ShowB, both expanded by the caller); a directory that does not exist is
// replaced by its nearest existing parent. Failures stay silent.
void ShowInFileManager(const QString &program, const QString &parameters, const QString &directory);

// Gives a directory tree the context menu "Show directory in file manager", enabled while a node
// is selected and `program` gives a program; `directoryOf` gives the absolute path of a
// relative directory of the tree.
void AddFileManagerMenu(TDirectoryTree *tree, std::function<QString()> program, std::function<QString()> parameters,
                        std::function<QString(const QString &)> directoryOf);

// Starts a drag that carries only the identity of its source widget (the drop asks the source).
void StartSourceDrag(QWidget *source);

}  // namespace pelmar
