/*
 * Builds and runs the Destination dialog. The three type buttons call SetType, which uses
 * PanelsFor to show the drive, archive and server panels and to pick the local or the server
 * directory tree. The line edits and the variation combo hold the typed values, while m_form keeps
 * the last used servers, their selection and the disk settings; Form() merges both. Trees, the
 * drive list and the archive list write the user's picks back into the edits, and every action on
 * disk or server first expands variables against the parameters. accept normalizes and checks the
 * form and writes the parameters only when every check passes.
 */
#include "ui/profile/destinationdlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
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
#include "ui/profile/diskdlg.h"
#include "ui/profile/logindlg.h"
#include "ui/profile/serverreading.h"
#include "ui/profile/sourcedlgwidgets.h"

namespace pelmar {
namespace {

// A function-local static, so the table is built on first use and then shared by every dialog
// constructed without a mounts argument.
const cMountTable &SystemMounts() {
  static const cSystemMountTable table;
  return table;
}

// Form() stores the combo's current index as Variation, so each entry's position in this list is
// the value that gets saved.
const QStringList kVariations = {QStringLiteral("Fixed"),         QStringLiteral("Calendar date"),
                                 QStringLiteral("Day of week"),   QStringLiteral("Even / odd"),
                                 QStringLiteral("3 generations"), QStringLiteral("User name")};

// autoDefault is off so that a push button taking the focus does not become the dialog's default
// button and catch Enter. The tooltip is set only when the hint is non-empty.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = {}) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  button->setAutoDefault(false);
  return button;
}

QLineEdit *MakeEdit(QWidget *parent, const QString &name, const QString &text) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  return edit;
}

// Wide enough for a mount point and a folder or two.
void SetFieldWidth(QLineEdit *edit) { edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 30); }

// An empty style sheet restores the default look. accept calls this for every checked field, so a
// red mark from an earlier attempt clears once that field passes.
void MarkRed(QLineEdit *edit, bool red) {
  edit->setStyleSheet(red ? QStringLiteral("QLineEdit { background: #ff8080; }") : QString());
}

// The Delete key of the server list.
class cDeleteKeyFilter : public QObject {
 public:
  cDeleteKeyFilter(QObject *parent, std::function<void()> onDelete) : QObject(parent), m_onDelete(std::move(onDelete)) {}
  // Consumes only Delete key presses, returning true so the list does not handle them itself;
  // every other event passes on unchanged.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Delete) return false;
    m_onDelete();
    return true;
  }

 private:
  std::function<void()> m_onDelete;
};

}  // namespace

