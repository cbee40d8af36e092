/*
 * Builds and runs the express setup dialog: a source drive and tickable directory tree, a
 * destination of one of three types (directory, zip archive, FTP server) with its fields and
 * views, and the mask fields, options and direction buttons at the bottom. The constructor copies
 * the profile into a cExpressForm (m_form) and builds the widgets, but drive lists and trees are
 * only filled on the first showEvent. Source actions write straight into m_form, while destination
 * actions work on the edit fields. A direction button copies every widget into m_form
 * (ReadFields), lets m_form.Press decide with the dialog's Questions callbacks, and then either
 * keeps the dialog open with focus on the failing part or applies the form to the parameters and
 * accepts.
 */
#include "ui/express/expresssetupdlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/express/expresspresetdlg.h"
#include "ui/express/selectabledirectorytree.h"
#include "ui/log/manualtopic.h"
#include "ui/options/settingbinder.h"
#include "ui/profile/fieldmenus.h"
#include "ui/profile/logindlg.h"
#include "ui/profile/serverreading.h"
#include "ui/profile/sourcedlgquestions.h"
#include "ui/profile/sourcedlgwidgets.h"
#include "ui/run/copywnd.h"

namespace pelmar {
namespace {

// One cSystemMountTable is built on the first call and shared by every dialog constructed without
// its own mounts table.
const cMountTable &SystemMounts() {
  static const cSystemMountTable table;
  return table;
}

// Lists the subdirectory names under root joined with relative, hidden ones included and symbolic
// links, "." and ".." left out, sorted by name ignoring case in locale order. An empty root gives
// an empty list without touching the file system.
QStringList LocalDirectories(const QString &root, const QString &relative) {
  if (root.isEmpty()) return {};
  const QDir dir(joinDrive(root, relative));
  return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                       QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

// autoDefault is off, so a focused button does not become the dialog's default and Enter in an
// edit field does not press it. The object name lets Button and TypeButton find the button again.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = {}) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  button->setAutoDefault(false);
  return button;
}

QLineEdit *MakeEdit(QWidget *parent, const QString &name) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// Bold and 15% larger than the label's default font, e.g. 9 pt becomes 10.35 pt.
QLabel *Heading(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.15);
  label->setFont(font);
  return label;
}

// An empty style sheet returns the field to its normal look, so a mark set by an earlier Press can
// be cleared.
void MarkRed(QLineEdit *edit, bool red) {
  edit->setStyleSheet(red ? QStringLiteral("QLineEdit { background: #ff0000; color: white; }") : QString());
}

}  // namespace

// m_form is taken from the parameters before any widget exists, and every field filled below reads
// from it rather than from the parameters.
TExpressSetupDlg::TExpressSetupDlg(cParameters &parameters, cRunUi &ui, QWidget *parent, const cMountTable *mounts)
    : QDialog(parent), m_p(parameters), m_ui(ui), m_mounts(mounts ? *mounts : SystemMounts()),
      m_form(cExpressForm::From(parameters)) {
  setObjectName(QStringLiteral("TExpressSetupDlg"));
  setWindowTitle(QStringLiteral("Express Setup - Pelmar 6"));
  // ServerLister, AskLogin and the Questions callbacks are members set here; later code calls them
  // through these members.
  ServerLister = ListServerDirectories;
  // Asks for credentials with this dialog as parent, expanding variables against the same
  // parameters. On cancel it returns false and leaves *values as the caller filled it.
  AskLogin = [this](const QString &server, const QString &user, const QString &password, cLoginValues *values) {
    TPasswordDlg dialog(server, user, password, [this](const QString &text) { return Expand(text); }, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    *values = dialog.Values();
    return true;
  };
  // m_form.Press calls these when it needs an answer; each shows its question with this dialog as
  // parent.
  Questions.AskEmptyDirectories = [this](const cEmptyDirectoriesOffer &offer) { return AskEmptyDirectories(offer, this); };
  Questions.AskEmptyFiles = [this] { return AskEmptyFiles(this); };
  Questions.ConfirmPreset = [this](const std::vector<cPresetChange> &changes) { return ConfirmPresetChanges(changes, this); };

  // Source and destination share the width equally, and neither side can be dragged shut.
  auto *splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(BuildSource());
  splitter->addWidget(BuildDestination());
  splitter->setChildrenCollapsible(false);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addWidget(BuildBottom());

  // Fields as stored (variables not expanded).
  m_destDriveEdt->setText(m_form.DestDrive);
  m_destDirectoryEdt->setText(m_form.DestDirectory);
  m_destArchiveEdt->setText(m_form.DestArchive);
  m_destServerEdt->setText(m_form.DestServer);
  ShowWholeText(m_compareEdt, m_form.Compare);
  ShowWholeText(m_excludeEdt, m_form.Exclude);
  m_showPreview->setChecked(m_form.ShowPreview);
  // Always starts ticked, whatever the form holds.
  m_setDefaults->setChecked(true);

  // Hints follow the program option.
  if (!m_p.ProgrammParameters.Tooltips)
    for (QWidget *widget : findChildren<QWidget *>()) widget->setToolTip(QString());

  // The minimum size grows with logical DPI above 96 and never shrinks below it: at 144 dpi the
  // scale is 1.5 and the minimum becomes 1200×600·1.5 = 1200×900, while at 72 dpi it stays
  // 800×600.
  const qreal scale = std::max<qreal>(1.0, logicalDpiX() / 96.0);
  setMinimumSize(int(800 * scale), int(600 * scale));
  RestoreRunWindowPosition(*this, m_p.ExpressSetupDialogPos);

  // F1 opens the same manual topic as the Help button.
  auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { OpenManualTopic(QStringLiteral("Express")); });
}

