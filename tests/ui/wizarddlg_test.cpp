// The backup and synchronisation wizards as windows, driven page by page from start to end:
// the profile they save is read back with "pelmar6-cli dump" and run with "pelmar6-cli run"
// over a small tree. Also the checks on leaving a page (BADPATH, FILEEXISTS with No as its
// default), the file list, the lights, the warning before a synchronisation that deletes on
// both sides, "Show contents", and a save that fails. With PELMAR_SCREENSHOTS set, every page
// is saved as a picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"
#include "profiledump.h"
#include "uiapp.h"
#include "ui/wizards/wizarddlg.h"

namespace pelmar {
namespace {

using test::Dump;

// Drives the backup and synchronisation wizards through their pages with every outside service
// replaced. Each saved profile is read back as JSON with Dump, and two tests also run it with the
// command-line tool to see the files arrive. The fixture builds a temporary home whose Documents
// folder holds two files, points HOME and XDG_CONFIG_HOME there through a fixed environment, and
// gives cParameters a real clock. Prepare must be called on each dialog before use. NextTo moves
// forward one page at a time and fails if a page refuses to be left.
QStringList Strings(const QJsonValue &value) {
  QStringList list;
  // A value that is not an array gives an empty list.
  for (const QJsonValue &entry : value.toArray()) list << entry.toString();
  return list;
}

void WriteContent(const QString &path, const QByteArray &content) {
  // Parent folders are made first, so a file in a nested folder can be written in one call.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray Content(const QString &path) {
  QFile file(path);
  // A missing file reads as "<missing>", so a comparison fails with a readable value.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class WizardDlgTest : public ::testing::Test {
 protected:
  WizardDlgTest() {
    test::UiApp();
    // Makes the fake home, config, temporary and destination folders that the wizard and the
    // command-line run use.
    for (const char *sub : {"home/Documents", "config", "tmp", "dest"}) QDir().mkpath(dir.file(QString::fromLatin1(sub)));
    env.Set(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.Set(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    p.Clock = &clock;
    p.Env = &env;
    // The options file path points inside the test's own config folder.
    p.OptionsFile = dir.file(QStringLiteral("config/Pelmar6.ini"));
    p.SetProfileDefaults();
    WriteContent(dir.file(QStringLiteral("home/Documents/letter.txt")), "Dear Anna");
    WriteContent(dir.file(QStringLiteral("home/Documents/Taxes/2026.pdf")), "numbers");
  }

  // The wizard with every outside service replaced: folders and files are typed, programs and
  // launchers recorded, the drive of every path is "/".
  void Prepare(TWizardDlg &dlg) {
    // Every path resolves to the drive "/", which the dump then shows as SrcDrive and DestDrive.
    dlg.DriveOf = [](const QString &) { return QStringLiteral("/"); };
    // Each start is recorded as one list, with the program first and its arguments after it.
    dlg.RunProgram = [this](const QString &program, const QStringList &arguments) {
      started << (QStringList{program} + arguments);
    };
    // Shortcut creation always succeeds here and is recorded by profile path.
    dlg.CreateShortcut = [this](const QString &profile) {
      shortcuts << profile;
      return cError::none();
    };
    dlg.ShowHelp = [this](const QString &keyword) { help << keyword; };
  }

  template <typename T>
  T *Find(TWizardDlg &dlg, const char *name) {
    // A missing widget fails the test but still returns nullptr, so callers that use the result at
    // once depend on that check.
    T *widget = dlg.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Goes from the current page to `page` with "&Next >", saving a picture of every page passed.
  void NextTo(TWizardDlg &dlg, int page, const QString &picturePrefix = {}) {
    // Each step must move exactly one page forward. A failing ASSERT_EQ returns only from this
    // helper, so the loop stops but the calling test carries on. Pictures are named by prefix and
    // by the page being left.
    while (dlg.Page() < page) {
      const int before = dlg.Page();
      if (!picturePrefix.isEmpty()) {
        EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("%1-%2").arg(picturePrefix).arg(before)));
      }
      dlg.GoNext();
      ASSERT_EQ(dlg.Page(), before + 1) << "stuck on page " << before;
    }
  }

  // pelmar6-cli run with the user's folders inside the test folder; returns the exit code.
  int RunWithCli(const QString &profile) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME, XDG_CONFIG_HOME and TMPDIR point into the test folder, so the run sees the same
    // folders the wizard used.
    environment.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    // The tool's path comes from the PELMAR_CLI_PATH macro.
    process.start(QStringLiteral(PELMAR_CLI_PATH), {QStringLiteral("run"), profile, QStringLiteral("--yes")});
    // A run longer than two minutes is killed and reported as -1.
    if (!process.waitForFinished(120000)) {
      process.kill();
      process.waitForFinished();
      return -1;
    }
    return process.exitCode();
  }

  test::cTestDir dir;
  cSystemClock clock;
  cFixedEnvironment env;
  cParameters p;
  test::cScriptedRunUi ui;
  // One entry per program started through RunProgram.
  QList<QStringList> started;
  QStringList shortcuts, help;
};

// Only the destination is typed in this test, and every other page keeps its default. The source
// defaults to the Documents folder with a trailing slash, and the profile is saved in that same
// folder.
TEST_F(WizardDlgTest, BackupWizardWithItsDefaultsBuildsAProfileThatRuns) {
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  const QString documents = dir.file(QStringLiteral("home/Documents/"));
  const QString saved = documents + QStringLiteral("My Backup Profile.pel");
  EXPECT_EQ(Find<QLineEdit>(dlg, "PathEdt")->text(), documents);
  EXPECT_EQ(Find<QLineEdit>(dlg, "SaveEdt")->text(), saved);
  EXPECT_NE(Find<QPushButton>(dlg, "CdBtn"), nullptr);
  NextTo(dlg, kPageDestination, QStringLiteral("wizard-backup"));
  Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
  NextTo(dlg, kPageEnd, QStringLiteral("wizard-backup"));
  // The destination gains a trailing slash once its page has been left.
  EXPECT_EQ(Find<QLineEdit>(dlg, "DestinationEdt")->text(), dir.file(QStringLiteral("dest/")));
  EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-backup-%1").arg(kPageEnd)));
  EXPECT_FALSE(Find<QPushButton>(dlg, "NextBtn")->isVisible());
  EXPECT_TRUE(Find<QPushButton>(dlg, "FinishBtn")->isVisible());
  EXPECT_FALSE(Find<QLabel>(dlg, "EndWarningLbl")->isVisible());
  dlg.Finish();
  EXPECT_EQ(dlg.Answer(), kAnswerYes);
  EXPECT_TRUE(dlg.ViewWanted());
  // A successful save makes the file current, puts it first among the recent files and clears
  // Modified. With no fast access chosen, it fills no top-profile slot and creates no shortcut.
  EXPECT_EQ(p.CurrentFileName, saved);
  EXPECT_EQ(p.OldFiles[0], saved);
  EXPECT_FALSE(p.Modified);
  for (const QString &slot : p.TopProfile) EXPECT_TRUE(slot.isEmpty());
  EXPECT_TRUE(shortcuts.isEmpty());

  const QJsonObject dump = Dump(saved);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump[QStringLiteral("SrcDrive")].toString(), QStringLiteral("/"));
  // The source is stored as the folder followed by an asterisk, and files are compared with *.*.
  EXPECT_EQ(Strings(dump[QStringLiteral("SearchDirectories")]), QStringList{documents + u'*'});
  EXPECT_EQ(Strings(dump[QStringLiteral("CompareFiles")]), QStringList{QStringLiteral("*.*")});
  EXPECT_EQ(dump[QStringLiteral("DestDrive")].toString(), QStringLiteral("/"));
  EXPECT_EQ(dump[QStringLiteral("DestDirectory")].toString(), dir.file(QStringLiteral("dest/")));
  // Each toBool or toInt default is the opposite of the expected value, so a missing key fails
  // instead of passing by chance.
  EXPECT_EQ(dump[QStringLiteral("TouchSrc")].toBool(true), false);
  EXPECT_EQ(dump[QStringLiteral("TouchDest")].toBool(false), true);
  EXPECT_EQ(dump[QStringLiteral("DestType")].toInt(-1), 0);

