/*
 * Holds two dialogs for the log settings. TLogDlg works on its own copy m_e of the parameters, and
 * a cSettingBinder ties most fields of the log group to that copy; OK copies the group back into
 * the real parameters only while no field is invalid. TLogViewerDlg, opened from "Viewer ...",
 * edits the same copy in place and keeps a snapshot m_before that Cancel restores, so its changes
 * reach the real parameters only through the log dialog's OK. Which widgets are enabled follows
 * LogControlEnabled, recomputed whenever the binder reports a change.
 */
#include "ui/options/logdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "log/log.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/variables.h"
#include "ui/log/logemaildlg.h"
#include "ui/log/logprinterdlg.h"
#include "ui/log/variablemenu.h"
#include "ui/options/settingbinder.h"
#include "ui/options/settingsdialogrules.h"

namespace pelmar {

namespace {
// The log group's number, used both for the binders and for copying the group's settings.
constexpr int kLogGroup = int(eSettingGroup::Log);
}

// ----- the viewer dialog -----

TLogViewerDlg::TLogViewerDlg(cParameters &edited, QWidget *parent)
    : QDialog(parent), m_e(edited), m_before(std::make_unique<cParameters>(edited)),
      m_binder(std::make_unique<cSettingBinder>(edited, edited.Locale, kLogGroup)) {
  setObjectName(QStringLiteral("LogViewerDlg"));
  setWindowTitle(QStringLiteral("Log: Viewer - Pelmar 6"));
  cSettingBinder &b = *m_binder;
  m_kinds = new QButtonGroup(this);
  // The rows are the captions' order; ViewerKindOfRow maps a row to the stored kind, and row 3
  // ("Other:") is the one Browse selects.
  const char *captions[] = {"Built-in", "Notepad", "WordPad", "Other:"};
  auto *grid = new QGridLayout;
  for (int row = 0; row < 4; ++row) {
    auto *button = new QRadioButton(QString::fromLatin1(captions[row]));
    button->setObjectName(QStringLiteral("ViewerKind_%1").arg(ViewerKindOfRow(row)));
    if (row == 1 || row == 2) button->setToolTip(QStringLiteral("Opens the log with the desktop's program for text files"));
    m_kinds->addButton(button, row);
    grid->addWidget(button, row, 0);
  }
  b.Claim("ViewerKind");
  // The initial button comes from the stored kind, mapped back to its row.
  m_kinds->button(ViewerRowOfKind(m_e.LogParameters.ViewerKind))->setChecked(true);
  connect(m_kinds, &QButtonGroup::idClicked, this, [this](int row) {
    // The radio group writes the kind straight into the edited copy, then refreshes the enabling.
    m_e.LogParameters.ViewerKind = ViewerKindOfRow(row);
    UpdateEnabled();
  });
  m_program = b.Text("ViewerProgram");
  // The variable menus expand against the edited copy, so they show the values as currently
  // edited.
  AddVariableMenus(m_program, [this](const QString &name) { return ExpandVariables(u'%' + name + u'%', m_e); });
  m_browse = new QPushButton(QStringLiteral("..."));
  m_browse->setToolTip(QStringLiteral("Browse for viewer ..."));
  m_test = new QPushButton(QStringLiteral("Test"));
  m_test->setToolTip(QStringLiteral("Test viewer"));
  connect(m_browse, &QPushButton::clicked, this, [this] {
    const QString start = BrowseStartFolder(ExpandVariables(m_program->text(), m_e),
                                            ExpandVariables(QStringLiteral("%PROGRAMS_DRIVE%%PROGRAMS_DIRECTORY%"), m_e));
    // A cancelled dialog returns an empty name and leaves the program and the kind unchanged.
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Other Viewer"), start);
    if (chosen.isEmpty()) return;
    m_program->setText(chosen);
    // Choosing a program also clicks "Other:", whose idClicked handler stores that kind.
    m_kinds->button(3)->click();
  });
  connect(m_test, &QPushButton::clicked, this, [this] {
    // TestProgram receives only the expanded program, without the switches; with no TestProgram
    // set, Test does nothing.
    if (TestProgram) TestProgram(ExpandVariables(m_program->text(), m_e));
  });
  auto *programRow = new QHBoxLayout;
  programRow->addWidget(m_program, 1);
  programRow->addWidget(m_browse);
  programRow->addWidget(m_test);
  grid->addLayout(programRow, 3, 1);
  m_switches = b.Text("ViewerSwitches");
  grid->addWidget(new QLabel(QStringLiteral("Switches:")), 4, 0);
  grid->addWidget(m_switches, 4, 1);
  grid->setColumnStretch(1, 1);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Cancel is routed to the overridden reject so the snapshot is restored.
  connect(buttons, &QDialogButtonBox::rejected, this, &TLogViewerDlg::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addWidget(buttons);
  b.Changed = [this] { UpdateEnabled(); };
  UpdateEnabled();
  // The width is fixed at 480, and the height comes from the size hint.
  resize(480, sizeHint().height());
}

TLogViewerDlg::~TLogViewerDlg() = default;

void TLogViewerDlg::UpdateEnabled() {
  // The checked row is used, which matches the stored kind because every click stores it.
  const int kind = ViewerKindOfRow(m_kinds->checkedId());
  const cLogParameters &log = m_e.LogParameters;
  m_program->setEnabled(LogControlEnabled(u"ViewerProgram", log, kind));
  m_browse->setEnabled(LogControlEnabled(u"ViewerBrowse", log, kind));
  m_test->setEnabled(LogControlEnabled(u"ViewerTest", log, kind));
  m_switches->setEnabled(LogControlEnabled(u"ViewerSwitches", log, kind));
}

void TLogViewerDlg::reject() {
  // Restores the log group of the shared copy to its state when this dialog opened, undoing only
  // this dialog's edits.
  CopySettingsOfGroup(*m_before, m_e, kLogGroup);
  QDialog::reject();
}

// ----- the log dialog -----

TLogDlg::TLogDlg(cParameters &parameters, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_e(std::make_unique<cParameters>(parameters)),
      m_binder(std::make_unique<cSettingBinder>(*m_e, parameters.Locale, kLogGroup)) {
  setObjectName(QStringLiteral("LogDlg"));
  setWindowTitle(QStringLiteral("Log - Pelmar 6"));
  cSettingBinder &b = *m_binder;
  // Records a widget under a rule name for UpdateRules and returns it, so it can wrap a widget
  // inline; one name may be used many times, as "All" is for the three group boxes.
  const auto rule = [this](const char *name, QWidget *widget) {
    m_ruled << qMakePair(QString::fromLatin1(name), widget);
    return widget;
  };
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(b.Check("Active", QStringLiteral("Active")));

  auto *file = new QGroupBox(QStringLiteral(" File "));
  rule("All", file);
  auto *fileGrid = new QGridLayout(file);
  m_name = b.Text("FileName", false, file);
  m_name->setToolTip(QStringLiteral("Right-click for commands"));
  AddVariableMenus(m_name, [this](const QString &name) { return ExpandVariables(u'%' + name + u'%', *m_e); });
  // textEdited fires only for user edits, so the setText here does not trigger the handler again.
  // Unchanged text means there was nothing to strip.
  connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
    const cFieldEdit edit = WithoutLogFileVariable(text, m_name->cursorPosition());
    if (edit.Text == text) return;
    m_name->setText(edit.Text);
    m_name->setCursorPosition(edit.Caret);
  });
  auto *browse = new QPushButton(QStringLiteral("..."), file);
  browse->setToolTip(QStringLiteral("Browse for log file ..."));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString start =
        BrowseStartFolder(ExpandVariables(m_name->text(), *m_e), QCoreApplication::applicationDirPath());
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Log File"), start,
        QStringLiteral("Text and log files (*.txt *.log);;Text files (*.txt);;Log files (*.log);;All files (*)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) m_name->setText(chosen);
  });
  auto *test = new QPushButton(QStringLiteral("Test"), file);
  test->setToolTip(QStringLiteral("Test log file"));
  rule("TestBtn", test);
  connect(test, &QPushButton::clicked, this, [this] {
    // A clock set on the copy replaces the system date, so the test opens the name that logging on
    // that date would use.
    const QDate today = m_e->Clock ? m_e->Clock->Now().date() : QDate::currentDate();
    const QString path = LogFileName(m_e->LogParameters, today, m_e->Locale, m_e->LongDateFormat,
                                      [this](const QString &text) { return ExpandVariables(text, *m_e); });
    // With no Processes set, Test does nothing.
    if (Processes) Processes->OpenWithDefaultHandler(path);
  });
  fileGrid->addWidget(new QLabel(QStringLiteral("Name:"), file), 0, 0);
  auto *nameRow = new QHBoxLayout;
  nameRow->addWidget(m_name, 1);
  nameRow->addWidget(browse);
  nameRow->addWidget(test);
  fileGrid->addLayout(nameRow, 0, 1);
  fileGrid->addWidget(b.Check("Daily", QStringLiteral("Add date to name"), file), 1, 1);
  fileGrid->addWidget(b.Check("Append", QStringLiteral("Append to existing log"), file), 2, 1);
  auto *limitRow = new QHBoxLayout;
  limitRow->addWidget(rule("Limit", b.Check("Limit", QStringLiteral("Limit size to"), file)));
  limitRow->addWidget(rule("LimitValue", b.Number("LimitValue", LogLimitField(), file)));
  // The unit entries start without a value; UpdateRules relabels them for the current limit.
  m_limitUnit = b.Choice("LimitUnit", LimitUnitEntries(std::nullopt), file);
  limitRow->addWidget(rule("LimitUnit", m_limitUnit));
  limitRow->addStretch();
  fileGrid->addLayout(limitRow, 3, 1);
  fileGrid->setColumnStretch(1, 1);
  layout->addWidget(file);

