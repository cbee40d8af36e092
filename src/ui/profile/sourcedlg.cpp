/*
 * Runs the "Source" dialog over a working copy of the profile's source settings (m_form), built
 * from the parameters and written back only by a successful OK. Every command follows one cycle.
 * ReadFields copies the typed drive, directory and file text into the form, a form rule changes
 * the form, and then ShowList, ShowFields, ShowCurrentMarks and UpdateEnabled redraw the widgets
 * from it. The six list boxes are indexed by eSourceList, and ListOf maps a widget back to its
 * list for drag and drop. Variables in typed text are expanded only at the moment the text is used
 * on disk or in the tree; the fields and the form keep the unexpanded text.
 */
#include "ui/profile/sourcedlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "engine/search/namerules.h"
#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/log/manualtopic.h"
#include "settings/optionsfilecomponents.h"
#include "ui/profile/fieldmenus.h"
#include "ui/profile/sourcedlgquestions.h"
#include "ui/profile/sourcedlgwidgets.h"

namespace pelmar {
namespace {

// The static local is built on first use and then shared by every dialog that is not given its own
// mount table.
const cMountTable &SystemMounts() {
  static const cSystemMountTable table;
  return table;
}

// One row per list box: which list it is, the object name tests and Button lookups use, and its
// caption.
struct cListInfo {
  eSourceList List;
  const char *Name;
  const char *Caption;
};
// The entries keep the enum's order. Entry i gets the marker m_marks[i], and ShowCurrentMarks
// reads m_marks[i] as the marker of eSourceList(i). The Directories page takes entries 0 and 1,
// the Files page takes 2 to 5.
constexpr cListInfo kLists[kSourceListCount] = {
    {eSourceList::SearchDirectories, "SearchDirectoriesLst", "Directories to be searched:"},
    {eSourceList::ExcludeDirectories, "ExcludeDirectoriesLst", "Directories to be excluded:"},
    {eSourceList::CompareFiles, "CompareFilesLst", "Files to be compared:"},
    {eSourceList::EnforceFiles, "EnforceFilesLst", "Files to be enforced:"},
    {eSourceList::DeleteFiles, "DeleteFilesLst", "Files to be deleted:"},
    {eSourceList::ExcludeFiles, "ExcludeFilesLst", "Files to be excluded:"},
};

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = {}) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  // With auto-default off, a command button does not become the dialog's default when it takes the
  // focus.
  button->setAutoDefault(false);
  return button;
}

// A key that acts only while `widget` has the focus.
QShortcut *WidgetShortcut(const QKeySequence &key, QWidget *widget) {
  auto *shortcut = new QShortcut(key, widget);
  // Widget context lets the same key, Insert, be bound on the tree, the fields and the file view
  // without the shortcuts clashing.
  shortcut->setContext(Qt::WidgetShortcut);
  return shortcut;
}

// The drive or directory field in red after a failed check, white again at the next OK.
// Wide enough for a mount point and a folder or two.
void SetFieldWidth(QLineEdit *edit) { edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 30); }

void MarkRed(QLineEdit *edit, bool red) {
  // An empty style sheet returns the field to its normal look.
  edit->setStyleSheet(red ? QStringLiteral("QLineEdit { background: #ff8080; }") : QString());
}

}  // namespace

