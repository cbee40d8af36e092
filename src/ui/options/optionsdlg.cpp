/*
 * Edits a copy of the profile's parameters that the constructor takes, through a setting binder
 * tied to that copy. Hand-held controls (touch choice, midnight, key show and hash) are loaded by
 * LoadExtras and handed back through Extras. A section list picks a page of a stacked widget: the
 * general tabs, then the directory, zip and FTP sections. Every binder change runs UpdateRules,
 * which enables controls by rule, refreshes hints and keeps OK disabled while a number field is
 * invalid. OK applies the write-back rules, may ask the MDTM question, then copies the settings
 * into the profile. Read and Write swap the copy with the user's defaults.
 */
#include "ui/options/optionsdlg.h"

#include <array>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/destinations/getkey.h"
#include "engine/destinations/keytestfile.h"
#include "engine/run/run.h"
#include "platform/environment.h"
#include "destinations/keymaterial.h"
#include "engine/reports/reporttable.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/mounts.h"
#include "platform/process.h"
#include "settings/optionsfile.h"
#include "settings/settingregistry.h"
#include "settings/settingstree.h"
#include "settings/userdefaults.h"
#include "settings/variables.h"
#include "ui/log/variablemenu.h"
#include "ui/options/appsdlg.h"
#include "ui/options/commandeditor.h"
#include "ui/options/settingbinder.h"
#include "ui/options/settingsdialogrules.h"
#include "ui/run/secretfield.h"
#include "ui/run/spandlg.h"

namespace pelmar {
namespace {

// The key page's test file decrypter: a run of its own over the dialog's copy of the settings,
// so the retrieval sees the strength and key shown, and reports failures as a run does.
class cOptionsKeyTestFile final : public cKeyTestFile {
 public:
  // The run uses the copy's clock and environment when it has them, and otherwise this object's
  // own system clock and process environment.
  cOptionsKeyTestFile(cParameters &edited, cRunUi &ui, cTempDirs *tempDirs)
      : m_run(edited, ui, edited.Clock ? *edited.Clock : m_clock, edited.Env ? *edited.Env : m_env), m_inner(m_run) {
    // Temp folders are given to the run after construction; a null pointer is passed through as it
    // is.
    m_run.TempDirs = tempDirs;
  }
  QString Expand(const QString &text) const override { return m_inner.Expand(text); }
  QString DestinationDirectory() const override { return m_inner.DestinationDirectory(); }
  QString Decrypt(const QString &keyText, const QString &fileName) override { return m_inner.Decrypt(keyText, fileName); }

