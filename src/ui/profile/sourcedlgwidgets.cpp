/*
 * Provides the widgets of the source dialog: a drive list, a directory tree filled on demand, a
 * file listing and the list boxes. Every drag among them carries one private MIME format. The list
 * boxes change nothing by themselves; they report to their owner through the function members
 * AcceptsFrom, BecameCurrent, Dropped and DeletePressed. TDriveList shows rows from a mount table
 * plus user-added shares, which it reads from an options file in UseSharedList and writes back in
 * its destructor when they changed. The file manager helpers start a detached program at the
 * nearest existing directory.
 */
#include "ui/profile/sourcedlgwidgets.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "platform/process.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/optionsfilecomponents.h"
#include "ui/profile/drivelistrules.h"
#include "ui/profile/sourcedlgrules.h"

namespace pelmar {
namespace {

// Drops are accepted only with this format, so drags from other widgets or programs are ignored.
const QString kDragFormat = QStringLiteral("application/x-pelmar-source-entries");

QStringList LocalDirectories(const QString &root, const QString &relative) {
  // An empty root yields no subdirectories. Hidden directories are listed and symbolic links are
  // not, sorted by name in locale order ignoring case.
  if (root.isEmpty()) return {};
  const QDir dir(joinDrive(root, relative));
  return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                       QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

// kPathRole holds a node's path below the root, ending in "/" ("/" for the top node). kFilledRole
// marks nodes whose subdirectories have been listed.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

}  // namespace

void StartSourceDrag(QWidget *source) {
  auto *drag = new QDrag(source);
  auto *data = new QMimeData;
  // The payload is the source's object name, but receivers judge the source by event->source().
  // exec blocks until the drag ends, with Move as the default action.
  data->setData(kDragFormat, source->objectName().toUtf8());
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void ShowInFileManager(const QString &program, const QString &parameters, const QString &directory) {
  if (program.isEmpty()) return;
  // Existence is tested with QDir, so a missing directory opens its nearest existing parent
  // instead.
  const QString shown = NearestExistingDirectory(directory, [](const QString &path) { return QDir(path).exists(); });
  cSystemProcessStarter starter;
  starter.StartDetached(program, FileManagerArguments(parameters, shown));
}

void AddFileManagerMenu(TDirectoryTree *tree, std::function<QString()> program, std::function<QString()> parameters,
                        std::function<QString(const QString &)> directoryOf) {
  // program and parameters are called each time the menu opens, so changed options apply without
  // reconnecting. directoryOf turns the tree's relative path into the directory to show.
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [=](const QPoint &at) {
    QMenu menu(tree);
    QAction *show = menu.addAction(QStringLiteral("Show directory in file manager"));
    const QString selected = tree->SelectedDirectory();
    // The entry is disabled when no node is selected or no program is set.
    show->setEnabled(!selected.isEmpty() && !program().isEmpty());
    if (menu.exec(tree->viewport()->mapToGlobal(at)) == show)
      ShowInFileManager(program(), parameters(), directoryOf(selected));
  });
}

// ----- drives -----

TDriveList::TDriveList(const cMountTable &mounts, bool details, QWidget *parent)
    : QTreeWidget(parent), m_mounts(mounts), m_details(details) {
  setObjectName(QStringLiteral("DriveLst"));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  QStringList headers{QStringLiteral("Drive"), QStringLiteral("Label"), QStringLiteral("Kind")};
  // The two detail columns exist only when details are requested, and each row then fills them
  // too.
  if (m_details) headers << QStringLiteral("File system") << QStringLiteral("Device");
  setHeaderLabels(headers);
  header()->setStretchLastSection(true);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    if (item) Q_EMIT DriveChosen(item->text(0));
  });
  // These function members have defaults: GvfsDir is derived from XDG_RUNTIME_DIR, ListDir lists
  // subdirectory names, and AskShare offers an editable choice and returns an empty string on
  // Cancel. They are set before Refresh, which may call them.
  GvfsDir = [] { return GvfsDirectory(qEnvironmentVariable("XDG_RUNTIME_DIR")); };
  ListDir = [](const QString &dir) { return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); };
  AskShare = [this](const QStringList &offered) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("Add network share"),
                                                 QStringLiteral("Network share (a mounted directory):"), offered, 0,
                                                 true, &ok);
    return ok ? chosen : QString();
  };
  Refresh();
}

TDriveList::~TDriveList() {
  // Shares are written only if they changed and an options file was given. The members are copied
  // into locals that the callback captures by reference.
  if (!m_sharesChanged || m_optionsFile.isEmpty()) return;
  const QStringList shares = m_shares;
  const QString prefix = m_prefix;
  UpdateOptionsFile(m_optionsFile, [&shares, &prefix](cIniFile &ini) { WriteDriveListShares(ini, prefix, shares); });
}