TSourceDlg::TSourceDlg(cParameters &parameters, cRunUi &ui, QWidget *parent, const cMountTable *mounts)
    : QDialog(parent), m_p(parameters), m_ui(ui), m_form(cSourceForm::From(parameters)) {
  setObjectName(QStringLiteral("TSourceDlg"));
  setWindowTitle(QStringLiteral("Source"));
  setAcceptDrops(true);
  // A null `mounts` falls back to the shared system table; tests can pass their own.
  m_drives = new TDriveList(mounts ? *mounts : SystemMounts(), m_p.DiskInfo, this);
  m_drives->UseSharedList(m_p.OptionsFile, kDriveListSource, m_p.BrowseNetwork);
  m_pages = new QTabWidget(this);
  m_pages->addTab(BuildDirectoriesPage(), QStringLiteral("Directories"));
  m_pages->addTab(BuildFilesPage(), QStringLiteral("Files"));

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSourceDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Source")); });
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addWidget(buttons);

  // By default the questions of OK are real modal dialogs parented to this one. Assigning other
  // functions to Questions replaces them.
  Questions.AskEmptyDirectories = [this](const cEmptyDirectoriesOffer &offer) { return AskEmptyDirectories(offer, this); };
  Questions.AskEmptyFiles = [this] { return AskEmptyFiles(this); };

  // The form reaches the widgets only after both pages exist. The tree needs its root before
  // ShowDirectory can open the stored directory, and ListFiles reads the fields that ShowFields
  // has just filled.
  for (int i = 0; i < kSourceListCount; ++i) ShowList(eSourceList(i));
  ShowFields();
  // The drive list and the tree get the expanded values, while the fields keep the text with its
  // variables.
  m_drives->SelectDrive(Expand(m_form.Drive));
  m_tree->SetRoot(Expand(m_form.Drive));
  m_tree->ShowDirectory(Expand(m_form.Directory));
  ListFiles();
  ShowCurrentMarks();
  UpdateEnabled();
}

// Expansion reads the parameters at each call, so it always uses their current values.
QString TSourceDlg::Expand(const QString &text) const { return ExpandVariables(text, m_p); }

// findChild returns null when no child carries the name, so the names used in UpdateEnabled must
// match those given in the page builders.
QPushButton *TSourceDlg::Button(const QString &objectName) const { return findChild<QPushButton *>(objectName); }

TSpecListBox *TSourceDlg::MakeList(eSourceList list, const QString &objectName) {
  auto *box = new TSpecListBox(this);
  box->setObjectName(objectName);
  // Another list box is accepted only if it is a different list of the same kind. For example,
  // ExcludeDirectories onto SearchDirectories is accepted, but onto CompareFiles it is refused.
  // Any other source must be the tree for a directory list, or the file view for a file list.
  box->AcceptsFrom = [this, list](QWidget *source) {
    bool found = false;
    const eSourceList from = ListOf(source, &found);
    if (found) return from != list && IsDirectoryList(from) == IsDirectoryList(list);
    return IsDirectoryList(list) ? source == m_tree : source == m_files;
  };
  box->Dropped = [this, list](QWidget *source, bool shift) { DropOn(list, source, shift); };
  // Focusing a box makes it the current list of its page, which moves the marker and changes which
  // commands are enabled.
  box->BecameCurrent = [this, list] {
    m_form.MakeCurrent(list);
    ShowCurrentMarks();
    UpdateEnabled();
  };
  box->DeletePressed = [this, list] {
    m_form.RemoveSelected(list);
    ShowList(list);
    UpdateEnabled();
  };
  // ShowList clears and reselects items, which emits this signal. m_filling stops that refill from
  // overwriting the form's selection with a half-built one.
  connect(box, &QListWidget::itemSelectionChanged, this, [this, box, list] {
    if (m_filling) return;
    QStringList selected;
    for (QListWidgetItem *item : box->selectedItems()) selected << item->text();
    m_form.List(list).Selected = selected;
    UpdateEnabled();
  });
  connect(box, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) {
    // The typed fields are saved first so that EntryClicked works on the current text. ShowFields
    // then shows whatever the form set from the clicked entry.
    ReadFields();
    m_form.EntryClicked(list, item->text());
    ShowFields();
  });
  // The box is stored at its enum index; ListOf and ListBox look it up there.
  m_lists[size_t(list)] = box;
  return box;
}