// Resolves %NAME% variables with the profile parameters. The edit fields keep the unexpanded text,
// and this turns it into real paths only where the file system or server is used.
QString TExpressSetupDlg::Expand(const QString &text) const { return ExpandVariables(text, m_p); }

QPushButton *TExpressSetupDlg::Button(const QString &objectName) const { return findChild<QPushButton *>(objectName); }

// A type above kDestFtp falls back to the first name. The names are in the order of the ids
// BuildDestination gives the group's buttons, which SetType receives as the type.
QPushButton *TExpressSetupDlg::TypeButton(std::uint8_t type) const {
  static const char *kNames[] = {"DirectoryBtn", "ZipBtn", "FtpBtn"};
  return Button(QString::fromLatin1(kNames[type <= kDestFtp ? type : 0]));
}

// ----- building -----

QWidget *TExpressSetupDlg::BuildSource() {
  // Builds the left side: drive combo, tickable directory tree, a legend drawn with the tree's own
  // tick icons, the remembered-directories label and the tree's context menu.
  auto *side = new QWidget(this);
  auto *layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 4, 0);
  layout->addWidget(Heading(QStringLiteral("Source"), side));
  m_srcDrive = new QComboBox(side);
  m_srcDrive->setObjectName(QStringLiteral("SrcDriveCbo"));
  m_srcDrive->setToolTip(QStringLiteral("The drive whose directories are shown below"));
  auto *driveRow = new QHBoxLayout;
  driveRow->addWidget(new QLabel(QStringLiteral("Drive:"), side));
  driveRow->addWidget(m_srcDrive, 1);
  layout->addLayout(driveRow);
  // activated fires only on a user choice, not on the setCurrentIndex calls in FillDriveList. The
  // item data holds the bare mount point, not the label shown.
  connect(m_srcDrive, &QComboBox::activated, this, [this](int index) {
    ChangeSourceDrive(m_srcDrive->itemData(index).toString());
  });

  m_srcTree = new TSelectableDirectoryTree(side);
  m_srcTree->setToolTip(QStringLiteral("Click a box to select a directory with all its subdirectories;\n"
                                       "Shift+click selects the directory alone"));
  // ReadFields later overwrites this with the tree's SelectedDirectory, so both paths leave the
  // same value in the form.
  connect(m_srcTree, &TSelectableDirectoryTree::DirectoryChosen, this,
          [this](const QString &directory) { m_form.SelectedDirectory = directory; });
  layout->addWidget(m_srcTree, 1);
  // What the boxes mean, with the boxes themselves.
  auto *legend = new QGridLayout;
  legend->setHorizontalSpacing(6);
  // Below marks the icon for an unticked directory with ticked directories under it.
  const struct {
    eTick Tick;
    bool Below;
    const char *Text;
  } kLegend[] = {{eTick::WithSubdirectories, false, "with all subdirectories (click)"},
                 {eTick::Alone, false, "this directory alone (Shift+click)"},
                 {eTick::None, true, "directories below are selected"}};
  // column counts grid rows: each entry takes one row, with the icon in column 0 and the text in
  // column 1.
  int column = 0;
  for (const auto &entry : kLegend) {
    auto *icon = new QLabel(side);
    icon->setPixmap(TickIcon(entry.Tick, entry.Below).pixmap(QSize(16, 16)));
    legend->addWidget(icon, column, 0);
    legend->addWidget(new QLabel(QString::fromLatin1(entry.Text), side), column, 1);
    ++column;
  }
  legend->setColumnStretch(1, 1);
  legend->setVerticalSpacing(2);
  layout->addLayout(legend);
  m_rememberedLbl = new QLabel(side);
  m_rememberedLbl->setObjectName(QStringLiteral("RememberedLbl"));
  m_rememberedLbl->setWordWrap(true);
  layout->addWidget(m_rememberedLbl);

  m_srcTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_srcTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(m_srcTree);
    QAction *desktop = menu.addAction(QStringLiteral("Select Desktop"));
    QAction *documents = menu.addAction(QStringLiteral("Select My Documents"));
    QAction *show = menu.addAction(QStringLiteral("Show directory in file manager"));
    // Enabled only when a directory is selected and ShowA is not empty.
    show->setEnabled(!m_srcTree->SelectedDirectory().isEmpty() && !m_p.ProgrammParameters.ShowA.isEmpty());
    menu.addSeparator();
    QAction *forget = menu.addAction(QStringLiteral("Forget remembered directories"));
    forget->setEnabled(!m_form.Source.Remembered.IsEmpty());
    // exec blocks until the menu closes. Dismissing it returns null, which matches none of the
    // actions below.
    QAction *chosen = menu.exec(m_srcTree->viewport()->mapToGlobal(at));
    if (chosen == desktop) SelectSpecialFolder(QStringLiteral("DESKTOP"));
    if (chosen == documents) SelectSpecialFolder(QStringLiteral("MYDOCS"));
    if (chosen == show)
      ShowInFileManager(Expand(m_p.ProgrammParameters.ShowA), m_p.ProgrammParameters.ShowB,
                        joinDrive(m_shownDrive, m_srcTree->SelectedDirectory()));
    if (chosen == forget) {
      m_form.Source.Forget();
      m_rememberedLbl->clear();
    }
  });
  return side;
}

