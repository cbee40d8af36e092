/*
 * Builds the Zip password dialog from cZipPasswordDlgRules: every text change re-runs
 * PasswordChanged to enable OK and Evaluate, an event filter on the field routes F1 to the manual
 * and rechecks Caps Lock on each key, and Evaluate shows a message built from the typed and
 * expanded text. TakePassword copies the password out and overwrites the field; the destructor
 * overwrites it again whether or not it was taken.
 */
#include "ui/run/zippassworddlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/variables.h"
#include "ui/profile/logindlgrules.h"
#include "ui/run/secretfield.h"
#include "ui/run/zippassworddlgrules.h"

namespace pelmar {

TZipPassword1Dlg::TZipPassword1Dlg(const QString &profileFileName, std::function<QString(const QString &)> expand,
                                   std::function<void(const QString &)> showManual, QWidget *parent)
    : QDialog(parent), CapsLock(CapsLockOn), m_expand(std::move(expand)), m_showManual(std::move(showManual)) {
  setObjectName(QStringLiteral("TZipPassword1Dlg"));
  setWindowTitle(cZipPasswordDlgRules::Caption(profileFileName));
  setModal(true);

  auto *instructions = new QLabel(cZipPasswordDlgRules::Instructions(), this);
  auto *passwordLbl = new QLabel(QStringLiteral("&Password:"), this);
  m_passwordEdt = new QLineEdit(this);
  m_passwordEdt->setObjectName(QStringLiteral("PasswordEdt"));
  m_passwordEdt->setEchoMode(QLineEdit::Password);
  // The filter sees the field's key presses before the field handles them, so F1 and the Caps Lock
  // check work while the field has focus.
  m_passwordEdt->installEventFilter(this);
  passwordLbl->setBuddy(m_passwordEdt);
  m_evaluateBtn = new QPushButton(QStringLiteral("&Evaluate"), this);
  m_evaluateBtn->setObjectName(QStringLiteral("EvaluateBtn"));
  // Not auto-default, so Enter in the field goes to OK rather than Evaluate.
  m_evaluateBtn->setAutoDefault(false);

  m_capsLockLbl = new QLabel(QStringLiteral("Caps Lock is on."), this);
  m_capsLockLbl->setObjectName(QStringLiteral("CapsLockLbl"));
  m_capsLockLbl->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  m_capsLockLbl->setVisible(false);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_okBtn = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &TZipPassword1Dlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TZipPassword1Dlg::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (m_showManual) m_showManual(cZipPasswordDlgRules::HelpKeyword());
  });

  ShowEvaluation = [this](const QString &message) { QMessageBox::information(this, windowTitle(), message); };
  connect(m_evaluateBtn, &QPushButton::clicked, this, [this] {
    const QString text = m_passwordEdt->text();
    // The message gets both the typed text and its expansion; without an expand function the text
    // stands for its own expansion.
    if (ShowEvaluation) ShowEvaluation(PasswordEvaluationMessage(text, m_expand ? m_expand(text) : text));
  });

  auto *row = new QHBoxLayout;
  row->addWidget(passwordLbl);
  row->addWidget(m_passwordEdt, 1);
  row->addWidget(m_evaluateBtn);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(instructions);
  layout->addLayout(row);
  layout->addWidget(m_capsLockLbl);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(fontMetrics().averageCharWidth() * 56);

  connect(m_passwordEdt, &QLineEdit::textChanged, this, &TZipPassword1Dlg::PasswordChanged);
  // Sets the buttons for the empty field before the first key press.
  PasswordChanged();
  m_passwordEdt->setFocus();
}

TZipPassword1Dlg::~TZipPassword1Dlg() { OverwriteField(); }

void TZipPassword1Dlg::PasswordChanged() {
  const QString text = m_passwordEdt->text();
  m_okBtn->setEnabled(cZipPasswordDlgRules::OkEnabled(text));
  m_evaluateBtn->setEnabled(cZipPasswordDlgRules::EvaluateEnabled(text));
}

// The warning is shown only when a test is set and it reports Caps Lock on.
void TZipPassword1Dlg::UpdateCapsLock() { m_capsLockLbl->setVisible(CapsLock && CapsLock()); }

void TZipPassword1Dlg::OverwriteField() { OverwriteSecretField(m_passwordEdt); }

QString TZipPassword1Dlg::TakePassword() {
  return TakeSecretText(m_passwordEdt);
}

void TZipPassword1Dlg::accept() {
  // accept can also be reached without clicking the button, so the button's enabled state is
  // checked again here.
  if (!m_okBtn->isEnabled()) return;  // Enter in an empty field
  QDialog::accept();
}

void TZipPassword1Dlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Checks once when the dialog appears, since Caps Lock may already be on before any key is
  // pressed.
  UpdateCapsLock();
}

bool TZipPassword1Dlg::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
      // F1 is handed to the dialog's own handler and consumed, so the field never sees it.
      keyPressEvent(static_cast<QKeyEvent *>(event));
      return true;
    }
    // Any other key rechecks Caps Lock, then the field handles the key as usual.
    UpdateCapsLock();
  }
  return QDialog::eventFilter(watched, event);
}

void TZipPassword1Dlg::keyPressEvent(QKeyEvent *event) {
  // Key presses that reach the dialog itself also refresh the warning.
  UpdateCapsLock();
  if (event->key() == Qt::Key_F1) {
    if (m_showManual) m_showManual(cZipPasswordDlgRules::HelpKeyword());
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pelmar
