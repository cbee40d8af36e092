/*
 * Runs the shortcut dialog, which gathers a place, a folder and the launch switches into
 * cShortcutChoices through Choices(). accept() turns the choices into a desktop entry file in the
 * chosen folder, asks before replacing one that already exists, and then offers to start it.
 * Choices() is the only bridge from the widgets to ShortcutFolder and ShortcutEntry, so a new
 * control needs a field there. On any failure the dialog stays open, and only success records the
 * written path.
 */
#include "ui/topconfig/shortcutdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/reports/showreport.h"
#include "log/errordescription.h"
#include "platform/errorcodes.h"
#include "platform/process.h"
#include "platform/safefile.h"
#include "settings/parameters.h"
#include "ui/topconfig/dialogfoot.h"

namespace pelmar {

TShortcutDlg::TShortcutDlg(const cParameters &p, const cEnvironment &env, cRunUi &ui, const QString &programPath,
                           QWidget *parent)
    : QDialog(parent), m_p(p), m_env(env), m_ui(ui), m_program(programPath) {
  setObjectName(QStringLiteral("ShortcutDlg"));
  setWindowTitle(QStringLiteral("Create Shortcut - ") + kApplicationCaption);
  auto *layout = new QVBoxLayout(this);
  // The intro text depends on whether the file is untitled and whether it is a batch.
  auto *intro = new QLabel(ShortcutIntro(p.Untitled, p.FileKind == kFileBatch), this);
  intro->setObjectName(QStringLiteral("IntroLbl"));
  layout->addWidget(intro);

  auto *where = new QGroupBox(QStringLiteral("Where is the shortcut to be created?"), this);
  auto *whereGrid = new QGridLayout(where);
  m_place = new QButtonGroup(this);
  const char *const names[] = {"DesktopRbt", "StartupRbt", "OtherRbt"};
  const QString captions[] = {QStringLiteral("Desktop"), QStringLiteral("Startup group"),
                              QStringLiteral("Other program group:")};
  // The button ids 0 to 2 are what Choices() reports as Place, and BrowseClick selects the one
  // with id cShortcutChoices::OtherFolder, so ids and captions must stay in step.
  for (int i = 0; i < 3; ++i) {
    auto *radio = new QRadioButton(captions[i], where);
    radio->setObjectName(QString::fromLatin1(names[i]));
    m_place->addButton(radio, i);
    whereGrid->addWidget(radio, i, 0);
  }
  // Desktop starts checked, so checkedId() gives a place from the start.
  m_place->button(0)->setChecked(true);
  m_folder = new QLineEdit(where);
  m_folder->setObjectName(QStringLiteral("FolderEdt"));
  m_folder->setMinimumWidth(300);
  whereGrid->addWidget(m_folder, 2, 1);
  auto *browse = new QPushButton(QStringLiteral("Browse ..."), where);
  browse->setObjectName(QStringLiteral("BrowseBtn"));
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &TShortcutDlg::BrowseClick);
  whereGrid->addWidget(browse, 2, 2);
  layout->addWidget(where);

  auto *automation = new QHBoxLayout;
  automation->addWidget(new QLabel(QStringLiteral("Have you set the automation options already?"), this));
  automation->addStretch();
  auto *automationBtn = new QPushButton(QStringLiteral("Automation ..."), this);
  automationBtn->setObjectName(QStringLiteral("AutomationBtn"));
  automationBtn->setAutoDefault(false);
  // Only a first guess: showEvent sets the state again once OpenOptionsAt may have been assigned.
  automationBtn->setEnabled(!p.Untitled);
  connect(automationBtn, &QPushButton::clicked, this, [this] {
    // Opens the Automation page: 2 for a batch file, 8 for a profile, the same pages as the tree's
    // tables.
    if (OpenOptionsAt) OpenOptionsAt(m_p.FileKind == kFileBatch ? 2 : 8);
  });
  automation->addWidget(automationBtn);
  layout->addLayout(automation);

  auto *switches = new QGridLayout;
  switches->addWidget(new QLabel(QStringLiteral("Pelmar6.ini in:"), this), 0, 0);
  m_ini = new QComboBox(this);
  m_ini->setObjectName(QStringLiteral("IniCbx"));
  // Choices() reports the row index, so the order of these entries is part of IniChoice.
  m_ini->addItems({QStringLiteral("Common application data"), QStringLiteral("Personal application data"),
                   QStringLiteral("Program directory"), QStringLiteral("Common documents")});
  switches->addWidget(m_ini, 0, 1);
  m_override = new QCheckBox(QStringLiteral("Override Touch setting:"), this);
  m_override->setObjectName(QStringLiteral("OverrideChk"));
  switches->addWidget(m_override, 1, 0);
  m_touch = new QComboBox(this);
  m_touch->setObjectName(QStringLiteral("TouchCbx"));
  // Likewise, the row index becomes TouchChoice.
  m_touch->addItems({QStringLiteral("/sync"), QStringLiteral("/backup"), QStringLiteral("/restore")});
  switches->addWidget(m_touch, 1, 1);
  switches->setColumnStretch(2, 1);
  layout->addLayout(switches);
  m_noTip = new QCheckBox(QStringLiteral("Don't show a tip"), this);
  m_noTip->setObjectName(QStringLiteral("NoTipChk"));
  layout->addWidget(m_noTip);
  m_mute = new QCheckBox(QStringLiteral("Mute mode: Pelmar remains invisible, except for an icon in the system tray"),
                         this);
  m_mute->setObjectName(QStringLiteral("MuteChk"));
  layout->addWidget(m_mute);

