// The options dialog on the offscreen platform: a change on every page goes through OK into the
// profile and survives saving and reading it back; Cancel leaves the profile as it was; fields
// that hold no number stop OK; "Read" and "Write" exchange the user's defaults; "Test command"
// shows the exit status.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "destinations/keymaterial.h"
#include "engine/run/runui.h"
#include "platform/clock.h"
#include "platform/mounts.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"
#include "settings/userdefaults.h"
#include "support/tempdir.h"
#include "ui/options/commandeditor.h"
#include "ui/options/optionsdlg.h"
#include "ui/options/settingbinder.h"
#include "ui/run/spandlg.h"
#include "sampleprofile.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::Bytes;

struct cSample : test::cSampleProfile {
  // Adds one search directory and one after-command to the sample; that after-command is the row
  // `ChangeEveryPage` removes.
  cSample()
      : cSampleProfile([](cParameters &p) {
          p.AddDefaultCompareMask();
          p.SearchDirectories.Add(QStringLiteral("/data/"));
          p.AfterCommands.Add(QStringLiteral("notify-send done"));
        }) {}
};

// These helpers look a control up by object name; a failed `ASSERT` in a void helper ends only
// that helper, and the test goes on.
void Type(TOptionsDlg &dlg, const char *name, const QString &text) {
  auto *edit = dlg.Control<QLineEdit>(QString::fromLatin1(name));
  ASSERT_NE(edit, nullptr) << name;
  edit->setText(text);
}
void Tick(TOptionsDlg &dlg, const char *name, bool on) {
  auto *box = dlg.Control<QCheckBox>(QString::fromLatin1(name));
  ASSERT_NE(box, nullptr) << name;
  box->setChecked(on);
}
void Click(TOptionsDlg &dlg, const char *name) {
  auto *button = dlg.Control<QAbstractButton>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  button->click();
}
void Choose(TOptionsDlg &dlg, const char *name, int row) {
  auto *box = dlg.Control<QComboBox>(QString::fromLatin1(name));
  ASSERT_NE(box, nullptr) << name;
  box->setCurrentIndex(row);
}

