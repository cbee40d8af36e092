/*
 * Shows the preview list of a run and carries out commands on its rows. A QTreeView shows
 * cPreviewListModel rows, drawn by TPreviewDelegate, and both read the same cPreviewModel. Toolbar
 * actions, category buttons, keyboard shortcuts and the context menu all lead to the same command
 * methods. Each command reads the selection as row ids through SelectedRows, returns early unless
 * m_enables (recomputed by UpdateEnables on each selection change) allows it, and changes m_model
 * or m_run. Afterwards it calls AfterRowsChanged when the set or order of rows changed, or
 * AfterCategoriesChanged when only categories and counts changed. The count labels and toolbar
 * states are redrawn from m_run.P.
 */
#include "ui/preview/listdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "engine/checks/checkfailure.h"
#include "engine/preview/previewrename.h"
#include "engine/preview/previewtexts.h"
#include "engine/reports/showreport.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/search/sortgroup.h"
#include "log/errordescription.h"
#include "settings/parameters.h"
#include "ui/preview/filetypedlg.h"
#include "ui/preview/hardcopydlg.h"
#include "ui/preview/previewdialogs.h"
#include "ui/preview/previewfiles.h"
#include "ui/preview/previewshortcuts.h"
#include "ui/run/copywnd.h"

namespace pelmar {
namespace {

// This order fixes the slot of each category in m_categoryBtn, m_countLbl and the count tooltips.
constexpr std::uint16_t kCategories[4] = {kForward, kSkip, kDelete, kBackward};
// The answer of a message dialog's All button.
constexpr int kAnswerAllButton = 8;

// An unknown category maps to 0, the slot of Forward.
int CategoryIndex(std::uint16_t category) {
  for (int i = 0; i < 4; ++i)
    if (kCategories[i] == category) return i;
  return 0;
}

// The wait cursor while many rows are rebuilt or changed.
class cWaitCursor {
 public:
  // The cursor is restored only if it was set, so the override stays balanced on every early
  // return of the enclosing scope. With `on` false the object does nothing.
  explicit cWaitCursor(bool on) : m_on(on) {
    if (m_on) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~cWaitCursor() {
    if (m_on) QApplication::restoreOverrideCursor();
  }

 private:
  bool m_on;
};

}  // namespace

// With no `sides` given, the dialog makes its own and keeps it in m_ownSides. m_sides points to
// whichever is in use, and rename commands pass it on.
TListDlg::TListDlg(cRun &run, cProcessStarter &starter, std::function<void(const QString &)> help,
                   cPreviewSides *sides, QWidget *parent)
    : QDialog(parent), m_run(run), m_model(run), m_help(std::move(help)),
      m_ownSides(sides ? nullptr : MakeRunPreviewSides(run)), m_sides(sides ? sides : m_ownSides.get()),
      m_files(std::make_unique<cPreviewFiles>(run, starter)),
      m_look(cPreviewLook::FromSettings(run.P.PreviewParameters)) {
  setWindowTitle(Caption(QStringLiteral("Preview")));
  // The minimum size follows the logical DPI, e.g. 144 dpi gives 1200×450.
  setMinimumSize(800 * logicalDpiX() / 96, 300 * logicalDpiY() / 96);
  auto *layout = new QVBoxLayout(this);
  BuildToolBar();
  layout->addWidget(m_toolBar);

  // Counts, transfer volume and the drive line.
  auto *totals = new QHBoxLayout;
  const char *countHints[4] = {"Count of files in category Forward", "Count of files in category Skip",
                               "Count of files in category Delete", "Count of files in category Backward"};
  for (int i = 0; i < 4; ++i) {
    m_countLbl[i] = new QLabel(this);
    m_countLbl[i]->setToolTip(QString::fromLatin1(countHints[i]));
    QPalette palette = m_countLbl[i]->palette();
    // Each count is coloured like its category's text in the list.
    palette.setColor(QPalette::WindowText, m_look.TextColor(kCategories[i]));
    m_countLbl[i]->setPalette(palette);
    totals->addWidget(m_countLbl[i]);
  }
  m_transferLbl = new QLabel(this);
  m_transferLbl->setToolTip(QStringLiteral("Data volume to be transferred"));
  totals->addWidget(m_transferLbl);
  totals->addStretch();
  layout->addLayout(totals);
  auto *drives = new QHBoxLayout;
  m_srcDriveLbl = new QLabel(SideLabel(true), this);
  m_srcSpaceLbl = new QLabel(this);
  auto *reread = new QPushButton(QStringLiteral("Reread free space on disks"), this);
  m_destDriveLbl = new QLabel(SideLabel(false), this);
  m_destSpaceLbl = new QLabel(this);
  QFont bold = font();
  bold.setBold(true);
  m_srcDriveLbl->setFont(bold);
  m_destDriveLbl->setFont(bold);
  drives->addWidget(m_srcDriveLbl);
  drives->addWidget(m_srcSpaceLbl);
  drives->addStretch();
  drives->addWidget(reread);
  drives->addStretch();
  drives->addWidget(m_destDriveLbl);
  drives->addWidget(m_destSpaceLbl);
  layout->addLayout(drives);
  connect(reread, &QPushButton::clicked, this, &TListDlg::RereadFreeSpace);

  // The list.
  m_list = new QTreeView(this);
  m_listModel = new cPreviewListModel(m_model, this);
  m_delegate = new TPreviewDelegate(m_model, m_look, this);
  m_list->setModel(m_listModel);
  m_list->setItemDelegate(m_delegate);
  m_list->setHeaderHidden(true);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->setToolTip(QStringLiteral("Right-click for commands"));
  m_list->setFont(m_look.Font);
  // Viewport clicks pass through eventFilter, where a left click in the left margin cycles the
  // row.
  m_list->viewport()->installEventFilter(this);
  layout->addWidget(m_list, 1);
  connect(m_list, &QWidget::customContextMenuRequested, this, &TListDlg::ContextMenu);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListDlg::UpdateEnables);
  // A double click cycles the row under the cursor, the same as a click in the margin.
  connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { CycleRow(index.row()); });

  // BuildButtons appends its row to the layout, so it must run after the list is added. The three
  // calls after it set the initial toolbar states, counts and enables.
  BuildButtons();
  BuildShortcuts();
  SyncToolBar();
  UpdateTotals();
  UpdateEnables();
  resize(1000, 600);
}

TListDlg::~TListDlg() = default;

QString TListDlg::Caption(const QString &title) const {
  return PreviewDialogCaption(title, m_run.P.ProfileFileName);
}

// Source: the drive. FTP: the server. ZIP: the drive with the archive name, e.g. D: (in
// "backup.zip"). Any other destination: the drive.
QString TListDlg::SideLabel(bool source) const {
  const cParameters &p = m_run.P;
  if (source) return p.RunSrcDrive;
  if ((p.DestType == kDestFtp)) return p.RunDestServer;
  if (p.DestType == kDestZip) return QStringLiteral("%1 (in \"%2\")").arg(p.RunDestDrive, p.EffectiveZipName);
  return p.RunDestDrive;
}