QWidget *TSourceDlg::BuildDirectoriesPage() {
  auto *page = new QWidget(this);
  // Drive panel
  m_driveEdt = new QLineEdit(page);
  m_driveEdt->setObjectName(QStringLiteral("DriveEdt"));
  auto *readDrive = MakeButton(page, QStringLiteral("ReadDriveBtn"), QStringLiteral("Read"), QStringLiteral("Read directories from drive"));
  auto *checkDrive = MakeButton(page, QStringLiteral("CheckDriveBtn"), QStringLiteral("Check"), QStringLiteral("Verify drive name"));
  // A drive picked from the list goes into the field and is read straight away, without expansion.
  connect(m_drives, &TDriveList::DriveChosen, this, [this](const QString &drive) {
    m_driveEdt->setText(drive);
    ReadDrive(drive);
  });
  connect(readDrive, &QPushButton::clicked, this, [this] {
    // The Read button first rewrites the field in its drive form, then reads the expanded drive.
    m_driveEdt->setText(DriveForm(m_driveEdt->text()));
    ReadDrive(Expand(m_driveEdt->text()));
  });
  // CheckField takes 0 for the drive, 1 for the directory and 2 for the file mask.
  connect(checkDrive, &QPushButton::clicked, this, [this] { CheckField(0); });

  // Directory panel
  m_directoryEdt = new QLineEdit(page);
  m_directoryEdt->setObjectName(QStringLiteral("DirectoryEdt"));
  auto *showDir = MakeButton(page, QStringLiteral("ShowDirectoryBtn"), QStringLiteral("Show"), QStringLiteral("Show directory in tree"));
  auto *checkDir = MakeButton(page, QStringLiteral("CheckDirectoryBtn"), QStringLiteral("Check"), QStringLiteral("Verify directory name"));
  connect(showDir, &QPushButton::clicked, this, [this] { ShowDirectoryInTree(); });
  connect(checkDir, &QPushButton::clicked, this, [this] { CheckField(1); });
  m_tree = new TDirectoryTree(page);
  // Choosing a directory in the tree puts it into the field and lists its files on the Files page.
  connect(m_tree, &TDirectoryTree::DirectoryChosen, this, [this](const QString &directory) {
    m_directoryEdt->setText(directory);
    ListFiles();
  });
  // The file-manager menu gets ShowA expanded and ShowB as it stands. A tree directory is joined
  // to the expanded drive field to give the folder.
  AddFileManagerMenu(
      m_tree, [this] { return Expand(m_p.ProgrammParameters.ShowA); }, [this] { return m_p.ProgrammParameters.ShowB; },
      [this](const QString &directory) { return joinDrive(Expand(DriveForm(m_driveEdt->text())), directory); });
  // Insert adds the tree's directory with subdirectories, and Shift+Insert adds it without them.
  // Insert in the directory field adds with subdirectories.
  auto *insertInTree = WidgetShortcut(QKeySequence(Qt::Key_Insert), m_tree);
  connect(insertInTree, &QShortcut::activated, this, [this] { AddDirectory(true); });
  auto *shiftInsertInTree = WidgetShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), m_tree);
  connect(shiftInsertInTree, &QShortcut::activated, this, [this] { AddDirectory(false); });
  auto *insertInField = WidgetShortcut(QKeySequence(Qt::Key_Insert), m_directoryEdt);
  connect(insertInField, &QShortcut::activated, this, [this] { AddDirectory(true); });

  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Drive:"), page), 0, 0);
  grid->addWidget(m_driveEdt, 0, 1);
  grid->addWidget(readDrive, 0, 2);
  grid->addWidget(checkDrive, 0, 3);
  grid->addWidget(m_drives, 1, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Directory:"), page), 2, 0);
  grid->addWidget(m_directoryEdt, 2, 1);
  grid->addWidget(showDir, 2, 2);
  grid->addWidget(checkDir, 2, 3);
  grid->addWidget(m_tree, 3, 0, 1, 4);
  // The tree takes three times as much spare height as the drive list.
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 3);

  // The two lists and their commands
  auto *lists = new QVBoxLayout;
  // Only the first two kLists entries, the directory lists, go on this page, each under a marker
  // and a caption.
  for (int i = 0; i < 2; ++i) {
    auto *caption = new QHBoxLayout;
    m_marks[size_t(i)] = new QLabel(page);
    caption->addWidget(m_marks[size_t(i)]);
    caption->addWidget(new QLabel(QString::fromUtf8(kLists[i].Caption), page), 1);
    lists->addLayout(caption);
    lists->addWidget(MakeList(kLists[i].List, QString::fromUtf8(kLists[i].Name)), 1);
  }
  auto *commands = new QHBoxLayout;
  auto *add = MakeButton(page, QStringLiteral("AddDirectoryBtn"), QStringLiteral("Add"));
  auto *addSub = MakeButton(page, QStringLiteral("AddSubdirectoriesBtn"), QStringLiteral("Add with subdirectories"));
  auto *toggle = MakeButton(page, QStringLiteral("ToggleBtn"), QStringLiteral("Toggle subdirectories"));
  auto *remove = MakeButton(page, QStringLiteral("RemoveDirectoryBtn"), QStringLiteral("Remove"));
  connect(add, &QPushButton::clicked, this, [this] { AddDirectory(false); });
  connect(addSub, &QPushButton::clicked, this, [this] { AddDirectory(true); });
  connect(toggle, &QPushButton::clicked, this, [this] { ToggleSubdirectories(); });
  // false picks the current list of the Directories page.
  connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(false); });
  auto *commandGrid = new QGridLayout;
  commandGrid->addWidget(add, 0, 0);
  commandGrid->addWidget(addSub, 0, 1);
  commandGrid->addWidget(toggle, 1, 0);
  commandGrid->addWidget(remove, 1, 1);
  commands->addLayout(commandGrid);
  lists->addLayout(commands);

  auto *layout = new QHBoxLayout(page);
  layout->addLayout(grid, 1);
  layout->addLayout(lists, 1);
  // A variable name from a field menu is expanded by wrapping it in percent signs, so NAME becomes
  // %NAME% before Expand.
  const auto expandName = [this](const QString &name) { return Expand(u'%' + name + u'%'); };
  AddFieldMenus(m_driveEdt, eFieldMenu::Drive, expandName);
  SetFieldWidth(m_driveEdt);
  SetFieldWidth(m_directoryEdt);
  AddFieldMenus(m_directoryEdt, eFieldMenu::Directory, expandName);
  return page;
}

