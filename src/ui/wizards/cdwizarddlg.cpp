/*
 * Runs a stepwise wizard that tests whether a mounted optical disc can be written like a drive.
 * The pages sit in a QStackedWidget, and m_page is both the stack index and the value compared
 * with the kCd page constants. Leaving the drive page checks the typed drive and creates a
 * cDiscTester for it. Each of the three test pages runs one tester step (read, write, delete) when
 * it is reached, and the results page sums them up through DiscResults. A leftover test file is
 * removed on Cancel, on destruction, and when the drive changes.
 */
#include "ui/wizards/cdwizarddlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/wizards/wizardwidgets.h"

namespace pelmar {

namespace {

// '\r' is the line break of the wizard's texts.
QString Lines(const QString &text) { return QString(text).replace(u'\r', u'\n'); }

// Green bold text for a passed step, red bold for a failed one.
void ShowOutcome(QLabel *label, bool passed, const QString &text) {
  label->setText(text);
  label->setStyleSheet(passed ? QStringLiteral("color: #1d7a2a; font-weight: bold")
                              : QStringLiteral("color: #b00000; font-weight: bold"));
}

}  // namespace

TWizardCDDlg::TWizardCDDlg(const cParameters &parameters, cRunUi &ui, QWidget *parent, const cMountTable *mounts)
    : QDialog(parent), m_p(parameters), m_ui(ui), m_mounts(mounts) {
  setObjectName(QStringLiteral("WizardCDDlg"));
  setWindowTitle(QStringLiteral("CD, DVD and Blu-ray Wizard - ") + kApplicationCaption);
  m_title = WizardTitle(this);

  m_pages = new QStackedWidget(this);
  m_pages->addWidget(MakePage(QStringLiteral(
      "This wizard tests whether Pelmar can write to a CD, DVD or Blu-ray disc in your drive as if it were a "
      "disk.\n\nThat works when the disc is a rewritable one with a file system that can be written file by file "
      "(UDF), and when your desktop has mounted it writable. Pelmar then backs up to the disc like to a USB "
      "stick.")));
  m_pages->addWidget(BuildSelectDrive());
  m_pages->addWidget(MakePage(QStringLiteral(
      "Before the tests start:\n\n\u2022 Insert a rewritable disc formatted with UDF.\n\u2022 Wait until your "
      "desktop shows the disc, and make sure it is mounted writable.\n\u2022 Close every program that uses the "
      "disc.\n\nPress \"Next >\" to start the first test.")));
  // MakePage files each intro label under m_pages->count() - kCdRead, that is, the pages already
  // stacked less kCdRead. The order in which pages are added here must therefore match the kCd
  // constants.
  for (int test = 0; test < 3; ++test) {
    QLabel *result = nullptr;
    m_pages->addWidget(MakePage(QString(), &result));
    m_testLbls[test] = result;
    result->setObjectName(QStringLiteral("Test%1Lbl").arg(test + 1));
  }
  m_pages->addWidget(BuildResults());

  m_back = WizardButton(this, "BackBtn", QStringLiteral("<   &Back"));
  m_next = WizardButton(this, "NextBtn", QStringLiteral("&Next >"));
  m_finish = WizardButton(this, "FinishBtn", QStringLiteral("&Finish"));
  auto *cancel = WizardButton(this, "CancelBtn", QStringLiteral("Cancel"));
  connect(m_back, &QPushButton::clicked, this, &TWizardCDDlg::GoBack);
  connect(m_next, &QPushButton::clicked, this, &TWizardCDDlg::GoNext);
  connect(m_finish, &QPushButton::clicked, this, &TWizardCDDlg::Finish);
  connect(cancel, &QPushButton::clicked, this, &TWizardCDDlg::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton *button : {m_back, m_next, m_finish, cancel}) buttons->addWidget(button);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_title);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
  resize(560, 400);
  ShowStep();
}