// One change on every page and section, and the values the profile must hold afterwards.
void ChangeEveryPage(TOptionsDlg &dlg, cParameters &expected) {
  Click(dlg, "Touch_2");  // Scope: source only
  // The "source only" button stores two flags: touch source on, touch destination off.
  expected.TouchSrc = true, expected.TouchDest = false;
  Tick(dlg, "Attributes_2", true);
  expected.Attributes = 2;
  Click(dlg, "ShortenPaths_2");  // Directories
  Type(dlg, "PathOffset", QStringLiteral("data/"));
  // The typed `data/` is stored as `/data`, with a leading slash and no trailing one.
  expected.ShortenPaths = 2, expected.PathOffset = QStringLiteral("/data");
  Click(dlg, "AgeMode_1");  // Age, Size
  Type(dlg, "RelativeAge", QStringLiteral("12"));
  Tick(dlg, "InvertAge", true);
  // The chosen mode 1 is combined with 4 from the invert box.
  expected.AgeMode = 1 | 4, expected.RelativeAge = 12;
  Tick(dlg, "SizeMode", true);
  Type(dlg, "Size1Value", QStringLiteral("2"));
  Choose(dlg, "Size1Unit", 3);  // 2 GB to 500 MB: stored the other way round
  Type(dlg, "Size2Value", QStringLiteral("500"));
  // After the swap, the first pair holds 500 with unit 2 and the second pair holds 2 with unit 3.
  expected.SizeMode = true, expected.Size1Value = 500, expected.Size1Unit = 2, expected.Size2Value = 2,
  expected.Size2Unit = 3;
  Choose(dlg, "OrphanModeS1", 2);  // Orphans: "Orphans only"
  Tick(dlg, "ListSkip", true);
  // Combo row 2 is stored as the code 6, not as the row number.
  expected.OrphanModeS1 = 6, expected.ListSkip = true;
  Choose(dlg, "SortMode", 4);  // Sorting
  Tick(dlg, "ReverseOrder", true);
  expected.SortMode = 4, expected.ReverseOrder = true;
  dlg.MidnightChk()->setChecked(false);  // Checks
  Type(dlg, "PercentageThreshold", QStringLiteral("3"));
  Choose(dlg, "DoubleModificationsDefault", 0);
  Tick(dlg, "Verify", true);
  // The typed 3 is expected to come back as 5; unticking the midnight box stores 0 hours.
  expected.MidnightHours = 0, expected.PercentageThreshold = 5, expected.DoubleModificationsDefault = 0,
  expected.Verify = true;
  Tick(dlg, "Problem2Beep", true);  // Problems
  Type(dlg, "Problem3File", QStringLiteral("/sounds/oops.wav"));
  Type(dlg, "SlowDown", QStringLiteral("1500"));
  Type(dlg, "Retry", QStringLiteral("4"));
  expected.Problem2Beep = true, expected.Problem3File = QStringLiteral("/sounds/oops.wav"), expected.SlowDown = 1500,
  expected.Retry = 4;
  Tick(dlg, "Event2Message", true);  // Events
  Type(dlg, "Event4File", QStringLiteral("/sounds/size.wav"));
  expected.Event2Message = true, expected.Event4File = QStringLiteral("/sounds/size.wav");
  Tick(dlg, "AutoApp", true);  // Automation
  Type(dlg, "AppName", QStringLiteral("kate"));
  Choose(dlg, "AutoShutdown", 2);
  expected.AutoApp = true, expected.AppName = QStringLiteral("kate"), expected.AutoShutdown = 2;
  Type(dlg, "DestUserName", QStringLiteral("anna"));  // Logins
  Type(dlg, "SrcPassword", QStringLiteral("s3cret"));
  expected.DestUserName = QStringLiteral("anna"), expected.SrcPassword = QStringLiteral("s3cret");
  // `Commands(false)` is the before editor and `Commands(true)` the after editor; a delay is added
  // as a row with an empty command.
  TCommandEditor *before = dlg.Commands(false);  // Before & After
  before->CommandEdt()->setText(QStringLiteral("mount /media/backup"));
  before->CommandBtn()->click();
  before->DelayEdt()->setText(QStringLiteral("5"));
  before->DelayBtn()->click();
  expected.BeforeCommands.Add(QStringLiteral("mount /media/backup"));
  expected.BeforeCommands.Add(QString(), 5);
  TCommandEditor *after = dlg.Commands(true);
  // Row 0 is the sample's only after-command, so the list ends up empty.
  after->SelectRows({0});
  after->RemoveBtn()->click();
  expected.AfterCommands.Clear();
  Type(dlg, "TimeDifference", QStringLiteral("0"));  // Miscellaneous
  Tick(dlg, "CopyBufferAuto", false);
  dlg.Control<QSlider>(QStringLiteral("CopyBufferSize"))->setValue(25);
  Tick(dlg, "TrayIcon", true);
  expected.TimeDifference = 0, expected.CopyBufferAuto = false, expected.CopyBufferSize = 25, expected.TrayIcon = true;
  Tick(dlg, "DirAes", true);  // Destination: Directory, with its key page
  Type(dlg, "DirAesKey", QStringLiteral("0123456789abcdef"));
  dlg.ShowKeyChk()->setChecked(true);  // shown now, but not remembered
  dlg.LockHashChk()->setChecked(true);
  // The hash is taken of the 16-character key at 128 bits; `DirAesShow` stays false because
  // "Remember" was not ticked.
  expected.DirAes = true, expected.DirAesKey = QStringLiteral("0123456789abcdef"), expected.DirAesShow = false,
  expected.DirAesHash = KeyHash(QStringLiteral("0123456789abcdef"), 128);
  dlg.Control<QSlider>(QStringLiteral("ZipCompression"))->setValue(5);  // Destination: Zip
  Click(dlg, "ZipTempMode_2");
  Type(dlg, "ZipTempLocation", QStringLiteral("/var/tmp"));
  // A trailing slash is added to the typed temporary location.
  expected.ZipCompression = 5, expected.ZipTempMode = 2, expected.ZipTempLocation = QStringLiteral("/var/tmp/");
  Type(dlg, "FtpPort", QStringLiteral("65535"));  // Destination: FTP
  Tick(dlg, "FtpPassive", true);
  expected.FtpPort = 65535, expected.FtpPassive = true;
  // The place is stored as one number: section 3, tab 4 gives 3 × 16 + 4 = 52, matching `48 + 7`
  // opening at section 3, tab 7 in another test.
  dlg.ShowPlace({3, 4});
  expected.OptionsPage = 52;
}

