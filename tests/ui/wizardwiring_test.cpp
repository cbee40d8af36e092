// The wizards reached from the main window and the destination dialog: the four commands are
// enabled and open their wizards; a finished backup wizard shows the new profile, its recent
// file and its Top 12 slot; the CD wizard's tested drive becomes the destination drive; the
// profile wizard pops up copies of the window's commands and opens Top 12 slots with F1-F12.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mounts.h"
#include "settings/parameters.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/settingsfile.h"
#include "settings/userdefaults.h"
#include "support/runfakes.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"
#include "mainwndfixture.h"
#include "quietshell.h"
#include "uiapp.h"
#include "ui/profile/destinationdlg.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/viewwnd.h"
#include "ui/wizards/cdwizarddlg.h"
#include "ui/wizards/profilewizarddlg.h"
#include "ui/wizards/wizarddlg.h"

namespace pelmar {
namespace {

// Acts on the modal window of type T once it is shown (the command that opens it is running).
template <typename T>
void WhenShown(std::function<void(T &)> act, int tries = 300) {
  // WhenShown polls every 10 ms through a single-shot timer, rescheduling itself up to `tries`
  // more times (300 by default, about three seconds) until the active modal widget casts to T. It
  // must be armed before the command is triggered, because that command's modal dialog blocks the
  // test, and the timer keeps firing inside the dialog's event loop. If no window of type T
  // appears in time, act never runs and the test's later expectations fail instead.
  QTimer::singleShot(10, [act, tries] {
    if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
      // act runs inside the dialog's event loop, so it is expected to close the window (reject,
      // accept or Finish) for the triggering call to return.
      act(*window);
      return;
    }
    if (tries > 0) WhenShown<T>(act, tries - 1);
  });
}

// Each test gets its own temporary directory with home/Documents, config, dest and disc folders,
// and an environment from the fakes base whose HOME and XDG_CONFIG_HOME point into it.
class WizardWiringTest : public ::testing::Test, protected test::cShellFakesOf<cFixedEnvironment> {
 protected:
  WizardWiringTest() {
    test::UiApp();
    // mkpath also creates missing parents, so "home/Documents" makes home as well; the wizards
    // later save new profiles into home/Documents.
    for (const char *sub : {"home/Documents", "config", "dest", "disc"}) QDir().mkpath(dir.file(QString::fromLatin1(sub)));
    env.Set(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.Set(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
    // The environment is set first, so anything StartParameters derives from HOME or
    // XDG_CONFIG_HOME stays inside the temporary directory.
    StartParameters(p, dir.file(QStringLiteral("config/Pelmar6.ini")), false);
  }

  // Every window is built on the fixture's p, so the expectations on p after a wizard see what the
  // window wrote into it.
  std::unique_ptr<TMainWnd> Window() { return MainWindow(p); }

  test::cTestDir dir;
  cParameters p;
};

TEST_F(WizardWiringTest, TheFourCommandsAreEnabled) {
  auto window = Window();
  // The streamed name tells which of the four commands was disabled.
  for (const char *name : {"WizardBackupItm", "WizardSyncItm", "WizardProfileItm", "WizardCDItm"})
    EXPECT_TRUE(window->Action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(WizardWiringTest, TasksOpenTheirWizards) {
  auto window = Window();
  window->show();
  const struct {
    const char *task;
    const char *opened;
  } cases[] = {{"Back up my files", "WizardBackupDlg"},
               {"Synchronize my notebook with my PC", "WizardSynchronizationDlg"},
               {"Open an existing profile", "WizardProfileDlg"}};
  // Each task row is found by its label's text, and the label's parent widget is clicked.
  for (const auto &c : cases) {
    QWidget *row = nullptr;
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->text() == QString::fromLatin1(c.task)) row = label->parentWidget();
    ASSERT_NE(row, nullptr) << c.task;
    QString opened;
    // Armed before the click: it records the dialog's object name and rejects it, so the click
    // returns and the next case can run.
    WhenShown<QDialog>([&](QDialog &dlg) {
      opened = dlg.objectName();
      dlg.reject();
    });
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(opened, QString::fromLatin1(c.opened)) << c.task;
  }
}

TEST_F(WizardWiringTest, FinishedBackupWizardShowsTheNewProfile) {
  auto window = Window();
  const QString saved = dir.file(QStringLiteral("home/Documents/My Backup Profile.pel"));
  int dialogsWhileOpen = -1;
  // Starts at -1 so a callback that never ran is told apart from a count of zero.
  WhenShown<TWizardDlg>([&](TWizardDlg &dlg) {
    // Read while the wizard is open: the window counts the wizard itself as its one open dialog,
    // and the count is back to 0 once it closes.
    dialogsWhileOpen = window->OpenDialogCount();
    EXPECT_EQ(dlg.Kind(), eWizardKind::Backup);
    while (dlg.Page() < kPageDestination) dlg.GoNext();
    dlg.findChild<QLineEdit *>(QStringLiteral("DestinationEdt"))->setText(dir.file(QStringLiteral("dest")));
    while (dlg.Page() < kPageAccess) dlg.GoNext();
    dlg.findChild<QCheckBox *>(QStringLiteral("Access1Chk"))->setChecked(true);
    while (dlg.Page() < kPageEnd) dlg.GoNext();
    // Both end boxes off: per the next two tests, leaving End1Chk on opens a view window and
    // leaving End2Chk on runs the profile, so here the wizard only saves.
    dlg.findChild<QCheckBox *>(QStringLiteral("End1Chk"))->setChecked(false);
    dlg.findChild<QCheckBox *>(QStringLiteral("End2Chk"))->setChecked(false);
    dlg.Finish();
  });
  window->Action(QStringLiteral("WizardBackupItm"))->trigger();
  EXPECT_EQ(dialogsWhileOpen, 1);
  EXPECT_EQ(window->OpenDialogCount(), 0);
  // Finishing saves the profile under the wizard's default name in home/Documents, and that file
  // becomes the current profile.
  EXPECT_EQ(p.CurrentFileName, saved);
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("My Backup Profile.pel - Quindrel Pelmar 6"));
  // The saved profile also becomes recent file 1, with the "&1 " accelerator prefix, and Top 12
  // slot 0, whose caption is the file name without ".pel".
  EXPECT_EQ(window->Action(QStringLiteral("Old1Itm"))->text(), QStringLiteral("&1 ") + saved);
  EXPECT_EQ(p.TopProfile[0], saved);
  EXPECT_TRUE(window->Action(QStringLiteral("Top1Itm"))->isVisible());
  EXPECT_EQ(window->Action(QStringLiteral("Top1Itm"))->text(), QStringLiteral("My Backup Profile"));
  // No view window, since End1Chk was cleared.
  EXPECT_TRUE(window->ViewWindows().isEmpty());
}

TEST_F(WizardWiringTest, RunThisProfileNowRunsTheNewProfile) {
  // The user's defaults for new profiles: no preview and no summary, so the run asks nothing.
  cParameters defaults;
  defaults.SetProfileDefaults();
  defaults.ShowPreview = false;
  defaults.ShowSummary = 2;
  // The defaults must be stored in the options file before the window is built; the test requires
  // UpdateOptionsFile to return false here.
  ASSERT_FALSE(UpdateOptionsFile(p.OptionsFile, [&](cIniFile &ini) { WriteUserDefaults(defaults, ini); }));
  // The one file in home/Documents, so the run has something to copy to dest.
  QFile letter(dir.file(QStringLiteral("home/Documents/letter.txt")));
  ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
  letter.write("Dear Anna");
  letter.close();
  auto window = Window();
  WhenShown<TWizardDlg>([&](TWizardDlg &dlg) {
    while (dlg.Page() < kPageDestination) dlg.GoNext();
    dlg.findChild<QLineEdit *>(QStringLiteral("DestinationEdt"))->setText(dir.file(QStringLiteral("dest")));
    while (dlg.Page() < kPageEnd) dlg.GoNext();
    // Only End1Chk is cleared, so no view window opens; End2Chk is left as the wizard set it and
    // the run follows Finish.
    dlg.findChild<QCheckBox *>(QStringLiteral("End1Chk"))->setChecked(false);
    dlg.Finish();
  });
  window->Action(QStringLiteral("WizardBackupItm"))->trigger();
  // The run completes within trigger(): the copy exists and no run is in progress once it returns.
  QFile copy(dir.file(QStringLiteral("dest/letter.txt")));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("Dear Anna"));
  EXPECT_FALSE(window->RunInProgress());
}

TEST_F(WizardWiringTest, ViewThisProfileNowOpensItsViewWindow) {
  auto window = Window();
  WhenShown<TWizardDlg>([&](TWizardDlg &dlg) {
    while (dlg.Page() < kPageDestination) dlg.GoNext();
    dlg.findChild<QLineEdit *>(QStringLiteral("DestinationEdt"))->setText(dir.file(QStringLiteral("dest")));
    while (dlg.Page() < kPageEnd) dlg.GoNext();
    // Only End2Chk is cleared, so the profile is not run, but End1Chk stays on and one view window
    // opens.
    dlg.findChild<QCheckBox *>(QStringLiteral("End2Chk"))->setChecked(false);
    dlg.Finish();
  });
  window->Action(QStringLiteral("WizardSyncItm"))->trigger();
  ASSERT_EQ(window->ViewWindows().size(), 1);
  EXPECT_EQ(p.CurrentFileName, dir.file(QStringLiteral("home/Documents/My Synchronization Profile.pel")));
  // The test deletes the view windows itself before the window and the directory go away.
  for (const auto &view : window->ViewWindows()) delete view.data();
}

TEST_F(WizardWiringTest, CancelledSynchronizationWizardChangesNothing) {
  auto window = Window();
  WhenShown<TWizardDlg>([](TWizardDlg &dlg) {
    EXPECT_EQ(dlg.Kind(), eWizardKind::Synchronization);
    dlg.reject();
  });
  window->Action(QStringLiteral("WizardSyncItm"))->trigger();
  EXPECT_EQ(window->OpenDialogCount(), 0);
  // A cancelled wizard leaves p untitled and recent slot 0 empty.
  EXPECT_TRUE(p.Untitled);
  EXPECT_TRUE(p.OldFiles[0].isEmpty());
}

TEST_F(WizardWiringTest, CdWizardSetsTheTestedDriveAsDestinationDrive) {
  const QString job = dir.file(QStringLiteral("job.pel"));
  // p is saved to job.pel first, so the window opens a saved, unmodified profile and Save starts
  // disabled.
  ASSERT_TRUE(WriteFile(p, job, nullptr));
  auto window = Window();
  EXPECT_FALSE(window->Action(QStringLiteral("SaveItm"))->isEnabled());
  const QString disc = dir.file(QStringLiteral("disc"));
  WhenShown<TWizardCDDlg>([&](TWizardCDDlg &dlg) {
    // The first GoNext leaves the opening page; the drive box is editable, so the disc folder is
    // typed in as the drive to test.
    dlg.GoNext();
    dlg.findChild<QComboBox *>(QStringLiteral("DriveCbo"))->setEditText(disc);
    while (dlg.Page() < kCdResults) dlg.GoNext();
    dlg.Finish();
  });
  window->Action(QStringLiteral("WizardCDItm"))->trigger();
  // Finishing copies the tested drive into p as the destination drive and marks the profile
  // modified, which enables Save.
  EXPECT_EQ(p.DestDrive, disc);
  EXPECT_TRUE(p.Modified);
  EXPECT_TRUE(window->Action(QStringLiteral("SaveItm"))->isEnabled());
  // Testing the drive leaves no file behind in the disc folder.
  EXPECT_TRUE(QDir(disc).isEmpty());
  window->Action(QStringLiteral("SaveItm"))->trigger();
  // The saved job is read back through the command-line tool's dump command, whose JSON output
  // must carry the new DestDrive; the wait allows up to 60 s.
  QProcess dump;
  dump.start(QStringLiteral(PELMAR_CLI_PATH), {QStringLiteral("dump"), job});
  ASSERT_TRUE(dump.waitForFinished(60000));
  EXPECT_EQ(QJsonDocument::fromJson(dump.readAllStandardOutput()).object()[QStringLiteral("DestDrive")].toString(), disc);
}

TEST_F(WizardWiringTest, DestinationDialogOpensTheCdWizard) {
  test::cScriptedRunUi ui;
  cFixedMountTable mounts({{QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), {}, eDriveType::Fixed}});
  {
    // This first dialog gets no OpenCdWizard callback, so its wizard button stays disabled; the
    // block destroys it before the second dialog is made.
    TDestinationDlg dlg(p, ui, nullptr, &mounts);
    dlg.show();
    EXPECT_FALSE(dlg.Button(QStringLiteral("WizardBtn"))->isEnabled());  // nobody to open it
  }
  TDestinationDlg dlg(p, ui, nullptr, &mounts);
  int opened = 0;
  // The callback counts its calls and returns the drive the wizard would have tested; the dialog
  // puts that text into its drive field.
  dlg.OpenCdWizard = [&] {
    ++opened;
    return dir.file(QStringLiteral("disc"));
  };
  dlg.show();
  QPushButton *wizard = dlg.Button(QStringLiteral("WizardBtn"));
  EXPECT_TRUE(wizard->isEnabled());
  wizard->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(dlg.DriveEdt()->text(), dir.file(QStringLiteral("disc")));
  // The wizard button follows the destination type: the FTP type disables it, and switching back
  // to Zip enables it again.
  dlg.TypeButton(kDestFtp)->click();
  EXPECT_FALSE(wizard->isEnabled());
  dlg.TypeButton(kDestZip)->click();
  EXPECT_TRUE(wizard->isEnabled());
}

TEST_F(WizardWiringTest, ProfileWizardOffersTheWindowsCommandsAndOpensTopTwelveSlots) {
  cParameters other;
  other.SetProfileDefaults();
  other.AddDefaultCompareMask();
  const QString second = dir.file(QStringLiteral("second.pel"));
  ASSERT_TRUE(WriteFile(other, second, nullptr));
  // Slot 1 (opened with F2) holds the second profile; slot 0 (F1) stays empty.
  p.TopProfile[1] = second;
  p.TopDescription[1] = QStringLiteral("Second");
  auto window = Window();
  bool checked = false;
  WhenShown<TWizardProfileDlg>([&](TWizardProfileDlg &dlg) {
    dlg.GoNext();  // the file menu
    // The menu for the current page holds copies of the main window's file commands, in the
    // window's order.
    QMenu *menu = dlg.CommandMenu(dlg.Page());
    QStringList captions;
    for (QAction *action : menu->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&New ..."), QStringLiteral("&Open ..."), QStringLiteral("&Save"),
                                     QStringLiteral("Save &as ...")}));
    // F1 (slot 1, empty) does nothing; F2 opens slot 2 without running it.
    QTest::keyClick(&dlg, Qt::Key_F1);
    // F1 finds slot 0 empty, so no profile is opened and p stays untitled.
    EXPECT_TRUE(p.Untitled);
    QTest::keyClick(&dlg, Qt::Key_F2);
    EXPECT_EQ(p.CurrentFileName, second);
    checked = true;
    dlg.accept();
  });
  window->Action(QStringLiteral("WizardProfileItm"))->trigger();
  EXPECT_TRUE(checked);
  EXPECT_EQ(window->OpenDialogCount(), 0);
  // The profile opened from slot 2 stays current after the wizard closes.
  EXPECT_EQ(p.CurrentFileName, second);
}