QWidget *TSourceDlg::BuildFilesPage() {
  auto *page = new QWidget(this);
  m_fileEdt = new QLineEdit(page);
  m_fileEdt->setObjectName(QStringLiteral("FileEdt"));
  AddFieldMenus(m_fileEdt, eFieldMenu::File, [this](const QString &name) { return Expand(u'%' + name + u'%'); });
  auto *showFile = MakeButton(page, QStringLiteral("ShowFileBtn"), QStringLiteral("Show"), QStringLiteral("Show file in list"));
  auto *checkFile = MakeButton(page, QStringLiteral("CheckFileBtn"), QStringLiteral("Check"), QStringLiteral("Verify file name"));
  connect(showFile, &QPushButton::clicked, this, [this] { ShowFileInList(); });
  connect(checkFile, &QPushButton::clicked, this, [this] { CheckField(2); });
  SetFieldWidth(m_fileEdt);
  m_files = new TFileListView(page);
  // Column 0 holds the name and column 1 the type. The two are joined wherever a row's full text
  // is needed.
  m_files->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
  m_files->setRootIsDecorated(false);
  m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_files->header()->setSectionsClickable(true);
  m_files->header()->setStretchLastSection(false);
  m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // A header click changes the sort key or direction in m_sort, and ListFiles re-sorts and updates
  // the indicator.
  connect(m_files->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    m_sort.Click(column);
    ListFiles();
  });
  connect(m_files, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    // The field gets the same joined text that AddFiles and ShowFileInList use.
    m_fileEdt->setText(item->text(0) + item->text(1));
  });
  // A double click opens the file with the program the desktop associates with it.
  connect(m_files, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    // The folder comes from the expanded fields as typed. The file name comes from the UserRole
    // data that ListFiles stores, not from the column text.
    const QString folder = joinDrive(Expand(m_driveEdt->text()), Expand(m_directoryEdt->text()));
    const QString name = item->data(0, Qt::UserRole).toString();
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(name)));
  });
  m_files->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_files, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    // Unlike the double click, this path passes both fields through DriveForm and DirectoryForm
    // before expanding them.
    const QString folder = joinDrive(Expand(DriveForm(m_driveEdt->text())), Expand(DirectoryForm(m_directoryEdt->text())));
    QMenu menu(m_files);
    QAction *open = menu.addAction(QStringLiteral("Open"));
    // Open needs at least one selected row. The file-manager entry needs a non-empty expanded
    // ShowA.
    open->setEnabled(!m_files->selectedItems().isEmpty());
    QAction *show = menu.addAction(QStringLiteral("Show directory in file manager"));
    show->setEnabled(!Expand(m_p.ProgrammParameters.ShowA).isEmpty());
    // exec blocks until the menu closes. A dismissed menu returns null, which matches neither
    // action.
    QAction *chosen = menu.exec(m_files->viewport()->mapToGlobal(at));
    if (chosen == open) {
      for (QTreeWidgetItem *item : m_files->selectedItems())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(item->data(0, Qt::UserRole).toString())));
    } else if (chosen == show) {
      ShowInFileManager(Expand(m_p.ProgrammParameters.ShowA), m_p.ProgrammParameters.ShowB, folder);
    }
  });
  // Insert in the field or the view adds as type. Shift+Insert in the view adds the plain rows.
  auto *insertInField = WidgetShortcut(QKeySequence(Qt::Key_Insert), m_fileEdt);
  connect(insertInField, &QShortcut::activated, this, [this] { AddFiles(true); });
  auto *insertInView = WidgetShortcut(QKeySequence(Qt::Key_Insert), m_files);
  connect(insertInView, &QShortcut::activated, this, [this] { AddFiles(true); });
  auto *shiftInsertInView = WidgetShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), m_files);
  connect(shiftInsertInView, &QShortcut::activated, this, [this] { AddFiles(false); });

  auto *left = new QGridLayout;
  left->addWidget(new QLabel(QStringLiteral("File:"), page), 0, 0);
  left->addWidget(m_fileEdt, 0, 1);
  left->addWidget(showFile, 0, 2);
  left->addWidget(checkFile, 0, 3);
  left->addWidget(m_files, 1, 0, 1, 4);

  auto *lists = new QGridLayout;
  for (int i = 2; i < kSourceListCount; ++i) {
    // Lists 2 to 5 fill a two-column grid of caption and box pairs. For example, i=2 gives row 0,
    // column 0; i=3 gives row 0, column 1; i=4 gives row 2, column 0; i=5 gives row 2, column 1.
    // Each box sits one row below its caption.
    const int row = (i - 2) / 2 * 2, column = (i - 2) % 2;
    auto *caption = new QHBoxLayout;
    m_marks[size_t(i)] = new QLabel(page);
    caption->addWidget(m_marks[size_t(i)]);
    caption->addWidget(new QLabel(QString::fromUtf8(kLists[i].Caption), page), 1);
    lists->addLayout(caption, row, column);
    lists->addWidget(MakeList(kLists[i].List, QString::fromUtf8(kLists[i].Name)), row + 1, column);
  }
  auto *add = MakeButton(page, QStringLiteral("AddFileBtn"), QStringLiteral("Add"));
  auto *addType = MakeButton(page, QStringLiteral("AddTypeBtn"), QStringLiteral("Add as type"));
  auto *remove = MakeButton(page, QStringLiteral("RemoveFileBtn"), QStringLiteral("Remove"));
  connect(add, &QPushButton::clicked, this, [this] { AddFiles(false); });
  connect(addType, &QPushButton::clicked, this, [this] { AddFiles(true); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(true); });
  auto *commands = new QHBoxLayout;
  commands->addWidget(add);
  commands->addWidget(addType);
  commands->addWidget(remove);
  commands->addStretch(1);
  // Row 4 lies below the second caption and box pair (rows 2 and 3), and the commands span both
  // columns.
  lists->addLayout(commands, 4, 0, 1, 2);

  auto *layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(lists, 1);
  return page;
}