// Every registry setting of the profile, compared by value (command lists with their delays).
void ExpectSameProfile(const cParameters &actual, const cParameters &expected) {
  // Batch settings are not stored in a profile, so they are skipped; the rest are compared by
  // their registry value.
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group == eSettingGroup::Batch) continue;
    EXPECT_EQ(SettingValue(actual, info), SettingValue(expected, info)) << info.Name.toStdString();
  }
  // Command lists are compared as wholes, so the delay rows count as well.
  EXPECT_TRUE(actual.BeforeCommands == expected.BeforeCommands);
  EXPECT_TRUE(actual.AfterCommands == expected.AfterCommands);
}

TEST(OptionsDlg, OkTakesAChangeOfEveryPageIntoTheSavedProfile) {
  cSample s;
  // `expected` is copied before the dialog exists, so it holds the profile as it was plus only the
  // changes `ChangeEveryPage` adds.
  cParameters expected = s.p;
  TOptionsDlg dlg(s.p);
  int questions = 0;
  dlg.AskYesNo = [&questions](const QString &) { return ++questions, true; };
  ChangeEveryPage(dlg, expected);
  ASSERT_TRUE(dlg.OkBtn()->isEnabled());
  EXPECT_FALSE(s.p.Modified);  // nothing reaches the profile before OK
  dlg.OkBtn()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(questions, 0);  // no FTP destination: no MDTM question
  EXPECT_TRUE(s.p.Modified);
  // Writing and reading back into a fresh `cParameters` catches any value that stays in the dialog
  // or gets lost in the file.
  ASSERT_TRUE(WriteFile(s.p, s.path));
  cParameters read;
  read.Clock = &s.clock;
  ASSERT_TRUE(ReadFile(read, s.path));
  ExpectSameProfile(read, expected);
}

TEST(OptionsDlg, CancelLeavesTheProfileByteIdentical) {
  cSample s;
  // The sample file's bytes are the reference; writing the profile again after Cancel must
  // reproduce them exactly, which also covers settings that `ExpectSameProfile` does not compare.
  const QByteArray before = Bytes(s.path);
  cParameters expected = s.p;
  {
    TOptionsDlg dlg(s.p);
    ChangeEveryPage(dlg, expected);
    dlg.reject();
  }
  EXPECT_FALSE(s.p.Modified);
  const QString again = s.dir.file(QStringLiteral("again.pel"));
  ASSERT_TRUE(WriteFile(s.p, again));
  EXPECT_EQ(Bytes(again), before);
}

TEST(OptionsDlg, FieldsWithoutANumberAreRedAndStopOk) {
  cSample s;
  TOptionsDlg dlg(s.p);
  auto *port = dlg.Control<QLineEdit>(QStringLiteral("FtpPort"));
  // Letters, a port above 65535, an empty field and a negative number each count as "no number".
  for (const char *text : {"abc", "65536", "", "-3"}) {
    port->setText(QString::fromLatin1(text));
    EXPECT_FALSE(dlg.OkBtn()->isEnabled()) << text;
    EXPECT_FALSE(dlg.WriteBtn()->isEnabled()) << text;
    EXPECT_TRUE(port->styleSheet().contains(QStringLiteral("background"))) << text;
  }
  dlg.accept();  // refused while a field holds no number
  // `accept()` is refused, so the result stays 0 and the profile keeps its port of 21.
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_FALSE(s.p.Modified);
  EXPECT_EQ(s.p.FtpPort, 21);
  port->setText(QStringLiteral("65535"));
  // A valid value clears the red style sheet again.
  EXPECT_TRUE(port->styleSheet().isEmpty());
  ASSERT_TRUE(dlg.OkBtn()->isEnabled());
  dlg.accept();
  EXPECT_EQ(s.p.FtpPort, 65535);
}