  layout->addLayout(OkCancelHelpRow(this, [this] {
    if (ShowHelp) ShowHelp(QStringLiteral("Shortcut"));
  }));

  // Called once here too, so the Touch box starts disabled while the override is unchecked.
  connect(m_override, &QCheckBox::toggled, this, &TShortcutDlg::UpdateRules);
  UpdateRules();
}

cShortcutChoices TShortcutDlg::Choices() const {
  cShortcutChoices c;
  c.Place = m_place->checkedId();
  c.Folder = m_folder->text();
  c.IniChoice = m_ini->currentIndex();
  c.OverrideTouch = m_override->isChecked();
  c.TouchChoice = m_touch->currentIndex();
  c.NoTip = m_noTip->isChecked();
  c.Mute = m_mute->isChecked();
  return c;
}

void TShortcutDlg::showEvent(QShowEvent *event) {
  // Runs on every show, after the caller has had the chance to set OpenOptionsAt; without that
  // service the button stays off.
  findChild<QPushButton *>(QStringLiteral("AutomationBtn"))->setEnabled(!m_p.Untitled && OpenOptionsAt);
  QDialog::showEvent(event);
}

void TShortcutDlg::UpdateRules() { m_touch->setEnabled(m_override->isChecked()); }

void TShortcutDlg::BrowseClick() {
  // An empty folder field starts the chooser in the user's applications folder.
  const QString start = m_folder->text().isEmpty()
                            ? QDir::homePath() + QStringLiteral("/.local/share/applications")
                            : m_folder->text();
  const QString folder =
      ChooseFolder ? ChooseFolder(start)
                   : QFileDialog::getExistingDirectory(this, QStringLiteral("Please select a program group:"), start);
  if (folder.isEmpty()) return;
  m_folder->setText(folder);
  // Picking a folder also switches the place to "Other program group".
  m_place->button(cShortcutChoices::OtherFolder)->setChecked(true);
}

void TShortcutDlg::accept() {
  const cShortcutChoices choices = Choices();
  const QString folder = ShortcutFolder(choices, m_env);
  // An empty folder means the choices give no usable place, and the dialog stays open.
  if (folder.isEmpty()) {
    MessageDialog(m_ui, kApplicationCaption, QStringLiteral("Please select a program group."), eDialogKind::Error,
                  kBtnOk);
    return;
  }
  const QString path = folder + u'/' + DesktopEntryFileName(ShortcutTitle(m_p.CurrentFileName, m_p.Untitled));
  const cDesktopEntry entry = ShortcutEntry(choices, m_program, m_p.CurrentFileName, m_p.Untitled);
  // The first write uses Keep, so an existing file comes back as kFileExists instead of being
  // overwritten.
  cError failure = WriteDesktopEntry(path, entry, eExistingEntry::Keep);
  if (failure.code == win::kFileExists) {
    // Enter must never replace a file: No is the default.
    if (MessageDialog(m_ui, kApplicationCaption,
                      QStringLiteral("The shortcut\r\r  %1\r\ralready exists. Do you want to replace it?").arg(path),
                      eDialogKind::Confirmation, kBtnYes | kBtnNo, kAnswerNo) != kAnswerYes)
      return;
    // The file is replaced only after the user answers Yes.
    failure = WriteDesktopEntry(path, entry, eExistingEntry::Replace);
  }
  // Any other failure, including one of the replacing write, is shown, and the dialog stays open.
  if (failure) {
    MessageDialog(m_ui, kApplicationCaption,
                  QStringLiteral("Cannot create the shortcut\r\r  %1:\r\r%2").arg(path, FailureText(failure)),
                  eDialogKind::Error, kBtnOk);
    return;
  }
  m_created = path;
  // The dialog closes before the test question, which appears through m_ui rather than over this
  // dialog.
  QDialog::accept();
  if (MessageDialog(m_ui, kApplicationCaption,
                    QStringLiteral("The shortcut has been created.\r\rDo you want to test it now?"),
                    eDialogKind::Confirmation, kBtnYes | kBtnNo, std::nullopt, QStringLiteral("Shortcut")) == kAnswerYes)
    TestLauncher(path);
}

// Starts what the written launcher says, read back from the file: the same program and
// arguments a desktop would start.
void TShortcutDlg::TestLauncher(const QString &path) {
  // Without a Processes service the test does nothing.
  if (!Processes) return;
  const cResult<QByteArray> text = ReadWholeFile(path);
  if (!text) return;
  // Only a line that starts with "Exec=", without leading spaces, is used, and the loop ends at
  // the first such line.
  for (const QString &line : QString::fromUtf8(*text).split(u'\n')) {
    if (!line.startsWith(QLatin1String("Exec="))) continue;
    const cResult<QStringList> command = ParseDesktopExecValue(line.mid(5));
    // A value that cannot be parsed, or that gives no words, starts nothing and shows no message.
    if (!command || command->isEmpty()) return;
    // The first word is the program and the remaining words are its arguments.
    const cError failure = Processes->StartDetached(command->front(), command->mid(1));
    if (failure)
      MessageDialog(m_ui, kApplicationCaption,
                    QStringLiteral("Cannot execute %1\r\r  %2:\r\r%3")
                        .arg(QStringLiteral("Shortcut"), command->join(u' '), ErrorDescription(failure.code)),
                    eDialogKind::Error, kBtnOk);
    return;
  }
}

}  // namespace pelmar