// Picks the report for a file that could not be fetched, by destination type.
eReportKey TListDlg::NotRetrievedKey() const {
  const int type = m_run.P.DestType;
  return type == kDestZip ? eReportKey::ZIPNOTRETRIEVED : type == kDestFtp ? eReportKey::FTPNOTRETRIEVED : eReportKey::DIRNOTRETRIEVED;
}

QString TListDlg::TempDir() const { return m_files->TempDir(); }

// ---- building ----

void TListDlg::BuildToolBar() {
  // Actions are kept in m_tools under their hint text. SyncToolBar and ToolAction look them up by
  // the same strings, so a hint changed here must be changed there too.
  m_toolBar = new QToolBar(this);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto add = [this](const QString &text, const QString &hint, bool checkable, std::function<void()> act) {
    QAction *action = m_toolBar->addAction(text);
    action->setToolTip(hint);
    action->setCheckable(checkable);
    // Filter buttons pass no `act`; they react to toggled instead, further down.
    if (act) connect(action, &QAction::triggered, this, [act] { act(); });
    m_tools.insert(hint, action);
    return action;
  };
  // Switching between one and two lines keeps the selected rows.
  add(QStringLiteral("1 line"), QStringLiteral("Display one-line"), true, [this] {
    m_model.SetOneLine(true);
    AfterRowsChanged(SelectedRows());
  });
  add(QStringLiteral("2 lines"), QStringLiteral("Display two-line"), true, [this] {
    m_model.SetOneLine(false);
    AfterRowsChanged(SelectedRows());
  });
  m_toolBar->addSeparator();
  const QString sorts[6] = {QStringLiteral("path"), QStringLiteral("name"),      QStringLiteral("type"),
                            QStringLiteral("size"), QStringLiteral("date/time"), QStringLiteral("category")};
  const QString sortTexts[6] = {QStringLiteral("Path"), QStringLiteral("Name"), QStringLiteral("Type"),
                                QStringLiteral("Size"), QStringLiteral("Date"), QStringLiteral("Category")};
  // A wait cursor appears above 500 candidates; a new sort drops the selection.
  for (int mode = 0; mode < 6; ++mode)
    add(sortTexts[mode], QStringLiteral("Sort by ") + sorts[mode], true, [this, mode] {
      cWaitCursor wait(m_run.Candidates.size() > 500);
      m_model.SetSortMode(mode);
      AfterRowsChanged({});
    });
  m_toolBar->addSeparator();
  // "Desc" sets reverse order off and "Asc" sets it on; SyncToolBar checks them the same way.
  add(QStringLiteral("Desc"), QStringLiteral("Sort descending"), true, [this] {
    cWaitCursor wait(m_run.Candidates.size() > 500);
    m_model.SetReverseOrder(false);
    AfterRowsChanged({});
  });
  add(QStringLiteral("Asc"), QStringLiteral("Sort ascending"), true, [this] {
    cWaitCursor wait(m_run.Candidates.size() > 500);
    m_model.SetReverseOrder(true);
    AfterRowsChanged({});
  });
  m_toolBar->addSeparator();
  struct cFilterButton {
    const char *text, *hint;
    bool mark;
    std::uint16_t flag;
  };
  // `mark` chooses between the mark bits and the category bits of the filter.
  const cFilterButton filters[] = {
      {"DM", "Filter: Double modifications", true, kDoubleModification},
      {"SD", "Filter: Size differences", true, kSizeDifference},
      {"DP", "Filter: Different properties", true, kPropertiesDiffer},
      {"PL", "Filter: Path too long", true, kPathTooLong},
      {"F", "Filter: Forward", false, kForward},
      {"S", "Filter: Skip", false, kSkip},
      {"D", "Filter: Delete", false, kDelete},
      {"B", "Filter: Backward", false, kBackward},
  };
  for (const cFilterButton &f : filters) {
    if (f.flag == kForward) m_toolBar->addSeparator();
    QAction *action = add(QString::fromLatin1(f.text), QString::fromLatin1(f.hint), true, {});
    // Flips one bit, e.g. Marks 0 gets kSizeDifference added. The list is rebuilt only when
    // SetFilter reports a change, and the selection is kept.
    connect(action, &QAction::toggled, this, [this, f](bool on) {
      cPreviewFilter filter = m_model.Filter();
      std::uint16_t &bits = f.mark ? filter.Marks : filter.Categories;
      bits = on ? std::uint16_t(bits | f.flag) : std::uint16_t(bits & ~f.flag);
      cWaitCursor wait(m_run.Candidates.size() > 500);
      if (m_model.SetFilter(filter)) AfterRowsChanged(SelectedRows());
    });
  }
}

void TListDlg::BuildButtons() {
  auto *buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("ButtonsLayout"));
  const char *texts[4] = {"&Forward", "&Skip", "&Delete", "&Backward"};
  for (int i = 0; i < 4; ++i) {
    m_categoryBtn[i] = new QPushButton(QString::fromLatin1(texts[i]), this);
    // Not auto-default, so Enter does not press a category button.
    m_categoryBtn[i]->setAutoDefault(false);
    const std::uint16_t category = kCategories[i];
    connect(m_categoryBtn[i], &QPushButton::clicked, this, [this, category] { SetCategory(category); });
    buttons->addWidget(m_categoryBtn[i]);
  }
  m_openBtn = new QPushButton(QStringLiteral("Ope&n"), this);
  m_openBtn->setAutoDefault(false);
  connect(m_openBtn, &QPushButton::clicked, this, [this] { OpenFiles(true, true); });
  buttons->addWidget(m_openBtn);
  buttons->addStretch();
  m_okBtn = new QPushButton(QStringLiteral("&OK"), this);
  m_cancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  m_helpBtn = new QPushButton(QStringLiteral("&Help"), this);
  m_printBtn = new QPushButton(QStringLiteral("&Print ..."), this);
  for (QPushButton *b : {m_okBtn, m_cancelBtn, m_helpBtn, m_printBtn}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_helpBtn, &QPushButton::clicked, this, [this] {
    if (m_help) m_help(QStringLiteral("List"));
  });
  connect(m_printBtn, &QPushButton::clicked, this, &TListDlg::Print);
  // The constructor made the layout a QVBoxLayout; the button row goes below the list.
  static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
}