// A profile may hold values longer than a field lets the user type (written by the console or
// an older version). Opening the dialog and pressing OK must not cut them to the field's length.
TEST(OptionsDlg, OkKeepsStoredValuesLongerThanTheirField) {
  const struct {
    const char *name;
    // Member pointers let one table both set the values on the profile and check them after OK.
    std::int32_t cParameters::*member;
    std::int32_t value;
  } cases[] = {
      {"RelativeAge", &cParameters::RelativeAge, 5000},        {"Size2Value", &cParameters::Size2Value, 2048},
      {"PercentageCount", &cParameters::PercentageCount, 1500}, {"SlowDown", &cParameters::SlowDown, 120000},
      {"TimeDifference", &cParameters::TimeDifference, 3600},   {"FtpTimeOut", &cParameters::FtpTimeOut, 1200},
      {"Retry", &cParameters::Retry, 250},
  };
  cSample s;
  s.p.SizeMode = true;
  for (const auto &c : cases) s.p.*c.member = c.value;
  const QString key = QStringLiteral("0123456789abcdef").repeated(10);  // 160 characters
  s.p.DirAes = true;
  s.p.DirAesStorage = 0;
  s.p.DirAesKey = key;
  // `Modified` is cleared after the values are set, so that the check after OK shows that OK
  // stored no change.
  s.p.Modified = false;
  TOptionsDlg dlg(s.p);
  for (const auto &c : cases) {
    auto *edit = dlg.Control<QLineEdit>(QString::fromLatin1(c.name));
    ASSERT_NE(edit, nullptr) << c.name;
    // An empty style sheet means none of these fields is shown as invalid, even though each value
    // is longer than the field allows.
    EXPECT_TRUE(edit->styleSheet().isEmpty()) << c.name;
  }
  ASSERT_TRUE(dlg.OkBtn()->isEnabled());
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  for (const auto &c : cases) EXPECT_EQ(s.p.*c.member, c.value) << c.name;
  EXPECT_EQ(s.p.DirAesKey, key);
  EXPECT_FALSE(s.p.Modified);
}

TEST(OptionsDlg, MdtmQuestionForAnFtpDestination) {
  for (const bool yes : {true, false}) {
    // Each pass uses a fresh sample, so the answer of one pass cannot carry over to the next.
    cSample s;
    s.p.DestType = kDestFtp;
    TOptionsDlg dlg(s.p);
    QString asked;
    dlg.AskYesNo = [&asked, yes](const QString &text) { return asked = text, yes; };
    Type(dlg, "TimeDifference", QStringLiteral("0"));
    dlg.accept();
    EXPECT_EQ(asked, kMdtmQuestion);
    // Answering yes to the question stores 1 instead of the typed 0; answering no keeps the 0.
    EXPECT_EQ(s.p.TimeDifference, yes ? 1 : 0);
  }
}

TEST(OptionsDlg, OpensAtThePageAndGoesToTheLoginsAndBack) {
  cSample s;
  // A stored page outside the range opens the dialog at section 0, tab 0.
  s.p.OptionsPage = 99;
  TOptionsDlg general(s.p);
  EXPECT_EQ(general.Place(), (cOptionsPlace{0, 0}));
  TOptionsDlg ftp(s.p, 48 + 7);
  EXPECT_EQ(ftp.Place(), (cOptionsPlace{3, 7}));
  // The Logins button jumps to section 0, tab 9, and shows a button that leads back; going back
  // returns to the FTP section and hides that button again.
  ftp.LoginsBtn()->click();
  EXPECT_EQ(ftp.Place(), (cOptionsPlace{0, 9}));
  EXPECT_FALSE(ftp.BackToFtpBtn()->isHidden());
  ftp.BackToFtpBtn()->click();
  EXPECT_EQ(ftp.Place().Section, 3);
  EXPECT_TRUE(ftp.BackToFtpBtn()->isHidden());
}

