// The CD, DVD and Blu-ray wizard: the drives it offers, the drive check, the three tests on a
// folder that stands for a mounted disc (never destroying a file that was there before, never
// leaving the test file behind), the results, and the window driven from start to end.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <unistd.h>

#include "platform/mounts.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"
#include "uiapp.h"
#include "ui/wizards/cdwizarddlg.h"
#include "ui/wizards/cdwizardrules.h"

namespace pelmar {
namespace {

// Tests the optical-drive wizard, first as plain rules and then as a running dialog. OpticalDrives
// keeps the CD-ROM mounts, CheckCdDrive normalises and expands the typed drive, and cDiscTester
// runs Read, Write and Delete on a folder in that order. The tester remembers which test file it
// wrote, so Delete removes only that file. DiscResults turns the three steps into verdicts and a
// message. The dialog tests use a fixed mount table whose only optical drive is a temporary
// folder, plus a scripted UI that records message dialogs instead of showing them.
QByteArray Content(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteContent(const QString &path, const QByteArray &content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QStringList Entries(const QString &folder) {
  // Hidden and system entries are listed too, so no leftover file escapes the emptiness checks;
  // sorting by name lets the result be compared with fixed lists.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CdWizardRules, OffersTheMountedOpticalDrives) {
  // Only entries typed CdRom count, whatever their file system, and they come back in mount-list
  // order.
  const QList<cMount> mounts = {
      {QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), {}, eDriveType::Fixed},
      {QStringLiteral("/media/anna/DISC"), QStringLiteral("/dev/sr0"), QStringLiteral("udf"), {}, eDriveType::CdRom},
      {QStringLiteral("/media/anna/USB"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), {}, eDriveType::Removable},
      {QStringLiteral("/media/anna/DVD"), QStringLiteral("/dev/sr1"), QStringLiteral("iso9660"), {}, eDriveType::CdRom},
  };
  EXPECT_EQ(OpticalDrives(mounts), (QStringList{QStringLiteral("/media/anna/DISC"), QStringLiteral("/media/anna/DVD")}));
  // A list holding only the root file system gives no drive at all.
  EXPECT_TRUE(OpticalDrives(mounts.mid(0, 1)).isEmpty());
}

TEST(CdWizardRules, DriveCheck) {
  // Stands in for variable expansion: only %DISC% is known, and any other text stays as typed.
  const auto expand = [](const QString &text) {
    return QString(text).replace(QStringLiteral("%DISC%"), QStringLiteral("/media/anna/DISC"));
  };
  // Drive is the typed text normalised: a trailing slash and doubled slashes are dropped and a
  // leading slash is added. A %VAR% stays in Drive and is replaced in Expanded. Empty text and an
  // unknown variable are both invalid.
  const struct {
    const char *typed, *drive, *expanded;
    bool valid;
  } cases[] = {
      {"/media/anna/DISC", "/media/anna/DISC", "/media/anna/DISC", true},
      {"/media/anna/DISC/", "/media/anna/DISC", "/media/anna/DISC", true},
      {"media//anna/DISC", "/media/anna/DISC", "/media/anna/DISC", true},
      {"%DISC%", "%DISC%", "/media/anna/DISC", true},
      {"", "", "", false},
      {"%NOTHING%", "%NOTHING%", "%NOTHING%", false},
  };
  for (const auto &c : cases) {
    const cDriveCheck check = CheckCdDrive(QString::fromUtf8(c.typed), expand);
    EXPECT_EQ(check.Drive, QString::fromUtf8(c.drive)) << c.typed;
    EXPECT_EQ(check.Expanded, QString::fromUtf8(c.expanded)) << c.typed;
    EXPECT_EQ(check.Valid, c.valid) << c.typed;
  }
}

TEST(CdWizardRules, TheThreeTestsLeaveNothingBehind) {
  test::cTestDir disc;
  cDiscTester tester(disc.path());
  const cDiscTestStep read = tester.Read();
  EXPECT_TRUE(read.Passed) << read.Text.toStdString();
  // Read reports the free space of the folder as text ending in " MB free".
  EXPECT_TRUE(read.Text.endsWith(QStringLiteral(" MB free"))) << read.Text.toStdString();
  const cDiscTestStep write = tester.Write();
  ASSERT_TRUE(write.Passed) << write.Text.toStdString();
  const QString file = disc.file(QStringLiteral("Pelmar Test.txt"));
  EXPECT_EQ(tester.TestFile(), file);
  // The test file holds a single exclamation mark and is named inside the tested folder.
  EXPECT_EQ(Content(file), QByteArray("!"));
  EXPECT_EQ(write.Text, QStringLiteral("File \"%1\" written.").arg(file));
  const cDiscTestStep remove = tester.Delete();
  EXPECT_TRUE(remove.Passed) << remove.Text.toStdString();
  EXPECT_EQ(remove.Text, QStringLiteral("File \"%1\" deleted.").arg(file));
  // After Delete the folder is empty again, so the three steps left nothing behind.
  EXPECT_TRUE(Entries(disc.path()).isEmpty());
}

TEST(CdWizardRules, AFileOfTheTestFilesNameIsNeverDestroyed) {
  test::cTestDir disc;
  // With the plain name, the second numbered name and a dangling link already present, Write must
  // pick the first free numbered name, number 4 here.
  WriteContent(disc.file(QStringLiteral("Pelmar Test.txt")), "the user's own notes");
  WriteContent(disc.file(QStringLiteral("Pelmar Test 2.txt")), "more notes");
  // A link of the name, even one that points nowhere, is left alone too.
  ASSERT_EQ(::symlink("nowhere", disc.file(QStringLiteral("Pelmar Test 3.txt")).toLocal8Bit().constData()), 0);
  cDiscTester tester(disc.path());
  const cDiscTestStep write = tester.Write();
  ASSERT_TRUE(write.Passed) << write.Text.toStdString();
  EXPECT_EQ(tester.TestFile(), disc.file(QStringLiteral("Pelmar Test 4.txt")));
  // Written twice (the user went back a page): the first test file does not stay behind.
  ASSERT_TRUE(tester.Write().Passed);
  // Delete has to remove whatever both writes left, so that only the three pre-existing names
  // remain below.
  EXPECT_TRUE(tester.Delete().Passed);
  EXPECT_EQ(Content(disc.file(QStringLiteral("Pelmar Test.txt"))), QByteArray("the user's own notes"));
  EXPECT_EQ(Content(disc.file(QStringLiteral("Pelmar Test 2.txt"))), QByteArray("more notes"));
  EXPECT_TRUE(QFileInfo(disc.file(QStringLiteral("Pelmar Test 3.txt"))).isSymLink());
  EXPECT_EQ(Entries(disc.path()),
            (QStringList{QStringLiteral("Pelmar Test 2.txt"), QStringLiteral("Pelmar Test 3.txt"),
                         QStringLiteral("Pelmar Test.txt")}));
}

TEST(CdWizardRules, AReadOnlyDiscFailsWriteAndDelete) {
  // Directory permission bits do not stop root, so the write would succeed and the test would
  // prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  test::cTestDir disc;
  WriteContent(disc.file(QStringLiteral("kept.txt")), "kept");
  // Read and execute only: the folder can be listed, but no entry can be created in it.
  ASSERT_TRUE(QFile::setPermissions(disc.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  cDiscTester tester(disc.path());
  EXPECT_TRUE(tester.Read().Passed);
  const cDiscTestStep write = tester.Write();
  const cDiscTestStep remove = tester.Delete();
  // Write permission comes back before any check runs, so the temporary folder can still be
  // removed afterwards.
  QFile::setPermissions(disc.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(write.Passed);
  EXPECT_FALSE(write.Text.isEmpty());
  EXPECT_FALSE(remove.Passed);
  // Write failed, so there is no test file, and Delete says so rather than touching kept.txt.
  EXPECT_EQ(remove.Text, QStringLiteral("No test file was written."));
  EXPECT_EQ(Entries(disc.path()), QStringList{QStringLiteral("kept.txt")});
}

TEST(CdWizardRules, AMissingDriveFailsTheReadTest) {
  cDiscTester tester(QStringLiteral("/nonexistent-pelmar-disc"));
  const cDiscTestStep read = tester.Read();
  EXPECT_FALSE(read.Passed);
  EXPECT_FALSE(read.Text.isEmpty());
  // Write fails as well, because the folder does not exist.
  EXPECT_FALSE(tester.Write().Passed);
}

TEST(CdWizardRules, Results) {
  // pass and fail differ only in their second field, which is the one each verdict follows.
  const cDiscTestStep pass{true, true, {}}, fail{true, false, {}};
  const struct {
    cDiscTestStep read, write, remove;
    bool all;
    QStringList verdicts;
  } cases[] = {
      {pass, pass, pass, true, {"passed", "passed", "passed"}},
      {pass, fail, fail, false, {"passed", "failed", "failed"}},
      {fail, pass, pass, false, {"failed", "passed", "passed"}},
      {pass, pass, fail, false, {"passed", "passed", "failed"}},
  };
  for (const auto &c : cases) {
    // AllPassed needs all three steps. Each verdict follows its own step, and the message opens
    // with "Congratulations" only when all passed, otherwise with an apology.
    const cDiscResults results = DiscResults(c.read, c.write, c.remove);
    EXPECT_EQ(results.AllPassed, c.all);
    EXPECT_EQ(results.Verdicts, c.verdicts);
    EXPECT_EQ(results.Text.startsWith(QStringLiteral("Congratulations")), c.all);
    EXPECT_EQ(results.Text.startsWith(QStringLiteral("I'm sorry")), !c.all);
  }
  // The drive is handed back only when both flags are true; either flag false gives an empty
  // string.
  EXPECT_EQ(CdWizardResultDrive(true, true, QStringLiteral("/media/d")), QStringLiteral("/media/d"));
  EXPECT_TRUE(CdWizardResultDrive(false, true, QStringLiteral("/media/d")).isEmpty());
  EXPECT_TRUE(CdWizardResultDrive(true, false, QStringLiteral("/media/d")).isEmpty());
}

// Each test gets a fresh temporary folder registered as the only CD-ROM mount besides the root,
// plus default profile parameters and a scripted UI. UiApp must run before any widget is made.
class CdWizardWindowTest : public ::testing::Test {
 protected:
  CdWizardWindowTest() {
    test::UiApp();
    mounts.Set({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), {}, eDriveType::Fixed},
                {disc.path(), QStringLiteral("/dev/sr0"), QStringLiteral("udf"), {}, eDriveType::CdRom}});
    p.SetProfileDefaults();
  }
  test::cTestDir disc;
  cFixedMountTable mounts;
  cParameters p;
  test::cScriptedRunUi ui;
};

TEST_F(CdWizardWindowTest, FromStartToEnd) {
  // The mount table passed in replaces the system's, so the drive list offers only the temporary
  // folder.
  TWizardCDDlg dlg(p, ui, nullptr, &mounts);
  auto *drives = dlg.findChild<QComboBox *>(QStringLiteral("DriveCbo"));
  ASSERT_NE(drives, nullptr);
  EXPECT_EQ(drives->count(), 1);
  EXPECT_EQ(drives->currentText(), disc.path());
  // There is no page of packet-writing tools: Back from "Select Drive" returns to "Welcome!".
  dlg.GoNext();
  EXPECT_EQ(dlg.Page(), kCdSelectDrive);
  dlg.GoBack();
  EXPECT_EQ(dlg.Page(), kCdWelcome);
  // Each GoNext should land on the next page of this list. By the time the Write page shows, its
  // test file has already been written.
  const int pictures[] = {kCdWelcome, kCdSelectDrive, kCdPreparations, kCdRead, kCdWrite, kCdDelete, kCdResults};
  for (int page : pictures) {
    EXPECT_EQ(dlg.Page(), page);
    EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-cd-%1").arg(page)));
    if (page == kCdWrite) {
      EXPECT_EQ(Content(disc.file(QStringLiteral("Pelmar Test.txt"))), QByteArray("!"));
    }
    dlg.GoNext();
  }
  // Every step recorded by the dialog passed, which is what ticks the destination box and gives
  // the congratulation text.
  for (const cDiscTestStep &test : dlg.Tests()) EXPECT_TRUE(test.Passed) << test.Text.toStdString();
  EXPECT_TRUE(dlg.findChild<QCheckBox *>(QStringLiteral("DestinationChk"))->isChecked());
  EXPECT_TRUE(dlg.findChild<QLabel *>(QStringLiteral("ResultLbl"))->text().startsWith(QStringLiteral("Congratulations")));
  EXPECT_TRUE(dlg.ResultDrive().isEmpty());  // not yet confirmed
  dlg.Finish();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Finish accepts the dialog, and with the box ticked and all tests passed the tested folder
  // comes back as the drive.
  EXPECT_EQ(dlg.ResultDrive(), disc.path());
  // The Delete page removed the test file, leaving the folder as empty as it started.
  EXPECT_TRUE(Entries(disc.path()).isEmpty());
  // Unticked, the wizard hands no drive back.
  dlg.findChild<QCheckBox *>(QStringLiteral("DestinationChk"))->setChecked(false);
  EXPECT_TRUE(dlg.ResultDrive().isEmpty());
}

TEST_F(CdWizardWindowTest, BadDriveStaysOnThePage) {
  TWizardCDDlg dlg(p, ui, nullptr, &mounts);
  dlg.GoNext();
  // Empty drive text fails CheckCdDrive, so Next reports BADDRIVE and stays on the page.
  dlg.findChild<QComboBox *>(QStringLiteral("DriveCbo"))->setEditText(QString());
  dlg.GoNext();
  EXPECT_EQ(dlg.Page(), kCdSelectDrive);
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_EQ(ui.Dialogs.back().key, QStringLiteral("BADDRIVE"));
}

TEST_F(CdWizardWindowTest, CancelAfterTheWriteTestTakesTheTestFileAway) {
  // A file already bears the test file's plain name, so the wizard has to write under another
  // name.
  WriteContent(disc.file(QStringLiteral("Pelmar Test.txt")), "already there");
  {
    TWizardCDDlg dlg(p, ui, nullptr, &mounts);
    // Four steps reach the Write page, where the new test file now sits beside the existing one.
    for (int i = 0; i < 4; ++i) dlg.GoNext();
    EXPECT_EQ(dlg.Page(), kCdWrite);
    EXPECT_EQ(Entries(disc.path()).size(), 2);
    dlg.reject();
    EXPECT_TRUE(dlg.ResultDrive().isEmpty());
  }
  // Cancelling, then destroying the dialog at the block's end, removes the test file, while the
  // existing file keeps its name and content.
  EXPECT_EQ(Entries(disc.path()), QStringList{QStringLiteral("Pelmar Test.txt")});
  EXPECT_EQ(Content(disc.file(QStringLiteral("Pelmar Test.txt"))), QByteArray("already there"));
}

TEST_F(CdWizardWindowTest, NoDiscMounted) {
  // A table with no optical drive leaves the list empty, shows a notice, and keeps Next on the
  // drive page.
  cFixedMountTable none({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), {}, eDriveType::Fixed}});
  TWizardCDDlg dlg(p, ui, nullptr, &none);
  // The dialog is shown, because isVisible is true only once the window itself is visible.
  dlg.show();
  dlg.GoNext();
  EXPECT_EQ(dlg.findChild<QComboBox *>(QStringLiteral("DriveCbo"))->count(), 0);
  EXPECT_TRUE(dlg.findChild<QLabel *>(QStringLiteral("NoDiscLbl"))->isVisible());
  EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-cd-nodisc")));
  dlg.GoNext();
  EXPECT_EQ(dlg.Page(), kCdSelectDrive);
}

}  // namespace
}  // namespace pelmar
