/*
 * Builds the batch profiles editor. On the left are three fields (drive, directory, profile) fed
 * by a drive list, a directory tree over a QFileSystemModel and a list of the *.pel files in the
 * chosen folder; on the right are the batch's rows, drawn two lines each by a delegate. Every row
 * command edits the copy m_rows and then calls ShowRows to rebuild the list widget from it, so the
 * widget is only a view of m_rows. Selection flows back through TakeSelection, which m_showing
 * guards during rebuilds. Drops reach DropOnList and DropOnBackground through eventFilter and
 * dropEvent, and accept stores m_rows only when they differ from the stored rows.
 */
#include "ui/batch/batchprofilesdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "engine/reports/reporttable.h"
#include "platform/dirsep.h"
#include "platform/mounts.h"
#include "platform/process.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "settings/optionsfilecomponents.h"
#include "ui/profile/fieldmenus.h"
#include "ui/profile/sourcedlgwidgets.h"
#include "ui/options/optionsrules.h"
#include "ui/options/settingsdialogrules.h"

namespace pelmar {

// The drive is checked with IsWellFormedDirectoryPath; Verify passes the text only after variables
// are expanded.
bool IsValidBatchDrive(const QString &drive) { return IsWellFormedDirectoryPath(drive); }

// With "/" as the separator, "/" and "/data/x/" pass, while "data/", "/data" and "/data//x/" fail,
// because the text must start and end with the separator and must not double it.
bool IsValidBatchDirectory(const QString &directory) {
  const QString sep = QString(QChar(kDirSep));
  return directory.startsWith(sep) && directory.endsWith(sep) && !directory.contains(sep + sep) &&
         !directory.contains(QChar(0));
}

namespace {

// Draws a row in two lines: drive and directory, the name in bold; then, indented, the
// condition in its colour.
class cRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Fills the background itself. It draws the place (UserRole) on the first line and the file name
  // (UserRole + 1) in bold right after it. The second line, one font height lower, holds two
  // spaces and the condition text (UserRole + 2). That text uses the condition's colour, or the
  // highlighted text colour when the row is selected. ShowRows sets these roles.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    // save and restore bracket the pen and font changes, so the shared painter is left as it was
    // for the next item.
    painter->save();
    painter->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
    const QColor text = selected ? opt.palette.highlightedText().color() : opt.palette.text().color();
    const int line = opt.fontMetrics.height();
    QRect first = opt.rect.adjusted(4, 2, -4, 0);
    first.setHeight(line);
    const QString place = index.data(Qt::UserRole).toString();
    painter->setPen(text);
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, place);
    QFont bold = opt.font;
    bold.setBold(true);
    painter->setFont(bold);
    // The bold name starts where the plain place text ends, measured with the regular font's
    // metrics, not the bold ones.
    painter->drawText(first.adjusted(opt.fontMetrics.horizontalAdvance(place), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::UserRole + 1).toString());
    painter->setFont(opt.font);
    const int condition = index.data(Qt::UserRole + 2).toInt();
    painter->setPen(selected ? text : ColorOfStored(ConditionColor(condition)));
    painter->drawText(first.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + ConditionText(condition));
    painter->restore();
  }
  // The height is fixed to two text lines plus 6 pixels of margin, so a 16-pixel font gives 38;
  // the default width is kept.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width(), 2 * option.fontMetrics.height() + 6};
  }
};

}  // namespace

