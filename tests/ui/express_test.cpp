// The express setup as a window: ticks set with the mouse, the destination and masks typed, a
// direction button pressed; the profile it builds is saved, read back with "pelmar6-cli dump"
// and run with "pelmar6-cli run". The main window's "&Express Setup ..." opens it and runs the
// profile afterwards. With PELMAR_SCREENSHOTS set, a new user's first backup is saved as a
// sequence of pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/variables.h"
#include "support/runfakes.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"
#include "ui/express/expresspresetdlg.h"
#include "ui/express/expresssetupdlg.h"
#include "ui/express/selectabledirectorytree.h"
#include "ui/profile/sourcedlgquestions.h"
#include "ui/run/soundplayer.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/newtreeview.h"
#include "mainwndfixture.h"
#include "profiledump.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::cScriptedRunUi;

using test::Dump;

int RunProfile(const QString &path, QString *errors) {
  QProcess process;
  process.start(QStringLiteral(PELMAR_CLI_PATH), {QStringLiteral("run"), path, QStringLiteral("--yes")});
  if (!process.waitForFinished(120000)) return -1;
  *errors = QString::fromUtf8(process.readAllStandardError());
  return process.exitCode();
}

QStringList Strings(const QJsonValue &value) {
  QStringList list;
  for (const QJsonValue &entry : value.toArray()) list << entry.toString();
  return list;
}

void Write(const QString &path, const QByteArray &content = "content") {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A click on the box of a directory of the source tree, as a person gives it.
void ClickTick(TSelectableDirectoryTree *tree, const QString &directory, bool shift = false) {
  tree->ShowDirectory(directory);
  QTreeWidgetItem *item = tree->ItemOf(directory);
  ASSERT_NE(item, nullptr) << directory.toStdString();
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                    tree->TickRect(item).center());
}

using test::WhenShown;

class ExpressSetupTest : public ::testing::Test, protected test::cShellFakes {
 protected:
  ExpressSetupTest() {
    test::UiApp();
    root = dir.path();
    for (const char *file : {"src/Data/a.txt", "src/Data/Sub/b.txt", "src/Docs/c.doc", "src/Docs/skip.tmp",
                             "src/Docs/Inner/d.txt", "src/Music/m.mp3"})
      Write(dir.file(QString::fromUtf8(file)));
    QDir().mkpath(dir.file(QStringLiteral("dest")));
    mounts.Set({{root + QStringLiteral("/src"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QString(), eDriveType::Fixed},
                {root + QStringLiteral("/dest"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("BACKUP"),
                 eDriveType::Removable}});
    StartParameters(p, dir.file(QStringLiteral("Pelmar6.ini")), true);
    p.ProgrammParameters.MainDisplay = 5;  // the display tree
    p.SrcDrive = root + QStringLiteral("/src");
    p.DestDrive = root + QStringLiteral("/dest");
    p.DestDirectory = QStringLiteral("/Backup/");
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    p.Verify = true;  // something for the preset to change
  }

  // Ticks /Data/ with its subdirectories and /Docs/ alone, excludes *.tmp, unticks the preview.
  void FillIn(TExpressSetupDlg &dlg) {
    ClickTick(dlg.SrcDirectoryTvw(), QStringLiteral("/Data/"));
    ClickTick(dlg.SrcDirectoryTvw(), QStringLiteral("/Docs/"), true);
    dlg.ExcludeEdt()->setText(QStringLiteral("*.tmp"));
    dlg.ShowPreviewChk()->setChecked(false);
  }

  // Opens the dialog on `p` as it stands, accepts the preset and confirms with "Backup" at once.
  void ConfirmWithBackup() {
    TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
    dlg.Questions.ConfirmPreset = [](const std::vector<cPresetChange> &) { return true; };
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.Button(QStringLiteral("BackupBtn")), Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
  }

  std::unique_ptr<TMainWnd> Window() {
    auto window = MainWindow(p);
    window->ChooseOpenFile = [] { return QString(); };
    window->ChooseSaveFile = [] { return QString(); };
    return window;
  }

  bool Exists(const char *relative) const { return QFile::exists(dir.file(QString::fromUtf8(relative))); }

  test::cTestDir dir;
  QString root;
  cFixedMountTable mounts;
  cScriptedRunUi ui;
  cParameters p;
};

// From start to end: the dialog builds a profile that dumps as expected and runs.
TEST_F(ExpressSetupTest, BuildsAProfileThatDumpsAndRuns) {
  TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Express Setup - Pelmar 6"));
  EXPECT_EQ(QApplication::focusWidget(), dlg.SetDefaultsChk());
  EXPECT_TRUE(dlg.SetDefaultsChk()->isChecked());
  EXPECT_EQ(dlg.SrcDriveCbo()->currentText(), root + QStringLiteral("/src"));
  EXPECT_EQ(dlg.CompareEdt()->text(), QStringLiteral("*.* "));
  EXPECT_TRUE(dlg.TypeButton(kDestDirectory)->isChecked());
  EXPECT_FALSE(dlg.DestArchiveEdt()->isVisible());
  EXPECT_FALSE(dlg.DestServerEdt()->isVisible());
  EXPECT_GE(dlg.width(), 800);
  EXPECT_GE(dlg.height(), 600);
  FillIn(dlg);
  // The marks: /Data/ ticked with subdirectories; the top shows that directories below are ticked.
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Data/")), eTick::WithSubdirectories);
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Docs/")), eTick::Alone);
  EXPECT_TRUE(dlg.SrcDirectoryTvw()->ItemOf(QStringLiteral("/"))->font(0).bold());
  EXPECT_FALSE(dlg.SrcDirectoryTvw()->ItemOf(QStringLiteral("/Music/"))->font(0).bold());

  // The preset is listed before it is applied; the first time it is declined.
  std::vector<cPresetChange> listed;
  int confirmations = 0;
  dlg.Questions.ConfirmPreset = [&](const std::vector<cPresetChange> &changes) {
    listed = changes;
    return ++confirmations > 1;
  };
  QTest::mouseClick(dlg.Button(QStringLiteral("BackupBtn")), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(p.Verify);      // nothing changed yet
  EXPECT_TRUE(p.TouchSrc);    // not even the direction
  QStringList names;
  for (const cPresetChange &change : listed) names << change.Name;
  EXPECT_TRUE(names.contains(QStringLiteral("Verify"))) << names.join(u' ').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("ZipCompression")));

  QTest::mouseClick(dlg.Button(QStringLiteral("BackupBtn")), Qt::LeftButton);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.RunAfterwards());
  EXPECT_TRUE(p.Modified);
  EXPECT_NE(p.ExpressSetupDialogPos.Right, 0);  // the place is remembered