TEST(OptionsDlg, EnablingAndCaptionsFollowTheControls) {
  cSample s;
  TOptionsDlg dlg(s.p);
  auto *invert = dlg.Control<QCheckBox>(QStringLiteral("InvertAge"));
  // Only a mode other than "No limit" enables the invert box.
  Click(dlg, "AgeMode_3");
  EXPECT_TRUE(invert->isEnabled());
  invert->setChecked(true);
  EXPECT_EQ(dlg.Control<QRadioButton>(QStringLiteral("AgeMode_3"))->text(), QStringLiteral("Before the last successful run"));
  Click(dlg, "AgeMode_0");  // "No limit" clears "Invert age"
  EXPECT_FALSE(invert->isEnabled());
  EXPECT_FALSE(invert->isChecked());
  // `Edited()` is the dialog's working copy, and it follows the controls at once.
  EXPECT_EQ(dlg.Edited().AgeMode, 0);
  EXPECT_EQ(dlg.Control<QRadioButton>(QStringLiteral("AgeMode_1"))->text(), QStringLiteral("Not more than"));
  // The orphan rows follow the touch buttons and keep their values while disabled.
  Click(dlg, "Touch_1");
  // With `Touch_1`, only some orphan rows stay enabled; a disabled row keeps its value.
  EXPECT_TRUE(dlg.Control<QComboBox>(QStringLiteral("OrphanModeB"))->isEnabled());
  EXPECT_FALSE(dlg.Control<QComboBox>(QStringLiteral("OrphanModeD1"))->isEnabled());
  EXPECT_EQ(dlg.Control<QComboBox>(QStringLiteral("OrphanModeD1"))->currentIndex(), 0);
  // "Remember this setting" needs "Show key" and is cleared with it.
  Tick(dlg, "DirAes", true);
  dlg.ShowKeyChk()->setChecked(true);
  EXPECT_TRUE(dlg.RememberShowChk()->isEnabled());
  dlg.RememberShowChk()->setChecked(true);
  dlg.ShowKeyChk()->setChecked(false);
  EXPECT_FALSE(dlg.RememberShowChk()->isChecked());
  EXPECT_EQ(dlg.Control<QLineEdit>(QStringLiteral("DirAesKey"))->echoMode(), QLineEdit::Password);
}

TEST(OptionsDlg, RememberedShowKeyIsKeptOnlyWhenTicked) {
  cSample s;
  TOptionsDlg dlg(s.p);
  Tick(dlg, "DirAes", true);
  dlg.ShowKeyChk()->setChecked(true);
  dlg.RememberShowChk()->setChecked(true);
  dlg.accept();
  // Only with both boxes ticked does OK store `DirAesShow`.
  EXPECT_TRUE(s.p.DirAesShow);
}

// A test file decrypter that records what it was asked.
struct cRecordingTestFile final : cKeyTestFile {
  QStringList *asked;
  explicit cRecordingTestFile(QStringList *a) : asked(a) {}
  QString Expand(const QString &text) const override { return text; }
  QString DestinationDirectory() const override { return QStringLiteral("/backup"); }
  // Records `key|file` for each call and returns a path under `/tmp/plain` with the file's last
  // name, so `/backup/a.txt` becomes `/tmp/plain/a.txt`.
  QString Decrypt(const QString &keyText, const QString &fileName) override {
    *asked << keyText + u'|' + fileName;
    return QStringLiteral("/tmp/plain/") + fileName.section(u'/', -1);
  }
};

TEST(OptionsDlg, KeyPageDecryptsTheTestFileWithTheTypedKey) {
  cSample s;
  TOptionsDlg dlg(s.p);
  QStringList asked;
  int made = 0;
  QStringList opened;
  // The factory receives the dialog's edited copy, so the key it sees is the one typed, not the
  // stored one.
  dlg.MakeKeyTestFile = [&asked, &made](cParameters &edited) {
    ++made;
    EXPECT_EQ(edited.DirAesKey, QStringLiteral("0123456789abcdef"));  // the dialog's copy, as typed
    return std::make_unique<cRecordingTestFile>(&asked);
  };
  dlg.OpenPlainCopy = [&opened](const QString &path) { opened << path; };
  dlg.ShowPlace({1, 0});
  dlg.DirectoryTabs()->setCurrentIndex(1);
  QPushButton *decrypt = dlg.DecryptTestFileBtn();
  const struct {
    bool aes;
    const char *key;
    const char *testFile;
    bool enabled;
  } cases[] = {
      {false, "0123456789abcdef", "/backup/a.txt", false},  // no encryption
      {true, "0123456789abcde", "/backup/a.txt", false},    // one character short of 128 bits
      {true, "0123456789abcdef", "", false},                // no test file
      {true, "0123456789abcdef", "/backup/a.txt", true},
  };
  // Only the last case meets all three conditions, so the loop leaves the button enabled for the
  // click that follows.
  for (const auto &c : cases) {
    Tick(dlg, "DirAes", c.aes);
    Type(dlg, "DirAesKey", QString::fromLatin1(c.key));
    Type(dlg, "DirAesTestFileName", QString::fromLatin1(c.testFile));
    EXPECT_EQ(decrypt->isEnabled(), c.enabled) << c.aes << ' ' << c.key << ' ' << c.testFile;
  }
  decrypt->click();
  // F3 on the key page does the same; the decrypter is made once.
  QTest::keyClick(&dlg, Qt::Key_F3);
  // The click and F3 decrypt twice, but the decrypter is made only once and then reused.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(asked, QStringList(2, QStringLiteral("0123456789abcdef|/backup/a.txt")));
  EXPECT_EQ(opened, QStringList(2, QStringLiteral("/tmp/plain/a.txt")));
  // A key kept in a key file is not typed here: nothing to decrypt with.
  dlg.Control<QComboBox>(QStringLiteral("DirAesStorage"))->setCurrentIndex(1);
  // Key storage row 1 (a key file) disables decrypting even though the key field is still filled.
  EXPECT_FALSE(decrypt->isEnabled());
  dlg.reject();
  EXPECT_FALSE(s.p.Modified);
}