void TDriveList::UseSharedList(const QString &optionsFile, QStringView prefix, bool browse) {
  m_optionsFile = optionsFile;
  m_prefix = prefix.toString();
  m_browse = browse;
  // An empty options file starts with no shares. The change flag is reset because these shares
  // match the file.
  m_shares = optionsFile.isEmpty() ? QStringList() : ReadDriveListShares(ReadOptionsFile(optionsFile), prefix);
  m_sharesChanged = false;
  setContextMenuPolicy(Qt::CustomContextMenu);
  // UniqueConnection keeps repeated calls from opening the menu more than once per request.
  connect(this, &QWidget::customContextMenuRequested, this, &TDriveList::ShowMenu, Qt::UniqueConnection);
  Refresh();
}

QStringList TDriveList::NetworkLocationsNow() const {
  return NetworkLocations(m_mounts.MountsWithoutLabels(), GvfsDir ? GvfsDir() : QString(), ListDir);
}

void TDriveList::Refresh() {
  // The selection is remembered by drive text and restored after the rebuild, if a row with that
  // text still exists.
  const QString selected = SelectedDrive();
  clear();
  const QList<cMount> mounts = m_mounts.Mounts();
  // Network locations are looked up only when browsing is on.
  const QStringList locations = m_browse ? NetworkLocations(mounts, GvfsDir ? GvfsDir() : QString(), ListDir) : QStringList();
  for (const cDriveListRow &row : DriveListRows(mounts, m_shares, m_browse, locations)) {
    QStringList columns{row.Drive, row.Label, row.Kind};
    if (m_details) columns << row.FsType << row.Device;
    addTopLevelItem(new QTreeWidgetItem(columns));
  }
  for (int c = 0; c < columnCount(); ++c) resizeColumnToContents(c);
  if (!selected.isEmpty()) SelectDrive(selected);
}

bool TDriveList::AddShareFrom(const QString &chosen) {
  // When AddShare refuses the text, nothing is marked changed or refreshed. Otherwise the last
  // share in the list is selected.
  if (!AddShare(m_shares, chosen)) return false;
  m_sharesChanged = true;
  Refresh();
  SelectDrive(m_shares.last());
  return true;
}

void TDriveList::RemoveAddedShares() {
  // With no shares nothing is marked changed, so the destructor writes nothing.
  if (m_shares.isEmpty()) return;
  m_shares.clear();
  m_sharesChanged = true;
  Refresh();
}

void TDriveList::ShowMenu(const QPoint &at) {
  QMenu menu(this);
  QAction *add = menu.addAction(QStringLiteral("Add network share ..."));
  QAction *remove = menu.addAction(QStringLiteral("Remove added network shares"));
  remove->setEnabled(!m_shares.isEmpty());
  QAction *refresh = menu.addAction(QStringLiteral("Refresh"));
  QAction *chosen = menu.exec(viewport()->mapToGlobal(at));
  if (chosen == add) {
    QStringList offered;
    // Shares already added are not offered again, and an empty answer adds nothing.
    for (const QString &location : NetworkLocationsNow())
      if (!m_shares.contains(location)) offered << location;
    const QString share = AskShare ? AskShare(offered) : QString();
    if (!share.isEmpty()) AddShareFrom(share);
  } else if (chosen == remove) {
    RemoveAddedShares();
  } else if (chosen == refresh) {
    Refresh();
  }
}

void TDriveList::SelectDrive(const QString &drive) {
  // The selection is cleared first, so an unknown drive leaves no row selected; the match is on
  // exact text.
  clearSelection();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->text(0) != drive) continue;
    setCurrentItem(topLevelItem(i));
    scrollToItem(topLevelItem(i));
    return;
  }
}

QString TDriveList::SelectedDrive() const {
  const QList<QTreeWidgetItem *> items = selectedItems();
  return items.isEmpty() ? QString() : items.first()->text(0);
}

// ----- directory tree -----

TDirectoryTree::TDirectoryTree(QWidget *parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("DirectoryTvw"));
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setDragEnabled(true);
  // The tree is drag only and never accepts drops.
  setDragDropMode(QAbstractItemView::DragOnly);
  // ListDirectories can be replaced; by default it reads the disk under m_root.
  ListDirectories = [this](const QString &relative) { return LocalDirectories(m_root, relative); };
  // Subdirectories are listed only when a node is first expanded.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { Fill(item); });
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    if (item) Q_EMIT DirectoryChosen(item->data(0, kPathRole).toString());
  });
}

