/*
 * Builds one row for each entry of cLogEmailForm::TextFields and binds each edit to its form
 * member through a pointer to member. Rows 0 to 8 go into the Message group, and 9 to 12 into the
 * SMTP server group along with the port, TLS and Login controls. Form reads the fields back in the
 * same order. accept expands the texts, may ask the UNICODEMAIL question, and writes into the log
 * settings only when no question is needed or the answer is Yes. UpdateEnabled keeps the Evaluate
 * buttons and the login fields in step with the texts and the Login box.
 */
#include "ui/log/logemaildlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/reports/reporttable.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/log/logsettingsrules.h"
#include "ui/log/manualtopic.h"
#include "ui/log/variablemenu.h"
#include "ui/profile/logindlgrules.h"

namespace pelmar {
namespace {

const QString kCaption = QStringLiteral("Log: E-Mail");

// Turns each carriage return of a report text into a line feed so that the message box breaks the
// lines.
QString DialogText(const char *text) {
  QString shown = QString::fromUtf8(text);
  shown.replace(u'\r', u'\n');
  return shown;
}

}  // namespace

TLogEmailDlg::TLogEmailDlg(cParameters &parameters, QWidget *parent) : QDialog(parent), m_p(parameters) {
  setObjectName(QStringLiteral("TLogEmailDlg"));
  setWindowTitle(kCaption);
  const cLogEmailForm form = cLogEmailForm::From(m_p.LogParameters);
  const auto &fields = cLogEmailForm::TextFields();
  // The lambdas below copy this expander, so they all expand against the same settings object.
  auto expand = [this](const QString &text) { return ExpandVariables(text, m_p); };

  // Each text field: label, edit, Evaluate.
  std::vector<QLabel *> labels;
  for (const cLogEmailForm::cTextField &field : fields) {
    auto *label = new QLabel(QString::fromLatin1(field.Label), this);
    // The field starts with the text of the form member that the entry points to.
    auto *edit = new QLineEdit(form.*field.Member, this);
    edit->setMinimumWidth(260);
    if (field.Secret) edit->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit);
    // The menus receive a function that returns the expansion of %name% for a variable name.
    AddVariableMenus(edit, [expand](const QString &name) { return expand(u'%' + name + u'%'); });
    auto *evaluate = new QPushButton(QStringLiteral("Evaluate"), this);
    evaluate->setToolTip(QStringLiteral("Show what the text evaluates to"));
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
    // `secret` is captured by value, so each button keeps its own field's flag. A secret field
    // shows the password form of the message.
    connect(evaluate, &QPushButton::clicked, this, [this, edit, expand, secret = field.Secret] {
      const QString text = edit->text();
      ShowEvaluation(secret ? PasswordEvaluationMessage(text, expand(text)) : EvaluationMessage(text, expand(text)));
    });
    labels.push_back(label);
    m_fields.push_back(edit);
    m_evaluate.push_back(evaluate);
  }

  // `index` is the field's position in TextFields, and `at` is the grid row. The indices used
  // below must follow that order.
  auto row = [&](QGridLayout *grid, int at, int index) {
    grid->addWidget(labels[index], at, 0);
    grid->addWidget(m_fields[index], at, 1);
    grid->addWidget(m_evaluate[index], at, 2);
  };

  auto *message = new QGroupBox(QStringLiteral("Message"), this);
  auto *messageGrid = new QGridLayout(message);
  for (int i = 0; i <= 8; ++i) row(messageGrid, i, i);