TEST(ProfileWizard, MenusAreCopiesOfTheCommands) {
  test::UiApp();
  QObject owner;
  QHash<QString, QAction *> actions;
  for (const char *name : {"NewItm", "OpenItm", "SaveItm", "SaveAsItm", "Old1Itm", "Old2Itm", "Top1Itm", "TopItm"}) {
    // Each action's caption is its name with "Itm" replaced by " caption", so "SaveAsItm" reads
    // "SaveAs caption".
    auto *action = new QAction(QString::fromLatin1(name).replace(QStringLiteral("Itm"), QStringLiteral(" caption")), &owner);
    action->setObjectName(QString::fromLatin1(name));
    actions.insert(action->objectName(), action);
  }
  // Save is disabled, Old2 hidden and TopItm untitled; the expected captions show that a disabled
  // command is copied disabled and that the hidden and untitled ones are left out.
  actions[QStringLiteral("SaveItm")]->setEnabled(false);
  actions[QStringLiteral("Old2Itm")]->setVisible(false);  // a recent file that is not there
  actions[QStringLiteral("TopItm")]->setText(QString());
  int newTriggered = 0;
  QObject::connect(actions[QStringLiteral("NewItm")], &QAction::triggered, [&] { ++newTriggered; });
  QList<int> optionsPages, slots;
  // Only slot 3 counts as used, so only F3 may open a slot.
  QSet<int> used{3};
  TWizardProfileDlg dlg;
  // The four hooks stand between the wizard and the window: looking up commands by name, opening
  // the options at a page, asking whether a Top 12 slot is used and opening it.
  dlg.CommandOf = [&](const QString &name) { return actions.value(name); };
  dlg.OpenOptionsAt = [&](int page) { optionsPages << page; };
  dlg.TopSlotUsed = [&](int slot) { return used.contains(slot); };
  dlg.OpenTopSlot = [&](int slot) { slots << slot; };

  const auto captions = [&](int page) {
    QStringList list;
    // A disabled copy gets " (off)" appended, so one string list checks both captions and enabled
    // states.
    for (QAction *action : dlg.CommandMenu(page)->actions()) list << action->text() + (action->isEnabled() ? "" : " (off)");
    return list;
  };
  // Page 0 has no commands; pages 6 and 7 hold the wizard's own entries, which open the options at
  // pages 8 and 11.
  EXPECT_TRUE(captions(0).isEmpty());
  EXPECT_EQ(captions(1), (QStringList{QStringLiteral("New caption"), QStringLiteral("Open caption"),
                                      QStringLiteral("Save caption (off)"), QStringLiteral("SaveAs caption")}));
  EXPECT_EQ(captions(2), QStringList{QStringLiteral("Old1 caption")});
  EXPECT_EQ(captions(3), QStringList{QStringLiteral("Top1 caption")});
  EXPECT_EQ(captions(6), QStringList{QStringLiteral("Automation ...")});
  EXPECT_EQ(captions(7), QStringList{QStringLiteral("Miscellaneous")});
  dlg.show();
  QPushButton *button = dlg.findChild<QPushButton *>(QStringLiteral("Commands1Btn"));
  ASSERT_NE(button, nullptr);
  QMenu *shown = dlg.CommandMenu(1);
  shown->popup(button->mapToGlobal(QPoint(0, button->height())));
  EXPECT_TRUE(test::SaveScreenshot(*shown, QStringLiteral("wizard-profile-menu")));
  shown->close();
  // Triggering the copy triggers the window's own New command.
  dlg.CommandMenu(1)->actions().first()->trigger();
  EXPECT_EQ(newTriggered, 1);
  dlg.CommandMenu(6)->actions().first()->trigger();
  dlg.CommandMenu(7)->actions().first()->trigger();
  EXPECT_EQ(optionsPages, (QList<int>{8, 11}));

  dlg.show();
  // F1, F3 and F12 are pressed, but only F3 maps to a used slot; the Shift+F3 press adds nothing
  // either, so only slot 3 is recorded.
  for (int key : {int(Qt::Key_F1), int(Qt::Key_F3), int(Qt::Key_F12)}) QTest::keyClick(&dlg, Qt::Key(key));
  QTest::keyClick(&dlg, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(slots, QList<int>{3});

  // Every page with its button, pictured.
  for (int page = 0; page < 9; ++page) {
    EXPECT_EQ(dlg.Page(), page);
    EXPECT_TRUE(test::SaveScreenshot(dlg, QStringLiteral("wizard-profile-%1").arg(page)));
    dlg.GoNext();
  }
  EXPECT_EQ(dlg.Page(), 8);
}

}  // namespace
}  // namespace pelmar