// ----- form and widgets -----

void TSourceDlg::ReadFields() {
  // The text is stored unexpanded, exactly as typed.
  m_form.Drive = m_driveEdt->text();
  m_form.Directory = m_directoryEdt->text();
  m_form.File = m_fileEdt->text();
}

void TSourceDlg::ShowFields() {
  m_driveEdt->setText(m_form.Drive);
  m_directoryEdt->setText(m_form.Directory);
  m_fileEdt->setText(m_form.File);
}

void TSourceDlg::ShowList(eSourceList list) {
  TSpecListBox *box = m_lists[size_t(list)];
  const cSpecList &entries = m_form.List(list);
  // The selection comes from the form's Selected texts. Every item whose text is listed there is
  // selected and scrolled to, so the last one ends up visible.
  m_filling = true;
  box->clear();
  for (const QString &entry : entries.Entries.ToStringList()) {
    auto *item = new QListWidgetItem(entry, box);
    if (entries.Selected.contains(entry)) {
      item->setSelected(true);
      box->scrollToItem(item);
    }
  }
  m_filling = false;
}

void TSourceDlg::ShowCurrentMarks() {
  for (int i = 0; i < kSourceListCount; ++i) {
    const eSourceList list = eSourceList(i);
    // Each page has one current list: CurrentDirectoryList on one and CurrentFileList on the
    // other.
    const bool current = list == m_form.CurrentDirectoryList || list == m_form.CurrentFileList;
    // A marker beside the current list of each page; the add and remove commands act on it.
    m_marks[size_t(i)]->setText(current ? QStringLiteral("\u25B6") : QString());
    // Every label, even an empty one, gets the glyph's width plus 4 pixels, so the captions line
    // up whether or not they are marked.
    m_marks[size_t(i)]->setFixedWidth(m_marks[size_t(i)]->fontMetrics().horizontalAdvance(u'\u25B6') + 4);
  }
}