// m_tester exists only after the drive page has been left once.
TWizardCDDlg::~TWizardCDDlg() {
  // A test file written and not yet deleted goes with the wizard.
  if (m_tester && !m_tester->TestFile().isEmpty()) QFile::remove(m_tester->TestFile());
}

QWidget *TWizardCDDlg::MakePage(const QString &text, QLabel **result) {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  QLabel *intro = WizardParagraph(page, text);
  layout->addWidget(intro);
  if (result) {
    // count() is taken before this page is added, so it equals this page's future index.
    m_introLbls[m_pages->count() - kCdRead] = intro;
    *result = WizardParagraph(page, QString());
    layout->addSpacing(12);
    layout->addWidget(*result);
  }
  layout->addStretch();
  return page;
}

QWidget *TWizardCDDlg::BuildSelectDrive() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(WizardParagraph(page, QStringLiteral("Which drive holds the disc? The list shows the optical drives "
                                                   "with a mounted disc.")));
  m_drives = new QComboBox(page);
  m_drives->setObjectName(QStringLiteral("DriveCbo"));
  m_drives->setEditable(true);
  // A mount table passed to the constructor replaces the system's own.
  const cSystemMountTable system;
  const cMountTable &table = m_mounts ? *m_mounts : static_cast<const cMountTable &>(system);
  m_drives->addItems(OpticalDrives(table.MountsWithoutLabels()));
  // The first drive found is preselected; with none, the box stays empty for typing.
  m_drives->setCurrentIndex(m_drives->count() > 0 ? 0 : -1);
  auto *browse = WizardButton(page, "DriveBrowseBtn", QStringLiteral("B&rowse ..."));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString title = QStringLiteral("Please select a CD or DVD drive:");
    const QString folder = ChooseFolder ? ChooseFolder(title, m_drives->currentText())
                                        : QFileDialog::getExistingDirectory(this, title, m_drives->currentText());
    if (folder.isEmpty()) return;
    const cSystemMountTable system;
    const cMountTable &mounts = m_mounts ? *m_mounts : static_cast<const cMountTable &>(system);
    // Any folder chosen is reduced to the mount point it lies on.
    m_drives->setEditText(MountPointOf(folder, mounts.MountsWithoutLabels()));
  });
  auto *row = new QHBoxLayout;
  row->addWidget(m_drives, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  auto *none = WizardParagraph(page, QStringLiteral("No disc is mounted. Insert a disc, wait until your desktop shows it, "
                                              "and open this wizard again, or type the folder the disc is mounted "
                                              "at."));
  none->setObjectName(QStringLiteral("NoDiscLbl"));
  // The hint depends on the list as it was when the page was built; it is not updated afterwards.
  none->setVisible(m_drives->count() == 0);
  layout->addWidget(none);
  layout->addStretch();
  return page;
}

QWidget *TWizardCDDlg::BuildResults() {
  auto *page = new QWidget(this);
  auto *layout = new QVBoxLayout(page);
  auto *grid = new QGridLayout;
  for (int test = 0; test < 3; ++test) {
    // The test pages' captions serve as the row labels of the summary.
    grid->addWidget(new QLabel(CdPageCaption(kCdRead + test), page), test, 0);
    m_verdictLbls[test] = new QLabel(page);
    m_verdictLbls[test]->setObjectName(QStringLiteral("Verdict%1Lbl").arg(test + 1));
    grid->addWidget(m_verdictLbls[test], test, 1);
  }
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  layout->addSpacing(12);
  m_resultText = WizardParagraph(page, QString());
  m_resultText->setObjectName(QStringLiteral("ResultLbl"));
  layout->addWidget(m_resultText);
  m_destination = new QCheckBox(QStringLiteral("Set the writer as the destination drive."), page);
  m_destination->setObjectName(QStringLiteral("DestinationChk"));
  layout->addWidget(m_destination);
  layout->addStretch();
  return page;
}

