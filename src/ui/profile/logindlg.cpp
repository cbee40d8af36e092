/*
 * Builds the login dialog: the server is shown in bold, and the user name and password fields come
 * pre-filled with variable menus. Each field has an Evaluate button that is enabled only while its
 * text contains a variable. Values() expands both texts through m_expand each time it is called,
 * so OK's result reflects the expansions at that moment. The password's Evaluate uses its own
 * message builder, separate from the user name's.
 */
#include "ui/profile/logindlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/variables.h"
#include "ui/log/manualtopic.h"
#include "ui/log/variablemenu.h"

namespace pelmar {

TPasswordDlg::TPasswordDlg(const QString &remote, const QString &userName, const QString &password,
                           std::function<QString(const QString &)> expand, QWidget *parent)
    : QDialog(parent), m_expand(std::move(expand)) {
  setObjectName(QStringLiteral("TPasswordDlg"));
  setWindowTitle(QStringLiteral("Login"));
  auto *remoteLbl = new QLabel(remote, this);
  remoteLbl->setObjectName(QStringLiteral("RemoteLbl"));
  QFont bold = remoteLbl->font();
  bold.setBold(true);
  remoteLbl->setFont(bold);
  m_user = new QLineEdit(userName, this);
  m_user->setObjectName(QStringLiteral("UserNameEdt"));
  m_password = new QLineEdit(password, this);
  m_password->setObjectName(QStringLiteral("PasswordEdt"));
  // Only the display is masked; menus, Evaluate and Values use the real text.
  m_password->setEchoMode(QLineEdit::Password);
  m_user->setMinimumWidth(240);
  for (QLineEdit *edit : {m_user, m_password})
    AddVariableMenus(edit, [this](const QString &name) { return m_expand(u'%' + name + u'%'); });
  m_evaluateUser = new QPushButton(QStringLiteral("Evaluate"), this);
  m_evaluatePassword = new QPushButton(QStringLiteral("Evaluate"), this);
  for (QPushButton *button : {m_evaluateUser, m_evaluatePassword}) {
    button->setToolTip(QStringLiteral("Show what the text evaluates to"));
    // Not auto-default, so focusing an Evaluate button does not let Enter press it instead of OK.
    button->setAutoDefault(false);
  }
  // Shared by both fields' textChanged signals and called once at the end; each button follows
  // only its own field.
  const auto update = [this] {
    m_evaluateUser->setEnabled(ContainsVariable(m_user->text()));
    m_evaluatePassword->setEnabled(ContainsVariable(m_password->text()));
  };
  connect(m_user, &QLineEdit::textChanged, this, update);
  connect(m_password, &QLineEdit::textChanged, this, update);
  connect(m_evaluateUser, &QPushButton::clicked, this, [this] {
    ShowMessage(EvaluationMessage(m_user->text(), m_expand(m_user->text())));
  });
  connect(m_evaluatePassword, &QPushButton::clicked, this, [this] {
    // Both the raw password and its expansion go to the builder, which decides what the message
    // shows.
    ShowMessage(PasswordEvaluationMessage(m_password->text(), m_expand(m_password->text())));
  });
  // Set after the connects; the click handlers read ShowMessage only when clicked, so a
  // replacement made before that is used.
  ShowMessage = [this](const QString &body) { QMessageBox::information(this, QStringLiteral("Login"), body); };

  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Server:"), this), 0, 0);
  grid->addWidget(remoteLbl, 0, 1, 1, 2);
  auto *userLbl = new QLabel(QStringLiteral("User name:"), this);
  userLbl->setBuddy(m_user);
  grid->addWidget(userLbl, 1, 0);
  grid->addWidget(m_user, 1, 1);
  grid->addWidget(m_evaluateUser, 1, 2);
  auto *passwordLbl = new QLabel(QStringLiteral("Password:"), this);
  passwordLbl->setBuddy(m_password);
  grid->addWidget(passwordLbl, 2, 0);
  grid->addWidget(m_password, 2, 1);
  grid->addWidget(m_evaluatePassword, 2, 2);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Login")); });
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Initial text set at construction emits no textChanged to the connections, so the states are
  // set here.
  update();
}

// Expands both fields at call time; the fields themselves keep the unexpanded texts.
cLoginValues TPasswordDlg::Values() const { return {m_expand(m_user->text()), m_expand(m_password->text())}; }

}  // namespace pelmar