// Builds the right side: type buttons, the server/drive/directory/archive rows, and a stack with
// the local views (drive combo, directory tree, archive list) and the server tree.
QWidget *TExpressSetupDlg::BuildDestination() {
  auto *side = new QWidget(this);
  auto *layout = new QVBoxLayout(side);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->addWidget(Heading(QStringLiteral("Destination"), side));

  auto *types = new QHBoxLayout;
  // The button group is exclusive, so only one type stays checked. Its ids 0 to 2 go to SetType as
  // the destination type.
  auto *group = new QButtonGroup(this);
  const QStringList names{QStringLiteral("DirectoryBtn"), QStringLiteral("ZipBtn"), QStringLiteral("FtpBtn")};
  const QStringList texts{QStringLiteral("Directory"), QStringLiteral("Zip archive"), QStringLiteral("FTP server")};
  for (int i = 0; i < 3; ++i) {
    auto *button = MakeButton(side, names[i], texts[i]);
    button->setCheckable(true);
    group->addButton(button, i);
    types->addWidget(button);
  }
  types->addStretch(1);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { SetType(std::uint8_t(id)); });
  layout->addLayout(types);

  // Wraps a variable name in percent signs before expanding, e.g. DESKTOP_DRIVE becomes
  // Expand("%DESKTOP_DRIVE%").
  const auto expandName = [this](const QString &name) { return Expand(u'%' + name + u'%'); };
  auto *grid = new QGridLayout;
  // Returns the row's three widgets so SetType can show or hide them together. The directory row's
  // list is dropped because that row is visible for every type.
  const auto row = [&](int r, const QString &caption, QLineEdit *edit, QPushButton *button) {
    auto *label = new QLabel(caption, side);
    label->setBuddy(edit);
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(button, r, 2);
    return QList<QWidget *>{label, edit, button};
  };
  m_destServerEdt = MakeEdit(side, QStringLiteral("DestServerEdt"));
  auto *readServer = MakeButton(side, QStringLiteral("ReadServerBtn"), QStringLiteral("Read"), QStringLiteral("Read directories from server"));
  m_destDriveEdt = MakeEdit(side, QStringLiteral("DestDriveEdt"));
  auto *readDrive = MakeButton(side, QStringLiteral("ReadDriveBtn"), QStringLiteral("Read"), QStringLiteral("Read directories from drive"));
  m_destDirectoryEdt = MakeEdit(side, QStringLiteral("DestDirectoryEdt"));
  auto *showDirectory = MakeButton(side, QStringLiteral("ShowDirectoryBtn"), QStringLiteral("Show"), QStringLiteral("Show directory in tree"));
  m_destArchiveEdt = MakeEdit(side, QStringLiteral("DestArchiveEdt"));
  auto *showArchive = MakeButton(side, QStringLiteral("ShowArchiveBtn"), QStringLiteral("Show"), QStringLiteral("Show archive in list"));
  // The rows that come and go with the type are shown and hidden as one.
  m_serverRow = row(0, QStringLiteral("Server:"), m_destServerEdt, readServer);
  m_driveRow = row(1, QStringLiteral("Drive:"), m_destDriveEdt, readDrive);
  row(2, QStringLiteral("Directory:"), m_destDirectoryEdt, showDirectory);
  m_archiveRow = row(3, QStringLiteral("Archive:"), m_destArchiveEdt, showArchive);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  // OpenOptions may be unset; the menu command then does nothing.
  const auto options = [this](int page) {
    if (OpenOptions) OpenOptions(page);
  };
  AddFieldMenus(m_destDriveEdt, eFieldMenu::Drive, expandName);
  AddFieldMenus(m_destDirectoryEdt, eFieldMenu::Directory, expandName);
  AddFieldMenus(m_destArchiveEdt, eFieldMenu::Archive, expandName, options);
  // The server field offers only its command here.
  AddFieldMenus(m_destServerEdt, eFieldMenu::Server, expandName, options, eFieldInserts::None);

  // DriveForm normalises the typed drive and the field is rewritten with it, but the tree gets the
  // expanded value.
  connect(readDrive, &QPushButton::clicked, this, [this] {
    m_destDriveEdt->setText(DriveForm(m_destDriveEdt->text()));
    SetDestinationDrive(Expand(m_destDriveEdt->text()));
  });
  connect(showDirectory, &QPushButton::clicked, this, [this] { ShowDestinationDirectory(); });
  connect(showArchive, &QPushButton::clicked, this, [this] { ShowArchiveInList(); });
  connect(readServer, &QPushButton::clicked, this, [this] { ReadServer(); });

  // The views: drive list, directory tree and archive list, or the server's tree.
  m_localView = new QWidget(side);
  auto *local = new QVBoxLayout(m_localView);
  local->setContentsMargins(0, 0, 0, 0);
  m_destDrive = new QComboBox(m_localView);
  m_destDrive->setObjectName(QStringLiteral("DestDriveCbo"));
  local->addWidget(m_destDrive);
  // The combo holds expanded mount points, so picking one replaces any variable in the drive field
  // with the literal drive.
  connect(m_destDrive, &QComboBox::activated, this, [this](int index) {
    const QString drive = m_destDrive->itemData(index).toString();
    m_destDriveEdt->setText(drive);
    SetDestinationDrive(drive);
  });
  m_destTree = new TDirectoryTree(m_localView);
  m_destTree->setObjectName(QStringLiteral("DestDirectoryTvw"));
  local->addWidget(m_destTree, 2);
  m_archives = new QTreeWidget(m_localView);
  m_archives->setObjectName(QStringLiteral("DestArchiveLvw"));
  m_archives->setHeaderLabels({QStringLiteral("Archive")});
  m_archives->setRootIsDecorated(false);
  m_archives->setToolTip(QStringLiteral("Double-click to open an archive"));
  local->addWidget(m_archives, 1);
  // A single click only copies the file name into the Archive field. A double click opens the file
  // with the system's handler, built from the expanded drive and directory fields.
  connect(m_archives, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { m_destArchiveEdt->setText(item->text(0)); });
  connect(m_archives, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    const QString path = joinDrive(Expand(DriveForm(m_destDriveEdt->text())), Expand(DirectoryForm(m_destDirectoryEdt->text()))) +
                         item->text(0);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  });
  m_serverTree = new TDirectoryTree(side);
  m_serverTree->setObjectName(QStringLiteral("DestServerTvw"));
  // The server tree lists through m_connection, which ReadServer fills. Until a read has set a
  // host, every directory shows no subdirectories.
  m_serverTree->ListDirectories = [this](const QString &directory) {
    if (m_connection.Host.isEmpty()) return QStringList();
    return ServerLister(m_connection, directory).Directories;
  };
  // Both trees feed the same Directory field. In zip mode the archive list follows the newly
  // chosen directory.
  for (TDirectoryTree *tree : {m_destTree, m_serverTree})
    connect(tree, &TDirectoryTree::DirectoryChosen, this, [this](const QString &directory) {
      m_destDirectoryEdt->setText(directory);
      if (m_type == kDestZip) RefreshArchives();
    });
  m_destTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_destTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(m_destTree);
    QAction *desktop = menu.addAction(QStringLiteral("Select Desktop"));
    QAction *documents = menu.addAction(QStringLiteral("Select My Documents"));
    QAction *show = menu.addAction(QStringLiteral("Show directory in file manager"));
    show->setEnabled(!m_destTree->SelectedDirectory().isEmpty() && !m_p.ProgrammParameters.ShowA.isEmpty());
    QAction *chosen = menu.exec(m_destTree->viewport()->mapToGlobal(at));
    // Unlike the source menu, only an empty drive variable stops this; an empty directory is
    // written to the field as is.
    if (chosen == desktop || chosen == documents) {
      const QString prefix = chosen == desktop ? QStringLiteral("DESKTOP") : QStringLiteral("MYDOCS");
      const QString drive = Expand(u'%' + prefix + QStringLiteral("_DRIVE%"));
      const QString directory = Expand(u'%' + prefix + QStringLiteral("_DIRECTORY%"));
      if (drive.isEmpty()) return;
      m_destDriveEdt->setText(drive);
      m_destDirectoryEdt->setText(directory);
      SetDestinationDrive(drive);
    }
    if (chosen == show)
      ShowInFileManager(Expand(m_p.ProgrammParameters.ShowA), m_p.ProgrammParameters.ShowB,
                        joinDrive(Expand(DriveForm(m_destDriveEdt->text())), m_destTree->SelectedDirectory()));
  });
  // Page 0 is the local view and page 1 the server tree. SetType switches between them by widget,
  // not by index.
  m_destViews = new QStackedWidget(side);
  m_destViews->addWidget(m_localView);
  m_destViews->addWidget(m_serverTree);
  layout->addWidget(m_destViews, 1);
  return side;
}