  auto *details = new QGroupBox(QStringLiteral(" Details "));
  rule("All", details);
  auto *detailsGrid = new QGridLayout(details);
  detailsGrid->addWidget(new QLabel(QStringLiteral("Processed file:"), details), 0, 0);
  detailsGrid->addWidget(b.Choice("Processed", {QStringLiteral("Name only"), QStringLiteral("With date-time stamp"),
                                                QStringLiteral("With overwritten file")}, details), 0, 1);
  detailsGrid->addWidget(b.Check("Stamp", QStringLiteral("Stamp each entry"), details), 1, 0, 1, 2);
  detailsGrid->addWidget(b.Check("NoNormal", QStringLiteral("Do not log normal operation"), details), 2, 0, 1, 2);
  detailsGrid->addWidget(b.Check("Search", QStringLiteral("Log search"), details), 3, 0, 1, 2);
  auto *abridgeRow = new QHBoxLayout;
  abridgeRow->addWidget(b.Number("Abridge", LogAbridgeField(), details));
  abridgeRow->addWidget(new QLabel(QStringLiteral("characters for file names"), details));
  abridgeRow->addStretch();
  detailsGrid->addLayout(abridgeRow, 4, 0, 1, 2);
  detailsGrid->setColumnStretch(2, 1);
  layout->addWidget(details);