void TSourceDlg::UpdateEnabled() {
  // The Add buttons stay enabled. Toggle and Remove on the Directories page share one condition,
  // and the Files page's Remove has its own.
  const bool directories = m_form.ListCommandsEnabled(m_form.CurrentDirectoryList);
  Button(QStringLiteral("ToggleBtn"))->setEnabled(directories);
  Button(QStringLiteral("RemoveDirectoryBtn"))->setEnabled(directories);
  Button(QStringLiteral("RemoveFileBtn"))->setEnabled(m_form.ListCommandsEnabled(m_form.CurrentFileList));
}

void TSourceDlg::SelectEntries(eSourceList list, const QStringList &entries) {
  m_form.MakeCurrent(list);
  // The selection is set in the form before the refill. ShowList then selects the items under
  // m_filling, so the signal does not write them back.
  m_form.List(list).Selected = entries;
  ShowList(list);
  ShowCurrentMarks();
  UpdateEnabled();
}

// The returned list means nothing unless *found is true; SearchDirectories is only the value given
// when no box matches.
eSourceList TSourceDlg::ListOf(QWidget *widget, bool *found) const {
  for (int i = 0; i < kSourceListCount; ++i) {
    if (m_lists[size_t(i)] == widget) {
      *found = true;
      return eSourceList(i);
    }
  }
  *found = false;
  return eSourceList::SearchDirectories;
}

// ----- commands -----

void TSourceDlg::AddDirectory(bool withSubdirectories) {
  // The typed directory is saved first so that the form's AddDirectory sees the current text.
  ReadFields();
  m_form.AddDirectory(withSubdirectories);
  ShowList(m_form.CurrentDirectoryList);
  UpdateEnabled();
}

void TSourceDlg::ToggleSubdirectories() {
  m_form.ToggleSubdirectories();
  ShowList(m_form.CurrentDirectoryList);
  UpdateEnabled();
}