 private:
  // Declared before m_run, so both exist when m_run's constructor is handed references to them;
  // m_inner comes after m_run for the same reason.
  cSystemClock m_clock;
  cProcessEnvironment m_env;
  cRun m_run;
  cRunKeyTestFile m_inner;  // removes its plain copies when the dialog goes
};

}  // namespace

// The binder works on the copy m_e, never on `parameters`, so Cancel leaves the profile untouched;
// the locale comes from the profile.
TOptionsDlg::TOptionsDlg(cParameters &parameters, int page, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_e(std::make_unique<cParameters>(parameters)),
      m_binder(std::make_unique<cSettingBinder>(*m_e, parameters.Locale)) {
  setObjectName(QStringLiteral("OptionsDlg"));
  setWindowTitle(QStringLiteral("Options"));
  // Default hooks that show Qt message boxes with the dialog's title.
  AskYesNo = [this](const QString &text) {
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  ShowMessage = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
  CapsLock = [] { return CapsLockOn(); };
  // Without a process starter a decrypted plain copy is not opened.
  OpenPlainCopy = [this](const QString &path) {
    if (Processes) Processes->OpenWithDefaultHandler(path);
  };
  // Each report row whose name equals the key is shown, with every "%s" replaced by the path and
  // carriage returns turned into newlines; a key with no row shows nothing.
  ReportPath = [this](const QString &key, const QString &path) {
    for (const cReportRow &row : ReportTable())
      if (key == QLatin1String(row.Name))
        ShowMessage(QString::fromUtf8(row.Text).replace(QStringLiteral("%s"), path).replace(u'\r', u'\n'));
  };
  // A cancelled choice gives an empty string, which ReadAlternativeLabel takes as "no drive".
  ChooseDrive = [this](const QStringList &drives) {
    bool ok = false;
    const QString drive = QInputDialog::getItem(this, windowTitle(), QStringLiteral("Please select a drive:"), drives,
                                                0, false, &ok);
    return ok ? drive : QString();
  };
  // The controls are built first, so the loops below can find them by object name and give them
  // menus.
  BuildFrame();
  // Fields that take variables get the insert menus on a right click.
  for (const char *field : {"PathOffset", "AppName", "SrcUserName", "DestUserName", "AlternativeLabel", "DirAesFileName",
                            "DirAesTestFileName", "ZipTempLocation", "ZipSplitMergeDrive", "Problem1File", "Problem2File",
                            "Problem3File", "Problem4File", "Event1File1", "Event1File2", "Event2File1", "Event2File2",
                            "Event3File", "Event4File", "Event5File"})
    if (auto *edit = Control<QLineEdit>(QString::fromLatin1(field)))
      AddVariableMenus(edit, [this](const QString &name) { return Expand(u'%' + name + u'%'); });
  // The command fields of the before and after editors expand variables the same way.
  for (TCommandEditor *editor : {m_before, m_after})
    AddVariableMenus(editor->CommandEdt(), [this](const QString &name) { return Expand(u'%' + name + u'%'); });
  // These settings are kept by the dialog itself: touch, key show and hash go through LoadExtras
  // and Extras, the page through the section and tab shown.
  for (const char *own : {"TouchSrc", "TouchDest", "DirAesShow", "DirAesHash", "OptionsPage", "BeforeCommands",
                          "AfterCommands"})
    m_binder->Claim(own);
  LoadExtras();
  // Hooked up only after loading, so from here every change the binder sees re-runs the rules.
  m_binder->Changed = [this] { UpdateRules(); };
  // A negative page means the page stored in the profile.
  ShowPlace(OptionsPlaceOf(page >= 0 ? page : m_p.OptionsPage));
  // Run once so the enabled states and hints match the loaded values before the first change.
  UpdateRules();
}

TOptionsDlg::~TOptionsDlg() = default;

// Variables expand against the copy, so they reflect edits not yet written back.
QString TOptionsDlg::Expand(const QString &text) const { return ExpandVariables(text, *m_e); }

QPushButton *TOptionsDlg::OkBtn() const { return m_buttons->button(QDialogButtonBox::Ok); }

void TOptionsDlg::BuildFrame() {
  m_sections = new QListWidget(this);
  for (const QString &entry : OptionsSectionEntries()) m_sections->addItem(entry);
  // The list is as wide as its widest entry plus 24 pixels.
  m_sections->setFixedWidth(m_sections->sizeHintForColumn(0) + 24);
  m_heading = new QLabel(this);
  QFont bold = m_heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  m_heading->setFont(bold);

  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("GeneralTabs"));
  m_tabs->setUsesScrollButtons(true);
  using cPageMaker = QWidget *(TOptionsDlg::*)();
  // Tab i is made by the i-th maker and captioned from OptionsGeneralTabs()[i], so both lists
  // share one order.
  const std::array<cPageMaker, kOptionsGeneralTabCount> pages = {
      &TOptionsDlg::ScopePage,      &TOptionsDlg::DirectoriesPage, &TOptionsDlg::AgeSizePage, &TOptionsDlg::OrphansPage,
      &TOptionsDlg::SortingPage,    &TOptionsDlg::ChecksPage,      &TOptionsDlg::ProblemsPage, &TOptionsDlg::EventsPage,
      &TOptionsDlg::AutomationPage, &TOptionsDlg::LoginsPage,      &TOptionsDlg::BeforeAfterPage, &TOptionsDlg::MiscPage};
  for (std::size_t tab = 0; tab < pages.size(); ++tab) {
    QWidget *page = (this->*pages[tab])();
    // A single '&' in a tab caption would mark a shortcut letter, so it is doubled to be shown as
    // written.
    m_tabs->addTab(page, QString::fromLatin1(OptionsGeneralTabs()[tab].Caption).replace(u'&', QStringLiteral("&&")));
  }
  // Stack index equals section number: 0 general tabs, 1 directory, 2 zip, 3 FTP; SetSection and
  // the F2/F3 keys rely on this order.
  m_stack = new QStackedWidget(this);
  m_stack->addWidget(m_tabs);
  m_stack->addWidget(DirectorySection());
  m_stack->addWidget(ZipSection());
  m_stack->addWidget(FtpSection());

  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_readBtn = m_buttons->addButton(QStringLiteral("Read"), QDialogButtonBox::ActionRole);
  m_readBtn->setToolTip(QStringLiteral("Show your default settings for new profiles"));
  m_writeBtn = m_buttons->addButton(QStringLiteral("Write"), QDialogButtonBox::ActionRole);
  m_writeBtn->setToolTip(QStringLiteral("Store these settings as your defaults for new profiles"));
  connect(m_buttons, &QDialogButtonBox::accepted, this, &TOptionsDlg::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &TOptionsDlg::reject);
  // Help opens the topic of the section and general tab now shown.
  connect(m_buttons, &QDialogButtonBox::helpRequested, this, [this] {
    const cOptionsPlace place = Place();
    if (ShowHelp) ShowHelp(OptionsSectionTopic(place.Section, place.Tab));
  });
  connect(m_readBtn, &QPushButton::clicked, this, &TOptionsDlg::ReadDefaults);
  connect(m_writeBtn, &QPushButton::clicked, this, &TOptionsDlg::WriteDefaults);
  // A row of -1, sent when the list has no current row, is ignored.
  connect(m_sections, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) SetSection(row);
  });