// m_form is read from the parameters before any control exists, because BuildFields fills the
// edits from it. m_drives is created here, before BuildFields, which then moves it into the drive
// panel. The hook lambdas read edits that exist only after BuildFields, but they run only on later
// user actions.
TDestinationDlg::TDestinationDlg(cParameters &parameters, cRunUi &ui, QWidget *parent, const cMountTable *mounts)
    : QDialog(parent), m_p(parameters), m_ui(ui), m_form(cDestinationForm::From(parameters)) {
  setObjectName(QStringLiteral("TDestinationDlg"));
  setWindowTitle(QStringLiteral("Destination"));
  m_drives = new TDriveList(mounts ? *mounts : SystemMounts(), m_p.DiskInfo, this);
  m_drives->UseSharedList(m_p.OptionsFile, kDriveListDestination, m_p.BrowseNetwork);
  ServerLister = ListServerDirectories;
  // The default login prompt fills *values only when the user confirms. It returns false on
  // Cancel, and ReadServer then stops.
  AskLogin = [this](const QString &server, const QString &user, const QString &password, cLoginValues *values) {
    TPasswordDlg dialog(server, user, password, [this](const QString &text) { return Expand(text); }, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    *values = dialog.Values();
    return true;
  };
  // The disk dialog gets the drive as currently typed, normalized by DriveForm and expanded. *disk
  // is overwritten only on OK.
  EditDisk = [this](cDiskForm *disk) {
    TDiskDlg dialog(*disk, Expand(DriveForm(m_driveEdt->text())), [this](const QString &text) { return Expand(text); }, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    *disk = dialog.Form();
    return true;
  };

  // Type buttons
  auto *types = new QHBoxLayout;
  auto *group = new QButtonGroup(this);
  const QStringList typeNames{QStringLiteral("DirectoryBtn"), QStringLiteral("ZipBtn"), QStringLiteral("FTPBtn")};
  const QStringList typeTexts{QStringLiteral("Directory"), QStringLiteral("Zip archive"), QStringLiteral("FTP server")};
  // The group ids 0, 1 and 2 go straight to SetType as the type, and TypeButton finds the buttons
  // by the same index. The order of typeNames is therefore the order of the type numbers.
  for (int i = 0; i < 3; ++i) {
    auto *button = MakeButton(this, typeNames[i], typeTexts[i]);
    button->setCheckable(true);
    group->addButton(button, i);
    types->addWidget(button);
  }
  types->addStretch(1);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { SetType(std::uint8_t(id)); });

  // Trees
  m_tree = new TDirectoryTree(this);
  m_serverTree = new TDirectoryTree(this);
  m_serverTree->setObjectName(QStringLiteral("ServerTvw"));
  // Until a ReadServer succeeds, m_connection.Host is empty, so expanding a server node lists
  // nothing instead of contacting a server.
  m_serverTree->ListDirectories = [this](const QString &directory) {
    if (m_connection.Host.isEmpty()) return QStringList();
    return ServerLister(m_connection, directory).Directories;  // listing errors leave the node empty
  };
  // The show command is expanded, the second one is passed as stored. The path handed to the menu
  // is the chosen directory joined to the drive field, after DriveForm and expansion.
  AddFileManagerMenu(
      m_tree, [this] { return Expand(m_p.ProgrammParameters.ShowA); }, [this] { return m_p.ProgrammParameters.ShowB; },
      [this](const QString &directory) { return joinDrive(Expand(DriveForm(m_driveEdt->text())), directory); });
  m_trees = new QStackedWidget(this);
  m_trees->addWidget(m_tree);
  m_trees->addWidget(m_serverTree);
  // Both trees write a picked directory into the edit. For a Zip destination the archive list
  // depends on that directory, so it is listed again.
  for (TDirectoryTree *tree : {m_tree, m_serverTree})
    connect(tree, &TDirectoryTree::DirectoryChosen, this, [this](const QString &directory) {
      m_directoryEdt->setText(directory);
      if (m_type == kDestZip) RefreshArchives();
    });

  auto *columns = new QHBoxLayout;
  columns->addWidget(BuildFields(), 1);
  columns->addWidget(m_trees, 1);

  // Commands
  auto *disk = MakeButton(this, QStringLiteral("DiskBtn"), QStringLiteral("Disk ..."));
  auto *wizard = MakeButton(this, QStringLiteral("WizardBtn"), QStringLiteral("Wizard CD/DVD/Blu-ray ..."));
  auto *options = MakeButton(this, QStringLiteral("OptionsBtn"), QStringLiteral("Options ..."));
  // The disk dialog edits a copy, so Cancel leaves m_form.Disk untouched.
  connect(disk, &QPushButton::clicked, this, [this] {
    cDiskForm form = m_form.Disk;
    if (EditDisk && EditDisk(&form)) m_form.Disk = form;
  });
  // The options page comes from the current type: 16 for a directory, 32 for Zip, 48 for FTP.
  connect(options, &QPushButton::clicked, this, [this] {
    if (OpenOptions) OpenOptions(PanelsFor(m_type).OptionsPage);
  });
  // An empty answer means the wizard was not confirmed. Otherwise Refresh runs before SelectDrive,
  // so the selection is made against the current drives.
  connect(wizard, &QPushButton::clicked, this, [this] {
    const QString drive = OpenCdWizard ? OpenCdWizard() : QString();
    if (drive.isEmpty()) return;
    m_driveEdt->setText(drive);
    m_drives->Refresh();
    m_drives->SelectDrive(drive);
  });
  // OK goes through the overridden accept, which validates first. Cancel rejects without writing
  // anything into the parameters.
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->addButton(disk, QDialogButtonBox::ActionRole);
  buttons->addButton(wizard, QDialogButtonBox::ActionRole);
  buttons->addButton(options, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TDestinationDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Destination")); });

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(types);
  layout->addLayout(columns, 1);
  layout->addWidget(buttons);

  // SetType comes last because it needs the panels and trees built. For Zip it also lists archives
  // from the edits, which are already filled at this point. ShowServers restores the selection
  // computed by cDestinationForm::From.
  m_drives->SelectDrive(Expand(m_form.Drive));
  m_tree->SetRoot(Expand(m_form.Drive));
  m_tree->ShowDirectory(Expand(m_form.Directory));
  ShowServers();
  SetType(m_form.Type);
}

// The directory panel is used by all three types and is never hidden. The drive, archive and
// server panels are shown or hidden by SetType, and each visible one gets stretch 2.
QWidget *TDestinationDlg::BuildFields() {
  auto *fields = new QWidget(this);
  auto *layout = new QVBoxLayout(fields);
  layout->setContentsMargins(0, 0, 0, 0);
  // Turns a variable name into its placeholder and expands it; for example, the name X becomes
  // Expand("%X%").
  const auto expandName = [this](const QString &name) { return Expand(u'%' + name + u'%'); };

  // Drive panel
  m_drivePanel = new QWidget(fields);
  m_driveEdt = MakeEdit(m_drivePanel, QStringLiteral("DriveEdt"), m_form.Drive);
  auto *readDrive = MakeButton(m_drivePanel, QStringLiteral("ReadDriveBtn"), QStringLiteral("Read"), QStringLiteral("Read directories from drive"));
  auto *checkDrive = MakeButton(m_drivePanel, QStringLiteral("CheckDriveBtn"), QStringLiteral("Check"), QStringLiteral("Verify drive name"));
  auto *driveGrid = new QGridLayout(m_drivePanel);
  driveGrid->setContentsMargins(0, 0, 0, 0);
  driveGrid->addWidget(new QLabel(QStringLiteral("Drive:"), m_drivePanel), 0, 0);
  driveGrid->addWidget(m_driveEdt, 0, 1);
  driveGrid->addWidget(readDrive, 0, 2);
  driveGrid->addWidget(checkDrive, 0, 3);
  // m_drives was created with the dialog as its parent. Moving it into the drive panel makes it
  // hide and show together with that panel.
  m_drives->setParent(m_drivePanel);
  driveGrid->addWidget(m_drives, 1, 0, 1, 4);
  // A drive picked from the list becomes the tree's root, and the typed directory is shown again
  // under that new root.
  connect(m_drives, &TDriveList::DriveChosen, this, [this](const QString &drive) {
    m_driveEdt->setText(drive);
    m_tree->SetRoot(drive);
    m_tree->ShowDirectory(Expand(m_directoryEdt->text()));
    if (m_type == kDestZip) RefreshArchives();
  });
  // Read first rewrites the drive text in its normal form, then rebuilds the tree from the
  // expanded drive.
  connect(readDrive, &QPushButton::clicked, this, [this] {
    m_driveEdt->setText(DriveForm(m_driveEdt->text()));
    m_tree->SetRoot(Expand(m_driveEdt->text()));
    m_tree->ShowDirectory(Expand(m_directoryEdt->text()));
    if (m_type == kDestZip) RefreshArchives();
  });
  connect(checkDrive, &QPushButton::clicked, this, [this] { CheckField(0); });

  // Directory panel
  auto *directoryPanel = new QWidget(fields);
  m_directoryEdt = MakeEdit(directoryPanel, QStringLiteral("DirectoryEdt"), m_form.Directory);
  auto *showDir = MakeButton(directoryPanel, QStringLiteral("ShowDirectoryBtn"), QStringLiteral("Show"), QStringLiteral("Show directory in tree"));
  auto *checkDir = MakeButton(directoryPanel, QStringLiteral("CheckDirectoryBtn"), QStringLiteral("Check"), QStringLiteral("Verify directory name"));
  auto *dirGrid = new QGridLayout(directoryPanel);
  dirGrid->setContentsMargins(0, 0, 0, 0);
  dirGrid->addWidget(new QLabel(QStringLiteral("Directory:"), directoryPanel), 0, 0);
  dirGrid->addWidget(m_directoryEdt, 0, 1);
  dirGrid->addWidget(showDir, 0, 2);
  dirGrid->addWidget(checkDir, 0, 3);
  m_variation = new QComboBox(directoryPanel);
  m_variation->setObjectName(QStringLiteral("VariationCbo"));
  m_variation->addItems(kVariations);
  m_variation->setCurrentIndex(m_form.Variation);
  dirGrid->addWidget(new QLabel(QStringLiteral("Variation:"), directoryPanel), 1, 0);
  dirGrid->addWidget(m_variation, 1, 1);
  connect(showDir, &QPushButton::clicked, this, [this] { ShowDirectoryInTree(); });
  connect(checkDir, &QPushButton::clicked, this, [this] { CheckField(1); });

  // Archive panel
  m_archivePanel = new QWidget(fields);
  m_archiveEdt = MakeEdit(m_archivePanel, QStringLiteral("ArchiveEdt"), m_form.Archive);
  auto *showArchive = MakeButton(m_archivePanel, QStringLiteral("ShowArchiveBtn"), QStringLiteral("Show"), QStringLiteral("Show archive in list"));
  auto *checkArchive = MakeButton(m_archivePanel, QStringLiteral("CheckArchiveBtn"), QStringLiteral("Check"), QStringLiteral("Verify archive name"));
  m_archives = new QTreeWidget(m_archivePanel);
  m_archives->setObjectName(QStringLiteral("ArchiveLvw"));
  m_archives->setHeaderLabels({QStringLiteral("Archive")});
  m_archives->setRootIsDecorated(false);
  // A single click only copies the archive name into the edit. A double click opens the file with
  // the desktop's default handler, using the expanded drive and directory plus that name.
  connect(m_archives, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { m_archiveEdt->setText(item->text(0)); });
  connect(m_archives, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    const QString path = joinDrive(Expand(DriveForm(m_driveEdt->text())), Expand(DirectoryForm(m_directoryEdt->text()))) + item->text(0);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  });
  connect(showArchive, &QPushButton::clicked, this, [this] { ShowArchiveInList(); });
  connect(checkArchive, &QPushButton::clicked, this, [this] { CheckField(2); });
  auto *archiveGrid = new QGridLayout(m_archivePanel);
  archiveGrid->setContentsMargins(0, 0, 0, 0);
  archiveGrid->addWidget(new QLabel(QStringLiteral("Archive:"), m_archivePanel), 0, 0);
  archiveGrid->addWidget(m_archiveEdt, 0, 1);
  archiveGrid->addWidget(showArchive, 0, 2);
  archiveGrid->addWidget(checkArchive, 0, 3);
  archiveGrid->addWidget(m_archives, 1, 0, 1, 4);

  // Server panel
  m_serverPanel = new QWidget(fields);
  m_serverEdt = MakeEdit(m_serverPanel, QStringLiteral("ServerEdt"), m_form.Server);
  auto *readServer = MakeButton(m_serverPanel, QStringLiteral("ReadServerBtn"), QStringLiteral("Read"), QStringLiteral("Read directories from server"));
  auto *checkServer = MakeButton(m_serverPanel, QStringLiteral("CheckServerBtn"), QStringLiteral("Check"), QStringLiteral("Verify server name"));
  m_servers = new QListWidget(m_serverPanel);
  m_servers->setObjectName(QStringLiteral("ServerLst"));
  m_servers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The filter is parented to the list, so it is destroyed with the list. Delete drops the
  // selected entries from m_form and then rebuilds the list.
  m_servers->installEventFilter(new cDeleteKeyFilter(m_servers, [this] {
    m_form.RemoveSelectedServers();
    ShowServers();
  }));
  // ShowServers clears and refills the list, and both steps emit selection changes. Without the
  // m_filling guard, the clear would wipe SelectedServers before the refill reads it.
  connect(m_servers, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_filling) return;
    m_form.SelectedServers.clear();
    for (QListWidgetItem *item : m_servers->selectedItems()) m_form.SelectedServers << item->text();
  });
  connect(m_servers, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_serverEdt->setText(item->text()); });
  connect(readServer, &QPushButton::clicked, this, [this] { ReadServer(); });
  connect(checkServer, &QPushButton::clicked, this, [this] { CheckField(3); });
  auto *serverGrid = new QGridLayout(m_serverPanel);
  serverGrid->setContentsMargins(0, 0, 0, 0);
  serverGrid->addWidget(new QLabel(QStringLiteral("Server:"), m_serverPanel), 0, 0);
  serverGrid->addWidget(m_serverEdt, 0, 1);
  serverGrid->addWidget(readServer, 0, 2);
  serverGrid->addWidget(checkServer, 0, 3);
  serverGrid->addWidget(new QLabel(QStringLiteral("Last used servers:"), m_serverPanel), 1, 0, 1, 4);
  serverGrid->addWidget(m_servers, 2, 0, 1, 4);

  // The options entries of the archive and server menus go where "Options ..." goes.
  const auto openOptions = [this](int page) {
    // OpenOptions is tested when the menu entry is used, because the caller assigns it after
    // construction.
    if (OpenOptions) OpenOptions(page);
  };
  AddFieldMenus(m_driveEdt, eFieldMenu::Drive, expandName);
  AddFieldMenus(m_directoryEdt, eFieldMenu::Directory, expandName);
  AddFieldMenus(m_archiveEdt, eFieldMenu::Archive, expandName, openOptions);
  AddFieldMenus(m_serverEdt, eFieldMenu::Server, expandName, openOptions);
  for (QLineEdit *edit : {m_driveEdt, m_directoryEdt, m_archiveEdt, m_serverEdt}) SetFieldWidth(edit);
  layout->addWidget(m_drivePanel, 2);
  layout->addWidget(directoryPanel);
  layout->addWidget(m_archivePanel, 2);
  layout->addWidget(m_serverPanel, 2);
  return fields;
}