void TSourceDlg::AddFiles(bool asType) {
  ReadFields();
  QStringList rows;
  // Selected rows count only while the file view has the focus, as with Insert pressed there. From
  // the buttons or the field, rows stays empty and the form gets only what ReadFields stored.
  if (m_files->hasFocus())
    for (QTreeWidgetItem *item : m_files->selectedItems()) rows << item->text(0) + item->text(1);
  m_form.AddFiles(asType, rows);
  ShowList(m_form.CurrentFileList);
  UpdateEnabled();
}

void TSourceDlg::RemoveSelected(bool filesPage) {
  const eSourceList list = filesPage ? m_form.CurrentFileList : m_form.CurrentDirectoryList;
  m_form.RemoveSelected(list);
  ShowList(list);
  UpdateEnabled();
}

// The target becomes current first. Entries from another list are moved and that list is redrawn.
// A tree directory is added with subdirectories unless Shift is held. File rows are added with the
// flag that Insert (true) and Shift+Insert (false) give AddFiles.
void TSourceDlg::DropOn(eSourceList target, QWidget *source, bool shift) {
  bool found = false;
  const eSourceList from = ListOf(source, &found);
  m_form.MakeCurrent(target);
  if (found) {
    m_form.MoveSelected(from, target);
    ShowList(from);
  } else if (source == m_tree && IsDirectoryList(target)) {
    const QString directory = m_tree->SelectedDirectory();
    if (!directory.isEmpty()) m_form.AddDirectoryTo(target, directory, !shift);
  } else if (source == m_files && !IsDirectoryList(target)) {
    QStringList rows;
    for (QTreeWidgetItem *item : m_files->selectedItems()) rows << item->text(0) + item->text(1);
    if (!rows.isEmpty()) m_form.AddFilesTo(target, !shift, rows);
  }
  // The target is redrawn even when nothing was added, because MakeCurrent may have changed the
  // markers and the enabled commands.
  ShowList(target);
  ShowCurrentMarks();
  UpdateEnabled();
}

void TSourceDlg::DropOnBackground(QWidget *source) {
  bool found = false;
  const eSourceList from = ListOf(source, &found);
  // Drags from the tree or the file view end here without effect.
  if (!found) return;
  m_form.RemoveSelected(from);
  ShowList(from);
  UpdateEnabled();
}

void TSourceDlg::dragEnterEvent(QDragEnterEvent *event) {
  bool found = false;
  // Only drags that start in one of the six list boxes are accepted over the dialog itself.
  ListOf(qobject_cast<QWidget *>(event->source()), &found);
  if (found) event->acceptProposedAction();
  else event->ignore();
}

void TSourceDlg::dropEvent(QDropEvent *event) {
  event->acceptProposedAction();
  DropOnBackground(qobject_cast<QWidget *>(event->source()));
}

void TSourceDlg::ReadDrive(const QString &drive) {
  // The tree gets the new root first, then reopens the directory in the field (expanded) on it,
  // and the file listing follows.
  m_tree->SetRoot(drive);
  m_tree->ShowDirectory(Expand(m_directoryEdt->text()));
  ListFiles();
}

void TSourceDlg::ShowDirectoryInTree() {
  const QString typed = DirectoryForm(m_directoryEdt->text());
  m_directoryEdt->setText(typed);
  const QString shown = m_tree->ShowDirectory(Expand(typed));
  // The field takes the tree's spelling only when it holds no variables and differs from it in
  // letter case alone.
  if (!ContainsVariable(typed) && shown.compare(typed, Qt::CaseInsensitive) == 0) m_directoryEdt->setText(shown);
  ListFiles();
}

