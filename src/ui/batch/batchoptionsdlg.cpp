/*
 * Builds the batch options dialog on four tabs. cSettingBinder binds the controls to a copy of the
 * parameters (m_e), so the live object is untouched until OK. Widgets registered through the ruled
 * helper are enabled or disabled by BatchControlEnabled on every binder change and on show, looked
 * up by their object name without a trailing "Lbl". accept stores the current tab in the copy and
 * writes the copy back through CopyBatchOptions. The Scheduler, Shortcut and Help actions are
 * std::function hooks that the owner fills in.
 */
#include "ui/batch/batchoptionsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "ui/batch/batchoptionsrules.h"
#include "ui/options/settingbinder.h"

namespace pelmar {

TBatchOptionsDlg::TBatchOptionsDlg(cParameters &parameters, int page, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_e(std::make_unique<cParameters>(parameters)),
      m_binder(std::make_unique<cSettingBinder>(*m_e, parameters.Locale, int(eSettingGroup::Batch))) {
  setObjectName(QStringLiteral("BatchOptionsDlg"));
  setWindowTitle(QStringLiteral("Options"));
  cSettingBinder &b = *m_binder;
  // Records a widget for UpdateRules and returns it, so a factory call can be wrapped inline.
  // UpdateRules finds a widget's rule by its objectName.
  const auto ruled = [this](QWidget *widget) {
    m_ruled << widget;
    return widget;
  };
  m_pages = new QTabWidget;

  auto *checks = new QWidget;
  auto *checksLayout = new QVBoxLayout(checks);
  QCheckBox *overrideChecks = b.Check("OverrideChecks", QStringLiteral("Override individual settings in the profiles"));
  // OverrideChecks is not ruled, so it stays enabled whatever the other values are.
  overrideChecks->setObjectName(QStringLiteral("OverrideChecks"));
  checksLayout->addWidget(overrideChecks);
  checksLayout->addWidget(ruled(b.Check("ShowPreview", QStringLiteral("Show preview"))));
  auto *summaryRow = new QHBoxLayout;
  QLabel *summaryLbl = new QLabel(QStringLiteral("Show summary"));
  // Named with "Lbl" so that UpdateRules strips it and gives the label the same rule as the
  // ShowSummary choice.
  summaryLbl->setObjectName(QStringLiteral("ShowSummaryLbl"));
  summaryRow->addWidget(ruled(summaryLbl));
  summaryRow->addWidget(ruled(b.Choice("ShowSummary", {QStringLiteral("Always"), QStringLiteral("After errors"),
                                                       QStringLiteral("Never")})));
  summaryRow->addStretch();
  checksLayout->addLayout(summaryRow);
  checksLayout->addStretch();
  m_pages->addTab(checks, BatchOptionsPages()[0]);

  auto *problems = new QWidget;
  auto *problemsLayout = new QVBoxLayout(problems);
  problemsLayout->addWidget(b.Check("OverrideProblems", QStringLiteral("Override individual settings in the profiles")));
  auto *grid = new QGridLayout;
  const char *names[] = {"No differences found:", "Not enough storage space:", "Others:", "Interruption on error:"};
  // Rows 0 to 3 hold Problem1 to Problem4. For n = 2 the widgets are Problem2Lbl, Problem2Message
  // and Problem2Sound, and the label's rule name is "Problem2".
  for (int n = 1; n <= 4; ++n) {
    const QByteArray prefix = "Problem" + QByteArray::number(n);
    QLabel *label = new QLabel(QString::fromLatin1(names[n - 1]));
    label->setObjectName(QString::fromLatin1(prefix + "Lbl"));
    grid->addWidget(ruled(label), n - 1, 0);
    grid->addWidget(ruled(b.Check((prefix + "Message").constData(), QStringLiteral("Report"))), n - 1, 1);
    grid->addWidget(ruled(b.Check((prefix + "Sound").constData(), QStringLiteral("Sound"))), n - 1, 2);
  }
  // Stretching the empty fourth column keeps the three used columns packed to the left.
  grid->setColumnStretch(3, 1);
  problemsLayout->addLayout(grid);
  auto *always = new QLabel(QStringLiteral("These settings always override individual settings in the profiles."));
  always->setWordWrap(true);
  problemsLayout->addWidget(always);
  problemsLayout->addStretch();
  m_pages->addTab(problems, BatchOptionsPages()[1]);

  auto *automation = new QWidget;
  auto *automationLayout = new QVBoxLayout(automation);
  automationLayout->addWidget(b.Check("AutoRun", QStringLiteral("Run after opening")));
  automationLayout->addWidget(b.Check("AutoHook", QStringLiteral("Run when the session ends (shut down, log off)")));
  automationLayout->addWidget(b.Check("AutoExit", QStringLiteral("Exit Pelmar after run")));
  auto *exitRow = new QHBoxLayout;
  exitRow->addWidget(new QLabel(QStringLiteral("Exit the session after run:")));
  exitRow->addWidget(b.Choice("AutoShutdown", {QStringLiteral("-"), QStringLiteral("Shut down"), QStringLiteral("Log off"),
                                               QStringLiteral("Restart")}));
  exitRow->addStretch();
  automationLayout->addLayout(exitRow);
  auto *scheduler = new QPushButton(QStringLiteral("Scheduler ..."));
  auto *shortcut = new QPushButton(QStringLiteral("Shortcut ..."));
  connect(scheduler, &QPushButton::clicked, this, [this] {
    if (OpenScheduler) OpenScheduler();
  });
  connect(shortcut, &QPushButton::clicked, this, [this] {
    if (OpenShortcut) OpenShortcut();
  });
  auto *linkRow = new QHBoxLayout;
  linkRow->addWidget(scheduler);
  linkRow->addWidget(shortcut);
  linkRow->addStretch();
  automationLayout->addLayout(linkRow);
  automationLayout->addStretch();
  m_pages->addTab(automation, BatchOptionsPages()[2]);

  auto *misc = new QWidget;
  auto *miscLayout = new QVBoxLayout(misc);
  miscLayout->addWidget(b.Check("TrayIcon", QStringLiteral("Minimize to system tray")));
  miscLayout->addStretch();
  m_pages->addTab(misc, BatchOptionsPages()[3]);
  b.Claim("OptionsPage");

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &TBatchOptionsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("BatchOptions"));
  });
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addWidget(buttons);
  // Kept so that UpdateRules can enable each button according to its hook.
  m_scheduler = scheduler;
  m_shortcut = shortcut;
  // Wide enough for the four tabs side by side.
  setMinimumWidth(m_pages->tabBar()->sizeHint().width() + 40);
  // A negative page falls back to the saved OptionsPage, and BatchOptionsPageOf turns either value
  // into a tab index.
  m_pages->setCurrentIndex(BatchOptionsPageOf(page >= 0 ? page : m_p.BatchParameters.OptionsPage));
  // Rules run again after every binder change; the direct call sets the first state before the
  // dialog is shown.
  b.Changed = [this] { UpdateRules(); };
  UpdateRules();
}