  // The run copies the top file and the nested one into the destination with their content.
  ASSERT_EQ(RunWithCli(saved), 0);
  EXPECT_EQ(Content(dir.file(QStringLiteral("dest/letter.txt"))), QByteArray("Dear Anna"));
  EXPECT_EQ(Content(dir.file(QStringLiteral("dest/Taxes/2026.pdf"))), QByteArray("numbers"));
}

TEST_F(WizardDlgTest, BackupWizardWithEveryOptionAndSomeFiles) {
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  NextTo(dlg, kPageFiles);
  Find<QCheckBox>(dlg, "PathChk");
  auto *add = Find<QPushButton>(dlg, "AddBtn");
  auto *remove = Find<QPushButton>(dlg, "RemoveBtn");
  auto *typed = Find<QLineEdit>(dlg, "FilesCbo");
  auto *list = Find<QListWidget>(dlg, "FilesLst");
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(remove->isEnabled());
  // Add stays disabled while the typed text is empty, even with the second file option chosen.
  Find<QRadioButton>(dlg, "Files2Rdo")->setChecked(true);
  EXPECT_FALSE(add->isEnabled());
  // The text in parentheses is dropped and the mask is lower-cased, as the list item below shows.
  typed->setText(QStringLiteral("*.TXT (Text files)"));
  EXPECT_TRUE(add->isEnabled());
  add->click();
  typed->setText(QStringLiteral("*.DOC (again)"));
  add->click();  // the same mask as "*.doc (Word documents)": not added
  // The list starts with five masks, so the one accepted add makes six, with the new mask last.
  ASSERT_EQ(list->count(), 6);
  EXPECT_EQ(list->item(5)->text(), QStringLiteral("*.txt"));
  // Row 0 holds the *.doc mask, which is absent from the dump below once it is removed.
  list->setCurrentRow(0);
  EXPECT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(list->count(), 5);
  EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-backup-files-some")));
  NextTo(dlg, kPageDestination);
  Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
  NextTo(dlg, kPageOptions);
  // With all three options ticked on the backup wizard, the deletes-on-both-sides warning stays
  // hidden.
  for (const char *name : {"Options1Chk", "Options2Chk", "Options3Chk"}) Find<QCheckBox>(dlg, name)->setChecked(true);
  EXPECT_FALSE(Find<QLabel>(dlg, "OptionsWarningLbl")->isVisible());
  NextTo(dlg, kPageEnd);
  // Unticking both end boxes turns the answer to No and ViewWanted to false.
  Find<QCheckBox>(dlg, "End1Chk")->setChecked(false);
  Find<QCheckBox>(dlg, "End2Chk")->setChecked(false);
  dlg.Finish();
  EXPECT_EQ(dlg.Answer(), kAnswerNo);
  EXPECT_FALSE(dlg.ViewWanted());
  const QJsonObject dump = Dump(p.CurrentFileName);
  EXPECT_EQ(Strings(dump[QStringLiteral("CompareFiles")]),
            (QStringList{QStringLiteral("*.mdb"), QStringLiteral("*.pdf"), QStringLiteral("*.ppt"), QStringLiteral("*.txt"),
                         QStringLiteral("*.xls")}));
  EXPECT_EQ(dump[QStringLiteral("OrphanModeD2")].toInt(), 2);
  // With every option on, DestType moves from the default test's 0 to 1, and a zip name is set.
  EXPECT_EQ(dump[QStringLiteral("DestType")].toInt(), 1);
  EXPECT_EQ(dump[QStringLiteral("DestZipName")].toString(), QStringLiteral("My Backup.zip"));
  EXPECT_TRUE(dump[QStringLiteral("AutoHook")].toBool());
}

TEST_F(WizardDlgTest, SynchronizationWizardWarnsAndBuildsAProfileThatRuns) {
  TWizardSynchronizationDlg dlg(p, ui);
  Prepare(dlg);
  // Only the backup wizard offers the CD button.
  EXPECT_EQ(dlg.findChild<QPushButton *>(QStringLiteral("CdBtn")), nullptr);
  NextTo(dlg, kPageDestination, QStringLiteral("wizard-sync"));
  Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
  NextTo(dlg, kPageOptions, QStringLiteral("wizard-sync"));
  // The default deletes on both sides, and the wizard says so before anything is saved.
  auto *warning = Find<QLabel>(dlg, "OptionsWarningLbl");
  EXPECT_TRUE(warning->isVisible());
  EXPECT_TRUE(warning->text().contains(QStringLiteral("deletes files on both sides")));
  EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-sync-%1").arg(kPageOptions)));
  Find<QCheckBox>(dlg, "Options1Chk")->setChecked(false);
  EXPECT_FALSE(warning->isVisible());
  Find<QCheckBox>(dlg, "Options1Chk")->setChecked(true);
  EXPECT_TRUE(warning->isVisible());
  // The default name of the synchronisation profile, in the same Documents folder.
  const QString saved = dir.file(QStringLiteral("home/Documents/My Synchronization Profile.pel"));
  NextTo(dlg, kPageEnd, QStringLiteral("wizard-sync"));
  EXPECT_TRUE(Find<QLabel>(dlg, "EndWarningLbl")->isVisible());
  EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-sync-%1").arg(kPageEnd)));
  EXPECT_FALSE(QFile::exists(saved));  // warned before saving
  dlg.Finish();
  EXPECT_EQ(dlg.Answer(), kAnswerYes);
  const QJsonObject dump = Dump(saved);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_TRUE(dump[QStringLiteral("TouchSrc")].toBool());
  EXPECT_TRUE(dump[QStringLiteral("TouchDest")].toBool());
  EXPECT_EQ(dump[QStringLiteral("OrphanModeB")].toInt(), 5);
  EXPECT_TRUE(dump[QStringLiteral("DoubleModificationsWarn")].toBool());
  EXPECT_FALSE(dump[QStringLiteral("DeleteEmptySrcDirs")].toBool(true));

  // A file that exists only on the destination side must reach the source, which shows that the
  // run works in both directions.
  WriteContent(dir.file(QStringLiteral("dest/from the notebook.txt")), "notebook");
  ASSERT_EQ(RunWithCli(saved), 0);
  EXPECT_EQ(Content(dir.file(QStringLiteral("dest/letter.txt"))), QByteArray("Dear Anna"));
  EXPECT_EQ(Content(dir.file(QStringLiteral("home/Documents/from the notebook.txt"))), QByteArray("notebook"));
}

TEST_F(WizardDlgTest, BadPathsStayOnThePage) {
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  NextTo(dlg, kPageSource);
  auto *path = Find<QLineEdit>(dlg, "PathEdt");
  // A relative name, empty text and a path with .. are each refused with BADPATH, and the wizard
  // stays on the page.
  for (const QString &bad : {QStringLiteral("Documents"), QString(), QStringLiteral("/home/../etc")}) {
    path->setText(bad);
    dlg.GoNext();
    EXPECT_EQ(dlg.Page(), kPageSource) << bad.toStdString();
    ASSERT_FALSE(ui.Dialogs.empty());
    EXPECT_EQ(ui.Dialogs.back().key, QStringLiteral("BADPATH"));
  }
  path->setText(dir.file(QStringLiteral("home")));
  NextTo(dlg, kPageDestination);
  // Counting the reports first shows that the empty destination adds exactly one dialog.
  const std::size_t reports = ui.Dialogs.size();
  dlg.GoNext();  // the destination is still empty
  EXPECT_EQ(dlg.Page(), kPageDestination);
  EXPECT_EQ(ui.Dialogs.size(), reports + 1);
  EXPECT_EQ(ui.Dialogs.back().key, QStringLiteral("BADPATH"));
  // Back always goes one page back, without a check; the lights stay on.
  dlg.GoBack();
  EXPECT_EQ(dlg.Page(), kPageFiles);
  // The Destination light stays on after going back; Options was never reached, so its light is
  // off.
  EXPECT_TRUE(dlg.Steps().LightOn(kPageDestination));
  EXPECT_FALSE(dlg.Steps().LightOn(kPageOptions));
}

TEST_F(WizardDlgTest, ExistingProfileIsOverwrittenOnlyWhenYesIsPressed) {
  const QString saved = dir.file(QStringLiteral("home/Documents/My Backup Profile.pel"));
  WriteContent(saved, "an older profile");
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  NextTo(dlg, kPageDestination);
  Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
  NextTo(dlg, kPageSave);
  // The scripted UI answers FILEEXISTS with No.
  ui.AnswersFor[QStringLiteral("FILEEXISTS")] = {kAnswerNo};
  dlg.GoNext();
  EXPECT_EQ(dlg.Page(), kPageSave);
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_EQ(ui.Dialogs.back().key, QStringLiteral("FILEEXISTS"));
  // Enter presses the default button, and the default never overwrites.
  EXPECT_EQ(ui.Dialogs.back().defaultAnswer, kAnswerNo);
  // After No, the old file keeps its content.
  EXPECT_EQ(Content(saved), QByteArray("an older profile"));
  ui.AnswersFor[QStringLiteral("FILEEXISTS")] = {kAnswerYes};
  dlg.GoNext();
  // With Yes, the file is overwritten and the wizard moves on to the access page.
  EXPECT_EQ(dlg.Page(), kPageAccess);
  NextTo(dlg, kPageEnd);
  dlg.Finish();
  // TouchSrc is false, as in the default backup dump, so the old text was replaced by a real
  // profile.
  EXPECT_EQ(Dump(saved)[QStringLiteral("TouchSrc")].toBool(true), false);
}

TEST_F(WizardDlgTest, FastAccessAfterASavedAndAFailedSave) {
  {
    TWizardBackupDlg dlg(p, ui);
    Prepare(dlg);
    NextTo(dlg, kPageDestination);
    Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
    NextTo(dlg, kPageAccess);
    // With both fast-access boxes ticked, the profile fills the first top slot, with its base name
    // as the description, and gets one shortcut.
    Find<QCheckBox>(dlg, "Access1Chk")->setChecked(true);
    Find<QCheckBox>(dlg, "Access2Chk")->setChecked(true);
    NextTo(dlg, kPageEnd);
    dlg.Finish();
    EXPECT_TRUE(dlg.Outcome().Saved);
    EXPECT_EQ(p.TopProfile[0], dir.file(QStringLiteral("home/Documents/My Backup Profile.pel")));
    EXPECT_EQ(p.TopDescription[0], QStringLiteral("My Backup Profile"));
    EXPECT_EQ(shortcuts, QStringList{p.CurrentFileName});
  }
  // The same with a save path below a file: "Error writing", and nothing points at the file.
  WriteContent(dir.file(QStringLiteral("blocker")), "a file, not a folder");
  shortcuts.clear();
  TWizardSynchronizationDlg dlg(p, ui);
  Prepare(dlg);
  NextTo(dlg, kPageDestination);
  Find<QLineEdit>(dlg, "DestinationEdt")->setText(dir.file(QStringLiteral("dest")));
  NextTo(dlg, kPageSave);
  // A save path below a plain file cannot be created, so the save fails.
  Find<QLineEdit>(dlg, "SaveEdt")->setText(dir.file(QStringLiteral("blocker/My Synchronization Profile.pel")));
  NextTo(dlg, kPageAccess);
  Find<QCheckBox>(dlg, "Access1Chk")->setChecked(true);
  Find<QCheckBox>(dlg, "Access2Chk")->setChecked(true);
  NextTo(dlg, kPageEnd);
  dlg.Finish();
  EXPECT_FALSE(dlg.Outcome().Saved);
  // The failure is reported once, as a timed error.
  ASSERT_EQ(ui.TimedErrors.size(), 1u);
  EXPECT_EQ(ui.TimedErrors[0].what, QStringLiteral("Error writing"));
  // No top slot and no shortcut point at the failed file. The recent list still starts with the
  // first profile, and Modified stays set because nothing was saved.
  EXPECT_TRUE(p.TopProfile[1].isEmpty());
  EXPECT_TRUE(shortcuts.isEmpty());
  EXPECT_EQ(p.OldFiles[0], dir.file(QStringLiteral("home/Documents/My Backup Profile.pel")));
  EXPECT_TRUE(p.Modified);
}

TEST_F(WizardDlgTest, ShowContentsStartsTheFileManagerWithTheFolderAsOneArgument) {
  // A folder name with quotes and a shell substitution. It must reach the opener as a single
  // argument, as typed, with a trailing slash.
  const QString odd = dir.file(QStringLiteral("home/My \"odd\" $(folder)"));
  QDir().mkpath(odd);
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  NextTo(dlg, kPageSource);
  Find<QLineEdit>(dlg, "PathEdt")->setText(odd);
  Find<QPushButton>(dlg, "PathShowBtn")->click();
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0], (QStringList{QStringLiteral("xdg-open"), odd + u'/'}));
  // A text that is no absolute folder (an option for the opener, a relative name) starts nothing.
  for (const char *typed : {"--help", "-rf", "Documents", "/home/../etc"}) {
    Find<QLineEdit>(dlg, "PathEdt")->setText(QString::fromLatin1(typed));
    Find<QPushButton>(dlg, "PathShowBtn")->click();
    EXPECT_EQ(started.size(), 1) << typed;
  }
  // Each of the four refused texts reports BADPATH exactly once.
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog BADPATH")), 4);
}