  const QString profile = dir.file(QStringLiteral("express.pel"));
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  const QJsonObject dump = Dump(profile);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump.value(QStringLiteral("SrcDrive")).toString(), root + QStringLiteral("/src"));
  EXPECT_EQ(Strings(dump.value(QStringLiteral("SearchDirectories"))),
            (QStringList{QStringLiteral("/Data/*"), QStringLiteral("/Docs/")}));
  EXPECT_EQ(Strings(dump.value(QStringLiteral("CompareFiles"))), QStringList{QStringLiteral("*.*")});
  EXPECT_EQ(Strings(dump.value(QStringLiteral("ExcludeFiles"))), QStringList{QStringLiteral("*.tmp")});
  EXPECT_EQ(dump.value(QStringLiteral("DestDirectory")).toString(), QStringLiteral("/Backup/"));
  EXPECT_FALSE(dump.value(QStringLiteral("TouchSrc")).toBool());
  EXPECT_TRUE(dump.value(QStringLiteral("TouchDest")).toBool());
  EXPECT_FALSE(dump.value(QStringLiteral("ShowPreview")).toBool());
  EXPECT_FALSE(dump.value(QStringLiteral("Verify")).toBool());
  EXPECT_EQ(dump.value(QStringLiteral("ZipCompression")).toInt(), 5);
  EXPECT_EQ(dump.value(QStringLiteral("DoubleModificationsDefault")).toInt(), 0);

  QString errors;
  EXPECT_EQ(RunProfile(profile, &errors), 0) << errors.toStdString();
  EXPECT_TRUE(Exists("dest/Backup/Data/a.txt"));
  EXPECT_TRUE(Exists("dest/Backup/Data/Sub/b.txt"));
  EXPECT_TRUE(Exists("dest/Backup/Docs/c.doc"));
  EXPECT_FALSE(Exists("dest/Backup/Docs/skip.tmp"));     // excluded
  EXPECT_FALSE(Exists("dest/Backup/Docs/Inner/d.txt"));  // /Docs/ alone
  EXPECT_FALSE(Exists("dest/Backup/Music/m.mp3"));       // not ticked
}