// Keys for the commands of the context menu. Plain Delete asks before marking for deletion, while
// the menu's Delete item calls the same question.
void TListDlg::BuildShortcuts() {
  struct cKey {
    QKeySequence key;
    std::function<void()> act;
  };
  const cKey keys[] = {
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { SetCategory(kForward); }},
      {QKeySequence(Qt::Key_Insert), [this] { SetCategory(kSkip); }},
      {QKeySequence(Qt::Key_Delete), [this] { AskDelete(); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { SetCategory(kBackward); }},
      {QKeySequence(Qt::Key_F2), [this] { OpenFiles(true, true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F2), [this] { OpenFiles(true, false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F2), [this] { OpenFiles(false, true); }},
      {QKeySequence(Qt::Key_F3), [this] { ShowDirectories(true, true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { ShowDirectories(true, false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { ShowDirectories(false, true); }},
      {QKeySequence(Qt::Key_F4), [this] { CompareNames(true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { CompareNames(false); }},
      {QKeySequence(Qt::Key_F5), [this] { CopyNames(eCopyNames::PathsAndNames); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { CopyNames(eCopyNames::Paths); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F5), [this] { CopyNames(eCopyNames::Names); }},
      {QKeySequence(Qt::Key_F6), [this] { RenameBoth(); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { RenameLike(true); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { RenameLike(false); }},
      {QKeySequence(Qt::Key_F7), [this] { CreateShortcuts(true, true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F7), [this] { CreateShortcuts(true, false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F7), [this] { CreateShortcuts(false, true); }},
      {QKeySequence(Qt::Key_F8), [this] { CompareExternally(); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { CompareInternally(); }},
      {QKeySequence(Qt::Key_F9), [this] { IdentifyFileType(); }},
      {QKeySequence(Qt::Key_F11), [this] { OpenFolders(eFolderScope::Folder, true); }},
      {QKeySequence(Qt::Key_F12), [this] { OpenFolders(eFolderScope::Folder, false); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F11), [this] { OpenFolders(eFolderScope::WithSubdirectories, true); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F12), [this] { OpenFolders(eFolderScope::WithSubdirectories, false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F11), [this] { OpenFolders(eFolderScope::Path, true); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F12), [this] { OpenFolders(eFolderScope::Path, false); }},
      {QKeySequence(Qt::ALT | Qt::Key_F11), [this] { OpenFolders(eFolderScope::All, true); }},
      {QKeySequence(Qt::ALT | Qt::Key_F12), [this] { OpenFolders(eFolderScope::All, false); }},
      {QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { ChangeSource({true, eSourceList::ExcludeDirectories, true}); }},
      {QKeySequence(Qt::ALT | Qt::Key_Delete), [this] { ChangeSource({true, eSourceList::ExcludeFiles, true}); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] { m_list->clearSelection(); }},
      {QKeySequence(Qt::Key_F1), [this] { if (m_help) m_help(QStringLiteral("List")); }},
  };
  for (const cKey &k : keys) {
    auto *shortcut = new QShortcut(k.key, this);
    // The keys work while the focus is anywhere inside the dialog.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The function is copied into the connection, because `keys` is gone when the constructor
    // returns.
    connect(shortcut, &QShortcut::activated, this, [act = k.act] { act(); });
  }
}

// Mirrors the parameters and the model's filter into the checked states. Each action's signals are
// blocked, so no command or filter change runs.
void TListDlg::SyncToolBar() {
  const cParameters &p = m_run.P;
  const QSignalBlocker block(m_toolBar);
  auto set = [this](const QString &hint, bool on) {
    if (QAction *a = m_tools.value(hint)) {
      const QSignalBlocker b(a);
      a->setChecked(on);
    }
  };
  set(QStringLiteral("Display one-line"), p.RunOneLine);
  set(QStringLiteral("Display two-line"), !p.RunOneLine);
  const QString sorts[6] = {QStringLiteral("path"), QStringLiteral("name"),      QStringLiteral("type"),
                            QStringLiteral("size"), QStringLiteral("date/time"), QStringLiteral("category")};
  for (int mode = 0; mode < 6; ++mode) set(QStringLiteral("Sort by ") + sorts[mode], p.RunSortMode == mode);
  set(QStringLiteral("Sort descending"), !p.RunReverseOrder);
  set(QStringLiteral("Sort ascending"), p.RunReverseOrder);
  const cPreviewFilter f = m_model.Filter();
  set(QStringLiteral("Filter: Double modifications"), f.Marks & kDoubleModification);
  set(QStringLiteral("Filter: Size differences"), f.Marks & kSizeDifference);
  set(QStringLiteral("Filter: Different properties"), f.Marks & kPropertiesDiffer);
  set(QStringLiteral("Filter: Path too long"), f.Marks & kPathTooLong);
  set(QStringLiteral("Filter: Forward"), f.Categories & kForward);
  set(QStringLiteral("Filter: Skip"), f.Categories & kSkip);
  set(QStringLiteral("Filter: Delete"), f.Categories & kDelete);
  set(QStringLiteral("Filter: Backward"), f.Categories & kBackward);
  const bool tips = p.ProgrammParameters.Tooltips;
  // Tooltips show only when the program setting asks for them; the reverse lookup of m_tools gives
  // each action's hint.
  for (QAction *a : m_tools) a->setToolTip(tips ? m_tools.key(a) : QString());
}

QAction *TListDlg::ToolAction(const QString &hint) const { return m_tools.value(hint); }
QPushButton *TListDlg::CategoryBtn(std::uint16_t category) const { return m_categoryBtn[CategoryIndex(category)]; }
QLabel *TListDlg::CountLbl(std::uint16_t category) const { return m_countLbl[CategoryIndex(category)]; }

// ---- selection and refresh ----

cPreviewRowList TListDlg::SelectedRows() const {
  // Sorted by position, so commands see rows in list order; the result holds model row ids, not
  // positions.
  QModelIndexList indexes = m_list->selectionModel()->selectedRows();
  std::sort(indexes.begin(), indexes.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
  cPreviewRowList rows;
  rows.reserve(std::size_t(indexes.size()));
  for (const QModelIndex &index : indexes) rows.push_back(m_model.RowAt(index.row()));
  return rows;
}

// Selects the positions whose row id is in `rows`. The first match becomes current and scrolled
// into view. An empty list clears the selection. The enables follow the new selection.
void TListDlg::SelectRows(const cPreviewRowList &rows) {
  const QSet<std::int32_t> wanted(rows.begin(), rows.end());
  QItemSelection selection;
  int first = -1;
  // Stops at once when nothing is wanted; otherwise every row is scanned.
  for (int position = 0; position < m_model.RowCount() && !wanted.isEmpty(); ++position) {
    if (!wanted.contains(m_model.RowAt(position))) continue;
    if (first < 0) first = position;
    const QModelIndex index = m_listModel->index(position);
    selection.select(index, index);
  }
  m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (first >= 0) {
    m_list->selectionModel()->setCurrentIndex(m_listModel->index(first), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(m_listModel->index(first));
  }
  UpdateEnables();
}

// Row ids survive the model reset while positions do not, so the selection is restored by id
// afterwards. Painting is off during the reset.
void TListDlg::AfterRowsChanged(const cPreviewRowList &keep) {
  m_list->setUpdatesEnabled(false);
  m_listModel->Reset();
  m_list->setUpdatesEnabled(true);
  SyncToolBar();
  UpdateTotals();
  SelectRows(keep);
}

// Rows and positions stay the same, so a repaint and new counts and enables suffice.
void TListDlg::AfterCategoriesChanged() {
  m_listModel->Repaint();
  m_list->viewport()->update();
  UpdateTotals();
  UpdateEnables();
}

void TListDlg::UpdateTotals() {
  const cParameters &p = m_run.P;
  const QLocale &locale = p.Locale;
  const std::int32_t totals[4] = {p.TotalForward, p.TotalSkip, p.TotalDelete, p.TotalBackward};
  for (int i = 0; i < 4; ++i) m_countLbl[i]->setText(CountText(totals[i], locale));
  m_transferLbl->setText(TransferText(p.BytesToProcess, locale));
  // The label turns red only when the space left is negative and the free space is not negative.
  auto space = [&locale](QLabel *label, std::int64_t left, std::int64_t freeSpace) {
    label->setText(SpaceLeftText(left, freeSpace, locale));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, left < 0 && freeSpace >= 0 ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    label->setPalette(palette);
  };
  space(m_srcSpaceLbl, p.SrcSpaceLeft, p.SrcFreeSpace);
  // FTP destinations get no space line.
  if ((p.DestType == kDestFtp)) m_destSpaceLbl->clear();
  else space(m_destSpaceLbl, p.DestSpaceLeft, p.DestFreeSpace);
}

void TListDlg::UpdateEnables() {
  cEnableContext context = m_model.EnableContext();
  // While a comparison runs, m_comparing goes into the enables.
  context.Comparing = m_comparing;
  m_enables = ComputeEnables(m_model.Summarize(SelectedRows()), context);
  for (QPushButton *b : m_categoryBtn) b->setEnabled(m_enables.Category);
  m_openBtn->setEnabled(m_enables.Open);
}

// ---- questions ----

int TListDlg::Ask(const QString &text, unsigned buttons, int defaultAnswer, const QString &key) {
  cDialogRequest request;
  request.key = key;
  request.caption = ProfileCaption(m_run.P.ProfileFileName);
  request.text = text;
  // A Yes button makes it a confirmation; anything else is information. The return is the dialog's
  // answer.
  request.kind = buttons & kBtnYes ? eDialogKind::Confirmation : eDialogKind::Information;
  request.buttons = buttons;
  request.defaultAnswer = defaultAnswer;
  request.helpKeyword = QStringLiteral("List");
  return m_run.Ui.MessageDialog(request);
}

void TListDlg::Inform(const QString &text) { Ask(text, kBtnOk, kAnswerOk); }

// ---- commands ----

void TListDlg::SetCategory(std::uint16_t category) {
  const cPreviewRowList rows = SelectedRows();
  // Nothing happens without a selection; above 50 rows a wait cursor shows. The view updates only
  // when the model reports changed rows.
  if (rows.empty()) return;
  cWaitCursor wait(rows.size() > 50);
  if (m_model.SetCategory(rows, category) > 0) AfterCategoriesChanged();
}

void TListDlg::AskDelete() {
  // The question counts the selected pairs and defaults to No; on Yes, SetCategory reads the same
  // selection again.
  const std::vector<int> pairs = m_model.CandidatesOf(SelectedRows(), true);
  if (pairs.empty()) return;
  const QString text = pairs.size() == 1
                           ? QStringLiteral("Do you want to mark the selected file pair for deletion?\r\rIts files will be deleted on both sides where they exist.")
                           : QStringLiteral("Do you want to mark the %1 selected file pairs for deletion?\r\rTheir files will be deleted on both sides where they exist.")
                                 .arg(CountText(std::int64_t(pairs.size()), m_run.P.Locale));
  if (Ask(text, kBtnYes | kBtnNo, kAnswerNo) == kAnswerYes) SetCategory(kDelete);
}

// Positions out of range are ignored. Cycling a folder row changes the rows, so the list is
// rebuilt; the selection is kept, or is the row now at that position when nothing was selected. A
// file row only needs a repaint.
void TListDlg::CycleRow(int position) {
  if (position < 0 || position >= m_model.RowCount()) return;
  const bool folder = IsFolderRow(m_model.RowAt(position));
  const cPreviewRowList keep = SelectedRows();
  if (!m_model.Cycle(position)) return;
  if (folder) AfterRowsChanged(keep.empty() ? cPreviewRowList{m_model.RowAt(position)} : keep);
  else AfterCategoriesChanged();
}

void TListDlg::OpenFiles(bool source, bool destination) {
  const cPreviewRowList rows = SelectedRows();
  const cSelectionSummary s = m_model.Summarize(rows);
  // Opens only when the selection holds nothing but files.
  if (!s.FilesOnly()) return;
  for (const int index : m_model.PairsOf(rows, false)) {
    const cCandidate c = m_run.Candidates[std::size_t(index)];
    // A side that cannot be fetched is reported with its code, and the loop goes on with the other
    // side and the next pairs.
    auto open = [&](ePreviewSide side) {
      std::uint32_t code = 0;
      const QString path = m_files->LocalFile(c, side, code);
      if (path.isEmpty()) {
        RunReport(m_run, NotRetrievedKey(), SidePath(m_run, c, side), {}, {}, code);
        return;
      }
      const QString failure = m_files->Open(path);
      if (!failure.isEmpty())
        Ask(QStringLiteral("Cannot open file\r\r  %1:\r\r%2").arg(path, failure), kBtnOk, kAnswerOk);
    };
    // The destination opens before the source.
    if (destination && c.DestInfo.exists()) open(ePreviewSide::Destination);
    if (source && c.SrcInfo.exists()) open(ePreviewSide::Source);
  }
}

void TListDlg::ShowDirectories(bool source, bool destination) {
  if (!m_enables.ShowDirectories) return;
  const cParameters &p = m_run.P;
  // In path order the folders come first in the pairs.
  const bool byPath = m_model.SortMode() == kSortPath;
  QStringList seen;
  const bool ftp = (p.DestType == kDestFtp);
  for (const int index : m_model.PairsOf(SelectedRows(), byPath)) {
    const cCandidate &c = m_run.Candidates[std::size_t(index)];
    const QString src = source ? SideDirectoryPath(m_run, c, ePreviewSide::Source) : QString();
    QString dest;
    if (destination && !ftp)
      dest = p.DestType == kDestZip ? QFileInfo(SideDirectoryPath(m_run, c, ePreviewSide::Destination)).path()
                                    : SideDirectoryPath(m_run, c, ePreviewSide::Destination);
    // Pairs in the same directories give the same key, so each directory pair opens only once.
    const QString key = src + u'\n' + dest;
    if (seen.contains(key)) continue;
    seen << key;
    if (p.ProgrammParameters.ShowTwo) {
      if (!src.isEmpty()) m_files->ShowDirectories(src, {});
      if (!dest.isEmpty()) m_files->ShowDestinationDirectory(dest);
    } else {
      // With one window, a missing source shows the destination alone.
      m_files->ShowDirectories(src.isEmpty() ? dest : src, src.isEmpty() ? QString() : dest);
    }
  }
}

void TListDlg::CopyNames(eCopyNames what) {
  const bool allowed = what == eCopyNames::PathsAndNames ? m_enables.CopyPathsAndNames
                       : what == eCopyNames::Paths       ? m_enables.CopyPaths
                                                         : m_enables.CopyNames;
  if (!allowed) return;
  QApplication::clipboard()->setText(m_model.CopyNamesText(SelectedRows(), what));
}

void TListDlg::RenameBoth() {
  if (!m_enables.RenameBoth) return;
  // Takes the first selected pair; the enables ensure there is one.
  int index = m_model.PairsOf(SelectedRows(), false).front();
  const cCandidate c = m_run.Candidates[std::size_t(index)];
  const cParameters &p = m_run.P;
  const bool plainDestination = p.DestType == kDestDirectory;
  // The destination directory goes to the dialog only for a plain directory destination.
  TFileNameInputDlg dialog(Caption(QStringLiteral("Rename")), c.fileName(), SideDirectoryPath(m_run, c, ePreviewSide::Source),
                           plainDestination ? SideDirectoryPath(m_run, c, ePreviewSide::Destination) : QString(), m_help, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  m_list->setFocus();
  if (!accepted) return;
  const cRenameCheck check = CheckRename(m_model, index, dialog.Name(), *m_sides);
  // A check that added a pair rebuilt the rows before any message.
  if (check.PairAdded) AfterRowsChanged({});
  switch (check.Verdict) {
    case eRenameVerdict::BadName: RunReport(m_run, eReportKey::BADFILE, check.NewName); return;
    case eRenameVerdict::Unchanged: RunReport(m_run, eReportKey::NOTRENAMED, c.fileName(), check.NewName, {}, 12103); return;
    case eRenameVerdict::Stop:
      SelectRows(cPreviewRowList(check.Highlight.begin(), check.Highlight.end()));
      Inform(check.Message);
      return;
    case eRenameVerdict::Ask:
      if (Ask(check.Message, kBtnYes | kBtnNo, kAnswerNo) != kAnswerYes) return;
      break;
    case eRenameVerdict::Go: break;
  }
  // The candidate is looked up again by folder and name, because the check may have changed the
  // candidate list and moved the index.
  index = FindCandidate(m_run.Candidates, c.FolderIndex, c.fileName());
  const cRenameResult result = RenamePair(m_model, index, check.NewName, *m_sides);
  if (result.Code != 0) {
    RunReport(m_run, eReportKey::NOTRENAMED, c.fileName(), check.NewName, cReportArg::Flag(result.SourceSide), result.Code);
    // If undoing a half-done rename also failed, the details follow the report.
    if (result.UndoFailed) Ask(result.Detail, kBtnOk, kAnswerOk, QStringLiteral("NOTRENAMED"));
    AfterRowsChanged({});
    return;
  }
  // On success the renamed pair is selected.
  AfterRowsChanged({result.Index});
}

void TListDlg::RenameLike(bool sourceLikeDestination) {
  const bool enabled = sourceLikeDestination ? m_enables.RenameSourceLikeDestination : m_enables.RenameDestinationLikeSource;
  if (!enabled) return;
  const std::vector<int> pairs = m_model.PairsOf(SelectedRows(), false);
  // Uses the first two pairs; the one whose source exists serves as the source.
  const cCandidate &a = m_run.Candidates[std::size_t(pairs[0])];
  const cCandidate &b = m_run.Candidates[std::size_t(pairs[1])];
  const cCandidate &src = a.SrcInfo.exists() ? a : b;
  const cCandidate &dest = a.SrcInfo.exists() ? b : a;
  const QString oldPath = sourceLikeDestination ? SidePath(m_run, src, ePreviewSide::Source) : SidePath(m_run, dest, ePreviewSide::Destination);
  const QString newPath = sourceLikeDestination ? SideDirectoryPath(m_run, src, ePreviewSide::Source) + dest.fileName()
                                                : SideDirectoryPath(m_run, dest, ePreviewSide::Destination) + src.fileName();
  // Nothing happens unless the rename question is answered Yes.
  if (RunReport(m_run, eReportKey::DORENAME, oldPath, newPath) != kAnswerYes) return;
  const QString oldName = sourceLikeDestination ? src.fileName() : dest.fileName();
  const QString newName = sourceLikeDestination ? dest.fileName() : src.fileName();
  const cRenameResult result = pelmar::RenameLike(m_model, pairs[0], pairs[1], sourceLikeDestination, *m_sides);
  if (result.Code != 0) {
    RunReport(m_run, eReportKey::NOTRENAMED, oldName, newName, cReportArg::Flag(sourceLikeDestination), result.Code);
    return;
  }
  AfterRowsChanged({result.Index});
  const cCandidate &merged = m_run.Candidates[std::size_t(result.Index)];
  // The follow-up questions come only when the merged pair has identical stamps and sizes.
  if (!IdenticalStampsAndSizes(m_run, merged)) return;
  // The two questions may compare the merged pair first; it is the selected row meanwhile.
  const cMergeCompare compare{[this] { CompareInternally(); }, [this] { CompareExternally(); },
                              [this] { return m_enables.CompareInternally; },
                              [this] { return m_enables.CompareExternally; }};
  if (merged.Flags & kPropertiesDiffer) {
    TListUncopyDlg uncopy(Caption(QStringLiteral("Rename")), compare, this);
    if (uncopy.exec() == QDialog::Accepted) {
      // Accepting the first question takes the content copy flag off the merged pair, then
      // recounts.
      m_run.Candidates[std::size_t(result.Index)].Flags &= std::uint16_t(~kCopyContent);
      m_model.Recount();
      AfterCategoriesChanged();
    }
  }
  TListRemoveDlg remove(Caption(QStringLiteral("Rename")), compare, this);
  const bool removeIt = remove.exec() == QDialog::Accepted;
  m_list->setFocus();
  if (removeIt) {
    // The position is taken before removal so the row that moves into it gets selected; after the
    // last row, nothing is selected.
    const int position = m_model.PositionOf(result.Index);
    RemovePair(m_model, result.Index);
    AfterRowsChanged({});
    if (position >= 0 && position < m_model.RowCount()) SelectRows({m_model.RowAt(position)});
  }
}

void TListDlg::CompareExternally() {
  if (!m_enables.CompareExternally) return;
  const std::vector<int> pairs = m_model.PairsOf(SelectedRows(), false);
  QStringList files;
  for (const int index : pairs) {
    const cCandidate c = m_run.Candidates[std::size_t(index)];
    for (const ePreviewSide side : {ePreviewSide::Source, ePreviewSide::Destination}) {
      // Collects a local file for each existing side. The first side that cannot be fetched is
      // reported and ends the command.
      if (!(side == ePreviewSide::Source ? c.SrcInfo.exists() : c.DestInfo.exists())) continue;
      std::uint32_t code = 0;
      const QString path = m_files->LocalFile(c, side, code);
      if (path.isEmpty()) {
        RunReport(m_run, NotRetrievedKey(), SidePath(m_run, c, side), {}, {}, code);
        return;
      }
      files << path;
    }
  }
  // The external tool gets exactly two files; any other count does nothing.
  if (files.size() != 2) return;
  const QString failure = m_files->CompareExternally(files[0], files[1]);
  if (!failure.isEmpty())
    Ask(QStringLiteral("Cannot execute %1\r\r  %2:\r\r%3").arg(m_run.P.ProgrammParameters.CompareA, files.join(u' '), failure),
        kBtnOk, kAnswerOk);
}

void TListDlg::CompareInternally() {
  if (!m_enables.CompareInternally) return;
  const std::vector<int> pairs = m_model.PairsOf(SelectedRows(), false);
  std::vector<std::pair<cCandidate, ePreviewSide>> files;
  for (const int index : pairs) {
    const cCandidate &c = m_run.Candidates[std::size_t(index)];
    if (c.SrcInfo.exists()) files.push_back({c, ePreviewSide::Source});
    if (c.DestInfo.exists()) files.push_back({c, ePreviewSide::Destination});
  }
  if (files.size() != 2) return;
  // The flag holds during the comparison so the enables reflect it, and it is reset afterwards.
  m_comparing = true;
  UpdateEnables();
  std::uint32_t code = 0;
  {
    cWaitCursor wait(true);
    code = m_files->CompareInternally(files[0].first, files[0].second, files[1].first, files[1].second);
  }
  m_comparing = false;
  UpdateEnables();
  const QString first = SidePath(m_run, files[0].first, files[0].second);
  const QString second = SidePath(m_run, files[1].first, files[1].second);
  // Nonzero codes other than 2000 and 2001 are errors. Those two, like 0, lead to the result
  // message, which says "NOT identical" for a nonzero code.
  if (code != 0 && code != 2000 && code != 2001) {
    Ask(QStringLiteral("Cannot compare\r\r  %1\r\rand\r\r  %2:\r\r%3").arg(first, second, ErrorDescription(code)), kBtnOk, kAnswerOk);
    return;
  }
  Inform(QStringLiteral("Files\r\r") + first + QStringLiteral("\r\rand\r\r") + second + QStringLiteral("\r\rare ") +
         (code != 0 ? QStringLiteral("NOT ") : QString()) + QStringLiteral("identical."));
}

void TListDlg::CompareNames(bool directories) {
  if (!(directories ? m_enables.CompareDirectoryNames : m_enables.CompareFileNames)) return;
  const cPreviewRowList rows = SelectedRows();
  const std::vector<int> pairs = m_model.PairsOf(rows, m_model.SortMode() == kSortPath);
  if (pairs.empty()) return;
  const cParameters &p = m_run.P;
  const cCandidate &a = m_run.Candidates[std::size_t(pairs[0])];
  const QString caption = Caption(QStringLiteral("Show/Compare Names"));
  // One pair compares its own source and destination; two or more compare the first two pairs.
  if (pairs.size() == 1) {
    if (directories) {
      TCompareNamesDlg(caption, QStringLiteral("Source directory"), SideDirectory(p, a, ePreviewSide::Source),
                       QStringLiteral("Destination directory"), SideDirectory(p, a, ePreviewSide::Destination), true,
                       true, {}, m_help, this)
          .exec();
    } else {
      // The destination length is filled in only for a plain directory destination; otherwise it
      // is left blank.
      const QString lengths = QStringLiteral("Characters in the source: %1\nCharacters in the destination: %2")
                                  .arg(SidePath(m_run, a, ePreviewSide::Source).size())
                                  .arg(p.DestType == kDestDirectory ? QString::number(SidePath(m_run, a, ePreviewSide::Destination).size()) : QString());
      TCompareNamesDlg(caption, QStringLiteral("Source directory"), SideDirectory(p, a, ePreviewSide::Source),
                       QStringLiteral("File"), a.fileName(), false, false, lengths, m_help, this)
          .exec();
    }
    return;
  }
  const cCandidate &b = m_run.Candidates[std::size_t(pairs[1])];
  if (directories)
    TCompareNamesDlg(caption, QStringLiteral("Source directory 1"), SideDirectory(p, a, ePreviewSide::Source),
                     QStringLiteral("Source directory 2"), SideDirectory(p, b, ePreviewSide::Source), true, true, {}, m_help, this)
        .exec();
  else
    TCompareNamesDlg(caption, QStringLiteral("File 1"), a.fileName(), QStringLiteral("File 2"), b.fileName(), true, false, {},
                     m_help, this)
        .exec();
}

void TListDlg::OpenFolders(eFolderScope scope, bool open) {
  // Opening or closing all folders is always allowed; one folder follows the category enables, and
  // the other scopes follow the folder tree enables.
  if (scope != eFolderScope::All && !(scope == eFolderScope::Folder ? m_enables.Category : m_enables.FolderTree)) return;
  const int first = m_model.OpenFolders(SelectedRows(), scope, open);
  // A negative result means no folder changed.
  if (first < 0) return;
  AfterRowsChanged({m_model.RowAt(first)});
  m_list->scrollTo(m_listModel->index(first), QAbstractItemView::PositionAtTop);
}

void TListDlg::ChangeSource(const cSourceChange &change) {
  const bool directories = IsDirectoryList(change.List);
  const bool allowed = directories ? m_enables.SourceDirectories : (change.Wide ? m_enables.SourceFileTypes : m_enables.SourceFiles);
  if (!allowed) return;
  // The pair order suits the list: folders first for directory lists in path order, and types
  // first for file lists in type order.
  const bool folderAsFirst = directories ? m_model.SortMode() == kSortPath : m_model.SortMode() == kSortType;
  const std::vector<int> pairs = m_model.PairsOf(SelectedRows(), folderAsFirst);
  const cSourceChangeOutcome outcome = ApplySourceChange(m_model, change, pairs, [this](const QString &question, bool several) {
    // The All button is offered only when several questions may follow.
    const unsigned buttons = kBtnYes | kBtnNo | (several ? unsigned(kBtnAll) : 0u);
    const int answer = Ask(question, buttons, kAnswerYes);
    if (answer == kAnswerYes) return eSourceAnswer::Yes;
    // The message dialog answers 8 for its All button; anything else is No.
    return answer == kAnswerAllButton ? eSourceAnswer::All : eSourceAnswer::No;
  });
  AfterCategoriesChanged();
  TMyTntStringList &list = SourceList(m_run.P, change.List);
  // Shows the changed list for editing. An accepted, changed list replaces the old one and marks
  // the parameters as modified.
  TCurrentListDlg dialog(Caption(QStringLiteral("Current List")), outcome.CountText, outcome.ListTitle, list.ToStringList(),
                         m_help, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  m_list->setFocus();
  if (!accepted) return;
  const QStringList entries = dialog.Entries();
  if (entries != list.ToStringList()) {
    list.Clear();
    list.AddStrings(entries);
    m_run.P.Modified = true;
  }
}

void TListDlg::IdentifyFileType() {
  if (!m_enables.IdentifyType) return;
  const std::vector<int> pairs = m_model.PairsOf(SelectedRows(), m_model.SortMode() == kSortType);
  QStringList seen;
  int added = 0;
  for (const int first : pairs) {
    const cCandidate c = m_run.Candidates[std::size_t(first)];
    const QString extension = c.Extension().toLower();
    // Extensions are compared in lowercase, so each type is asked about only once.
    if (seen.contains(extension)) continue;
    seen << extension;
    TFileTypeDlg dialog(Caption(QStringLiteral("File Type")), c.Extension(), LookUpFileType(c.fileName()),
                        [this, c] {
                          const ePreviewSide side = c.SrcInfo.exists() ? ePreviewSide::Source : ePreviewSide::Destination;
                          std::uint32_t code = 0;
                          const QString path = m_files->LocalFile(c, side, code);
                          if (!path.isEmpty()) m_files->Open(path);
                        },
                        this);
    dialog.exec();
    if (dialog.Answer() == TFileTypeDlg::No) continue;
    // Looked up again by folder and name, because an earlier change may have moved the candidate.
    const int index = FindCandidate(m_run.Candidates, c.FolderIndex, c.fileName());
    const cSourceChange change{true, eSourceList::ExcludeFiles, dialog.Answer() == TFileTypeDlg::YesAsType};
    // The dialog already answered, so every question of the change is answered Yes.
    added += ApplySourceChange(m_model, change, {index}, [](const QString &, bool) { return eSourceAnswer::Yes; }).Changed;
  }
  m_list->setFocus();
  AfterCategoriesChanged();
  // The list dialog shows only if something was added.
  if (added == 0) return;
  TMyTntStringList &list = SourceList(m_run.P, eSourceList::ExcludeFiles);
  TCurrentListDlg dialog(Caption(QStringLiteral("Current List")),
                         added == 1 ? QStringLiteral("1 file or file type added.") : QStringLiteral("%1 files or file types added.").arg(added),
                         QStringLiteral("Current list of files to be excluded:"), list.ToStringList(), m_help, this);
  if (dialog.exec() == QDialog::Accepted && dialog.Entries() != list.ToStringList()) {
    list.Clear();
    list.AddStrings(dialog.Entries());
  }
  m_list->setFocus();
}

void TListDlg::CreateShortcuts(bool source, bool destination, const QString &desktop) {
  if (!m_enables.Shortcuts) return;
  // An explicit `desktop` folder replaces the user's desktop.
  const QString folder = desktop.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : desktop;
  // Archives and servers have no file to link to on the destination side.
  const bool destinationFiles = m_files->PlainSide(ePreviewSide::Destination) || m_run.P.DestType == kDestDirectory;
  const cParameters &p = m_run.P;
  for (const std::int32_t row : SelectedRows()) {
    QString failure;
    // Folder rows make a shortcut to their first file's source directory, only in path order and
    // only for folders that hold files.
    if (IsFolderRow(row)) {
      if (m_model.SortMode() != kSortPath) continue;
      const cFolder &g = m_run.Groups[std::size_t(GroupOfFolderRow(row))];
      if (g.FirstIndex > g.LastIndex) continue;
      const cCandidate &c = m_run.Candidates[std::size_t(g.FirstIndex)];
      const QString dir = SideDirectoryPath(m_run, c, ePreviewSide::Source);
      failure = WriteShortcut(folder, ShortcutFileName(dir, {}), dir, dir);
    } else {
      const cCandidate &c = m_run.Candidates[std::size_t(row)];
      if (source && c.SrcInfo.exists())
        failure = WriteShortcut(folder, ShortcutFileName(SideDirectoryPath(m_run, c, ePreviewSide::Source), c.fileName()),
                                c.fileName(), SidePath(m_run, c, ePreviewSide::Source));
      // A destination shortcut follows only if the source one did not fail.
      if (failure.isEmpty() && destination && destinationFiles && c.DestInfo.exists() && p.DestType == kDestDirectory)
        failure = WriteShortcut(folder, ShortcutFileName(SideDirectoryPath(m_run, c, ePreviewSide::Destination), c.fileName()),
                                c.fileName(), SidePath(m_run, c, ePreviewSide::Destination));
    }
    // The first failure is reported and ends the loop.
    if (!failure.isEmpty()) {
      Ask(QStringLiteral("Cannot execute %1\r\r  %2:\r\r%3").arg(QStringLiteral("the shortcut"), folder, failure), kBtnOk, kAnswerOk);
      return;
    }
  }
}

void TListDlg::RereadFreeSpace() {
  m_model.RereadFreeSpace();
  UpdateTotals();
}

void TListDlg::Print() {
  // Without an installed printer the dialog prints into a PDF file.
  std::vector<int> all(std::size_t(m_model.RowCount()));
  for (int i = 0; i < m_model.RowCount(); ++i) all[std::size_t(i)] = i;
  std::vector<int> selected;
  for (const QModelIndex &index : m_list->selectionModel()->selectedRows()) selected.push_back(index.row());
  std::sort(selected.begin(), selected.end());
  THardcopyDlg dialog(m_model, std::move(all), std::move(selected), m_help, this);
  dialog.exec();
}

// ---- menus and events ----

std::unique_ptr<QMenu> TListDlg::RowMenu() {
  auto menu = std::make_unique<QMenu>(this);
  const cPreviewEnables &e = m_enables;
  // Without a selection the menu offers only opening and closing all folders.
  if (SelectedRows().empty()) {
    menu->addAction(QStringLiteral("Open &all folders"), this, [this] { OpenFolders(eFolderScope::All, true); });
    menu->addAction(QStringLiteral("Close a&ll folders"), this, [this] { OpenFolders(eFolderScope::All, false); });
    return menu;
  }
  // Items are connected with the menu as context, so the connections end with the menu.
  auto item = [](QMenu *m, const QString &text, bool enabled, std::function<void()> act) {
    QAction *a = m->addAction(text);
    a->setEnabled(enabled);
    QObject::connect(a, &QAction::triggered, m, [act] { act(); });
    return a;
  };
  item(menu.get(), QStringLiteral("&Forward"), e.Category, [this] { SetCategory(kForward); });
  item(menu.get(), QStringLiteral("&Skip"), e.Category, [this] { SetCategory(kSkip); });
  item(menu.get(), QStringLiteral("&Delete"), e.Category, [this] { AskDelete(); });
  item(menu.get(), QStringLiteral("&Backward"), e.Category, [this] { SetCategory(kBackward); });
  menu->addSeparator();
  QMenu *open = menu->addMenu(QStringLiteral("Open"));
  open->setEnabled(e.Open);
  item(open, QStringLiteral("Source and destination"), e.Open, [this] { OpenFiles(true, true); });
  item(open, QStringLiteral("Source only"), e.OpenSource, [this] { OpenFiles(true, false); });
  item(open, QStringLiteral("Destination only"), e.OpenDestination, [this] { OpenFiles(false, true); });
  QMenu *show = menu->addMenu(QStringLiteral("Show directories in file manager"));
  show->setEnabled(e.ShowDirectories);
  item(show, QStringLiteral("Source and destination"), e.ShowDirectories, [this] { ShowDirectories(true, true); });
  item(show, QStringLiteral("Source only"), e.ShowDirectories, [this] { ShowDirectories(true, false); });
  item(show, QStringLiteral("Destination only"), e.ShowDirectories, [this] { ShowDirectories(false, true); });
  QMenu *names = menu->addMenu(QStringLiteral("Show/compare names"));
  // Each submenu is disabled when none of its items can run.
  names->setEnabled(e.CompareDirectoryNames || e.CompareFileNames);
  item(names, QStringLiteral("Show/compare directory names"), e.CompareDirectoryNames, [this] { CompareNames(true); });
  item(names, QStringLiteral("Show/compare file names"), e.CompareFileNames, [this] { CompareNames(false); });
  QMenu *copy = menu->addMenu(QStringLiteral("Copy names"));
  copy->setEnabled(e.CopyPathsAndNames || e.CopyPaths);
  item(copy, QStringLiteral("Copy paths and file names"), e.CopyPathsAndNames, [this] { CopyNames(eCopyNames::PathsAndNames); });
  item(copy, QStringLiteral("Copy paths only"), e.CopyPaths, [this] { CopyNames(eCopyNames::Paths); });
  item(copy, QStringLiteral("Copy file names only"), e.CopyNames, [this] { CopyNames(eCopyNames::Names); });
  QMenu *rename = menu->addMenu(QStringLiteral("Rename"));
  rename->setEnabled(e.RenameBoth || e.RenameSourceLikeDestination || e.RenameDestinationLikeSource);
  item(rename, QStringLiteral("Rename source and destination"), e.RenameBoth, [this] { RenameBoth(); });
  item(rename, QStringLiteral("Rename source like destination"), e.RenameSourceLikeDestination, [this] { RenameLike(true); });
  item(rename, QStringLiteral("Rename destination like source"), e.RenameDestinationLikeSource, [this] { RenameLike(false); });
  QMenu *shortcuts = menu->addMenu(QStringLiteral("Create shortcuts on the Desktop"));
  shortcuts->setEnabled(e.Shortcuts);
  item(shortcuts, QStringLiteral("Source and destination"), e.Shortcuts, [this] { CreateShortcuts(true, true); });
  item(shortcuts, QStringLiteral("Source only"), e.Shortcuts, [this] { CreateShortcuts(true, false); });
  item(shortcuts, QStringLiteral("Destination only"), e.Shortcuts, [this] { CreateShortcuts(false, true); });
  QMenu *compare = menu->addMenu(QStringLiteral("Compare"));
  compare->setEnabled(e.CompareExternally || e.CompareInternally);
  item(compare, QStringLiteral("Compare externally"), e.CompareExternally, [this] { CompareExternally(); });
  item(compare, QStringLiteral("Compare internally"), e.CompareInternally, [this] { CompareInternally(); });
  item(menu.get(), QStringLiteral("Identify file type"), e.IdentifyType, [this] { IdentifyFileType(); });
  menu->addSeparator();
  item(menu.get(), QStringLiteral("Open folder"), e.Category, [this] { OpenFolders(eFolderScope::Folder, true); });
  item(menu.get(), QStringLiteral("Close folder"), e.Category, [this] { OpenFolders(eFolderScope::Folder, false); });
  item(menu.get(), QStringLiteral("Open with subdirectories"), e.FolderTree, [this] { OpenFolders(eFolderScope::WithSubdirectories, true); });
  item(menu.get(), QStringLiteral("Close with subdirectories"), e.FolderTree, [this] { OpenFolders(eFolderScope::WithSubdirectories, false); });
  item(menu.get(), QStringLiteral("Open path"), e.FolderTree, [this] { OpenFolders(eFolderScope::Path, true); });
  item(menu.get(), QStringLiteral("Close path"), e.FolderTree, [this] { OpenFolders(eFolderScope::Path, false); });
  item(menu.get(), QStringLiteral("Open all folders"), true, [this] { OpenFolders(eFolderScope::All, true); });
  item(menu.get(), QStringLiteral("Close all folders"), true, [this] { OpenFolders(eFolderScope::All, false); });
  menu->addSeparator();
  // Builds the same tree twice: adding to the source lists, then removing from them.
  for (const bool expand : {true, false}) {
    QMenu *source = menu->addMenu(expand ? QStringLiteral("Ex&pand source") : QStringLiteral("Redu&ce source"));
    QMenu *dirs = source->addMenu(QStringLiteral("&Directories"));
    dirs->setEnabled(e.SourceDirectories);
    const std::pair<const char *, eSourceList> dirLists[] = {{"&Search", eSourceList::SearchDirectories},
                                                             {"&Exclude", eSourceList::ExcludeDirectories}};
    for (const auto &[text, list] : dirLists) {
      QMenu *sub = dirs->addMenu(QString::fromLatin1(text));
      for (const bool wide : {false, true}) {
        const QString label = expand ? (wide ? QStringLiteral("Add with &subdirectories") : QStringLiteral("&Add"))
                                     : (wide ? QStringLiteral("Remove with &subdirectories") : QStringLiteral("&Remove"));
        item(sub, label, e.SourceDirectories, [this, expand, list = list, wide] { ChangeSource({expand, list, wide}); });
      }
    }
    QMenu *files = source->addMenu(QStringLiteral("&Files"));
    files->setEnabled(e.SourceFiles || e.SourceFileTypes);
    const std::pair<const char *, eSourceList> fileLists[] = {{"&Compare", eSourceList::CompareFiles},
                                                              {"&Enforce", eSourceList::EnforceFiles},
                                                              {"&Delete", eSourceList::DeleteFiles},
                                                              {"E&xclude", eSourceList::ExcludeFiles}};
    for (const auto &[text, list] : fileLists) {
      QMenu *sub = files->addMenu(QString::fromLatin1(text));
      item(sub, expand ? QStringLiteral("&Add") : QStringLiteral("&Remove"), e.SourceFiles,
           [this, expand, list = list] { ChangeSource({expand, list, false}); });
      item(sub, expand ? QStringLiteral("Add as &type") : QStringLiteral("Remove as &type"), e.SourceFileTypes,
           [this, expand, list = list] { ChangeSource({expand, list, true}); });
    }
  }
  return menu;
}

void TListDlg::ContextMenu(const QPoint &at) {
  const QModelIndex index = m_list->indexAt(at);
  // A right click on an unselected row selects that row first, so the menu's enables fit it.
  if (index.isValid() && !m_list->selectionModel()->isSelected(index))
    SelectRows({m_model.RowAt(index.row())});
  // The menu is deleted when this method returns, after exec has run it.
  std::unique_ptr<QMenu> menu = RowMenu();
  menu->exec(m_list->viewport()->mapToGlobal(at));
}

bool TListDlg::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A left click left of the delegate's margin cycles the row; the press is consumed, so the
    // selection does not change.
    if (mouse->button() == Qt::LeftButton && mouse->position().x() < TPreviewDelegate::kMargin) {
      const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
      if (index.isValid()) {
        CycleRow(index.row());
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TListDlg::keyPressEvent(QKeyEvent *event) {
  // Enter in the list is not OK: the list is where the work is done.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_list->hasFocus()) return;
  QDialog::keyPressEvent(event);
}

void TListDlg::showEvent(QShowEvent *event) {
  // The position is restored before the window appears; the focus then goes to the list.
  RestoreRunWindowPosition(*this, m_run.P.ListDialogPos);
  QDialog::showEvent(event);
  m_list->setFocus();
}

void TListDlg::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  // Minimizing this window minimizes every other visible top-level window as well.
  if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized)) return;
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && !window->isMinimized()) window->showMinimized();
}

void TListDlg::hideEvent(QHideEvent *event) {
  // The position is saved each time the dialog hides.
  StoreRunWindowPosition(*this, m_run.P.ListDialogPos);
  QDialog::hideEvent(event);
}

}  // namespace pelmar