  auto *server = new QGroupBox(QStringLiteral("SMTP server"), this);
  auto *serverGrid = new QGridLayout(server);
  // Field 9 heads the server group. Fields 10 and 11 are the login fields that UpdateEnabled
  // switches, and 12 is the certificate file.
  row(serverGrid, 0, 9);
  m_port = new QSpinBox(this);
  m_port->setRange(0, 65535);
  // A stored port outside 0 to 65535 is shown as the nearer bound.
  m_port->setValue(std::clamp(form.SmtpPort, 0, 65535));
  m_tls = new QCheckBox(QStringLiteral("TLS (encrypted connection; implicit TLS on port 465)"), this);
  m_tls->setChecked(form.SmtpTls);
  auto *portLbl = new QLabel(QStringLiteral("Port:"), this);
  portLbl->setBuddy(m_port);
  auto *portRow = new QHBoxLayout;
  portRow->addWidget(m_port);
  portRow->addWidget(m_tls);
  portRow->addStretch(1);
  serverGrid->addWidget(portLbl, 1, 0);
  serverGrid->addLayout(portRow, 1, 1, 1, 2);
  m_login = new QCheckBox(QStringLiteral("Login"), this);
  m_login->setChecked(form.SmtpLogin);
  connect(m_login, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  serverGrid->addWidget(m_login, 2, 0, 1, 3);
  row(serverGrid, 3, 10);
  row(serverGrid, 4, 11);
  row(serverGrid, 5, 12);
  m_fields[12]->setToolTip(QStringLiteral("Certificates (PEM) trusted for a private server; empty: the system's"));
  auto *browse = new QPushButton(QStringLiteral("..."), this);
  browse->setObjectName(QStringLiteral("CertificateBtn"));
  browse->setToolTip(QStringLiteral("Browse for the certificate file ..."));
  browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
  serverGrid->addWidget(browse, 5, 3);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Trusted Certificate"), m_fields[12]->text(),
                                                      QStringLiteral("Certificates (*.pem *.crt);;All files (*)"));
    // A cancelled file dialog returns an empty name, and the field keeps its text.
    if (!file.isEmpty()) m_fields[12]->setText(file);
  });

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TLogEmailDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { OpenManualTopic(QStringLiteral("Log")); });

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(message);
  layout->addWidget(server);
  layout->addWidget(buttons);

  // Answers 6 for Yes and 7 for No, with Yes as the default button. accept goes on only on 6.
  AskUnicodeMail = [this] {
    const cReportRow &report = ReportRow(eReportKey::UNICODEMAIL);
    return QMessageBox::critical(this, QStringLiteral("Quindrel Pelmar 6"), DialogText(report.Text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes
               ? 6
               : 7;
  };
  ShowEvaluation = [this](const QString &message) { QMessageBox::information(this, kCaption, message); };
  Representable = RepresentableInLocale;
  // Called last, because it reads m_login and every button, which must already exist.
  UpdateEnabled();
}

cLogEmailForm TLogEmailDlg::Form() const {
  cLogEmailForm form;
  const auto &fields = cLogEmailForm::TextFields();
  // Relies on m_fields matching TextFields index for index, as the constructor built them.
  for (size_t i = 0; i < fields.size(); ++i) form.*fields[i].Member = m_fields[i]->text();
  form.SmtpLogin = m_login->isChecked();
  form.SmtpPort = m_port->value();
  form.SmtpTls = m_tls->isChecked();
  return form;
}

void TLogEmailDlg::UpdateEnabled() {
  // The first loop sets every button from its text. The second then overrides fields 10 and 11
  // when Login is off, so it must come after the first.
  for (size_t i = 0; i < m_fields.size(); ++i) m_evaluate[i]->setEnabled(EvaluateEnabled(m_fields[i]->text()));
  const bool login = m_login->isChecked();
  for (int index : {10, 11}) {
    m_fields[index]->setEnabled(login);
    m_evaluate[index]->setEnabled(login && EvaluateEnabled(m_fields[index]->text()));
  }
}

void TLogEmailDlg::accept() {
  const cLogEmailForm form = Form();
  // When the question is answered No, the dialog stays open and the settings are left untouched.
  if (NeedsUnicodeMailQuestion(form, [this](const QString &text) { return ExpandVariables(text, m_p); },
                               Representable) &&
      AskUnicodeMail() != 6)
    return;
  form.ApplyTo(m_p.LogParameters);
  m_p.Modified = true;
  QDialog::accept();
}

}  // namespace pelmar