TEST(OptionsDlg, CapsLockLabelsFollowTheKeyAtShowingAndAtEveryKey) {
  cSample s;
  TOptionsDlg dlg(s.p);
  bool capsLock = true;
  // Caps Lock is read through this injected function, so the test can switch it on and off.
  dlg.CapsLock = [&capsLock] { return capsLock; };
  QStringList watched;
  for (QLabel *label : dlg.CapsLockLabels()) watched << label->objectName();
  EXPECT_TRUE(watched.contains(QStringLiteral("CapsLockDirAesKey")));
  EXPECT_TRUE(watched.contains(QStringLiteral("CapsLockZipPassword")));
  EXPECT_TRUE(watched.contains(QStringLiteral("CapsLockSrcPassword")));
  EXPECT_TRUE(watched.contains(QStringLiteral("CapsLockDestPassword")));
  dlg.ShowPlace({0, 9});  // "Logins"
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto *label = dlg.Control<QLabel>(QStringLiteral("CapsLockSrcPassword"));
  EXPECT_TRUE(label->isVisible());
  // The state is read when the dialog is shown, so the label is already visible before any key is
  // pressed.
  EXPECT_EQ(label->text(), QStringLiteral("Caps Lock is on."));
  capsLock = false;
  // Each key pressed in a password field reads Caps Lock again and shows or hides the label.
  QTest::keyClick(dlg.Control<QLineEdit>(QStringLiteral("SrcPassword")), Qt::Key_A);
  EXPECT_FALSE(label->isVisible());
  capsLock = true;
  QTest::keyClick(dlg.Control<QLineEdit>(QStringLiteral("SrcPassword")), Qt::Key_B);
  EXPECT_TRUE(label->isVisible());
}

TEST(OptionsDlg, WriteSavesTheDefaultsAndReadShowsThem) {
  cSample s;
  TOptionsDlg dlg(s.p);
  Type(dlg, "FtpTimeOut", QStringLiteral("77"));
  Type(dlg, "PathOffset", QStringLiteral("x"));
  // "Write" saves the dialog's edited values as the user defaults in the options file.
  ASSERT_TRUE(dlg.WriteDefaults());
  // 30 is the sample's own timeout, which the profile still holds.
  EXPECT_EQ(s.p.FtpTimeOut, 30);  // the open profile is not changed by "Write"
  EXPECT_FALSE(s.p.Modified);
  cParameters fresh;
  fresh.Clock = &s.clock;
  fresh.OptionsFile = s.p.OptionsFile;
  // A fresh `cParameters` with the same options file loads the defaults back, showing what was
  // written.
  LoadUserDefaults(fresh);
  EXPECT_EQ(fresh.FtpTimeOut, 77);
  EXPECT_EQ(fresh.PathOffset, QStringLiteral("/x"));  // written with the write-back rules

  Type(dlg, "FtpTimeOut", QStringLiteral("55"));
  // "Read" replaces the typed 55 in both the field and the edited copy, but does not touch the
  // profile.
  dlg.ReadDefaults();
  EXPECT_EQ(dlg.Control<QLineEdit>(QStringLiteral("FtpTimeOut"))->text(), QStringLiteral("77"));
  EXPECT_EQ(dlg.Edited().FtpTimeOut, 77);
  EXPECT_EQ(s.p.FtpTimeOut, 30);  // nothing reaches the profile before OK
}