void TSourceDlg::ListFiles() {
  m_files->clear();
  const QString directory = Expand(m_directoryEdt->text());
  const QString drive = Expand(m_driveEdt->text());
  QList<cFileRow> rows;
  // No listing is made when the expanded drive is empty or the directory holds * or ?. Otherwise
  // the files are listed, including hidden and system ones, but not directories.
  if (!drive.isEmpty() && !directory.contains(QLatin1Char('*')) && !directory.contains(QLatin1Char('?'))) {
    const QDir dir(joinDrive(drive, directory));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) rows << FileRowOf(name);
  }
  // Sorting uses the current key and direction of m_sort and the profile's locale.
  m_sort.Sort(rows, m_p.Locale);
  for (const cFileRow &row : rows) {
    auto *item = new QTreeWidgetItem(QStringList{row.Name, row.Extension});
    // The full file name is kept in the row, so opening a file does not depend on how it was split
    // into columns.
    item->setData(0, Qt::UserRole, row.FileName);
    m_files->addTopLevelItem(item);
  }
  m_files->header()->setSortIndicatorShown(true);
  // The indicator shows m_sort's key and direction even when the list is empty.
  m_files->header()->setSortIndicator(m_sort.Key(), m_sort.Ascending(m_sort.Key()) ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TSourceDlg::ShowFileInList() {
  const QString typed = MaskForm(m_fileEdt->text());
  m_fileEdt->setText(typed);
  for (int i = 0; i < m_files->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = m_files->topLevelItem(i);
    const QString text = item->text(0) + item->text(1);
    // The comparison ignores case, and the first matching row wins. With no match, the field keeps
    // the normalized text and the view is left as it was.
    if (text.compare(typed, Qt::CaseInsensitive) != 0) continue;
    m_files->setCurrentItem(item);
    m_files->scrollToItem(item);
    // The field takes the row's exact case, unless it holds variables, which would be lost.
    if (!ContainsVariable(typed)) m_fileEdt->setText(text);
    return;
  }
}

void TSourceDlg::CheckField(int which) {
  // Each check normalizes and expands the field, and the report names the expanded value.
  const cReportContext context = ReportContextFor(m_ui, m_p);
  if (which == 0) {
    const QString drive = Expand(DriveForm(m_driveEdt->text()));
    ShowReport(context, IsValidDriveName(drive, true) ? eReportKey::GOODDRIVE : eReportKey::BADDRIVE, drive);
  } else if (which == 1) {
    const QString directory = Expand(DirectoryForm(m_directoryEdt->text()));
    ShowReport(context, IsValidDirectoryName(directory, true) ? eReportKey::GOODDIRECTORY : eReportKey::BADDIRECTORY,
               directory);
  } else {
    const QString mask = Expand(MaskForm(m_fileEdt->text()));
    ShowReport(context, IsValidFileMask(mask) ? eReportKey::GOODFILEWITHWILDCARDS : eReportKey::BADFILEWITHWILDCARDS,
               mask);
  }
}

void TSourceDlg::accept() {
  // The typed text goes into the form before the check, and the drive field loses any red left by
  // an earlier failed OK.
  ReadFields();
  MarkRed(m_driveEdt, false);
  // CheckOk may ask the two questions through Questions and add entries, so all fields and lists
  // are redrawn afterwards.
  const cSourceOkOutcome outcome = m_form.CheckOk(Questions);
  ShowFields();
  for (int i = 0; i < kSourceListCount; ++i) ShowList(eSourceList(i));
  UpdateEnabled();
  // A negative page leaves the visible page unchanged.
  if (outcome.Page >= 0) m_pages->setCurrentIndex(outcome.Page);
  // With a bad drive the dialog stays open with the drive field red and focused.
  if (outcome.BadDrive) {
    MarkRed(m_driveEdt, true);
    m_driveEdt->setFocus();
    ShowReport(ReportContextFor(m_ui, m_p), eReportKey::MISSINGSPECS);
    return;
  }
  // When the search list holds entries, the tree is moved to the form's directory (expanded).
  if (!m_form.List(eSourceList::SearchDirectories).Entries.IsEmpty()) m_tree->ShowDirectory(Expand(m_form.Directory));
  // The settings object is written only when CheckOk says the dialog may close. Otherwise the
  // dialog stays open with the form as it is now.
  if (!outcome.Close) return;
  m_form.ApplyTo(m_p);
  QDialog::accept();
}

}  // namespace pelmar