void TWizardCDDlg::ShowStep() {
  m_pages->setCurrentIndex(m_page);
  m_title->setText(CdPageCaption(m_page));
  m_back->setEnabled(m_page > kCdWelcome);
  m_next->setVisible(m_page < kCdResults);
  m_finish->setVisible(m_page == kCdResults);
  (m_page == kCdResults ? m_finish : m_next)->setDefault(true);
}

void TWizardCDDlg::RunTestOf(int page) {
  const int test = page - kCdRead;
  static const char *const kIntro[3] = {"Reading the free space of drive %1 ...",
                                        "Writing a test file to drive %1 ...", "Deleting the test file from drive %1 ..."};
  m_introLbls[test]->setText(QString::fromLatin1(kIntro[test]).arg(m_drive));
  // Each arrival runs the step again, so going back and forward repeats the test on the same
  // tester.
  m_tests[test] = test == 0 ? m_tester->Read() : test == 1 ? m_tester->Write() : m_tester->Delete();
  ShowOutcome(m_testLbls[test], m_tests[test].Passed, m_tests[test].Text);
}

void TWizardCDDlg::ShowResults() {
  const cDiscResults results = DiscResults(m_tests[0], m_tests[1], m_tests[2]);
  for (int test = 0; test < 3; ++test) ShowOutcome(m_verdictLbls[test], m_tests[test].Passed, results.Verdicts[test]);
  m_resultText->setText(Lines(results.Text));
  // The checkbox starts checked only when all three steps passed; the user can still change it.
  m_destination->setChecked(results.AllPassed);
}

void TWizardCDDlg::GoNext() {
  if (m_page >= kCdResults) return;
  if (m_page == kCdSelectDrive) {
    // The normalised drive text goes back into the box even when the check fails.
    const cDriveCheck check = CheckCdDrive(m_drives->currentText(), [this](const QString &t) { return ExpandVariables(t, m_p); });
    m_drives->setEditText(check.Drive);
    if (!check.Valid) {
      // An invalid drive is reported with its expanded text, and the wizard stays on this page.
      ShowReport(ReportContextFor(m_ui, m_p), eReportKey::BADDRIVE, check.Expanded);
      m_drives->setFocus();
      return;
    }
    // A new tester is made only for a different expanded drive, or when there is none yet. The old
    // tester's test file is removed first, and returning to the same drive keeps the existing
    // tester.
    if (m_drive != check.Expanded || !m_tester) {
      if (m_tester && !m_tester->TestFile().isEmpty()) QFile::remove(m_tester->TestFile());
      m_drive = check.Expanded;
      m_tester = std::make_unique<cDiscTester>(m_drive);
    }
  }
  ++m_page;
  ShowStep();
  // Tests run on arrival, after the page has been switched.
  if (m_page >= kCdRead && m_page <= kCdDelete) RunTestOf(m_page);
  if (m_page == kCdResults) ShowResults();
}

void TWizardCDDlg::GoBack() {
  if (m_page <= kCdWelcome) return;
  --m_page;
  ShowStep();
}

void TWizardCDDlg::Finish() {
  // Only Finish sets m_confirmed, which ResultDrive passes on; Cancel and other ways of closing
  // leave it false.
  m_confirmed = true;
  accept();
}

void TWizardCDDlg::reject() {
  // Cancel removes any test file written so far before the window closes.
  if (m_tester && !m_tester->TestFile().isEmpty()) QFile::remove(m_tester->TestFile());
  QDialog::reject();
}

bool TWizardCDDlg::SetAsDestination() const { return m_destination->isChecked(); }

// The drive returned depends on m_confirmed, the checkbox and the tested drive, combined by
// CdWizardResultDrive.
QString TWizardCDDlg::ResultDrive() const { return CdWizardResultDrive(m_confirmed, SetAsDestination(), m_drive); }

}  // namespace pelmar
