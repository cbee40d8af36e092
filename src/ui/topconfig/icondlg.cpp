/*
 * Runs the icon dialog, which keeps two things in step: m_selection, the cIconSelection that
 * records the choice and decides whether OK or Save is allowed, and m_picture, the pixmap shown
 * under "Your selection". Each action updates both and then calls ShowSelection to redraw the
 * preview and the button states. Built-in icons sit in a fixed 15-column grid. Application icons
 * are placed by hand in a scrolled widget that is rebuilt on each browse. Each file dialog goes
 * through a replaceable std::function service and falls back to QFileDialog when that service is
 * empty.
 */
#include "ui/topconfig/icondlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "ui/topconfig/dialogfoot.h"
#include "ui/topconfig/topicons.h"

namespace pelmar {
namespace {

// Caps how many pictures of one folder become cells; 600 is 40 full rows of 15.
constexpr int kMaxApplicationIcons = 600;

// The icon drawn at (2, 2) into a 32 x 32 picture.
QPixmap CellPicture(const QIcon &icon) {
  // The icon is rendered at 28 x 28 and drawn at (2, 2), which leaves a 2-pixel transparent border
  // inside the 32 x 32 cell.
  QPixmap cell(32, 32);
  cell.fill(Qt::transparent);
  QPainter painter(&cell);
  painter.drawPixmap(2, 2, icon.pixmap(28, 28));
  return cell;
}

// Returns the value of the first "Icon=" key inside the "[Desktop Entry]" group, trimmed. It gives
// empty for an unreadable file, a file over the size limit or a file with no such key.
QString DesktopEntryIconName(const QString &path) {
  QFile file(path);
  // 1 << 20 is 1,048,576 bytes; a larger file is not read at all.
  if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20) return {};
  bool inMainGroup = false;
  for (const QByteArray &raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    // Each group header resets the flag, so an "Icon=" under a later group, such as an action
    // group, is ignored; mid(5) then skips the five characters of "Icon=".
    if (line.startsWith(u'[')) inMainGroup = line == QLatin1String("[Desktop Entry]");
    else if (inMainGroup && line.startsWith(QLatin1String("Icon="))) return line.mid(5).trimmed();
  }
  return {};
}

// A 36 x 36 button holding a 32 x 32 picture, matching the 36-pixel step of IconCellPosition; it
// is white and turns orange on hover.
QToolButton *Cell(QWidget *parent, const QPixmap &picture) {
  auto *cell = new QToolButton(parent);
  cell->setFixedSize(36, 36);
  cell->setIcon(QIcon(picture));
  cell->setIconSize(QSize(32, 32));
  cell->setAutoRaise(true);
  cell->setStyleSheet(QStringLiteral("QToolButton { background: white; border: none; }"
                                     "QToolButton:hover { background: #F67334; }"));
  return cell;
}

}  // namespace

QList<QPixmap> ApplicationIcons(const QString &path) {
  QList<QPixmap> icons;
  // The extension check is case-sensitive, so "X.DESKTOP" is treated as a picture file whose
  // folder is scanned.
  if (path.endsWith(QLatin1String(".desktop"))) {
    const QString name = DesktopEntryIconName(path);
    if (name.isEmpty()) return icons;
    // An absolute value is loaded as a file, any other value is looked up in the current icon
    // theme; a null icon leaves the list empty.
    const QIcon icon = name.startsWith(u'/') ? QIcon(name) : QIcon::fromTheme(name);
    if (!icon.isNull()) icons << CellPicture(icon);
    return icons;
  }
  const QFileInfo info(path);
  // For any other path only the file's folder matters, and the pictures come sorted by name, so
  // the cap keeps the first names in that order.
  const QStringList pictures = info.dir().entryList({QStringLiteral("*.png"), QStringLiteral("*.svg"),
                                                     QStringLiteral("*.xpm"), QStringLiteral("*.ico")},
                                                    QDir::Files | QDir::Readable, QDir::Name);
  for (const QString &name : pictures) {
    // Checked before each addition, so the list never grows past the cap.
    if (icons.size() >= kMaxApplicationIcons) break;
    const QIcon icon(info.dir().filePath(name));
    if (!icon.isNull()) icons << CellPicture(icon);
  }
  return icons;
}

