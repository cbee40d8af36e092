/*
 * Builds the message dialog from a cDialogRequest: an icon by kind, the text as plain wrapped
 * text, and one button for each bit set in the button mask. Every click goes through Press, which
 * maps the button to an answer with DialogButtonAnswer and closes the dialog with it, except Help,
 * which opens the manual. Escape and the close box go through reject and give the Escape answer.
 * Ask runs the dialog modally.
 */
#include "ui/run/messagedlg.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"

namespace pelmar {

namespace {

// Any kind not named here gets the information icon.
QStyle::StandardPixmap IconOf(eDialogKind kind) {
  switch (kind) {
    case eDialogKind::Warning: return QStyle::SP_MessageBoxWarning;
    case eDialogKind::Error: return QStyle::SP_MessageBoxCritical;
    case eDialogKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

int DialogButtonAnswer(eButton button) {
  // The reports' own answers come first. Only buttons without one get the fixed numbers below, and
  // a button with neither gives kAnswerNone.
  const int answer = ButtonAnswer(button);
  if (answer != kAnswerNone) return answer;
  switch (button) {
    case kBtnAbort: return 3;
    case kBtnIgnore: return 5;
    case kBtnAll: return 8;
    case kBtnNoToAll: return 9;
    case kBtnYesToAll: return 10;
    default: return kAnswerNone;
  }
}

TMessageDlg::TMessageDlg(const cDialogRequest &request, std::function<void(const QString &)> showManual,
                         QWidget *parent)
    : QDialog(parent), m_request(request), m_showManual(std::move(showManual)) {
  setWindowTitle(request.caption);
  setObjectName(QStringLiteral("MessageDlg"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  auto *top = new QHBoxLayout;
  top->setSpacing(14);
  auto *icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(IconOf(request.kind), nullptr, this).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  // Carriage returns become line feeds so that they break lines in the label.
  auto *text = new QLabel(QString(request.text).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
  text->setObjectName(QStringLiteral("TextLbl"));
  text->setTextFormat(Qt::PlainText);  // names and failures are shown as they are, never as markup
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setMinimumWidth(280);
  text->setMaximumWidth(560);
  top->addWidget(text, 1);
  layout->addLayout(top);
  auto *row = new QHBoxLayout;
  row->addStretch();
  const int defaultAnswer = request.defaultAnswer;
  // Walks the mask one bit at a time from kBtnYes to kBtnHelp, so the buttons always appear in
  // eButton order. For example, a mask of two bits gives two buttons, with the lower bit on the
  // left.
  for (unsigned bit = kBtnYes; bit <= kBtnHelp; bit <<= 1) {
    if (!(request.buttons & bit)) continue;
    auto *button = new QPushButton(ButtonCaption(eButton(bit)), this);
    button->setAutoDefault(false);
    // Only the button whose answer equals the default answer becomes the default and takes focus;
    // with kAnswerNone no button does.
    if (defaultAnswer != kAnswerNone && DialogButtonAnswer(eButton(bit)) == defaultAnswer) {
      button->setDefault(true);
      button->setFocus();
    }
    connect(button, &QPushButton::clicked, this, [this, bit] { Press(eButton(bit)); });
    m_buttons.insert(bit, button);
    m_order << button;
    row->addWidget(button);
  }
  row->addStretch();
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QList<QPushButton *> TMessageDlg::Buttons() const { return m_order; }

void TMessageDlg::Press(eButton button) {
  if (button == kBtnHelp) {
    if (m_showManual) m_showManual(m_request.helpKeyword);
    return;
  }
  m_answer = DialogButtonAnswer(button);
  done(m_answer);
}

void TMessageDlg::reject() {
  // The Escape answer comes from the button mask, so Escape and the close box give the same
  // result.
  m_answer = EscapeAnswer(m_request.buttons);
  done(m_answer);
}

void TMessageDlg::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy)) {
    // The dialog stays open after copying.
    QApplication::beep();
    QApplication::clipboard()->setText(MessageDialogCopyText(m_request.caption, m_request.text, m_request.buttons));
    return;
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    // F1 is Help on this desktop: the manual at the dialog's keyword, when it has one.
    if (!m_request.helpKeyword.isEmpty() && m_showManual) m_showManual(m_request.helpKeyword);
    return;
  }
  QDialog::keyPressEvent(event);
}

int TMessageDlg::Ask(const cDialogRequest &request, std::function<void(const QString &)> showManual,
                     QWidget *parent) {
  TMessageDlg dialog(request, std::move(showManual), parent);
  dialog.exec();
  // A dialog that closed without setting an answer returns the Escape answer.
  return dialog.Answer() == kAnswerNone ? EscapeAnswer(request.buttons) : dialog.Answer();
}

}  // namespace pelmar