  auto *right = new QVBoxLayout;
  right->addWidget(m_heading);
  right->addWidget(m_stack, 1);
  auto *top = new QHBoxLayout;
  top->addWidget(m_sections);
  top->addLayout(right, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(m_buttons);
}

// Keeps the section number, the stack, the heading and the list's row in step.
void TOptionsDlg::SetSection(int section) {
  m_section = section;
  m_stack->setCurrentIndex(section);
  m_heading->setText(OptionsSectionHeadings()[std::size_t(section)]);
  // setCurrentRow emits currentRowChanged, which calls back here; this check stops that call from
  // repeating.
  if (m_sections->currentRow() != section) m_sections->setCurrentRow(section);
  if (section != 0) m_backToFtpBtn->hide();
}

cOptionsPlace TOptionsDlg::Place() const { return {m_section, m_tabs->currentIndex()}; }

// The tab is set first so the section shown next already has the right tab.
void TOptionsDlg::ShowPlace(cOptionsPlace place) {
  m_tabs->setCurrentIndex(place.Tab);
  SetSection(place.Section);
}

void TOptionsDlg::LoadExtras() {
  // No touch button is pressed for a profile that may change neither side.
  m_touch->setExclusive(false);
  for (QAbstractButton *button : m_touch->buttons()) button->setChecked(false);
  if (QAbstractButton *button = m_touch->button(TouchChoice(m_e->TouchSrc, m_e->TouchDest))) button->setChecked(true);
  m_touch->setExclusive(true);
  m_midnightChk->setChecked(m_e->MidnightHours > 0);
  m_showKeyChk->setChecked(m_e->DirAesShow);
  // Remember starts equal to Show; UpdateRules clears it whenever Show is off.
  m_rememberChk->setChecked(m_e->DirAesShow);
  m_lockHashChk->setChecked(m_e->DirAesHash != 0);
}

// Gathers the state the binder does not hold, for ApplyWriteBackRules on OK and on Write.
cOptionsExtras TOptionsDlg::Extras() const {
  cOptionsExtras extras;
  extras.MidnightOn = m_midnightChk->isChecked();
  extras.ShowKey = m_showKeyChk->isChecked();
  extras.RememberShow = m_rememberChk->isChecked();
  extras.LockHash = m_lockHashChk->isChecked();
  extras.ShownHash = m_hashLbl->text();
  extras.Section = m_section;
  extras.GeneralTab = m_tabs->currentIndex();
  return extras;
}

void TOptionsDlg::UpdateRules() {
  const bool midnightOn = m_midnightChk->isChecked();
  // Midnight is taken from its check box, not from the copy, since the box is only written back
  // through Extras.
  for (const auto &[rule, widget] : std::as_const(m_ruled)) widget->setEnabled(OptionControlEnabled(rule, *m_e, midnightOn));
  // "Invert age" is cleared when it becomes disabled.
  if ((m_e->AgeMode & 3) == 0 && (m_e->AgeMode & 4)) {
    // Invert is bit 4 of AgeMode; when both low bits are 0 it is cleared, e.g. 4 becomes 0, and
    // the binder reloads so its control shows that.
    m_e->AgeMode &= ~std::uint8_t(4);
    m_binder->Load();
  }
  const bool invert = m_e->AgeMode & 4;
  const cAgeCaptions captions = AgeCaptions(invert);
  m_ageButtons[1]->setText(captions.NotMoreThan);
  m_ageButtons[2]->setText(captions.Since);
  m_ageButtons[3]->setText(captions.SinceLastRun);
  // A field the binder marks invalid gives no number, so the hints below show their no-number form
  // instead of a stale value.
  const auto number = [this](const char *name) -> std::optional<std::int64_t> {
    if (m_binder->Invalid().contains(QLatin1String(name))) return std::nullopt;
    return SettingValue(*m_e, *FindSetting(QString::fromLatin1(name), eSettingGroup::Profile)).toLongLong();
  };
  const std::optional<std::int64_t> days = number("RelativeAge");
  m_ageDaysHint->setText(AgeDaysHint(days ? std::optional<std::int32_t>(std::int32_t(*days)) : std::nullopt, invert,
                                     m_e->Clock ? m_e->Clock->Now().date() : QDate::currentDate(), m_e->Locale,
                                     m_e->LongDateFormat));
  m_ageDaysUnit->setText(CountUnit(days, QStringLiteral("day old"), QStringLiteral("days old")));
  m_retryUnit->setText(CountUnit(number("Retry"), QStringLiteral("time"), QStringLiteral("times")));
  m_timeDiffUnit->setText(CountUnit(number("TimeDifference"), QStringLiteral("second"), QStringLiteral("seconds")));
  m_copyBufferLbl->setText(CopyBufferText(m_e->CopyBufferSize));
  // The key page.
  m_rememberChk->setEnabled(m_showKeyChk->isChecked() && m_e->DirAes);
  if (!m_showKeyChk->isChecked()) m_rememberChk->setChecked(false);
  if (auto *key = Control<QLineEdit>(QStringLiteral("DirAesKey")))
    key->setEchoMode(m_showKeyChk->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  // Needed bits are key bytes times 8, e.g. 32 bytes need 256 bits; the label turns green once the
  // typed key reaches that.
  const int bits = KeyBytesForStrength(m_e->DirAesStrength) * 8;
  const int typed = KeyTextBits(m_e->DirAesKey);
  m_bitsLbl->setText(QStringLiteral("%1 of %2 bits").arg(typed).arg(bits));
  m_bitsLbl->setStyleSheet(typed >= bits ? QStringLiteral("color: #008000;") : QStringLiteral("color: #c00000;"));
  m_hashLbl->setText(ShownKeyHash(m_e->DirAesKey, m_e->DirAesStrength, m_p.DirAesHash));
  // Disabled until SetRunServices has given a way to make the test file decrypter.
  m_decryptBtn->setEnabled(MakeKeyTestFile && DecryptTestFileEnabled(*m_e));
  // OK waits until every number field holds a number.
  OkBtn()->setEnabled(m_binder->Invalid().isEmpty());
  // Write has the same rule as OK, since both write every setting.
  m_writeBtn->setEnabled(m_binder->Invalid().isEmpty());
}

// With an invalid number field OK does nothing and the dialog stays open.
void TOptionsDlg::accept() {
  if (!m_binder->Invalid().isEmpty()) return;
  ApplyWriteBackRules(*m_e, Extras());
  // The question is asked only when AskYesNo is set; a Yes sets the time difference to 1 before
  // the copy back.
  if (NeedsMdtmQuestion(*m_e) && AskYesNo && AskYesNo(kMdtmQuestion)) m_e->TimeDifference = 1;
  // The profile is marked modified only when the copy reports a change.
  if (CopyOptionsSettings(*m_e, m_p)) m_p.Modified = true;
  QDialog::accept();
}

// Loads the user's defaults into a fresh set of parameters sharing the profile's clock,
// environment and options file, then copies them into the dialog's copy only; Cancel still
// discards them.
void TOptionsDlg::ReadDefaults() {
  cParameters defaults;
  defaults.Clock = m_p.Clock;
  defaults.Env = m_p.Env;
  defaults.OptionsFile = m_p.OptionsFile;
  LoadUserDefaults(defaults);
  // The command lists are no defaults: the dialog keeps its own.
  defaults.BeforeCommands = m_e->BeforeCommands;
  defaults.AfterCommands = m_e->AfterCommands;
  CopyOptionsSettings(defaults, *m_e);
  m_binder->Load();
  LoadExtras();
  // The stored page of the defaults is shown, then controls and rules are refreshed.
  ShowPlace(OptionsPlaceOf(m_e->OptionsPage));
  UpdateRules();
}

// Saves the current copy, after the same write-back rules OK uses, as the defaults section;
// returns false on invalid fields or on a save error, which is reported.
bool TOptionsDlg::WriteDefaults() {
  if (!m_binder->Invalid().isEmpty()) return false;
  cParameters defaults;
  defaults.Clock = m_p.Clock;
  defaults.Env = m_p.Env;
  defaults.OptionsFile = m_p.OptionsFile;
  CopyOptionsSettings(*m_e, defaults);
  ApplyWriteBackRules(defaults, Extras());
  const cError error = SaveOptionsSection(defaults, kOptionsOptions);
  if (error) {
    if (ShowMessage)
      ShowMessage(QStringLiteral("Your default settings could not be written to \"%1\".").arg(m_p.OptionsFile));
    return false;
  }
  return true;
}

void TOptionsDlg::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F1) {
    const cOptionsPlace place = Place();
    if (ShowHelp) ShowHelp(OptionsSectionTopic(place.Section, place.Tab));
    return;
  }
  // F2 and F3 act only in section 1; elsewhere they go to the default handling.
  if (event->key() == Qt::Key_F2 && m_section == 1) {
    m_showKeyChk->toggle();
    return;
  }
  if (event->key() == Qt::Key_F3 && m_section == 1) {
    DecryptTestFile();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TOptionsDlg::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  UpdateCapsLock();
}

// Installed on each password field that has a Caps Lock label, so the labels follow each key press
// and release there.
bool TOptionsDlg::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) UpdateCapsLock();
  return QDialog::eventFilter(watched, event);
}