// Variables are resolved against the current parameters, not against the values in the form.
QString TDestinationDlg::Expand(const QString &text) const { return ExpandVariables(text, m_p); }

QPushButton *TDestinationDlg::Button(const QString &objectName) const { return findChild<QPushButton *>(objectName); }

// A type beyond kDestFtp falls back to the Directory button; for example, 7 gives "DirectoryBtn".
QPushButton *TDestinationDlg::TypeButton(std::uint8_t type) const {
  static const char *kNames[] = {"DirectoryBtn", "ZipBtn", "FTPBtn"};
  return Button(QString::fromLatin1(kNames[type <= kDestFtp ? type : 0]));
}

// Servers, their selection and the disk settings come from m_form; everything else comes from the
// controls. The text is returned raw, neither normalized nor expanded.
cDestinationForm TDestinationDlg::Form() const {
  cDestinationForm form = m_form;
  form.Type = m_type;
  form.Drive = m_driveEdt->text();
  form.Directory = m_directoryEdt->text();
  form.Archive = m_archiveEdt->text();
  form.Server = m_serverEdt->text();
  form.Variation = m_variation->currentIndex();
  return form;
}

// Any type beyond kDestFtp becomes a directory destination. The local tree is used for Directory
// and Zip, the server tree for FTP. Checking the button from code does not emit idClicked, so this
// does not call itself again.
void TDestinationDlg::SetType(std::uint8_t type) {
  m_type = type <= kDestFtp ? type : std::uint8_t(kDestDirectory);
  TypeButton(m_type)->setChecked(true);
  const cDestinationPanels panels = PanelsFor(m_type);
  m_drivePanel->setVisible(panels.DrivePanel);
  m_archivePanel->setVisible(panels.ArchivePanel);
  m_serverPanel->setVisible(panels.ServerPanel);
  m_trees->setCurrentWidget(panels.DirectoryTree ? static_cast<QWidget *>(m_tree) : m_serverTree);
  Button(QStringLiteral("DiskBtn"))->setEnabled(panels.DiskAndWizard);
  Button(QStringLiteral("WizardBtn"))->setEnabled(panels.DiskAndWizard && bool(OpenCdWizard));
  Button(QStringLiteral("OptionsBtn"))->setEnabled(bool(OpenOptions));
  if (m_type == kDestZip) RefreshArchives();
}