QWidget *TExpressSetupDlg::BuildBottom() {
  // Builds the mask fields, the three options and the direction buttons.
  auto *bottom = new QWidget(this);
  auto *layout = new QVBoxLayout(bottom);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *masks = new QGridLayout;
  m_compareEdt = MakeEdit(bottom, QStringLiteral("CompareEdt"));
  m_excludeEdt = MakeEdit(bottom, QStringLiteral("ExcludeEdt"));
  // 255 characters as typed; the masks a profile already holds are shown whole (ShowWholeText),
  // or a confirmed dialog would store the cut list.
  for (QLineEdit *edit : {m_compareEdt, m_excludeEdt}) SetTypedLength(edit, 255);
  auto *compareLbl = new QLabel(QStringLiteral("Compare these files:"), bottom);
  compareLbl->setBuddy(m_compareEdt);
  auto *excludeLbl = new QLabel(QStringLiteral("Exclude these files:"), bottom);
  excludeLbl->setBuddy(m_excludeEdt);
  masks->addWidget(compareLbl, 0, 0);
  masks->addWidget(m_compareEdt, 0, 1);
  masks->addWidget(new QLabel(QStringLiteral("(e.g. *.*)"), bottom), 0, 2);
  masks->addWidget(excludeLbl, 1, 0);
  masks->addWidget(m_excludeEdt, 1, 1);
  masks->addWidget(new QLabel(QStringLiteral("(e.g. *.tmp *.bak)"), bottom), 1, 2);
  masks->setColumnStretch(1, 1);
  layout->addLayout(masks);

  auto *checks = new QHBoxLayout;
  m_showPreview = new QCheckBox(QStringLiteral("Show preview"), bottom);
  m_showPreview->setObjectName(QStringLiteral("ShowPreviewChk"));
  m_setDefaults = new QCheckBox(QStringLiteral("Set other settings automatically"), bottom);
  m_setDefaults->setObjectName(QStringLiteral("SetDefaultsChk"));
  m_setDefaults->setToolTip(QStringLiteral("Gives every other setting of the profile a fixed value;\n"
                                           "you see the list of changes before they are made"));
  m_dontRun = new QCheckBox(QStringLiteral("Do not run immediately"), bottom);
  m_dontRun->setObjectName(QStringLiteral("DontRunChk"));
  checks->addWidget(m_showPreview);
  checks->addWidget(m_setDefaults);
  checks->addWidget(m_dontRun);
  checks->addStretch(1);
  layout->addLayout(checks);

  auto *buttons = new QHBoxLayout;
  auto *help = MakeButton(bottom, QStringLiteral("HelpBtn"), QStringLiteral("Help"));
  auto *restore = MakeButton(bottom, QStringLiteral("RestoreBtn"), QStringLiteral("Restore"),
                             QStringLiteral("Copy from the destination back to the source"));
  auto *sync = MakeButton(bottom, QStringLiteral("SyncBtn"), QStringLiteral("Sync"),
                          QStringLiteral("Copy in both directions"));
  auto *backup = MakeButton(bottom, QStringLiteral("BackupBtn"), QStringLiteral("Backup"),
                            QStringLiteral("Copy from the source to the destination"));
  auto *cancel = MakeButton(bottom, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"));
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(restore);
  buttons->addWidget(sync);
  buttons->addWidget(backup);
  buttons->addSpacing(12);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(help, &QPushButton::clicked, this, [] { OpenManualTopic(QStringLiteral("Express")); });
  connect(restore, &QPushButton::clicked, this, [this] { Press(eExpressDirection::Restore); });
  connect(sync, &QPushButton::clicked, this, [this] { Press(eExpressDirection::Sync); });
  connect(backup, &QPushButton::clicked, this, [this] { Press(eExpressDirection::Backup); });
  // Cancel goes through reject and so through done, which also stores the position and
  // m_runAfterwards.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  return bottom;
}

// ----- opening and closing -----

void TExpressSetupDlg::showEvent(QShowEvent *event) {
  // m_placed limits this filling to the first show, so hiding and showing again does not rebuild
  // the trees or reset the destination. SetType runs first so the rows, the view and the archive
  // list match the type before the drive is loaded.
  QDialog::showEvent(event);
  if (m_placed) return;
  m_placed = true;
  SetType(m_form.DestType);
  ChangeSourceDrive(Expand(m_p.SrcDrive));
  const QString destDrive = Expand(DriveForm(m_p.DestDrive));
  FillDriveList(m_destDrive, destDrive);
  SetDestinationDrive(destDrive);
  m_setDefaults->setFocus();
}

// Runs for accept and reject alike. m_runAfterwards is the inverse of "Do not run immediately",
// and the position is stored only while the dialog is still on screen.
void TExpressSetupDlg::done(int result) {
  m_runAfterwards = !m_dontRun->isChecked();
  if (isVisible()) StoreRunWindowPosition(*this, m_p.ExpressSetupDialogPos);
  QDialog::done(result);
}

// Refills the combo from scratch and selects the entry whose data equals drive. Labelled entries
// read like "/mnt/disk  [Backup]", but their data is always the bare mount point.
void TExpressSetupDlg::FillDriveList(QComboBox *combo, const QString &drive) {
  combo->clear();
  bool listed = false;
  // Labels only with DiskInfo: reading them may wake sleeping disks.
  for (const cMount &mount : m_p.DiskInfo ? m_mounts.Mounts() : m_mounts.MountsWithoutLabels()) {
    // Mounts of type None are never offered.
    if (mount.type == eDriveType::None) continue;
    const QString text = mount.label.isEmpty() ? mount.mountPoint : mount.mountPoint + QStringLiteral("  [") + mount.label + u']';
    combo->addItem(text, mount.mountPoint);
    listed = listed || mount.mountPoint == drive;
  }
  // A drive that is not a mount point (a folder used as the drive) is listed too.
  if (!listed && !drive.isEmpty()) combo->addItem(drive, drive);
  // If drive is empty and unlisted, findData gives -1 and the combo has no selection.
  combo->setCurrentIndex(combo->findData(drive));
}

// ----- source -----

void TExpressSetupDlg::ChangeSourceDrive(const QString &drive) {
  // Order matters: the combo and m_shownDrive are set before the form's source model reloads, and
  // the tree is bound to that model only afterwards.
  FillDriveList(m_srcDrive, drive);
  m_shownDrive = drive;
  m_form.SrcDrive = drive;
  // The first callback lists directories on the new drive. The second reports ticked entries that
  // cannot be shown, one per line with two leading spaces and a carriage return, and returns false
  // only when the report is answered with kAnswerNo.
  m_form.Source.ChangeDrive(
      [drive](const QString &relative) { return LocalDirectories(drive, relative); },
      [this](const QStringList &notShown) {
        QString lines;
        for (const QString &entry : notShown) lines += QStringLiteral("  ") + entry + u'\r';
        return ShowReport(ReportContextFor(m_ui, m_p), eReportKey::CANNOTSHOW, std::int32_t(notShown.size()), lines) !=
               kAnswerNo;
      });
  m_srcTree->SetModel(&m_form.Source.Tree, drive);
  // Open the tree down to each ticked directory.
  for (const QString &entry : m_form.Source.Tree.ReadOut()) {
    const QString directory = entry.endsWith(u'*') ? entry.chopped(1) : entry;
    m_srcTree->ShowDirectory(ParentDirectory(directory).isEmpty() ? directory : ParentDirectory(directory));
  }
  m_srcTree->Redraw();
  // With nothing remembered the label is cleared; otherwise it lists the job's directories from
  // other drives, comma-separated.
  const int remembered = m_form.Source.Remembered.Count();
  m_rememberedLbl->setText(remembered == 0 ? QString()
                                           : QStringLiteral("Also part of the job, not on this drive: %1")
                                                 .arg(m_form.Source.Remembered.ToStringList().join(QStringLiteral(", "))));
}

// Both the drive and directory variables must expand to non-empty text, or nothing changes. The
// drive is switched only when it differs, so the current tree and its state stay when it matches.
void TExpressSetupDlg::SelectSpecialFolder(const QString &prefix) {
  const QString drive = Expand(u'%' + prefix + QStringLiteral("_DRIVE%"));
  const QString directory = Expand(u'%' + prefix + QStringLiteral("_DIRECTORY%"));
  if (drive.isEmpty() || directory.isEmpty()) return;
  if (drive != m_shownDrive) ChangeSourceDrive(drive);
  // The trailing '*' ticks the directory with all its subdirectories.
  m_form.Source.Tree.Tick(directory + u'*');
  m_srcTree->ShowDirectory(directory);
  m_srcTree->Redraw();
}

// ----- destination -----

void TExpressSetupDlg::SetType(std::uint8_t type) {
  // An unknown type falls back to kDestDirectory, so every later lookup gets a valid index.
  m_type = type <= kDestFtp ? type : std::uint8_t(kDestDirectory);
  TypeButton(m_type)->setChecked(true);
  const cDestinationPanels panels = PanelsFor(m_type);
  const auto showRow = [](const QList<QWidget *> &row, bool visible) {
    for (QWidget *widget : row) widget->setVisible(visible);
  };
  showRow(m_driveRow, panels.DrivePanel);
  showRow(m_archiveRow, panels.ArchivePanel);
  showRow(m_serverRow, panels.ServerPanel);
  m_archives->setVisible(panels.ArchivePanel);
  // The cast gives both branches of the conditional one pointer type.
  m_destViews->setCurrentWidget(panels.DirectoryTree ? m_localView : static_cast<QWidget *>(m_serverTree));
  if (m_type == kDestZip) RefreshArchives();
}

void TExpressSetupDlg::SetDestinationDrive(const QString &drive) {
  // The combo is refilled only when the drive is not in it, e.g. a folder typed as the drive;
  // FillDriveList then adds it as its own entry.
  if (m_destDrive->findData(drive) < 0) FillDriveList(m_destDrive, drive);
  m_destDrive->setCurrentIndex(m_destDrive->findData(drive));
  m_destTree->SetRoot(drive);
  // The directory field is reopened under the new root, so switching drives keeps the same
  // relative directory in view where it exists.
  m_destTree->ShowDirectory(Expand(DirectoryForm(m_destDirectoryEdt->text())));
  if (m_type == kDestZip) RefreshArchives();
}

// Clearing first means an empty drive leaves an empty list. Hidden .zip files are listed too, and
// the entry equal to the Archive field, matching case exactly, becomes current.
void TExpressSetupDlg::RefreshArchives() {
  m_archives->clear();
  const QString drive = Expand(DriveForm(m_destDriveEdt->text()));
  if (drive.isEmpty()) return;
  const QDir dir(joinDrive(drive, Expand(DirectoryForm(m_destDirectoryEdt->text()))));
  for (const QString &name : dir.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden,
                                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware)) {
    auto *item = new QTreeWidgetItem(QStringList{name});
    m_archives->addTopLevelItem(item);
    if (name == m_destArchiveEdt->text()) m_archives->setCurrentItem(item);
  }
}