void TOptionsDlg::AddCapsLockLabel(QLineEdit *field, QHBoxLayout *row) {
  auto *label = new QLabel(QStringLiteral("Caps Lock is on."));
  label->setObjectName(QStringLiteral("CapsLock") + field->objectName());
  label->setStyleSheet(QStringLiteral("color: #c00000;"));
  // Its place is kept while hidden, so the field does not change width with the key.
  QSizePolicy policy = label->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  label->setSizePolicy(policy);
  label->hide();
  row->addWidget(label);
  // The dialog filters the field's key events, see eventFilter.
  field->installEventFilter(this);
  m_capsLockLbls << label;
}

void TOptionsDlg::UpdateCapsLock() {
  const bool on = CapsLock && CapsLock();
  for (QLabel *label : std::as_const(m_capsLockLbls)) label->setVisible(on);
}

// `ui` is captured by reference, so it must outlive the last decrypt; the rules re-run so the
// decrypt button can become enabled.
void TOptionsDlg::SetRunServices(cRunUi &ui, cTempDirs *tempDirs) {
  MakeKeyTestFile = [&ui, tempDirs](cParameters &edited) -> std::unique_ptr<cKeyTestFile> {
    return std::make_unique<cOptionsKeyTestFile>(edited, ui, tempDirs);
  };
  UpdateRules();
}