  auto *action = new QGroupBox(QStringLiteral(" Action "));
  rule("All", action);
  auto *actionGrid = new QGridLayout(action);
  actionGrid->addWidget(new QLabel(QStringLiteral("If no error has occured, send log to:"), action), 0, 0);
  actionGrid->addWidget(b.Check("Viewer1", QStringLiteral("Viewer"), action), 0, 1);
  actionGrid->addWidget(b.Check("Email1", QStringLiteral("E-mail"), action), 0, 2);
  actionGrid->addWidget(b.Check("Printer1", QStringLiteral("Printer"), action), 0, 3);
  actionGrid->addWidget(new QLabel(QStringLiteral("If an error has occured, send log to:"), action), 1, 0);
  actionGrid->addWidget(b.Check("Viewer2", QStringLiteral("Viewer"), action), 1, 1);
  actionGrid->addWidget(b.Check("Email2", QStringLiteral("E-mail"), action), 1, 2);
  actionGrid->addWidget(b.Check("Printer2", QStringLiteral("Printer"), action), 1, 3);
  auto *viewer = new QPushButton(QStringLiteral("Viewer ..."), action);
  auto *email = new QPushButton(QStringLiteral("E-mail ..."), action);
  auto *printer = new QPushButton(QStringLiteral("Printer ..."), action);
  connect(viewer, &QPushButton::clicked, this, &TLogDlg::OpenViewerDialog);
  connect(email, &QPushButton::clicked, this, [this] {
    // The e-mail and printer dialogs edit the copy, and their results are not checked here.
    TLogEmailDlg dlg(*m_e, this);
    dlg.exec();
  });
  connect(printer, &QPushButton::clicked, this, [this] {
    TLogPrinterDlg dlg(*m_e, this);
    dlg.exec();
  });
  actionGrid->addWidget(viewer, 2, 1);
  actionGrid->addWidget(email, 2, 2);
  actionGrid->addWidget(printer, 2, 3);
  layout->addWidget(action);
  // The dialogs behind the three buttons edit these settings of the copy.
  for (const char *owned : {"ViewerKind", "ViewerProgram", "ViewerSwitches", "SenderName", "SenderAddress",
                            "Recipient1Name", "Recipient1Address", "Recipient2Name", "Recipient2Address",
                            "Recipient3Name", "Recipient3Address", "Subject", "SmtpServer", "SmtpLogin",
                            "SmtpUserName", "SmtpPassword", "SmtpPort", "SmtpTls", "SmtpTlsMethod",
                            "SmtpCertificateFile", "PrinterName", "PrinterFontName", "PrinterFontSize"})
    b.Claim(owned);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &TLogDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("Log"));
  });
  layout->addWidget(buttons);
  b.Changed = [this] { UpdateRules(); };
  UpdateRules();
}