// Normalises the field with DirectoryForm and opens it in the tree for the type. When the text
// holds no variables and the tree's path differs only in case, the field takes the tree's
// spelling: typed "backup" shown as "Backup" becomes "Backup". Any other difference leaves the
// typed text.
void TExpressSetupDlg::ShowDestinationDirectory() {
  const QString typed = DirectoryForm(m_destDirectoryEdt->text());
  m_destDirectoryEdt->setText(typed);
  TDirectoryTree *tree = m_type == kDestFtp ? m_serverTree : m_destTree;
  const QString shown = tree->ShowDirectory(Expand(typed));
  if (!ContainsVariable(typed) && shown.compare(typed, Qt::CaseInsensitive) == 0) m_destDirectoryEdt->setText(shown);
  if (m_type == kDestZip) RefreshArchives();
}

// Matches ignoring case and selects and scrolls to the first hit. With no match the list is left
// as it was.
void TExpressSetupDlg::ShowArchiveInList() {
  const QString typed = ArchiveForm(m_destArchiveEdt->text());
  m_destArchiveEdt->setText(typed);
  for (int i = 0; i < m_archives->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = m_archives->topLevelItem(i);
    if (item->text(0).compare(typed, Qt::CaseInsensitive) != 0) continue;
    m_archives->setCurrentItem(item);
    m_archives->scrollToItem(item);
    return;
  }
}