void TOptionsDlg::DecryptTestFile() {
  if (!MakeKeyTestFile || !DecryptTestFileEnabled(*m_e)) return;
  // The decrypter is made once and kept, so its plain copies stay until the dialog goes.
  if (!m_testFile) m_testFile = MakeKeyTestFile(*m_e);
  if (!m_testFile) return;
  QString key(m_e->DirAesKey.constData(), m_e->DirAesKey.size());  // a buffer of its own, wiped below
  const QString plain = m_testFile->Decrypt(key, m_e->DirAesTestFileName);
  WipeText(key);
  // An empty result means no plain copy, and nothing is opened.
  if (!plain.isEmpty() && OpenPlainCopy) OpenPlainCopy(plain);
}

// ----- buttons that open something -----

void TOptionsDlg::ChooseFile(QLineEdit *field) {
  if (!field) return;
  // The browser starts at the folder of the expanded field text, falling back to the program's
  // folder.
  const QString start = BrowseStartFolder(Expand(field->text()), QCoreApplication::applicationDirPath());
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("File"), start);
  if (!chosen.isEmpty()) field->setText(chosen);
}

void TOptionsDlg::SelectApplication() {
  // Without an applications source the list is empty.
  const QStringList titles = Applications ? Applications->Titles() : QStringList();
  TAppsDlg dlg(titles, m_e->AppName, [this](const QString &text) { return Expand(text); }, this);
  dlg.ShowMessage = ShowMessage;
  if (dlg.exec() != QDialog::Accepted) return;
  if (auto *field = Control<QLineEdit>(QStringLiteral("AppName"))) field->setText(dlg.Selected());
}