TEST_F(WizardDlgTest, BrowsingAndTheCdWizard) {
  TWizardBackupDlg dlg(p, ui);
  Prepare(dlg);
  QStringList titles;
  // Records each dialog title and always returns the destination folder.
  dlg.ChooseFolder = [&](const QString &title, const QString &) {
    titles << title;
    return dir.file(QStringLiteral("dest"));
  };
  dlg.ChooseSaveFile = [&](const QString &) { return dir.file(QStringLiteral("chosen.pel")); };
  // The CD wizard stub returns a drive, and the destination field takes it with a trailing slash.
  dlg.OpenCdWizard = [] { return QStringLiteral("/media/anna/DISC"); };
  Find<QPushButton>(dlg, "PathBrowseBtn")->click();
  EXPECT_EQ(Find<QLineEdit>(dlg, "PathEdt")->text(), dir.file(QStringLiteral("dest/")));
  Find<QPushButton>(dlg, "DestinationBrowseBtn")->click();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Please select the source path:"),
                                 QStringLiteral("Please select the destination path:")}));
  Find<QPushButton>(dlg, "CdBtn")->click();
  EXPECT_EQ(Find<QLineEdit>(dlg, "DestinationEdt")->text(), QStringLiteral("/media/anna/DISC/"));
  Find<QPushButton>(dlg, "SaveBrowseBtn")->click();
  EXPECT_EQ(Find<QLineEdit>(dlg, "SaveEdt")->text(), dir.file(QStringLiteral("chosen.pel")));
  // Cancel changes nothing.
  const QString before = p.CurrentFileName;
  dlg.reject();
  EXPECT_EQ(dlg.Answer(), kAnswerCancel);
  EXPECT_FALSE(dlg.ViewWanted());
  EXPECT_EQ(p.CurrentFileName, before);
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("chosen.pel"))));
}

}  // namespace
}  // namespace pelmar
