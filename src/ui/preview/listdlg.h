// TListDlg: the preview window of a run. It draws cPreviewModel (engine/preview/) and turns
// the buttons, keys and the context menu into the model's commands; every question and message
// goes through the run's cRunUi, so a test can answer them from a script.
//
// It changes the run's candidates (categories, names, pairs added or merged), the run's working
// view values and the profile's source lists. Files are touched only by Rename (both sides),
// and by Open and Compare, which retrieve plain copies into a temporary directory of their own
// (previewfiles.h) that is removed when the window closes.
#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "engine/preview/previewmodel.h"
#include "engine/preview/sourcechange.h"
#include "engine/reports/reporttable.h"
#include "ui/preview/previewlist.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeView;

namespace pelmar {

class cRun;
class cPreviewFiles;
class cPreviewSides;
class cProcessStarter;

class TListDlg final : public QDialog {
  Q_OBJECT
 public:
  // `starter` starts the programs of Open, Show and Compare; `help` opens the manual at a
  // keyword; `sides` renames (null: the run's own sides). All must outlive the window.
  TListDlg(cRun &run, cProcessStarter &starter, std::function<void(const QString &)> help,
           cPreviewSides *sides = nullptr, QWidget *parent = nullptr);
  ~TListDlg() override;

  cPreviewModel &Model() { return m_model; }
  QTreeView *List() const { return m_list; }
  // The tool bar's buttons by their hint ("Sort by name", "Filter: Delete", ...).
  QAction *ToolAction(const QString &hint) const;
  QPushButton *OkBtn() const { return m_okBtn; }
  QPushButton *CancelBtn() const { return m_cancelBtn; }
  QPushButton *CategoryBtn(std::uint16_t category) const;
  QLabel *CountLbl(std::uint16_t category) const;
  QLabel *TransferLbl() const { return m_transferLbl; }
  QLabel *SourceSpaceLbl() const { return m_srcSpaceLbl; }
  QLabel *DestinationSpaceLbl() const { return m_destSpaceLbl; }
  // The row menu as it would open for the present selection.
  std::unique_ptr<QMenu> RowMenu();
  cPreviewEnables Enables() const { return m_enables; }
  // The temporary directory of retrieved copies (empty when none was made).
  QString TempDir() const;

  // The selected rows as row values, in list order; selecting by row values.
  cPreviewRowList SelectedRows() const;
  void SelectRows(const cPreviewRowList &rows);

  // Commands (the buttons, keys and menu call these).
  void SetCategory(std::uint16_t category);
  void AskDelete();  // the Delete key: asks first
  void CycleRow(int position);
  void OpenFiles(bool source, bool destination);
  void ShowDirectories(bool source, bool destination);
  void CopyNames(eCopyNames what);
  void RenameBoth();
  void RenameLike(bool sourceLikeDestination);
  void CompareExternally();
  void CompareInternally();
  void CompareNames(bool directories);
  void OpenFolders(eFolderScope scope, bool open);
  void ChangeSource(const cSourceChange &change);
  void RereadFreeSpace();
  void IdentifyFileType();
  // Shortcuts on the desktop (`desktop`: the folder; empty: the user's desktop folder).
  void CreateShortcuts(bool source, bool destination, const QString &desktop = {});

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  // Minimizing the preview minimizes the whole application: the other visible windows too.
  void changeEvent(QEvent *event) override;

 private:
  void BuildToolBar();
  void BuildButtons();
  void BuildShortcuts();
  void SyncToolBar();
  void AfterRowsChanged(const cPreviewRowList &keep);
  void AfterCategoriesChanged();
  void UpdateTotals();
  void UpdateEnables();
  int Ask(const QString &text, unsigned buttons, int defaultAnswer, const QString &key = {});
  void Inform(const QString &text);
  void ContextMenu(const QPoint &at);
  void Print();
  QString Caption(const QString &title) const;
  QString SideLabel(bool source) const;
  // The report of a destination file that could not be retrieved, by the kind of destination.
  eReportKey NotRetrievedKey() const;

  cRun &m_run;
  cPreviewModel m_model;
  std::function<void(const QString &)> m_help;
  std::unique_ptr<cPreviewSides> m_ownSides;
  cPreviewSides *m_sides;
  std::unique_ptr<cPreviewFiles> m_files;
  cPreviewLook m_look;
  cPreviewListModel *m_listModel = nullptr;
  TPreviewDelegate *m_delegate = nullptr;
  QTreeView *m_list = nullptr;
  QToolBar *m_toolBar = nullptr;
  QHash<QString, QAction *> m_tools;
  QLabel *m_countLbl[4] = {};
  QLabel *m_transferLbl = nullptr;
  QLabel *m_srcDriveLbl = nullptr, *m_srcSpaceLbl = nullptr, *m_destDriveLbl = nullptr, *m_destSpaceLbl = nullptr;
  QPushButton *m_categoryBtn[4] = {};
  QPushButton *m_openBtn = nullptr, *m_okBtn = nullptr, *m_cancelBtn = nullptr, *m_helpBtn = nullptr, *m_printBtn = nullptr;
  cPreviewEnables m_enables;
  bool m_comparing = false;
};

}  // namespace pelmar