TBatchProfilesDlg::TBatchProfilesDlg(cParameters &parameters, const cMountTable &mounts, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_mounts(mounts), m_rows(parameters.BatchParameters) {
  setObjectName(QStringLiteral("BatchProfilesDlg"));
  setWindowTitle(QStringLiteral("Profiles"));
  // The default reporter shows the ReportTable text of each row whose name equals the key. In that
  // text every "%s" becomes the checked field's value and carriage returns become newlines. Tests
  // may replace Report.
  Report = [this](const QString &key, const QString &text) {
    for (const cReportRow &row : ReportTable())
      if (key == QLatin1String(row.Name))
        QMessageBox::information(this, windowTitle(), QString::fromUtf8(row.Text).replace(QStringLiteral("%s"), text).replace(u'\r', u'\n'));
  };
  // Each button gets an object name, so Button can find it later through findChild; UpdateEnabled
  // relies on these exact names.
  const auto button = [this](const QString &caption, const char *name) {
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  // The field menus receive a variable's value by wrapping its name in percent signs and expanding
  // that with the current parameters.
  const auto value = [this](const QString &name) { return Expand(u'%' + name + u'%'); };
  m_drive = new QLineEdit;
  m_directory = new QLineEdit;
  m_profile = new QLineEdit;
  AddFieldMenus(m_drive, eFieldMenu::Drive, value);
  AddFieldMenus(m_directory, eFieldMenu::Directory, value);
  AddFieldMenus(m_profile, eFieldMenu::All, value);
  m_drives = new TDriveList(m_mounts, false);
  m_drives->UseSharedList(m_p.OptionsFile, kDriveListProfiles, m_p.BrowseNetwork);
  m_model = new QFileSystemModel(this);
  // Only directories, without "." and "..", so the tree shows folders; FillAvailableProfiles lists
  // the profile files separately.
  m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  m_tree = new QTreeView;
  m_tree->setModel(m_model);
  // Hides the size, type and date columns of the file system model, leaving only the name.
  for (int column = 1; column < 4; ++column) m_tree->hideColumn(column);
  m_tree->header()->hide();
  m_available = new QListWidget;
  m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_available->setToolTip(QStringLiteral("Double-click to open a profile"));
  // The dialog filters keys on the available list and the profile field (Insert adds rows) and on
  // the batch list (Delete removes rows).
  m_available->installEventFilter(this);
  m_profile->installEventFilter(this);
  m_available->setDragEnabled(true);
  m_available->setDragDropMode(QAbstractItemView::DragOnly);
  m_list = new QListWidget;
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setItemDelegate(new cRowDelegate(m_list));
  m_list->installEventFilter(this);
  // Rows are dragged within the list and out of it (onto the dialog, which removes them);
  // available profiles are dragged onto it. The drops are the dialog's (eventFilter).
  m_list->setDragEnabled(true);
  m_list->setDragDropMode(QAbstractItemView::DragDrop);
  m_list->setDropIndicatorShown(true);
  // Drag and drop events over a list arrive at its viewport, so filtering there lets the dialog
  // handle the drops instead of QListWidget moving items itself.
  m_list->viewport()->installEventFilter(this);
  // The dialog itself accepts drops, so batch rows dragged out of the list onto it can be removed
  // in dropEvent.
  setAcceptDrops(true);

  QPushButton *readDrive = button(QStringLiteral("Read directories from drive"), "ReadDriveBtn");
  QPushButton *verifyDrive = button(QStringLiteral("Verify drive name"), "VerifyDriveBtn");
  QPushButton *showDir = button(QStringLiteral("Show directory in tree"), "ShowDirBtn");
  QPushButton *verifyDir = button(QStringLiteral("Verify directory name"), "VerifyDirBtn");
  QPushButton *showProfile = button(QStringLiteral("Show profile in list"), "ShowProfileBtn");
  QPushButton *verifyProfile = button(QStringLiteral("Verify profile name"), "VerifyProfileBtn");
  QPushButton *add = button(QStringLiteral("&Add"), "AddBtn");
  QPushButton *view = button(QStringLiteral("&View"), "ViewBtn");
  QPushButton *open = button(QStringLiteral("&Open"), "OpenBtn");
  QPushButton *toggle = button(QStringLiteral("&Toggle condition"), "ToggleBtn");
  QPushButton *remove = button(QStringLiteral("&Remove"), "RemoveBtn");
  QPushButton *up = button(QStringLiteral("Move up"), "UpBtn");
  QPushButton *down = button(QStringLiteral("Move down"), "DownBtn");

  auto *left = new QGridLayout;
  int row = 0;
  left->addWidget(new QLabel(QStringLiteral("Selected drive:")), row++, 0, 1, 2);
  left->addWidget(m_drive, row++, 0, 1, 2);
  left->addWidget(readDrive, row, 0);
  left->addWidget(verifyDrive, row++, 1);
  left->addWidget(new QLabel(QStringLiteral("Available drives:")), row++, 0, 1, 2);
  left->addWidget(m_drives, row++, 0, 1, 2);
  left->addWidget(new QLabel(QStringLiteral("Selected directory:")), row++, 0, 1, 2);
  left->addWidget(m_directory, row++, 0, 1, 2);
  left->addWidget(showDir, row, 0);
  left->addWidget(verifyDir, row++, 1);
  left->addWidget(new QLabel(QStringLiteral("Available directories:")), row++, 0, 1, 2);
  left->addWidget(m_tree, row++, 0, 1, 2);
  left->addWidget(new QLabel(QStringLiteral("Selected profile:")), row++, 0, 1, 2);
  left->addWidget(m_profile, row++, 0, 1, 2);
  left->addWidget(showProfile, row, 0);
  left->addWidget(verifyProfile, row++, 1);
  left->addWidget(new QLabel(QStringLiteral("Available profiles:")), row++, 0, 1, 2);
  left->addWidget(m_available, row++, 0, 1, 2);
  auto *middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton *b : {add, view, open, toggle, remove, up, down}) middle->addWidget(b);
  middle->addStretch();
  auto *right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Profiles in this batch file:")));
  right->addWidget(m_list, 1);
  auto *top = new QHBoxLayout;
  // The left column and the batch list share the width 3 to 4; the button column keeps its natural
  // width.
  top->addLayout(left, 3);
  top->addLayout(middle);
  top->addLayout(right, 4);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  // Connects to the overriding accept, so the rows are stored before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &TBatchProfilesDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("BatchProfiles"));
  });
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);

  // Choosing a drive, a directory or an available profile writes it into its field.
  connect(m_drives, &TDriveList::DriveChosen, this, [this](const QString &drive) {
    // An empty choice is ignored. Otherwise the tree is rooted at the drive and the profiles are
    // relisted; the directory field keeps its text.
    if (drive.isEmpty()) return;
    m_drive->setText(drive);
    m_tree->setRootIndex(m_model->setRootPath(drive));
    FillAvailableProfiles();
  });
  connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex &index) {
    // The clicked path is made relative to the expanded drive: drive "/mnt/a" and a click on
    // "/mnt/a/x" give "/x". When the root is "/", nothing is cut, so "/x" stays "/x" and keeps its
    // leading separator.
    const QString root = Expand(m_drive->text());
    QString relative = m_model->filePath(index).mid(root == u"/" ? 0 : root.size());
    m_directory->setText(DirectoryForm(relative));
    FillAvailableProfiles();
  });
  connect(m_available, &QListWidget::currentTextChanged, this, [this](const QString &name) {
    // Clearing the list reports an empty name, so an empty name must not wipe the profile field.
    if (!name.isEmpty()) m_profile->setText(name);
  });
  connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    // Double-click starts another copy of the program with the unexpanded path and "/notip";
    // without a process starter it does nothing.
    if (Processes)
      Processes->StartDetached(QApplication::applicationFilePath(),
                               {JoinedPath({m_drive->text(), m_directory->text(), item->text(), 0}), QStringLiteral("/notip")});
  });
  connect(readDrive, &QPushButton::clicked, this, [this] {
    // Normalizes the typed drive, then selects it in the drive list and roots the tree at its
    // expanded form, just as picking it would.
    m_drive->setText(DriveForm(m_drive->text()));
    m_drives->SelectDrive(Expand(m_drive->text()));
    m_tree->setRootIndex(m_model->setRootPath(Expand(m_drive->text())));
    FillAvailableProfiles();
  });
  connect(showDir, &QPushButton::clicked, this, [this] {
    m_directory->setText(DirectoryForm(m_directory->text()));
    // The tree position is found by the absolute expanded path. If the model has no index for it,
    // the tree selection is left as it was, but the profile list is still refreshed.
    const QModelIndex index = m_model->index(joinDrive(Expand(m_drive->text()), Expand(m_directory->text())));
    if (index.isValid()) m_tree->setCurrentIndex(index);
    FillAvailableProfiles();
  });
  connect(showProfile, &QPushButton::clicked, this, [this] {
    m_profile->setText(ProfileForm(m_profile->text()));
    // MatchFixedString compares without letter case, so typing "Run.PEL" finds "run.pel".
    const QList<QListWidgetItem *> found = m_available->findItems(m_profile->text(), Qt::MatchFixedString);
    if (!found.isEmpty()) m_available->setCurrentItem(found.first());
  });
  // Verify takes 0 for the drive, 1 for the directory and anything else for the profile.
  connect(verifyDrive, &QPushButton::clicked, this, [this] { Verify(0); });
  connect(verifyDir, &QPushButton::clicked, this, [this] { Verify(1); });
  connect(verifyProfile, &QPushButton::clicked, this, [this] { Verify(2); });
  connect(add, &QPushButton::clicked, this, &TBatchProfilesDlg::AddRows);
  connect(toggle, &QPushButton::clicked, this, [this] {
    // Each row command changes m_rows and then rebuilds the list, which also refreshes the enabled
    // buttons.
    m_rows.ToggleSelected();
    ShowRows();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    m_rows.RemoveSelected();
    ShowRows();
  });
  connect(up, &QPushButton::clicked, this, [this] {
    m_rows.MoveUp();
    ShowRows();
  });
  connect(down, &QPushButton::clicked, this, [this] {
    m_rows.MoveDown();
    ShowRows();
  });
  connect(view, &QPushButton::clicked, this, [this] {
    // View gets each selected row's path with variables expanded, while Open below passes the path
    // as typed to the new process.
    for (int index : m_rows.Selected())
      if (ViewProfile) ViewProfile(Expand(JoinedPath(m_rows.Row(index))));
  });
  connect(open, &QPushButton::clicked, this, [this] {
    for (int index : m_rows.Selected())
      if (Processes)
        Processes->StartDetached(QApplication::applicationFilePath(), {JoinedPath(m_rows.Row(index)), QStringLiteral("/notip")});
  });
  // Selection changes made in the widget are copied back into m_rows.
  connect(m_list, &QListWidget::itemSelectionChanged, this, &TBatchProfilesDlg::TakeSelection);
  // Editing the profile field can enable or disable Add, which needs a non-empty name.
  connect(m_profile, &QLineEdit::textChanged, this, &TBatchProfilesDlg::UpdateEnabled);

  // An empty batch starts at the root; otherwise at the first row.
  if (m_rows.Count() == 0) {
    m_drive->setText(QStringLiteral("/"));
    m_directory->setText(QStringLiteral("/"));
  } else {
    m_drive->setText(m_rows.Row(0).Drive);
    m_directory->setText(m_rows.Row(0).Directory);
    m_profile->setText(m_rows.Row(0).FileName);
  }
  // The fields must be set before these steps: the drive list, the tree root and the available
  // list all read them, and FillAvailableProfiles selects the profile field's match. ShowRows then
  // calls UpdateEnabled, which needs the named buttons created above.
  m_drives->SelectDrive(Expand(m_drive->text()));
  m_tree->setRootIndex(m_model->setRootPath(Expand(m_drive->text())));
  FillAvailableProfiles();
  ShowRows();
  resize(900, 640);
}