TBatchOptionsDlg::~TBatchOptionsDlg() = default;

void TBatchOptionsDlg::showEvent(QShowEvent *event) {
  // Runs again so that hooks assigned after construction but before showing enable their buttons.
  UpdateRules();
  QDialog::showEvent(event);
}

void TBatchOptionsDlg::UpdateRules() {
  // The buttons that lead elsewhere work only where their dialog exists.
  m_scheduler->setEnabled(bool(OpenScheduler));
  // An unset Help hook leaves the Help button enabled, but clicking it then does nothing.
  m_shortcut->setEnabled(bool(OpenShortcut));
  for (QWidget *widget : std::as_const(m_ruled)) {
    QString name = widget->objectName();
    if (name.endsWith(QLatin1String("Lbl"))) name.chop(3);
    // Rules read the edited copy, so they follow values that are not yet written back.
    widget->setEnabled(BatchControlEnabled(name, m_e->BatchParameters));
  }
}

void TBatchOptionsDlg::accept() {
  // The tab is written into the copy, so CopyBatchOptions carries it back together with the other
  // values.
  m_e->BatchParameters.OptionsPage = m_pages->currentIndex();
  if (CopyBatchOptions(*m_e, m_p)) m_p.Modified = true;
  QDialog::accept();
}

}  // namespace pelmar