// The dialog works on its own copies of the selection and picture; the caller reads the result
// through Selection() and Picture().
TIconDlg::TIconDlg(const cIconSelection &selection, const QPixmap &picture, const QString &iconsFolder,
                   QWidget *parent)
    : QDialog(parent), m_selection(selection), m_picture(picture), m_iconsFolder(iconsFolder) {
  setObjectName(QStringLiteral("IconDlg"));
  setWindowTitle(QStringLiteral("Select Icon - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(this);

  layout->addWidget(new QLabel(QStringLiteral("Choose one of Pelmar's built-in icons:"), this));
  auto *builtIn = new QFrame(this);
  builtIn->setObjectName(QStringLiteral("BuiltInPnl"));
  builtIn->setAutoFillBackground(true);
  QPalette white = builtIn->palette();
  white.setColor(QPalette::Window, Qt::white);
  builtIn->setPalette(white);
  builtIn->setFrameShape(QFrame::StyledPanel);
  auto *builtInGrid = new QGridLayout(builtIn);
  builtInGrid->setSpacing(0);
  builtInGrid->setContentsMargins(2, 2, 2, 2);
  // Built-in icon i goes to row i / 15 and column i % 15, for example 17 lands in row 1, column 2.
  for (int i = 0; i < TopIconCount(); ++i) {
    QToolButton *cell = Cell(builtIn, TopIconPixmap(i, 32));
    cell->setObjectName(QStringLiteral("BuiltIn%1").arg(i));
    // `i` is captured by value so each cell chooses its own index.
    connect(cell, &QToolButton::clicked, this, [this, i] { ChooseBuiltIn(i); });
    builtInGrid->addWidget(cell, i / 15, i % 15);
  }
  // A stretching empty column 15 keeps the 15 cell columns packed to the left.
  builtInGrid->setColumnStretch(15, 1);
  layout->addWidget(builtIn);

  // Each row is a label, a stretch and a button; autoDefault is off so Enter still reaches OK.
  const auto row = [this, layout](const QString &text, const char *name, const QString &caption) {
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(text, this));
    line->addStretch();
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    line->addWidget(button);
    layout->addLayout(line);
    return button;
  };
  connect(row(QStringLiteral("Or use a picture or icon file:"), "PictureBtn", QStringLiteral("Browse ...")),
          &QPushButton::clicked, this, &TIconDlg::BrowsePicture);
  connect(row(QStringLiteral("Or get the icon from an application:"), "ApplicationBtn", QStringLiteral("Browse ...")),
          &QPushButton::clicked, this, &TIconDlg::BrowseApplication);
  // 36 * 2 + 8 = 80 pixels shows two rows of cells; the width 15 * 36 + 4 = 544 fits a full row
  // with its 2-pixel margins, plus 20 more.
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ApplicationIconsScr"));
  scroll->setFixedHeight(36 * 2 + 8);
  scroll->setMinimumWidth(15 * 36 + 4 + 20);
  // Has no parent until setWidget, which gives ownership to the scroll area.
  m_appArea = new QWidget;
  m_appArea->setAutoFillBackground(true);
  m_appArea->setPalette(white);
  // With no icons yet the area is one row high.
  m_appArea->setFixedSize(15 * 36 + 4, 36 + 4);
  scroll->setWidget(m_appArea);
  layout->addWidget(scroll);
  connect(row(QStringLiteral("Or do without an icon:"), "NoIconBtn", QStringLiteral("No icon")), &QPushButton::clicked,
          this, &TIconDlg::NoIcon);

  auto *chosen = new QHBoxLayout;
  chosen->addWidget(new QLabel(QStringLiteral("Your selection:"), this));
  m_selectionImg = new QLabel(this);
  m_selectionImg->setObjectName(QStringLiteral("SelectionImg"));
  m_selectionImg->setFixedSize(40, 40);
  m_selectionImg->setAlignment(Qt::AlignCenter);
  m_selectionImg->setFrameShape(QFrame::StyledPanel);
  chosen->addWidget(m_selectionImg);
  auto *note = new QLabel(QStringLiteral("An icon must be saved as a picture for Pelmar to use it."), this);
  note->setWordWrap(true);
  chosen->addWidget(note, 1);
  auto *save = new QPushButton(QStringLiteral("Save ..."), this);
  save->setObjectName(QStringLiteral("SaveBtn"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TIconDlg::Save);
  chosen->addWidget(save);
  layout->addLayout(chosen);

  // Help and F1 both open the "Top12" topic.
  layout->addLayout(OkCancelHelpRow(this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("Top12"));
  }));
  // The preview and the OK and Save states start from the preset selection and picture.
  ShowSelection();
}

QPushButton *TIconDlg::Button(const QString &name) const { return findChild<QPushButton *>(name); }

void TIconDlg::ShowSelection() {
  // A null picture empties the preview instead of showing a blank pixmap.
  if (m_picture.isNull()) m_selectionImg->clear();
  else m_selectionImg->setPixmap(m_picture);
  // OK stays off while an icon file or an application's icon waits to be saved, and Save is on
  // just then.
  Button(QStringLiteral("OkBtn"))->setEnabled(m_selection.OkEnabled());
  Button(QStringLiteral("SaveBtn"))->setEnabled(m_selection.SaveEnabled());
}

void TIconDlg::ChooseBuiltIn(int index) {
  m_selection.ChooseBuiltIn(index);
  m_picture = TopIconPixmap(index, 32);
  ShowSelection();
}