void TOptionsDlg::ShowSpanDialog() {
  TSpanDlg dlg(*m_e, ShowHelp, this);
  // The span dialog edits the copy directly; on OK the rules refresh.
  if (dlg.exec() == QDialog::Accepted) UpdateRules();
}

void TOptionsDlg::ReadKeyFileNow() {
  const int bytes = KeyBytesForStrength(m_e->DirAesStrength);
  const QString path = Expand(m_e->DirAesFileName);
  cKeyFileContent content = ReadKeyFileOnce(path, bytes, m_e->DirAesBinary);
  QString text = QStringLiteral("Key read from \"%1\":\r\r").arg(path);
  if (m_e->DirAesBinary) {
    for (int i = 0; i < content.key.size(); ++i) {
      // Each byte is two lower-case hex digits and a space, with a line break after every eighth
      // byte, e.g. byte 10 shows as "0a ".
      text += QStringLiteral("%1 ").arg(quint8(content.key[i]), 2, 16, QLatin1Char('0'));
      if (i % 8 == 7) text += u'\r';
    }
  } else {
    text += content.text;
  }
  text += QStringLiteral("\r\r%1 bits").arg(content.bitsRead);
  // An error replaces the whole text only when no bits were read; a partial read is still shown
  // with its bit count.
  if (content.code != 0 && content.bitsRead == 0)
    text = QStringLiteral("The key file \"%1\" could not be read (error %2).").arg(path).arg(content.code);
  if (ShowMessage) ShowMessage(QString(text).replace(u'\r', u'\n'));
  // The key bytes and every text that held the key are wiped once shown.
  WipeBytes(content.key);
  WipeText(content.text);
  WipeText(text);
}

QList<cMount> TOptionsDlg::CurrentMounts() const {
  if (Mounts) return Mounts->Mounts();
  // Without a mounts source the system's mount table is read.
  return cSystemMountTable().Mounts();
}

void TOptionsDlg::VerifyZipTempPath() {
  const QString expanded = Expand(m_e->ZipTempLocation);
  // The drive is the longest mount point that holds the path.
  eDriveType type = eDriveType::None;
  int longest = -1;
  for (const cMount &mount : CurrentMounts()) {
    const QString root = mount.mountPoint.endsWith(u'/') ? mount.mountPoint : mount.mountPoint + u'/';
    if ((expanded + u'/').startsWith(root) && root.size() > longest) {
      longest = int(root.size());
      type = mount.type;
    }
  }
  // Fixed and RAM drives count as local disks for the verdict.
  switch (ZipTempPathVerdict(expanded, type == eDriveType::Fixed || type == eDriveType::Ram)) {
    case eZipTempVerdict::BadPath: ReportPath(QStringLiteral("BADPATH"), expanded); break;
    case eZipTempVerdict::Good: ReportPath(QStringLiteral("GOODPATH"), expanded); break;
    case eZipTempVerdict::NotLocalDisk:
      if (ShowMessage) ShowMessage(kZipTempNotLocal.arg(expanded).replace(u'\r', u'\n'));
      break;
  }
}

void TOptionsDlg::ReadAlternativeLabel() {
  const QList<cMount> mounts = CurrentMounts();
  QStringList drives;
  for (const cMount &mount : mounts)
    if (mount.type != eDriveType::None) drives << mount.mountPoint;
  const QString chosen = ChooseDrive ? ChooseDrive(drives) : QString();
  if (chosen.isEmpty()) return;
  QString label;
  for (const cMount &mount : mounts)
    if (mount.mountPoint == chosen) label = mount.label;
  if (auto *field = Control<QLineEdit>(QStringLiteral("AlternativeLabel"))) field->setText(label);
}

}  // namespace pelmar