// Normalises the server field and stops if it expands to nothing. Credentials come from the
// profile, expanded, and the login dialog is shown only when the user name or password is empty.
// The dialog receives the stored, unexpanded values.
void TExpressSetupDlg::ReadServer() {
  m_destServerEdt->setText(ServerForm(m_destServerEdt->text()));
  const QString server = Expand(m_destServerEdt->text());
  if (server.isEmpty()) return;
  cLoginValues login{Expand(m_p.DestUserName), Expand(m_p.DestPassword)};
  if (login.UserName.isEmpty() || login.Password.isEmpty()) {
    cLoginValues asked = login;
    // Cancel keeps what there is.
    if (AskLogin && AskLogin(server, m_p.DestUserName, m_p.DestPassword, &asked)) login = asked;
  }
  // ReadServerIntoTree fills the server tree and m_connection, which the tree's lister uses when
  // directories are opened later.
  ReadServerIntoTree(m_serverTree, ServerLister, ServerConnection(m_p, server, login),
                     Expand(DirectoryForm(m_destDirectoryEdt->text())), ReportContextFor(m_ui, m_p), &m_connection);
}

// ----- the direction buttons -----

void TExpressSetupDlg::ReadFields() {
  // A stored drive whose variables name no drive now leaves the list empty: it is kept as stored,
  // not replaced by an empty drive.
  m_form.SrcDrive = m_shownDrive.isEmpty() ? m_p.SrcDrive : m_shownDrive;
  // The edit fields are stored as typed, variables unexpanded, matching how the constructor loaded
  // them.
  m_form.SelectedDirectory = m_srcTree->SelectedDirectory();
  m_form.DestType = m_type;
  m_form.DestDrive = m_destDriveEdt->text();
  m_form.DestDirectory = m_destDirectoryEdt->text();
  m_form.DestArchive = m_destArchiveEdt->text();
  m_form.DestServer = m_destServerEdt->text();
  m_form.Compare = m_compareEdt->text();
  m_form.Exclude = m_excludeEdt->text();
  m_form.ShowPreview = m_showPreview->isChecked();
  m_form.SetDefaults = m_setDefaults->isChecked();
  m_form.DontRun = m_dontRun->isChecked();
}