void TIconDlg::BrowsePicture() {
  const QString current = m_selection.File();
  // Only an absolute path with a file name serves as the start; anything else starts in the icons
  // folder with no name.
  const bool wellFormed = current.startsWith(u'/') && !QFileInfo(current).fileName().isEmpty();
  const QString folder = wellFormed ? QFileInfo(current).path() : m_iconsFolder;
  const QString name = wellFormed ? QFileInfo(current).fileName() : QString();
  const QString path =
      ChoosePictureFile
          ? ChoosePictureFile(folder, name)
          : QFileDialog::getOpenFileName(this, QStringLiteral("Picture or Icon"),
                                         name.isEmpty() ? folder : folder + u'/' + name,
                                         QStringLiteral("Picture files, icons (*.bmp *.jpg *.jpeg *.ico);;"
                                                        "Picture files (*.bmp *.jpg *.jpeg);;Icons (*.ico);;All files (*)"));
  // Cancelling keeps the current selection and picture.
  if (path.isEmpty()) return;
  m_selection.ChooseFile(path);
  // A picture that cannot be loaded leaves the selection empty.
  m_picture = TopSlotPixmap(-1, path, 32);
  ShowSelection();
}

void TIconDlg::BrowseApplication() {
  // The first browse starts in the system's applications folder, and later ones start at the last
  // path chosen.
  const QString start = m_lastApplication.isEmpty() ? QStringLiteral("/usr/share/applications") : m_lastApplication;
  const QString path =
      ChooseApplication ? ChooseApplication(start)
                        : QFileDialog::getOpenFileName(this, QStringLiteral("Icon"), start,
                                                       QStringLiteral("Applications, icons (*.desktop *.png *.svg *.xpm "
                                                                      "*.ico);;Applications (*.desktop);;"
                                                                      "Icons (*.png *.svg *.xpm *.ico);;All files (*)"));
  // Cancelling leaves the icons shown before in place.
  if (path.isEmpty()) return;
  m_lastApplication = path;
  ShowApplicationIcons(path);
}

void TIconDlg::ShowApplicationIcons(const QString &path) {
  // Deletes only the direct child buttons, which also drops their connections, before the new
  // cells are made.
  qDeleteAll(m_appArea->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly));
  // Replacing the list keeps cell n and m_appIcons[n] paired for ChooseApplicationIcon.
  m_appIcons = ApplicationIcons(path);
  for (int n = 0; n < m_appIcons.size(); ++n) {
    QToolButton *cell = Cell(m_appArea, m_appIcons[n]);
    cell->setObjectName(QStringLiteral("AppIcon%1").arg(n));
    // For example, icon 16 goes to (1 * 36 + 2, 1 * 36 + 2) = (38, 38).
    const cCellPos pos = IconCellPosition(n);
    cell->move(pos.Left, pos.Top);
    connect(cell, &QToolButton::clicked, this, [this, n] { ChooseApplicationIcon(n); });
    // Needed because the area may already be visible, and a child added to a shown widget stays
    // hidden until shown.
    cell->show();
  }
  // Rounds up and never goes below one row: 0 icons give 1 row, 16 give (16 + 14) / 15 = 2.
  const int rows = qMax(1, int((m_appIcons.size() + 14) / 15));
  // Growing the area's height is what lets the scroll area reach every row.
  m_appArea->setFixedSize(15 * 36 + 4, rows * 36 + 4);
}

void TIconDlg::ChooseApplicationIcon(int cell) {
  // An index outside the shown cells is ignored.
  if (cell < 0 || cell >= m_appIcons.size()) return;
  // The selection gets no file, so the pixmap is the only copy and Save is required before OK.
  m_selection.ChooseApplicationIcon();
  m_picture = m_appIcons[cell];
  ShowSelection();
}

void TIconDlg::NoIcon() {
  m_selection.ChooseNothing();
  m_picture = QPixmap();
  ShowSelection();
}

void TIconDlg::Save() {
  // With no picture there is nothing to write, and no dialog opens.
  if (m_picture.isNull()) return;
  // For example, "/x/icons/disk.ico" starts in "/x/icons" with the name "disk.bmp".
  const cSaveStart start = SaveStartFor(m_selection.File(), m_iconsFolder);
  const QString path =
      ChooseSaveFile ? ChooseSaveFile(start.Folder, start.Name)
                     : QFileDialog::getSaveFileName(this, QStringLiteral("Picture"),
                                                    start.Name.isEmpty() ? start.Folder : start.Folder + u'/' + start.Name,
                                                    QStringLiteral("Picture files (*.bmp);;All files (*)"));
  if (path.isEmpty()) return;
  // Creates the chosen folder if it is missing; this result is not checked, and a failure shows up
  // only when the image is saved.
  QDir().mkpath(QFileInfo(path).path());
  // Transparent parts become white: a bitmap has no transparency.
  QImage image(m_picture.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).drawPixmap(0, 0, m_picture);
  // A failed write returns silently, leaving the selection still waiting to be saved.
  if (!image.save(path, "BMP")) return;
  // The written file becomes the selection, which turns OK on and Save off.
  m_selection.Saved(path);
  ShowSelection();
}

}  // namespace pelmar