TEST(OptionsDlg, TestCommandShowsTheExitStatus) {
  cSample s;
  TOptionsDlg dlg(s.p);
  TCommandEditor *editor = dlg.Commands(false);
  const struct {
    const char *command, *outcome;
  } cases[] = {{"true", "Exit status: 0"}, {"false", "Exit status: 1"}, {"no-such-program-pelmar", "Cannot start"}};
  for (const auto &c : cases) {
    editor->CommandEdt()->setText(QString::fromLatin1(c.command));
    // The spy is made before the click, so a finished signal sent at once cannot be missed.
    QSignalSpy finished(editor, &TCommandEditor::TestFinished);
    editor->TestBtn()->click();
    // `count() > 0` covers a signal already sent during the click; otherwise the real command is
    // waited for up to 10 seconds.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000)) << c.command;
    EXPECT_TRUE(editor->OutcomeLbl()->text().startsWith(QString::fromLatin1(c.outcome))) << editor->OutcomeLbl()->text().toStdString();
  }
}

TEST(OptionsDlg, VerifyPathAndReadLabelUseTheMountedDrives) {
  cSample s;
  // Three mounts: a fixed root, a removable stick labelled `STICK`, and `/proc` of type None.
  cFixedMountTable mounts({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QStringLiteral("root"), eDriveType::Fixed},
                           {QStringLiteral("/media/usb"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("STICK"), eDriveType::Removable},
                           {QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), QString(), eDriveType::None}});
  TOptionsDlg dlg(s.p);
  dlg.Mounts = &mounts;
  QStringList reports, messages, offered;
  dlg.ReportPath = [&reports](const QString &key, const QString &path) { reports << key + u' ' + path; };
  dlg.ShowMessage = [&messages](const QString &text) { messages << text; };
  Click(dlg, "ZipTempMode_2");
  for (const char *path : {"/var/tmp", "/media/usb/tmp", "relative/tmp"}) {
    Type(dlg, "ZipTempLocation", QString::fromLatin1(path));
    Click(dlg, "VerifyTempBtn");
  }
  // `/var/tmp` on the fixed root is reported as good, and the relative path as bad; the path on
  // the stick gets no report, only the message checked below.
  EXPECT_EQ(reports, (QStringList{QStringLiteral("GOODPATH /var/tmp"), QStringLiteral("BADPATH relative/tmp")}));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("hard disk or RAM disk"))) << messages[0].toStdString();
  dlg.ChooseDrive = [&offered](const QStringList &drives) { return offered = drives, QStringLiteral("/media/usb"); };
  Click(dlg, "ReadLabelBtn");
  // `/proc` (type None) is not offered, and the label of the chosen drive goes into the edited
  // copy.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("/"), QStringLiteral("/media/usb")}));
  EXPECT_EQ(dlg.Edited().AlternativeLabel, QStringLiteral("STICK"));
}

// Every setting that a profile stores has a control in one of the dialogs. The settings of the
// source and destination dialogs are built elsewhere and are listed here by name.
const QStringList kOwnedBySourceAndDestinationDialogs = {
    QStringLiteral("SrcDrive"),      QStringLiteral("SearchDirectories"), QStringLiteral("ExcludeDirectories"),
    QStringLiteral("CompareFiles"),  QStringLiteral("EnforceFiles"),      QStringLiteral("DeleteFiles"),
    QStringLiteral("ExcludeFiles"),  QStringLiteral("DestType"),          QStringLiteral("DestDrive"),
    QStringLiteral("DestDirectory"), QStringLiteral("DestZipName"),       QStringLiteral("DestServer"),
    QStringLiteral("Variation"),     QStringLiteral("DiskLabel"),         QStringLiteral("DiskFormat"),
    QStringLiteral("DiskEject")};