void TDestinationDlg::showEvent(QShowEvent *event) {
  // The caller sets OpenOptions and OpenCdWizard after construction.
  Button(QStringLiteral("OptionsBtn"))->setEnabled(bool(OpenOptions));
  // During construction SetType ran before these hooks existed, so both enabled states are
  // computed again here.
  Button(QStringLiteral("WizardBtn"))->setEnabled(PanelsFor(m_type).DiskAndWizard && bool(OpenCdWizard));
  QDialog::showEvent(event);
}

// Each item's selection is restored by an exact, case-sensitive match against SelectedServers.
void TDestinationDlg::ShowServers() {
  m_filling = true;
  m_servers->clear();
  for (const QString &server : std::as_const(m_form.Servers)) {
    auto *item = new QListWidgetItem(server, m_servers);
    item->setSelected(m_form.SelectedServers.contains(server));
  }
  m_filling = false;
}

// The list is cleared first, so an empty drive leaves it empty. The drive is only expanded, while
// the directory is also normalized. Hidden .zip files are included, sorted by name ignoring case.
// The entry that exactly matches the archive edit becomes current.
void TDestinationDlg::RefreshArchives() {
  m_archives->clear();
  const QString drive = Expand(m_driveEdt->text());
  const QString directory = Expand(DirectoryForm(m_directoryEdt->text()));
  if (drive.isEmpty()) return;
  const QDir dir(joinDrive(drive, directory));
  for (const QString &name : dir.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden,
                                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware)) {
    auto *item = new QTreeWidgetItem(QStringList{name});
    m_archives->addTopLevelItem(item);
    if (name == m_archiveEdt->text()) m_archives->setCurrentItem(item);
  }
}

