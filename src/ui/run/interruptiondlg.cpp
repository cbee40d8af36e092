/*
 * Builds and runs the interruption dialog. The constructor stacks the first line, a grid with the
 * giving side, "to" and the taking side, the reason in bold red, and a button row made from
 * InterruptionButtons with every button disabled; a single-shot timer enables them after
 * kInterruptionLockMs. Clicks go through Press and keys through keyPressEvent and reject: Help and
 * Directories leave the dialog open, and every other choice stores its decision and closes with
 * done(), which Ask then returns. FitNames shortens the four path labels again on every show and
 * resize, because their text depends on the width the layout gives them.
 */
#include "ui/run/interruptiondlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "log/errordescription.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/shell/fittolabel.h"

namespace pelmar {

namespace {

QLabel *Label(const QString &text, const QString &name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  // Plain text also keeps a file name that contains characters such as "<" or "&" from being read
  // as rich text.
  label->setTextFormat(Qt::PlainText);  // names from the disks are shown as they are, never as markup
  return label;
}

}  // namespace

TInterruptionDlg::TInterruptionDlg(const cInterruptionRequest &request, const cParameters &p, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_request(request), m_p(p) {
  setObjectName(QStringLiteral("InterruptionDlg"));
  setWindowTitle(QStringLiteral("Interruption"));
  const cFilePairView &pair = request.pair;
  auto *layout = new QVBoxLayout(this);
  QFont bold = font();
  bold.setBold(true);

  auto *first = Label(InterruptionFirstLine(request.mode), QStringLiteral("FirstLbl"), this);
  first->setFont(bold);
  layout->addWidget(first);
  auto *grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  // Column 0 holds the names and takes all extra width; size, date and time keep their natural
  // widths.
  grid->setColumnMinimumWidth(0, 420);
  // Left empty here; FitNames fills them from the request.
  m_givingDir = Label({}, QStringLiteral("GivingDirLbl"), this);
  m_givingName = Label({}, QStringLiteral("GivingNameLbl"), this);
  m_takingDir = Label({}, QStringLiteral("TakingDirLbl"), this);
  m_takingName = Label({}, QStringLiteral("TakingNameLbl"), this);
  m_givingName->setFont(bold);
  m_takingName->setFont(bold);
  // The shortened texts follow the width the layout gives; the full texts never widen the window.
  for (QLabel *label : {m_givingDir, m_givingName, m_takingDir, m_takingName})
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Each side takes two grid rows: the directory spanning all four columns, then the name with
  // size, date and time. The giving side uses rows 0 and 1, "to" row 2, the taking side rows 3 and
  // 4.
  const auto side = [&](int row, QLabel *dir, QLabel *name, const QString &size, const QString &date,
                        const QString &time) {
    grid->addWidget(dir, row, 0, 1, 4);
    grid->addWidget(name, row + 1, 0);
    auto *sizeLbl = Label(size, QStringLiteral("SizeLbl"), this);
    sizeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(sizeLbl, row + 1, 1);
    grid->addWidget(Label(date, QStringLiteral("DateLbl"), this), row + 1, 2);
    grid->addWidget(Label(time, QStringLiteral("TimeLbl"), this), row + 1, 3);
  };
  side(0, m_givingDir, m_givingName, pair.givingSize, pair.givingDate, pair.givingTime);
  grid->addWidget(Label(QStringLiteral("to"), QStringLiteral("ToLbl"), this), 2, 0);
  side(3, m_takingDir, m_takingName, pair.takingSize, pair.takingDate, pair.takingTime);
  layout->addLayout(grid);
  layout->addWidget(Label(QStringLiteral("interrupted:"), QStringLiteral("LastLbl"), this));
  auto *hint = Label(ErrorDescription(request.code), QStringLiteral("HintLbl"), this);
  hint->setWordWrap(true);
  hint->setFont(bold);
  hint->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(hint);

  auto *row = new QHBoxLayout;
  for (const cInterruptionButton &b : InterruptionButtons(request.mode)) {
    auto *button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    // Without auto-default a focused button does not become the default; Enter is handled in
    // keyPressEvent instead.
    button->setAutoDefault(false);
    button->setEnabled(false);
    // `b` is captured by value because the vector returned by InterruptionButtons is a temporary
    // that is gone after the loop.
    connect(button, &QPushButton::clicked, this, [this, b] { Press(b); });
    m_buttons.insert(b.name, button);
    row->addWidget(button);
  }
  // InterruptionButtons always includes RetryBtn, so this lookup finds a button.
  m_buttons.value(QStringLiteral("RetryBtn"))->setDefault(true);
  layout->addLayout(row);
  // A first fit with the widths before layout; showEvent fits again with the final ones.
  FitNames();

  // Until the owner replaces it, this makes Delete do nothing.
  Confirm = [](const QString &) { return false; };
  // Parented to the dialog, so the timer cannot fire after the dialog is destroyed.
  QTimer::singleShot(kInterruptionLockMs, this, [this] { Enable(); });
}

void TInterruptionDlg::FitNames() {
  const cFilePairView &pair = m_request.pair;
  m_givingDir->setText(FitToLabel(*m_givingDir, pair.givingDirectory));
  m_givingName->setText(FitToLabel(*m_givingName, pair.givingName));
  m_takingDir->setText(FitToLabel(*m_takingDir, pair.takingDirectory));
  // The taking side carries the giving file's name.
  m_takingName->setText(FitToLabel(*m_takingName, pair.givingName));
}

void TInterruptionDlg::Enable() {
  m_enabled = true;
  for (QPushButton *button : m_buttons) button->setEnabled(true);
  // Retry takes the focus only now, so Enter cannot choose it during the locked first second.
  m_buttons.value(QStringLiteral("RetryBtn"))->setFocus();
}

void TInterruptionDlg::Press(const cInterruptionButton &button) {
  // Press checks the lock itself, apart from the buttons' disabled state, so a click delivered
  // early chooses nothing.
  if (!m_enabled) return;
  if (button.name == QStringLiteral("HelpBtn")) {
    if (ShowManual) ShowManual(QStringLiteral("Interruption"));
    return;
  }
  if (button.name == QStringLiteral("DirectoriesBtn")) {
    const auto expand = [this](const QString &text) { return ExpandVariables(text, m_p); };
    // The list is empty when no program is configured, and an empty StartProgram skips every call;
    // the dialog stays open either way.
    for (const cProgramCall &call : InterruptionDirectoryCalls(m_request, m_p, expand))
      if (StartProgram) StartProgram(call);
    return;
  }
  // Delete closes only when Confirm exists and answers Yes; otherwise the dialog stays open with
  // no decision recorded.
  if (button.decision == kDecisionDelete && !(Confirm && Confirm(InterruptionDeleteQuestion(m_request)))) return;
  // Stored before done() so Decision() and Ask() see the same value that exec returns.
  m_decision = button.decision;
  done(button.decision);
}

void TInterruptionDlg::keyPressEvent(QKeyEvent *event) {
  if (!m_enabled) return;  // nothing chooses an answer in the first second
  if (event->key() == Qt::Key_F1) {
    if (ShowManual) ShowManual(QStringLiteral("Interruption"));
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter presses the focused button, Retry unless the user moved the focus.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    (focused ? focused : m_buttons.value(QStringLiteral("RetryBtn")))->click();
    return;
  }
  // Other keys, Esc among them, go to QDialog, which routes Esc to reject().
  QDialog::keyPressEvent(event);
}

void TInterruptionDlg::reject() {
  // Esc means Quit once the buttons accept input; there is no close box.
  if (!m_enabled) return;
  // Before the buttons are enabled, Esc is ignored altogether.
  m_decision = kDecisionQuit;
  done(kDecisionQuit);
}

void TInterruptionDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Activating the layout first makes rect() hold the final size, so the centring below uses the
  // real dimensions.
  layout()->activate();
  // Centred on the available geometry, the screen area without the desktop's panels.
  if (QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  FitNames();
}

void TInterruptionDlg::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  FitNames();
}

int TInterruptionDlg::Ask() {
  exec();
  // If exec ended without any decision being recorded, the run is treated as Quit.
  return m_decision == kAnswerNone ? int(kDecisionQuit) : m_decision;
}

}  // namespace pelmar