// Every file system access goes through this, while the rows keep the text as typed, variables
// included.
QString TBatchProfilesDlg::Expand(const QString &text) const { return ExpandVariables(text, m_p); }

QString TBatchProfilesDlg::JoinedPath(const cBatchRow &row) const {
  return joinDrive(row.Drive, row.Directory) + row.FileName;
}

// Returns null when no button has that name.
QPushButton *TBatchProfilesDlg::Button(const QString &name) const { return findChild<QPushButton *>(name); }

void TBatchProfilesDlg::FillAvailableProfiles() {
  // The folder is built from the expanded drive and the directory in directory form, so the list
  // follows the fields, not the tree's current item.
  const QString folder = joinDrive(Expand(m_drive->text()), Expand(DirectoryForm(m_directory->text())));
  m_available->clear();
  m_available->addItems(QDir(folder).entryList({QStringLiteral("*.pel")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  // The refill drops the old selection, so the profile field's match is selected again.
  const QList<QListWidgetItem *> found = m_available->findItems(m_profile->text(), Qt::MatchFixedString);
  if (!found.isEmpty()) found.first()->setSelected(true);
}

void TBatchProfilesDlg::ShowRows() {
  // clear and setSelected both emit itemSelectionChanged. m_showing makes TakeSelection ignore
  // these, so a half-built selection is never written back into m_rows.
  m_showing = true;
  m_list->clear();
  for (int index = 0; index < m_rows.Count(); ++index) {
    const cBatchRow &row = m_rows.Row(index);
    auto *item = new QListWidgetItem(JoinedPath(row), m_list);
    // These roles feed cRowDelegate; the item text holds the whole joined path.
    item->setData(Qt::UserRole, joinDrive(row.Drive, row.Directory));
    item->setData(Qt::UserRole + 1, row.FileName);
    item->setData(Qt::UserRole + 2, row.Condition);
  }
  // The widget's selection is rebuilt from m_rows, the one source of truth.
  for (int index : m_rows.Selected()) m_list->item(index)->setSelected(true);
  m_showing = false;
  // Called at the end because TakeSelection, which normally updates the buttons, was muted during
  // the rebuild.
  UpdateEnabled();
}

void TBatchProfilesDlg::SelectRows(const QList<int> &rows) {
  // Unlike a click, this does not copy a row into the fields: ShowRows sets m_showing, so
  // TakeSelection returns at once.
  m_rows.Select(rows);
  ShowRows();
}

void TBatchProfilesDlg::TakeSelection() {
  if (m_showing) return;
  QList<int> rows;
  for (int index = 0; index < m_list->count(); ++index)
    if (m_list->item(index)->isSelected()) rows << index;
  m_rows.Select(rows);
  // A clicked row shows its drive, directory and name in the fields.
  if (rows.size() == 1) {
    const cBatchRow &row = m_rows.Row(rows.first());
    m_drive->setText(row.Drive);
    m_directory->setText(row.Directory);
    m_profile->setText(row.FileName);
  }
  UpdateEnabled();
}

void TBatchProfilesDlg::UpdateEnabled() {
  // Add needs a profile name, the row commands need a selection, and the move buttons need a
  // selection among more than one row.
  Button(QStringLiteral("AddBtn"))->setEnabled(!m_profile->text().isEmpty());
  for (const char *name : {"ViewBtn", "OpenBtn", "ToggleBtn", "RemoveBtn"})
    Button(QString::fromLatin1(name))->setEnabled(m_rows.RowCommandsEnabled());
  for (const char *name : {"UpBtn", "DownBtn"}) Button(QString::fromLatin1(name))->setEnabled(m_rows.MoveEnabled());
}

void TBatchProfilesDlg::AddRows() {
  QList<cBatchRow> rows;
  // With profiles chosen in the list of available profiles, one row for each of them.
  if (m_available->hasFocus() && !m_available->selectedItems().isEmpty()) {
    for (QListWidgetItem *item : m_available->selectedItems())
      rows << cBatchRow{m_drive->text(), m_directory->text(), item->text(), 0};
  } else if (!m_profile->text().isEmpty()) {
    rows << cBatchRow{m_drive->text(), m_directory->text(), m_profile->text(), 0};
  }
  // With nothing to add, the rows and their selection stay unchanged.
  if (rows.isEmpty()) return;
  m_rows.Add(rows);
  ShowRows();
}

void TBatchProfilesDlg::Verify(int field) {
  // Without a reporter, the Verify buttons do nothing.
  if (!Report) return;
  if (field == 0) {
    // Each field is checked after expansion, and the message shows the expanded value.
    const QString drive = Expand(m_drive->text());
    Report(IsValidBatchDrive(drive) ? QStringLiteral("GOODDRIVE") : QStringLiteral("BADDRIVE"), drive);
  } else if (field == 1) {
    const QString directory = Expand(m_directory->text());
    Report(IsValidBatchDirectory(directory) ? QStringLiteral("GOODDIRECTORY") : QStringLiteral("BADDIRECTORY"), directory);
  } else {
    const QString profile = Expand(m_profile->text());
    Report(IsValidProfileName(profile) ? QStringLiteral("GOODPROFILE") : QStringLiteral("BADPROFILE"), profile);
  }
}

void TBatchProfilesDlg::DropOnList(QWidget *source, int targetRow) {
  // Rows dragged within the list move, available profiles are inserted, and drags from any other
  // source change nothing and skip the rebuild.
  if (source == m_list) {
    m_rows.DropSelectedOn(targetRow);
  } else if (source == m_available) {
    QList<cBatchRow> rows;
    for (QListWidgetItem *item : m_available->selectedItems())
      rows << cBatchRow{m_drive->text(), m_directory->text(), item->text(), 0};
    if (rows.isEmpty()) return;
    // A target of -1 (a drop below the last item) appends the profiles.
    m_rows.InsertAt(targetRow, rows);
  } else {
    return;
  }
  ShowRows();
}

void TBatchProfilesDlg::DropOnBackground(QWidget *source) {
  // Only rows dragged from the batch list, with a selection, are removed.
  if (source != m_list || !m_rows.RowCommandsEnabled()) return;
  m_rows.RemoveSelected();
  ShowRows();
}

void TBatchProfilesDlg::dragEnterEvent(QDragEnterEvent *event) {
  // The dialog takes only drags of batch rows, so available profiles dropped beside the list are
  // refused.
  if (event->source() == m_list) event->acceptProposedAction();
}

void TBatchProfilesDlg::dragMoveEvent(QDragMoveEvent *event) {
  if (event->source() == m_list) event->acceptProposedAction();
}

void TBatchProfilesDlg::dropEvent(QDropEvent *event) {
  if (event->source() != m_list) return;
  // Copy, not move: the list must not take away rows on its own; the rows decide.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  DropOnBackground(m_list);
}

bool TBatchProfilesDlg::eventFilter(QObject *watched, QEvent *event) {
  // Over the list's viewport, drags from other widgets are refused and consumed. Drags from the
  // list or the available profiles pass through, so QListWidget can draw its drop indicator.
  if (watched == m_list->viewport()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      auto *drag = static_cast<QDragMoveEvent *>(event);
      if (drag->source() != m_list && drag->source() != m_available) return drag->ignore(), true;
      return QDialog::eventFilter(watched, event);  // the list draws its drop indicator
    }
    if (type == QEvent::Drop) {
      auto *drop = static_cast<QDropEvent *>(event);
      QWidget *source = qobject_cast<QWidget *>(drop->source());
      // The row under the cursor, or -1 below the last item, which DropOnList treats as the end.
      QListWidgetItem *target = m_list->itemAt(drop->position().toPoint());
      // Accepting as a copy and consuming the event keeps QListWidget from moving or removing
      // items itself; m_rows is changed and the list rebuilt instead.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      DropOnList(source, target ? m_list->row(target) : -1);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Insert in the available list or the profile field adds rows as the Add button would; Delete
    // in the batch list removes the selected rows, if any.
    if (key == Qt::Key_Insert && (watched == m_available || watched == m_profile)) return AddRows(), true;
    if (key == Qt::Key_Delete && watched == m_list && m_rows.RowCommandsEnabled()) {
      m_rows.RemoveSelected();
      ShowRows();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBatchProfilesDlg::accept() {
  // Compares with rows read fresh from the stored parameters, so OK without edits leaves Modified
  // untouched; the selection is not part of the comparison.
  if (cBatchRows(m_p.BatchParameters).Rows() != m_rows.Rows()) {
    m_rows.StoreInto(m_p.BatchParameters);
    m_p.Modified = true;
  }
  QDialog::accept();
}

}  // namespace pelmar