void TDestinationDlg::ShowArchiveInList() {
  // ArchiveForm normalizes the name; for example, "sub/backup.tar" becomes "backup.zip". If no
  // entry matches, the edit keeps that text and the list's selection is unchanged.
  const QString typed = ArchiveForm(m_archiveEdt->text());
  m_archiveEdt->setText(typed);
  for (int i = 0; i < m_archives->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = m_archives->topLevelItem(i);
    // The match ignores case. Without a variable, the edit then takes the spelling from the list.
    if (item->text(0).compare(typed, Qt::CaseInsensitive) != 0) continue;
    m_archives->setCurrentItem(item);
    m_archives->scrollToItem(item);
    if (!ContainsVariable(typed)) m_archiveEdt->setText(item->text(0));
    return;
  }
}

// ShowDirectory returns the path the tree actually shows. The edit takes that path's spelling only
// when the two are equal ignoring case and the typed text has no variable.
void TDestinationDlg::ShowDirectoryInTree() {
  const QString typed = DirectoryForm(m_directoryEdt->text());
  m_directoryEdt->setText(typed);
  TDirectoryTree *tree = m_type == kDestFtp ? m_serverTree : m_tree;
  const QString shown = tree->ShowDirectory(Expand(typed));
  if (!ContainsVariable(typed) && shown.compare(typed, Qt::CaseInsensitive) == 0) m_directoryEdt->setText(shown);
  if (m_type == kDestZip) RefreshArchives();
}