void TDirectoryTree::SetRoot(const QString &root) {
  m_root = root;
  clear();
  // An empty root leaves the tree empty. Otherwise the top node gets "/" as its path and is filled
  // and expanded at once.
  if (root.isEmpty()) return;
  auto *top = new QTreeWidgetItem(QStringList{root});
  top->setData(0, kPathRole, QStringLiteral("/"));
  addTopLevelItem(top);
  Fill(top);
  top->setExpanded(true);
}

void TDirectoryTree::Fill(QTreeWidgetItem *item) {
  // Each node is listed only once.
  if (item->data(0, kFilledRole).toBool()) return;
  item->setData(0, kFilledRole, true);
  // Remove the placeholder that made the node expandable.
  while (item->childCount() > 0) delete item->takeChild(0);
  const QString path = item->data(0, kPathRole).toString();
  for (const QString &name : ListDirectories(path)) {
    auto *child = new QTreeWidgetItem(QStringList{name});
    // Paths grow by name plus "/": under "/", the child "Data" gets "/Data/".
    child->setData(0, kPathRole, path + name + u'/');
    // Each child shows an expander before it is listed, and loses it once listing finds it empty.
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item->addChild(child);
  }
  if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QString TDirectoryTree::ShowDirectory(const QString &directory) {
  if (topLevelItemCount() == 0) return {};
  QTreeWidgetItem *node = topLevelItem(0);
  const QStringList parts = directory.split(u'/', Qt::SkipEmptyParts);
  for (const QString &part : parts) {
    Fill(node);
    QTreeWidgetItem *next = nullptr;
    // An exact name wins over a case-insensitive one, so with "data" and "Data" both present, the
    // part "Data" matches "Data".
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->child(i)->text(0) == part) next = node->child(i);
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->child(i)->text(0).compare(part, Qt::CaseInsensitive) == 0) next = node->child(i);
    // A missing part ends the walk: "/Data/missing/" selects "/Data/" and returns "/Data/". With
    // no root, "" is returned at the top.
    if (!next) break;
    node->setExpanded(true);
    node = next;
  }
  setCurrentItem(node);
  scrollToItem(node);
  return node->data(0, kPathRole).toString();
}

QString TDirectoryTree::SelectedDirectory() const {
  const QList<QTreeWidgetItem *> items = selectedItems();
  return items.isEmpty() ? QString() : items.first()->data(0, kPathRole).toString();
}

// Replaces the default item drag with one in the private format.
void TDirectoryTree::startDrag(Qt::DropActions) { StartSourceDrag(this); }

// ----- file listing -----

TFileListView::TFileListView(QWidget *parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("FileLvw"));
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void TFileListView::startDrag(Qt::DropActions) {
  // Nothing is dragged without a selection.
  if (!selectedItems().isEmpty()) StartSourceDrag(this);
}

// ----- list boxes -----

TSpecListBox::TSpecListBox(QWidget *parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);  // the form keeps the order
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // Drops on a list box default to a move.
  setDefaultDropAction(Qt::MoveAction);
}

void TSpecListBox::dragEnterEvent(QDragEnterEvent *event) {
  // The list becomes current as soon as an acceptable drag enters, before any drop.
  if (event->mimeData()->hasFormat(kDragFormat) && AcceptsFrom && AcceptsFrom(qobject_cast<QWidget *>(event->source()))) {
    if (BecameCurrent) BecameCurrent();
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TSpecListBox::dragMoveEvent(QDragMoveEvent *event) {
  // The same check runs on every move, so a refused drag stays refused while it hovers.
  if (event->mimeData()->hasFormat(kDragFormat) && AcceptsFrom && AcceptsFrom(qobject_cast<QWidget *>(event->source())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TSpecListBox::dropEvent(QDropEvent *event) {
  QWidget *source = qobject_cast<QWidget *>(event->source());
  // A drop onto the list it came from is ignored. The owner's Dropped handles the entries and is
  // told whether Shift was held.
  if (!event->mimeData()->hasFormat(kDragFormat) || !Dropped || source == this) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  Dropped(source, shift);
}

void TSpecListBox::focusInEvent(QFocusEvent *event) {
  QListWidget::focusInEvent(event);
  // BecameCurrent runs after the base handling, on focus and on every mouse press.
  if (BecameCurrent) BecameCurrent();
}

void TSpecListBox::mousePressEvent(QMouseEvent *event) {
  QListWidget::mousePressEvent(event);
  if (BecameCurrent) BecameCurrent();
}

void TSpecListBox::keyPressEvent(QKeyEvent *event) {
  // Delete goes to the owner only when DeletePressed is set; otherwise the base class handles the
  // key.
  if (event->key() == Qt::Key_Delete && DeletePressed) {
    DeletePressed();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TSpecListBox::startDrag(Qt::DropActions) {
  if (!selectedItems().isEmpty()) StartSourceDrag(this);
}

}  // namespace pelmar