// ReadFields must run first so Press judges what is on screen now, not what the form held before.
void TExpressSetupDlg::Press(eExpressDirection direction) {
  ReadFields();
  // Maps each destination field to its flag in cDestinationCheck. The order (server, drive,
  // directory, archive) decides which failed field gets focus.
  const std::pair<QLineEdit *, bool cDestinationCheck::*> fields[] = {{m_destServerEdt, &cDestinationCheck::Server},
                                                                      {m_destDriveEdt, &cDestinationCheck::Drive},
                                                                      {m_destDirectoryEdt, &cDestinationCheck::Directory},
                                                                      {m_destArchiveEdt, &cDestinationCheck::Archive}};
  // Earlier red marks are cleared before each attempt, so only this attempt's failures are shown.
  for (const auto &field : fields) MarkRed(field.first, false);
  const cExpressOutcome outcome = m_form.Press(direction, m_p, Questions);
  // The answers and the checks may have changed the tick, the mask field and the destination fields.
  m_srcTree->Redraw();
  ShowWholeText(m_compareEdt, m_form.Compare);
  m_destDriveEdt->setText(m_form.DestDrive);
  m_destDirectoryEdt->setText(m_form.DestDirectory);
  m_destArchiveEdt->setText(m_form.DestArchive);
  m_destServerEdt->setText(m_form.DestServer);
  // Stay names the part the user must deal with before the dialog can go on; focus moves there and
  // the dialog stays open.
  switch (outcome.Stay) {
    case eExpressStay::Tree: m_srcTree->setFocus(); return;
    case eExpressStay::Compare: m_compareEdt->setFocus(); return;
    case eExpressStay::Preset: m_setDefaults->setFocus(); return;
    // Every failed field is marked red and the first one in table order gets focus, then the
    // missing-specifications report is shown.
    case eExpressStay::Destination: {
      QLineEdit *focus = nullptr;
      for (const auto &[edit, member] : fields) {
        const bool failed = outcome.Failed.*member;
        MarkRed(edit, failed);
        if (failed && !focus) focus = edit;
      }
      if (focus) focus->setFocus();
      ShowReport(ReportContextFor(m_ui, m_p), eReportKey::MISSINGSPECS);
      return;
    }
    case eExpressStay::No: break;
  }
  // Stay No without Close leaves the dialog open with focus unchanged.
  if (!outcome.Close) return;
  // The form is written to the parameters only on this path, before accept. accept then goes
  // through done.
  m_form.ApplyTo(m_p);
  accept();
}

}  // namespace pelmar