void TDestinationDlg::ReadServer() {
  m_serverEdt->setText(ServerForm(m_serverEdt->text()));
  const QString server = Expand(m_serverEdt->text());
  if (server.isEmpty()) return;
  // The profile's login is used as it stands. The user is asked only when the expanded user name
  // or password is empty, and Cancel ends the reading.
  cLoginValues login{Expand(m_p.DestUserName), Expand(m_p.DestPassword)};
  if (login.UserName.isEmpty() || login.Password.isEmpty()) {
    if (!AskLogin || !AskLogin(server, m_p.DestUserName, m_p.DestPassword, &login)) return;
  }
  // If the reading fails, the server is not recorded. On success, m_connection holds the login
  // used for reading later tree nodes.
  if (!ReadServerIntoTree(m_serverTree, ServerLister, ServerConnection(m_p, server, login),
                          Expand(DirectoryForm(m_directoryEdt->text())), ReportContextFor(m_ui, m_p), &m_connection))
    return;
  // The server is recorded as typed (normalized but not expanded), added to the last used list if
  // it is not there yet ignoring case, and selected.
  m_form.Server = m_serverEdt->text();
  m_form.ServerRead(true);
  ShowServers();
}

void TDestinationDlg::CheckField(int which) {
  const cReportContext context = ReportContextFor(m_ui, m_p);
  // Unicode names are allowed only for a directory destination. The report shows the expanded
  // value that was checked.
  const bool unicode = m_type == kDestDirectory;
  // 0 is the drive, 1 the directory, 2 the archive; any other value checks the server.
  switch (which) {
    case 0: {
      const QString drive = Expand(DriveForm(m_driveEdt->text()));
      ShowReport(context, IsValidDriveName(drive, unicode) ? eReportKey::GOODDRIVE : eReportKey::BADDRIVE, drive);
      break;
    }
    case 1: {
      const QString directory = Expand(DirectoryForm(m_directoryEdt->text()));
      ShowReport(context, IsValidDirectoryName(directory, unicode) ? eReportKey::GOODDIRECTORY : eReportKey::BADDIRECTORY,
                 directory);
      break;
    }
    case 2: {
      const QString archive = Expand(ArchiveForm(m_archiveEdt->text()));
      ShowReport(context, IsValidArchiveName(archive, false) ? eReportKey::GOODARCHIVE : eReportKey::BADARCHIVE, archive);
      break;
    }
    default: {
      const QString server = Expand(ServerForm(m_serverEdt->text()));
      ShowReport(context, CheckServerName(server, false) ? eReportKey::GOODSERVER : eReportKey::BADSERVER, server);
      break;
    }
  }
}

