/*
 * Builds the Top 12 editing window as a grid of twelve rows: a picture label, a description field
 * and a file field for F1 to F12. All edits go into a cTopTwelveRules copy, with the rows'
 * pictures held in a parallel array. Field edits write straight into the rules' slots. Focus and
 * double-click events, caught by eventFilter, tell the rules which slot is current, and
 * UpdateButtons then enables what the rules allow. Only accept calls Store. The swap window
 * changes the same rules and pictures through MarkRow, SwapPictures and ShowRow, with its key
 * logic kept in cTopSwap.
 */
#include "ui/topconfig/toptwelvedlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "log/errordescription.h"
#include "platform/process.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/log/variablemenu.h"
#include "ui/topconfig/icondlg.h"
#include "ui/topconfig/iconselection.h"
#include "ui/topconfig/topicons.h"

namespace pelmar {
namespace {

// Picture labels are made 4 pixels larger than this so the frame does not cover the picture.
constexpr int kPictureSize = 32;
// Background of the two fields of a row the swap window has marked.
const QColor kMarkColour(0xFF, 0xFF, 0x3C);

}  // namespace

TTopTwelveDlg::TTopTwelveDlg(cParameters &p, cRunUi &ui, QWidget *parent)
    : QDialog(parent), m_p(p), m_ui(ui), m_rules(p) {
  setObjectName(QStringLiteral("TopTwelveDlg"));
  setWindowTitle(QStringLiteral("Top 12 - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(3);
  grid->addWidget(new QLabel(QStringLiteral("Icon:"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("File:"), this), 0, 3);
  // Wraps a variable name in percent signs and expands it with the current parameters, for the
  // file fields' variable menus.
  const auto expand = [this](const QString &name) { return ExpandVariables(QLatin1Char('%') + name + QLatin1Char('%'), m_p); };
  // Row n belongs to key Fn and sits in grid row n, because row 0 holds the headings; the widget
  // arrays are indexed n - 1.
  for (int n = 1; n <= 12; ++n) {
    const int i = n - 1;
    auto *key = new QLabel(QStringLiteral("F%1").arg(n), this);
    key->setObjectName(QStringLiteral("Key%1").arg(n));
    grid->addWidget(key, n, 0);
    m_pictures[i] = new QLabel(this);
    m_pictures[i]->setObjectName(QStringLiteral("Image%1").arg(n));
    m_pictures[i]->setFixedSize(kPictureSize + 4, kPictureSize + 4);
    m_pictures[i]->setAlignment(Qt::AlignCenter);
    m_pictures[i]->setFrameShape(QFrame::StyledPanel);
    // The filter lets eventFilter see focus and double-click events on every field and picture of
    // the row.
    m_pictures[i]->installEventFilter(this);
    grid->addWidget(m_pictures[i], n, 1);
    m_descriptions[i] = new QLineEdit(this);
    m_descriptions[i]->setObjectName(QStringLiteral("Description%1").arg(n));
    m_descriptions[i]->setMinimumWidth(180);
    m_descriptions[i]->installEventFilter(this);
    // The lambda captures n, not i, because the rules number slots from 1 to 12.
    connect(m_descriptions[i], &QLineEdit::textChanged, this, [this, n](const QString &text) {
      m_rules.Slot(n).Description = text;
    });
    grid->addWidget(m_descriptions[i], n, 2);
    m_files[i] = new QLineEdit(this);
    m_files[i]->setObjectName(QStringLiteral("Profile%1").arg(n));
    m_files[i]->setMinimumWidth(320);
    m_files[i]->setToolTip(QStringLiteral("Right-click for commands"));
    m_files[i]->installEventFilter(this);
    AddVariableMenus(m_files[i], expand);
    // The file field also refreshes the buttons, because TestEnabled depends on whether the slot's
    // file is empty.
    connect(m_files[i], &QLineEdit::textChanged, this, [this, n](const QString &text) {
      m_rules.Slot(n).Profile = text;
      UpdateButtons();
    });
    grid->addWidget(m_files[i], n, 3);
    const cTopSlot &slot = m_rules.Slot(n);
    // The picture is built once from the stored index and file; later it changes only through
    // IconClick or SwapPictures.
    m_images[i] = TopSlotPixmap(slot.Index, slot.Image, kPictureSize);
    // Filling the empty fields fires textChanged, which writes the same values back into the
    // rules. Its UpdateButtons call returns early, because the buttons do not exist yet.
    ShowRow(n);
  }
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto *buttons = new QHBoxLayout;
  // Turning off auto-default keeps a focused button from taking Enter, so Enter in a field always
  // reaches OK, the default button.
  const auto button = [this, buttons](const char *name, const QString &caption, void (TTopTwelveDlg::*slot)()) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // Help passes no member function and is connected to its lambda below instead.
    if (slot) connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  button("IconBtn", QStringLiteral("Icon ..."), &TTopTwelveDlg::IconClick);
  button("BrowseBtn", QStringLiteral("Browse ..."), &TTopTwelveDlg::BrowseClick);
  button("TestBtn", QStringLiteral("Test"), &TTopTwelveDlg::TestClick);
  button("SwapBtn", QStringLiteral("Swap ..."), &TTopTwelveDlg::SwapClick);
  button("CurrentBtn", QStringLiteral("Current file"), &TTopTwelveDlg::CurrentFileClick);
  buttons->addStretch();
  button("OkBtn", QStringLiteral("OK"), &TTopTwelveDlg::accept)->setDefault(true);
  button("CancelBtn", QStringLiteral("Cancel"), &TTopTwelveDlg::reject);
  const auto help = [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("Top12"));
  };
  connect(button("HelpBtn", QStringLiteral("Help"), nullptr), &QPushButton::clicked, this, help);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, help);
  layout->addLayout(buttons);
  // Every button exists by now. With no current slot at opening, Icon, Browse, Test and Current
  // file all start disabled.
  UpdateButtons();
}

QPushButton *TTopTwelveDlg::Button(const QString &name) const { return findChild<QPushButton *>(name); }

void TTopTwelveDlg::ShowRow(int n) {
  const int i = n - 1;
  const cTopSlot &slot = m_rules.Slot(n);
  // Setting a field only when its text differs leaves a field the user is typing in with its
  // cursor and undo history.
  if (m_descriptions[i]->text() != slot.Description) m_descriptions[i]->setText(slot.Description);
  if (m_files[i]->text() != slot.Profile) m_files[i]->setText(slot.Profile);
  m_pictures[i]->setPixmap(m_images[i]);
  // A null picture would leave nothing useful in the label, so it is cleared to show nothing.
  if (m_images[i].isNull()) m_pictures[i]->clear();
}

// Pictures are kept outside the rules, so a swap must move them as well. The range checks match
// those of cTopTwelveRules::Swap, so both stay aligned.
void TTopTwelveDlg::SwapPictures(int a, int b) {
  if (a == b || a < 1 || a > 12 || b < 1 || b > 12) return;
  std::swap(m_images[a - 1], m_images[b - 1]);
}

void TTopTwelveDlg::MarkRow(int n, bool marked) {
  if (n < 1 || n > 12) return;
  for (QLineEdit *edit : {m_descriptions[n - 1], m_files[n - 1]}) {
    QPalette pal = edit->palette();
    // Unmarking takes the dialog's own Base colour, not the colour the field had before.
    pal.setColor(QPalette::Base, marked ? kMarkColour : palette().color(QPalette::Base));
    edit->setPalette(pal);
  }
}

// Returns 0 for any widget outside the grid, such as the buttons.
int TTopTwelveDlg::RowOf(QObject *widget) const {
  for (int i = 0; i < 12; ++i)
    if (widget == m_pictures[i] || widget == m_descriptions[i] || widget == m_files[i]) return i + 1;
  return 0;
}

bool TTopTwelveDlg::eventFilter(QObject *watched, QEvent *event) {
  const int n = RowOf(watched);
  if (n != 0 && event->type() == QEvent::FocusIn) {
    // The file field also records whether the current document is untitled at that moment, which
    // decides whether "Current file" works.
    if (watched == m_files[n - 1]) m_rules.EnterFile(n, m_p.Untitled);
    else m_rules.EnterDescription(n);
    UpdateButtons();
  } else if (n != 0 && watched == m_pictures[n - 1] && event->type() == QEvent::MouseButtonDblClick) {
    m_rules.EnterDescription(n);
    UpdateButtons();
    IconClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TTopTwelveDlg::UpdateButtons() {
  // Returns early while the constructor is still filling rows, before the buttons exist.
  if (!Button(QStringLiteral("CurrentBtn"))) return;  // still being built
  Button(QStringLiteral("IconBtn"))->setEnabled(m_rules.IconEnabled());
  Button(QStringLiteral("BrowseBtn"))->setEnabled(m_rules.BrowseEnabled());
  Button(QStringLiteral("TestBtn"))->setEnabled(m_rules.TestEnabled());
  Button(QStringLiteral("CurrentBtn"))->setEnabled(m_rules.CurrentFileEnabled());
}

void TTopTwelveDlg::IconClick() {
  // The buttons are disabled without a current slot, but these methods are public, so each checks
  // for slot 0 itself.
  const int n = m_rules.Current();
  if (n == 0) return;
  cTopSlot &slot = m_rules.Slot(n);
  // The icon window works on copies; the slot is changed only after a confirmed choice.
  cIconSelection selection(slot.Index, slot.Image);
  QPixmap picture = m_images[n - 1];
  bool confirmed = false;
  // Any std::exception from the icon window is reported under the name ICON and leaves the slot as
  // it was.
  try {
    if (ChooseIcon) {
      confirmed = ChooseIcon(selection, picture);
    } else {
      // The default icon window starts in a fixed Icons folder under the expanded
      // %COMMON_APPDATA%.
      TIconDlg dialog(selection, picture, ExpandVariables(QStringLiteral("%COMMON_APPDATA%"), m_p) +
                                              QStringLiteral("/Vellomark/Icons"), this);
      dialog.ShowHelp = ShowHelp;
      confirmed = dialog.exec() == QDialog::Accepted;
      if (confirmed) {
        selection = dialog.Selection();
        picture = dialog.Picture();
      }
    }
  } catch (const std::exception &failure) {
    ReportRoutineError(m_ui, failure, QStringLiteral("ICON"));
    return;
  }
  if (!confirmed) return;
  slot.Index = selection.Index();
  slot.Image = selection.File();
  // The picture the window returns is stored as it is, without being rebuilt through
  // TopSlotPixmap.
  m_images[n - 1] = picture;
  ShowRow(n);
}

void TTopTwelveDlg::BrowseClick() {
  const int n = m_rules.Current();
  if (n == 0) return;
  // BrowseStartFor gives an empty folder and name unless the expanded field holds an absolute path
  // such as "/home/u/a.pel".
  const cBrowseStart start = BrowseStartFor(ExpandVariables(m_files[n - 1]->text(), m_p));
  QString path;
  if (ChooseFile) {
    path = ChooseFile(start.Folder, start.Name);
  } else {
    // For that example, the folder "/home/u" and the name "a.pel" rejoin as "/home/u/a.pel". With
    // no folder, the file dialog picks its own start.
    const QString at = start.Folder.isEmpty() ? QString() : start.Folder + u'/' + start.Name;
    path = QFileDialog::getOpenFileName(
        this, QStringLiteral("File or Batch File"), at,
        QStringLiteral("Files, batch files (*.pel *.pbf);;Files (*.pel);;Batch files (*.pbf);;All files (*)"));
  }
  // An empty path means the dialog was cancelled. TakeFile may also fill the description, so
  // ShowRow refreshes both fields.
  if (!path.isEmpty()) {
    m_rules.TakeFile(path);
    ShowRow(n);
  }
  // Returning focus to the file field runs EnterFile again, so the file-only buttons stay enabled.
  m_files[n - 1]->setFocus();
}

void TTopTwelveDlg::CurrentFileClick() {
  const int n = m_rules.Current();
  // An untitled document has no file name to take, so nothing changes.
  if (n == 0 || m_p.Untitled) return;
  m_rules.TakeFile(m_p.CurrentFileName);
  ShowRow(n);
  m_files[n - 1]->setFocus();
}

void TTopTwelveDlg::TestClick() {
  const int n = m_rules.Current();
  if (n == 0 || !Processes) return;
  const QString path = ExpandVariables(m_files[n - 1]->text(), m_p);
  const cError failure = Processes->OpenWithDefaultHandler(path);
  // On failure, the message names the expanded path together with the error's description.
  if (!failure) return;
  MessageDialog(m_ui, kApplicationCaption,
                QStringLiteral("Cannot open file\r\r  %1:\r\r%2").arg(path, ErrorDescription(failure.code)),
                eDialogKind::Error, kBtnOk);
}

void TTopTwelveDlg::SwapClick() {
  // adjustSize comes first so the window's height is known before placement. It is then placed at
  // this window's left edge, with its bottom on this window's bottom; the +1 is there because
  // QRect::bottom() is top + height - 1.
  TTopTwelveSwapDlg swap(*this, this);
  swap.adjustSize();
  const QRect frame = frameGeometry();
  swap.move(frame.left(), frame.bottom() - swap.frameGeometry().height() + 1);
  // Swaps change the rules at once, but they reach the settings only if this window is later
  // closed with OK.
  swap.exec();
}

void TTopTwelveDlg::accept() {
  // Store runs before QDialog::accept, so the settings are written before exec returns. Cancel
  // uses the inherited reject, so all edits and swaps are dropped.
  m_rules.Store(m_p);
  QDialog::accept();
}

// ----- the swap window -----

TTopTwelveSwapDlg::TTopTwelveSwapDlg(TTopTwelveDlg &owner, QWidget *parent) : QDialog(parent), m_owner(owner) {
  setObjectName(QStringLiteral("TopTwelveSwapDlg"));
  setWindowTitle(QStringLiteral("Swap - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(this);
  auto *text = new QLabel(QStringLiteral("Press two keys F1 to F12 to swap them. Repeat the steps for more swaps. "
                                         "Press Escape when you are done."),
                          this);
  text->setWordWrap(true);
  text->setMinimumWidth(360);
  layout->addWidget(text);
  // The single-shot 300 ms pause leaves both rows visibly marked before they are exchanged.
  m_pause = new QTimer(this);
  m_pause->setSingleShot(true);
  m_pause->setInterval(300);
  connect(m_pause, &QTimer::timeout, this, &TTopTwelveSwapDlg::FinishSwap);
}

void TTopTwelveSwapDlg::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    // Holding Shift, Ctrl or Alt makes Press ignore the F-key.
    const bool modifier = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Qt's F1 to F12 key codes are consecutive, so F1 gives 1 and F12 gives 12.
    const int n = key - Qt::Key_F1 + 1;
    // While a swap is pending, Press ignores further keys, so a third F-key pressed during the
    // pause does nothing.
    switch (m_swap.Press(n, modifier)) {
      case cTopSwap::eStep::FirstMarked: m_owner.MarkRow(n, true); break;
      case cTopSwap::eStep::SecondMarked:
        m_owner.MarkRow(n, true);
        m_pause->start();
        break;
      case cTopSwap::eStep::Ignored: break;
    }
    // Every F-key is accepted, even an ignored one, so none reaches the default key handling.
    event->accept();
    return;
  }
  // Other keys, including Escape, go to QDialog, which calls reject for Escape.
  QDialog::keyPressEvent(event);
}

void TTopTwelveSwapDlg::FinishSwap() {
  // Finish exchanges the slots in the rules, and the pictures are exchanged with the same numbers.
  // For the same key twice, a equals b, and both swaps do nothing.
  const auto [a, b] = m_swap.Finish(m_owner.Rules());
  m_owner.SwapPictures(a, b);
  for (int n : {a, b}) {
    m_owner.ShowRow(n);
    m_owner.MarkRow(n, false);
  }
}

void TTopTwelveSwapDlg::reject() {
  // Escape during the pause completes the pending swap instead of dropping it. Finish then clears
  // both marks, so Cancel returns 0, which MarkRow ignores.
  if (m_pause->isActive()) {
    m_pause->stop();
    FinishSwap();
  }
  // With only one slot marked, Cancel returns it so its colour is reset.
  m_owner.MarkRow(m_swap.Cancel(), false);
  QDialog::reject();
}

}  // namespace pelmar