TLogDlg::~TLogDlg() = default;

void TLogDlg::UpdateRules() {
  const cLogParameters &log = m_e->LogParameters;
  for (const auto &[name, widget] : std::as_const(m_ruled)) widget->setEnabled(LogControlEnabled(name, log, log.ViewerKind));
  // While LimitValue is invalid, the units are labelled as if no value were given.
  const bool valid = !m_binder->Invalid().contains(QStringLiteral("LimitValue"));
  const QStringList units = LimitUnitEntries(valid ? std::optional<std::int64_t>(log.LimitValue) : std::nullopt);
  // Only the item texts change, so the chosen unit keeps its index.
  for (int row = 0; row < units.size(); ++row) m_limitUnit->setItemText(row, units[row]);
  // OK is enabled only while every bound field is valid.
  m_ok->setEnabled(m_binder->Invalid().isEmpty());
}

void TLogDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (!ShowInsertMenuTip) return;
  ShowInsertMenuTip = false;  // once per request, not at every later show
  // The menu opens half a second after the dialog is shown, not during the show.
  QTimer::singleShot(500, this, &TLogDlg::OpenInsertMenu);
}

void TLogDlg::OpenInsertMenu() {
  if (!m_name->isEnabled()) return;  // "Active" off: the field takes nothing
  m_name->setFocus(Qt::OtherFocusReason);
  m_name->selectAll();
  const QPoint centre = m_name->rect().center();
  // The mouse pointer is moved just below and right of the field's centre, and the field's
  // context-menu request is emitted at the centre, as a right-click there would.
  QCursor::setPos(m_name->mapToGlobal(centre + QPoint(5, 5)));
  Q_EMIT m_name->customContextMenuRequested(centre);
}

void TLogDlg::OpenViewerDialog() {
  TLogViewerDlg dlg(*m_e, this);
  dlg.TestProgram = [this](const QString &program) {
    // The viewer test starts the program detached and with no arguments.
    if (Processes) Processes->StartDetached(program, {});
  };
  dlg.exec();
}

void TLogDlg::accept() {
  // The same check as OK's enabling, so an accept from any other route cannot copy invalid values.
  if (!m_binder->Invalid().isEmpty()) return;
  // Modified is set only when the copy returns true.
  if (CopySettingsOfGroup(*m_e, m_p, kLogGroup)) m_p.Modified = true;
  // The current log file is cleared at every OK, even when nothing changed.
  m_p.LogParameters.CurrentLogFile.clear();
  QDialog::accept();
}

}  // namespace pelmar