void TDestinationDlg::accept() {
  // CheckOk normalizes the fields of the copy in place. Those normalized values are written back
  // into the edits even when a check fails.
  cDestinationForm form = Form();
  const cDestinationCheck check = form.CheckOk();
  // The focus goes to the first failed field in this order: server, drive, directory, archive.
  // Fields containing variables never fail.
  const std::pair<QLineEdit *, bool> fields[] = {
      {m_serverEdt, check.Server}, {m_driveEdt, check.Drive}, {m_directoryEdt, check.Directory}, {m_archiveEdt, check.Archive}};
  m_serverEdt->setText(form.Server);
  m_driveEdt->setText(form.Drive);
  m_directoryEdt->setText(form.Directory);
  m_archiveEdt->setText(form.Archive);
  QLineEdit *focus = nullptr;
  for (const auto &[edit, failed] : fields) {
    MarkRed(edit, failed);
    if (failed && !focus) focus = edit;
  }
  if (!check.Passed()) {
    focus->setFocus();
    ShowReport(ReportContextFor(m_ui, m_p), eReportKey::MISSINGSPECS);
    return;
  }
  // ApplyTo also switches off the settings the chosen type cannot carry, before the dialog closes.
  form.ApplyTo(m_p);
  QDialog::accept();
}

}  // namespace pelmar