// Edited by the split & merge dialog (ui/run/spandlg.h), which has its own tests.
const QStringList kOwnedBySpanDialog = {
    QStringLiteral("ZipSplitMergeDrive"), QStringLiteral("ZipMerge"),         QStringLiteral("ZipMergeTouch"),
    QStringLiteral("ZipMergeNotExist"),   QStringLiteral("ZipMergeEject"),    QStringLiteral("ZipMergeNotLast"),
    QStringLiteral("ZipSplit"),           QStringLiteral("ZipSplitTouch"),    QStringLiteral("ZipSplitDifferences"),
    QStringLiteral("ZipSplitWarn"),       QStringLiteral("ZipSplitEject"),    QStringLiteral("ZipSplitNotLast"),
    QStringLiteral("ZipSplitDelete")};
// Edited by the scheduler dialog (schedulerdialog.h), which exists already.
const QStringList kOwnedBySchedulerDialog = {QStringLiteral("Schedule")};

TEST(OptionsDlg, EveryProfileSettingIsReachableFromADialog) {
  cSample s;
  TOptionsDlg options(s.p);
  // `Bound()` lists the settings that have a control in this dialog; the lists above add those
  // edited in other dialogs.
  QStringList reachable = options.Binder().Bound() + kOwnedBySpanDialog + kOwnedBySourceAndDestinationDialogs +
                          kOwnedBySchedulerDialog;
  for (const cSettingInfo &info : SettingRegistry()) {
    // Only settings of the profile group must be reachable.
    if (info.Group != eSettingGroup::Profile) continue;
    EXPECT_TRUE(reachable.contains(info.Name)) << info.Name.toStdString() << " has no control";
  }
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

// Pictures of every page and section (run under Xvfb with PELMAR_SCREENSHOTS set, at
// QT_SCALE_FACTOR 1 and 2).
TEST(OptionsDlg, Screenshots) {
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // Skipped unless the variable names a folder.
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  cSample s;
  // A command and a delay give the before-and-after page rows to show.
  s.p.BeforeCommands.Add(QStringLiteral("mount /media/backup"));
  s.p.BeforeCommands.Add(QString(), 3);
  TOptionsDlg dlg(s.p);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Each picture waits 100 ms after `update()` so the page is painted before it is grabbed.
  const auto shoot = [&](const QString &name) {
    dlg.update();
    QTest::qWait(100);
    EXPECT_TRUE(dlg.grab().save(folder + QStringLiteral("/options-") + name + QStringLiteral(".png")));
  };
  for (int tab = 0; tab < kOptionsGeneralTabCount; ++tab) {
    dlg.ShowPlace({0, tab});
    // General tabs are numbered with two digits, `0-00`, `0-01` and so on, so the files sort in
    // order.
    shoot(QStringLiteral("0-%1").arg(tab, 2, 10, QLatin1Char('0')));
  }
  dlg.ShowPlace({1, 0});
  Tick(dlg, "DirAes", true);
  shoot(QStringLiteral("1-compression"));
  dlg.DirectoryTabs()->setCurrentIndex(1);
  // Caps Lock is forced on so that the warning labels appear, and a decrypter factory that returns
  // none is set.
  dlg.CapsLock = [] { return true; };
  dlg.MakeKeyTestFile = [](cParameters &) -> std::unique_ptr<cKeyTestFile> { return nullptr; };
  Type(dlg, "DirAesKey", QStringLiteral("0123456789abcdef"));
  Type(dlg, "DirAesTestFileName", QStringLiteral("/backup/Documents/letter.odt"));
  dlg.hide();
  dlg.show();  // the Caps Lock labels are read at showing
  shoot(QStringLiteral("1-key"));
  dlg.ShowPlace({2, 0});
  shoot(QStringLiteral("2-zip"));
  dlg.ShowPlace({3, 0});
  // An invalid port makes the picture show the field in red.
  Type(dlg, "FtpPort", QStringLiteral("abc"));
  shoot(QStringLiteral("3-ftp-red-port"));
  // The split & merge dialog is built on the options dialog's edited copy.
  TSpanDlg span(dlg.Edited(), {});
  span.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&span));
  QTest::qWait(100);
  EXPECT_TRUE(span.grab().save(folder + QStringLiteral("/options-span.png")));
}

}  // namespace
}  // namespace pelmar