// A search directory that is not on the drive is listed at opening; Yes keeps it in the job.
// A failed destination check turns the field red, and Cancel leaves the profile as it was.
TEST_F(ExpressSetupTest, RemembersWhatItCannotShowAndCancelKeepsTheProfile) {
  p.SearchDirectories.Add(QStringLiteral("/Missing/"));
  p.SearchDirectories.Add(QStringLiteral("/Data/*"));
  p.Modified = false;
  ui.AnswerFor.insert(QStringLiteral("CANNOTSHOW"), kAnswerYes);
  TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog CANNOTSHOW")), 1) << ui.Calls.join(u'\n').toStdString();
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_TRUE(ui.Dialogs.back().text.contains(QStringLiteral("/Missing/"))) << ui.Dialogs.back().text.toStdString();
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Data/")), eTick::WithSubdirectories);
  EXPECT_TRUE(dlg.findChild<QLabel *>(QStringLiteral("RememberedLbl"))->text().contains(QStringLiteral("/Missing/")));
  EXPECT_EQ(dlg.Form().Source.Selection(), (QStringList{QStringLiteral("/Data/*"), QStringLiteral("/Missing/")}));

  dlg.DestDirectoryEdt()->setText(QStringLiteral("bad|name"));
  QTest::mouseClick(dlg.Button(QStringLiteral("BackupBtn")), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog MISSINGSPECS")), 1);
  EXPECT_TRUE(dlg.DestDirectoryEdt()->styleSheet().contains(QStringLiteral("#ff0000")));
  EXPECT_EQ(QApplication::focusWidget(), dlg.DestDirectoryEdt());
  QTest::mouseClick(dlg.Button(QStringLiteral("CancelBtn")), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
  EXPECT_TRUE(p.Verify);
  EXPECT_FALSE(p.Modified);
  EXPECT_EQ(p.SearchDirectories.Count(), 2);
}

// A profile's mask lists may be longer than a person types into the field (255 characters);
// confirming the dialog without touching them keeps every mask whole.
TEST_F(ExpressSetupTest, LongMaskListsSurviveTheDialog) {
  QStringList compare, exclude;
  for (int i = 0; i < 40; ++i) {
    compare << QStringLiteral("*.type%1").arg(i, 2, 10, QLatin1Char('0'));
    exclude << QStringLiteral("temp file %1.*").arg(i, 2, 10, QLatin1Char('0'));
  }
  p.CompareFiles.Clear();
  p.CompareFiles.AddStrings(compare);
  p.ExcludeFiles.AddStrings(exclude);
  p.SearchDirectories.Add(QStringLiteral("/Data/*"));
  ASSERT_NO_FATAL_FAILURE(ConfirmWithBackup());
  EXPECT_EQ(p.CompareFiles.ToStringList().join(u'|').toStdString(), compare.join(u'|').toStdString());
  EXPECT_EQ(p.ExcludeFiles.ToStringList().join(u'|').toStdString(), exclude.join(u'|').toStdString());
  // What a person types is still held to the field's length.
  TExpressSetupDlg again(p, ui, nullptr, &mounts);
  again.CompareEdt()->clear();
  QTest::keyClicks(again.CompareEdt(), QString(300, u'a'));
  EXPECT_EQ(again.CompareEdt()->text().size(), 255);
}

// A source drive held as a variable that names no drive now (no ninth optical drive) shows an
// empty drive list; confirming keeps the variable rather than storing an empty drive.
TEST_F(ExpressSetupTest, SourceDriveThatNamesNoDriveNowIsKept) {
  p.SrcDrive = QStringLiteral("%CD_DRIVE_9%");
  ASSERT_TRUE(ExpandVariables(p.SrcDrive, p).isEmpty());
  p.SearchDirectories.Add(QStringLiteral("/Data/*"));
  ui.AnswerFor.insert(QStringLiteral("CANNOTSHOW"), kAnswerYes);
  ASSERT_NO_FATAL_FAILURE(ConfirmWithBackup());
  EXPECT_EQ(p.SrcDrive, QStringLiteral("%CD_DRIVE_9%"));
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Data/*")});
}

// An empty selection and empty masks are asked about; "Yes, with subdirectories" ticks the
// selected directory and "Yes" fills in "*.*". Zip archive: the archive list shows the *.zip
// files of the directory and the name is brought into its form.
TEST_F(ExpressSetupTest, QuestionsAndTheZipDestination) {
  Write(dir.file(QStringLiteral("dest/Backup/old.zip")));
  Write(dir.file(QStringLiteral("dest/Backup/notes.txt")));
  TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.CompareEdt()->clear();
  dlg.SetDefaultsChk()->setChecked(false);
  QTest::mouseClick(dlg.TypeButton(kDestZip), Qt::LeftButton);
  EXPECT_TRUE(dlg.DestArchiveEdt()->isVisible());
  ASSERT_EQ(dlg.DestArchiveLvw()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.DestArchiveLvw()->topLevelItem(0)->text(0), QStringLiteral("old.zip"));
  dlg.DestArchiveEdt()->setText(QStringLiteral("My Backup.tar"));
  dlg.SrcDirectoryTvw()->ShowDirectory(QStringLiteral("/Music/"));

  int directoryQuestions = 0, fileQuestions = 0;
  dlg.Questions.AskEmptyDirectories = [&](const cEmptyDirectoriesOffer &offer) {
    ++directoryQuestions;
    EXPECT_EQ(offer.Directory, QStringLiteral("/Music/"));
    return directoryQuestions == 1 ? eEmptyDirectoriesAnswer::No : eEmptyDirectoriesAnswer::WithSubdirectories;
  };
  dlg.Questions.AskEmptyFiles = [&] { return ++fileQuestions > 1; };
  dlg.Questions.ConfirmPreset = [](const std::vector<cPresetChange> &) {
    ADD_FAILURE() << "the preset is not asked about when it is unticked";
    return false;
  };
  // No: the dialog stays, the tree has the focus.
  QTest::mouseClick(dlg.Button(QStringLiteral("SyncBtn")), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dlg.SrcDirectoryTvw());
  // Yes with subdirectories; then No to the masks: the compare field has the focus.
  QTest::mouseClick(dlg.Button(QStringLiteral("SyncBtn")), Qt::LeftButton);
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Music/")), eTick::WithSubdirectories);
  EXPECT_EQ(QApplication::focusWidget(), dlg.CompareEdt());
  QTest::mouseClick(dlg.Button(QStringLiteral("SyncBtn")), Qt::LeftButton);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(directoryQuestions, 2);
  EXPECT_EQ(fileQuestions, 2);
  EXPECT_EQ(dlg.CompareEdt()->text(), QStringLiteral("*.* "));
  EXPECT_EQ(p.DestType, kDestZip);
  EXPECT_EQ(p.DestZipName, QStringLiteral("My Backup.zip"));
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Music/*")});
  EXPECT_TRUE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
  EXPECT_TRUE(p.Verify);  // no preset
}

// The keyboard ticks too: Space as a click, Shift+Space as a click with Shift. The destination
// drive list names a disk's label when the profile shows disk information.
TEST_F(ExpressSetupTest, SpaceTicksAndDriveLabels) {
  p.DiskInfo = true;
  TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.DestDriveCbo()->currentText(), root + QStringLiteral("/dest  [BACKUP]"));
  EXPECT_EQ(dlg.DestDriveCbo()->currentData().toString(), root + QStringLiteral("/dest"));
  TSelectableDirectoryTree *tree = dlg.SrcDirectoryTvw();
  ASSERT_TRUE(tree->ShowDirectory(QStringLiteral("/Music/")));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Music/")), eTick::WithSubdirectories);
  QTest::keyClick(tree, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Music/")), eTick::None);
  QTest::keyClick(tree, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(dlg.Form().Source.Tree.State(QStringLiteral("/Music/")), eTick::Alone);
  EXPECT_EQ(dlg.Form().Source.Selection(), QStringList{QStringLiteral("/Music/")});
}

// "Select My Documents": the drive becomes the documents folder's drive, and the folder is
// ticked with its subdirectories.
TEST_F(ExpressSetupTest, SelectMyDocuments) {
  cFixedEnvironment home({{QStringLiteral("HOME"), root + QStringLiteral("/home")},
                          {QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config")}});
  QDir().mkpath(root + QStringLiteral("/home/Documents"));
  p.Env = &home;
  TExpressSetupDlg dlg(p, ui, nullptr, &mounts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  const QString drive = ExpandVariables(QStringLiteral("%MYDOCS_DRIVE%"), p);
  const QString directory = ExpandVariables(QStringLiteral("%MYDOCS_DIRECTORY%"), p);
  ASSERT_FALSE(drive.isEmpty());
  EXPECT_EQ(joinDrive(drive, directory), root + QStringLiteral("/home/Documents/"));
  dlg.SelectSpecialFolder(QStringLiteral("MYDOCS"));
  EXPECT_EQ(dlg.SrcDriveCbo()->currentData().toString(), drive);
  EXPECT_EQ(dlg.Form().Source.Selection(), QStringList{directory + u'*'});
  EXPECT_EQ(dlg.SrcDirectoryTvw()->SelectedDirectory(), directory);
}

// The small dialogs: the preset list shows each change; the two questions say what they ask.
TEST_F(ExpressSetupTest, SmallDialogs) {
  TExpressPresetDlg preset({{QStringLiteral("Verify"), QStringLiteral("on"), QStringLiteral("off")},
                            {QStringLiteral("ZipCompression"), QStringLiteral("9"), QStringLiteral("5")}});
  EXPECT_EQ(preset.windowTitle(), QStringLiteral("Express Setup"));
  ASSERT_EQ(preset.ChangesLvw()->topLevelItemCount(), 2);
  EXPECT_EQ(preset.ChangesLvw()->topLevelItem(1)->text(0), QStringLiteral("ZipCompression"));
  EXPECT_EQ(preset.ChangesLvw()->topLevelItem(1)->text(2), QStringLiteral("5"));
  WhenShown<TExpressPresetDlg>([](TExpressPresetDlg *d) { d->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click(); });
  EXPECT_FALSE(ConfirmPresetChanges({{QStringLiteral("Verify"), QStringLiteral("on"), QStringLiteral("off")}}, nullptr));
  WhenShown<TExpressPresetDlg>([](TExpressPresetDlg *d) { d->findChild<QPushButton *>(QStringLiteral("OkBtn"))->click(); });
  EXPECT_TRUE(ConfirmPresetChanges({{QStringLiteral("Verify"), QStringLiteral("on"), QStringLiteral("off")}}, nullptr));
}

// Closes the dialogs a run shows (the summary) while the main window runs; records their names.
class cRunDialogCloser {
 public:
  cRunDialogCloser() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (!dialog || !dialog->isVisible() || qobject_cast<TExpressSetupDlg *>(dialog) ||
            qobject_cast<TExpressPresetDlg *>(dialog))
          continue;
        Closed << dialog->objectName();
        dialog->accept();
      }
    });
    m_timer.start();
  }
  QStringList Closed;

 private:
  QTimer m_timer;
};

// "&Express Setup ..." (Alt+E) in the main window: confirmed, the tree shows the new source and
// the profile runs unless "Do not run immediately" is ticked.
TEST_F(ExpressSetupTest, MainWindowOpensItAndRunsAfterwards) {
  for (const bool dontRun : {true, false}) {
    QDir(dir.file(QStringLiteral("dest/Backup"))).removeRecursively();
    p.SearchDirectories.Clear();
    auto window = Window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAction *express = window->Action(QStringLiteral("ExpressItm"));
    ASSERT_TRUE(express->isEnabled());
    EXPECT_EQ(express->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
    bool countedAsOpen = false;
    WhenShown<TExpressSetupDlg>([&, dontRun](TExpressSetupDlg *dlg) {
      countedAsOpen = window->OpenDialogCount() > 0;
      dlg->Questions.ConfirmPreset = [](const std::vector<cPresetChange> &) { return true; };
      FillIn(*dlg);
      dlg->DontRunChk()->setChecked(dontRun);
      dlg->Button(QStringLiteral("BackupBtn"))->click();
    });
    cRunDialogCloser closer;
    express->trigger();
    EXPECT_TRUE(countedAsOpen);
    EXPECT_EQ(window->OpenDialogCount(), 0);
    EXPECT_EQ(p.SearchDirectories.ToStringList(), (QStringList{QStringLiteral("/Data/*"), QStringLiteral("/Docs/")}));
    EXPECT_TRUE(p.Modified);
    EXPECT_EQ(Exists("dest/Backup/Data/Sub/b.txt"), !dontRun) << dontRun;
    EXPECT_EQ(closer.Closed.contains(QStringLiteral("SummaryDlg")), !dontRun) << closer.Closed.join(u' ').toStdString();
  }
}

// A new user's first backup, step by step, as pictures (PELMAR_SCREENSHOTS): the program as it
// starts, the express setup as it opens, the source ticked, the destination chosen, the list of
// the automatic settings, the summary of the run and the main window afterwards.
TEST_F(ExpressSetupTest, Screenshots) {
  if (qEnvironmentVariableIsEmpty("PELMAR_SCREENSHOTS")) GTEST_SKIP() << "PELMAR_SCREENSHOTS is not set";
  // A home of the new user with a documents folder and a backup disk.
  const QString home = dir.file(QStringLiteral("home/anna"));
  for (const char *file : {"Documents/Letters/to-bank.odt", "Documents/Letters/Old/2019.odt",
                           "Documents/Photos/beach.jpg", "Documents/Recipes/bread.txt", "Documents/notes.txt"})
    Write(home + u'/' + QString::fromUtf8(file));
  QDir().mkpath(dir.file(QStringLiteral("BACKUP-DISK")));
  mounts.Set({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QString(), eDriveType::Fixed},
              {dir.file(QStringLiteral("BACKUP-DISK")), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"),
               QStringLiteral("BACKUP"), eDriveType::Removable}});
  // A fresh profile, as the program starts with it.
  p.SetProfileDefaults();
  p.AddDefaultCompareMask();
  p.SrcDrive = home;
  p.DestDrive = dir.file(QStringLiteral("BACKUP-DISK"));
  p.DestDirectory = QStringLiteral("/");
  p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
  p.ShowSummary = 0;

  auto window = Window();
  window->resize(900, 640);
  EXPECT_TRUE(test::SaveScreenshot(*window, QStringLiteral("express-1-start")));

  bool presetPictured = false;
  WhenShown<TExpressSetupDlg>([&](TExpressSetupDlg *dlg) {
    dlg->resize(900, 640);
    EXPECT_TRUE(test::SaveScreenshot(*dlg, QStringLiteral("express-2-opened")));
    dlg->SrcDirectoryTvw()->ShowDirectory(QStringLiteral("/Documents/"));
    ClickTick(dlg->SrcDirectoryTvw(), QStringLiteral("/Documents/"));
    dlg->SrcDirectoryTvw()->ShowDirectory(QStringLiteral("/Documents/Letters/"));
    // Old letters are left out: a click takes the tick away again.
    ClickTick(dlg->SrcDirectoryTvw(), QStringLiteral("/Documents/Letters/Old/"));
    EXPECT_TRUE(test::SaveScreenshot(*dlg, QStringLiteral("express-3-source")));
    dlg->DestDirectoryEdt()->setText(QStringLiteral("Anna"));
    QTest::mouseClick(dlg->Button(QStringLiteral("ShowDirectoryBtn")), Qt::LeftButton);
    dlg->ExcludeEdt()->setText(QStringLiteral("*.tmp *.bak"));
    dlg->ShowPreviewChk()->setChecked(false);
    EXPECT_TRUE(test::SaveScreenshot(*dlg, QStringLiteral("express-4-destination")));
    WhenShown<TExpressPresetDlg>([&](TExpressPresetDlg *preset) {
      presetPictured = test::SaveScreenshot(*preset, QStringLiteral("express-5-automatic-settings"));
      preset->findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
    });
    dlg->Button(QStringLiteral("BackupBtn"))->click();
  });
  // The run's summary is pictured before it is closed.
  bool summaryPictured = false;
  QTimer summary;
  summary.setInterval(20);
  QObject::connect(&summary, &QTimer::timeout, [&] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *dialog = qobject_cast<QDialog *>(widget);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != QStringLiteral("SummaryDlg")) continue;
      summaryPictured = test::SaveScreenshot(*dialog, QStringLiteral("express-6-summary"));
      dialog->accept();
    }
  });
  summary.start();
  window->Action(QStringLiteral("ExpressItm"))->trigger();
  summary.stop();
  EXPECT_TRUE(presetPictured);
  EXPECT_TRUE(summaryPictured);
  QStringList copied;
  for (QDirIterator it(dir.file(QStringLiteral("BACKUP-DISK")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    copied << it.next().mid(dir.path().size());
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("BACKUP-DISK/Anna/Photos/beach.jpg"))))
      << copied.join(u' ').toStdString();
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("BACKUP-DISK/Anna/Letters/to-bank.odt"))));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("BACKUP-DISK/Anna/Letters/Old/2019.odt"))));
  EXPECT_TRUE(test::SaveScreenshot(*window, QStringLiteral("express-7-after")));
}

}  // namespace
}  // namespace pelmar
