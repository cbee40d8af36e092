// The main window's Top 12, shortcut and tip commands on the offscreen platform: the windows
// they open, what their results change, and the start-up tip with a "Take me there" action.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/tempdir.h"
#include "mainwndfixture.h"
#include "quietshell.h"
#include "ui/options/logdlg.h"
#include "ui/options/optionsdlg.h"
#include "ui/shell/viewwnd.h"
#include "ui/shell/mainwnd.h"
#include "ui/topconfig/didyouknowdlg.h"
#include "ui/topconfig/tips.h"
#include "ui/topconfig/shortcutdlg.h"
#include "ui/topconfig/topdatedlg.h"
#include "ui/topconfig/toptwelvedlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

using test::WhenShown;

class MainWndTopConfigTest : public ::testing::Test, protected test::cShellFakes {
 protected:
  MainWndTopConfigTest() {
    // Every widget needs the shared QApplication, so it is made before the parameters and any
    // window.
    test::UiApp();
    // The options file sits in the per-test temporary directory, so no test reads or writes the
    // user's real settings; `true` asks for the batch defaults as well.
    StartParameters(p, dir.file(QStringLiteral("Pelmar6.ini")), true);
    // All twelve slots are emptied so that only the slots a test fills show in the menu and the
    // panel; -1 marks a slot with no index.
    for (int i = 0; i < 12; ++i) {
      p.TopDescription[i].clear();
      p.TopProfile[i].clear();
      p.TopIndex[i] = -1;
    }
  }

  // The window works on the fixture's `p`, so whatever it stores there can be checked by the test
  // after the window is gone.
  std::unique_ptr<TMainWnd> Window(const QStringList &arguments = {}) { return MainWindow(p, arguments); }

  // Writes a profile that backs up `src` to `dest` under the test directory, then puts one file,
  // `src/a.txt`, in the source, so that a run has something to copy and `dest/a.txt` shows that
  // the run took place.
  QString WriteRunnableProfile() {
    const QString path = test::WriteRunnableProfile(dir.path(), dir.file(QStringLiteral("daily.pel")));
    QFile file(dir.file(QStringLiteral("src/a.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("content");
    return path;
  }

  test::cTestDir dir;
  cParameters p;
};

TEST_F(MainWndTopConfigTest, ConfiguringTheTopTwelveUpdatesMenuAndPanelOnlyOnOk) {
  auto window = Window();
  for (const char *name : {"TopItm", "TopConfigItm", "TopDate1Itm", "TopDate2Itm", "ShortcutItm"})
    EXPECT_TRUE(window->Action(QString::fromLatin1(name))->isEnabled()) << name;
  // Cancel runs first while `p` is still empty; reversed, the accepted slot would already be
  // stored and the cancel pass could not show that nothing changed.
  for (const bool confirm : {false, true}) {
    int countWhileOpen = -1;
    // `trigger()` returns only after the dialog has closed, so the answer is scheduled beforehand
    // and is given from inside the dialog's event loop.
    WhenShown<TTopTwelveDlg>([&](TTopTwelveDlg *dialog) {
      countWhileOpen = window->OpenDialogCount();
      // Row 2 of the dialog is the `Top2Itm` menu entry and `TopProfile[1]` below: the dialog
      // counts from 1, the arrays from 0.
      dialog->DescriptionEdt(2)->setText(QStringLiteral("Nightly & more"));
      dialog->FileEdt(2)->setText(QStringLiteral("/home/u/nightly.pel"));
      if (confirm) dialog->accept();
      else dialog->reject();
    });
    window->Action(confirm ? QStringLiteral("TopConfigItm") : QStringLiteral("TopItm"))->trigger();
    // While the dialog is up, the window counts exactly one open dialog; once it closes, the count
    // is back to 0.
    EXPECT_EQ(countWhileOpen, 1);
    EXPECT_EQ(window->OpenDialogCount(), 0);
    QAction *slot = window->Action(QStringLiteral("Top2Itm"));
    // An empty slot stays hidden after Cancel; it shows only once OK has stored the entry.
    EXPECT_EQ(slot->isVisible(), confirm);
    if (confirm) {
      // The `&` is doubled in the menu text so that Qt shows it as a character rather than a
      // shortcut mnemonic.
      EXPECT_TRUE(slot->text().contains(QStringLiteral("Nightly && more")));
    }
  }
  EXPECT_EQ(p.TopProfile[1], QStringLiteral("/home/u/nightly.pel"));
}

TEST_F(MainWndTopConfigTest, RunNowInTopTwelveByDateRunsTheSlotsFile) {
  const QString path = WriteRunnableProfile();
  p.TopDescription[4] = QStringLiteral("Daily");
  p.TopProfile[4] = path;
  auto window = Window();
  QList<int> rows;
  // `Rows()` reports the filled slots counted from 1, so the only filled slot, index 4, comes back
  // as 5; `Run1` is the run button of the first row.
  WhenShown<TTopTwelveDateDlg>([&rows](TTopTwelveDateDlg *dialog) {
    rows = dialog->Rows();
    dialog->findChild<QPushButton *>(QStringLiteral("Run1"))->click();
  });
  window->Action(QStringLiteral("TopDate1Itm"))->trigger();
  EXPECT_EQ(rows, QList<int>{5});
  // Running a slot's file makes it the window's current file.
  EXPECT_EQ(p.CurrentFileName, path);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/a.txt"))));  // the run happened
}

TEST_F(MainWndTopConfigTest, StartupTipIsArmedOnlyWhenNothingForbidsIt) {
  struct Row {
    const char *why;
    bool option;
    QStringList arguments;
    bool armed;
  };
  // Each row gives a reason that may forbid the tip: the option itself, the `/notip` argument, or
  // a file named on the command line.
  const Row rows[] = {
      {"tips on", true, {}, true},
      {"tips off", false, {}, false},
      {"/notip", true, {QStringLiteral("/notip")}, false},
      {"learning file", true, {dir.file(QStringLiteral("learn.pel"))}, false},
  };
  cParameters learn;
  learn.SetProfileDefaults();
  // The learning file must exist as a readable profile so that its row differs from "tips on" only
  // in the command-line argument.
  ASSERT_TRUE(WriteFile(learn, dir.file(QStringLiteral("learn.pel")), nullptr));
  for (const Row &row : rows) {
    p.ProgrammParameters.DidYouKnow = row.option;
    // With `Reopen` off, no last file is opened at start-up, so only the row decides whether the
    // tip timer is armed.
    p.ProgrammParameters.Reopen = false;
    auto window = Window(row.arguments);
    window->OpenStartupFile();
    EXPECT_EQ(window->DidYouKnow1Tmr()->isActive(), row.armed) << row.why;
    // The interval is 750 ms whether or not the timer is armed.
    EXPECT_EQ(window->DidYouKnow1Tmr()->interval(), 750);
  }
}

TEST_F(MainWndTopConfigTest, TakeMeThereWaitsForTheTipToCloseAndRunsTheTipsCommand) {
  p.ProgrammParameters.DidYouKnow = true;
  p.ProgrammParameters.DidYouKnowIndex = 17;  // the next tip is 18, the Top 12
  auto window = Window();
  int tipShown = 0;
  int countInAction = -1;
  bool topOpened = false;
  // The Top 12 watcher is armed inside the tip's handler, just before "Take me there" is clicked,
  // so it starts looking only once the tip is up.
  WhenShown<TDidYouKnowDlg>([&](TDidYouKnowDlg *tip) {
    tipShown = tip->Tip();
    WhenShown<TTopTwelveDlg>([&](TTopTwelveDlg *top) {
      topOpened = true;
      countInAction = window->OpenDialogCount();
      top->reject();
    });
    tip->Button(QStringLiteral("TakeMeThereBtn"))->click();
  });
  window->OpenStartupFile();
  ASSERT_TRUE(window->DidYouKnow1Tmr()->isActive());
  // The tip comes only after the 750 ms start-up timer and the Top 12 dialog opens after that,
  // hence the wait of up to 10 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(topOpened, 10000);
  EXPECT_EQ(tipShown, 18);
  // The tip action and the Top 12 dialog it opened are both still counted while the Top 12 dialog
  // is up.
  EXPECT_EQ(countInAction, 2);  // the tip action and the Top 12 command are counted
  EXPECT_FALSE(window->DidYouKnow1Tmr()->isActive());
  // The count drops back to 0 only as the event loop finishes closing both, so it is polled rather
  // than read once.
  QTRY_COMPARE(window->OpenDialogCount(), 0);
  EXPECT_FALSE(window->DidYouKnow2Tmr()->isActive());
  // The shown tip's number is stored, so the next start continues after 18.
  EXPECT_EQ(p.ProgrammParameters.DidYouKnowIndex, 18);
}

TEST_F(MainWndTopConfigTest, TipActionsOnOptionsPagesOpenTheOptionsDialogThere) {
  auto window = Window();
  bool opened = false;
  WhenShown<TOptionsDlg>([&opened](TOptionsDlg *options) {
    opened = true;
    options->reject();
  });
  // The options dialog opens synchronously: by the time `PerformTipAction` returns, the watcher
  // has already seen and rejected it.
  window->PerformTipAction(TipActionFor(28, cTipContext{kFileProfile, true}));  // orphans: page 3
  EXPECT_TRUE(opened);
  // With no file open the automation tip does nothing.
  p.FileKind = kFileUnknown;
  window->PerformTipAction(TipActionFor(30, cTipContext{kFileUnknown, true}));
  EXPECT_EQ(window->OpenDialogCount(), 0);
}

TEST_F(MainWndTopConfigTest, OptionsDialogOpensTheShortcutWindowWithoutItsAutomationButton) {
  const QString path = WriteRunnableProfile();
  auto window = Window();
  // The profile is opened from disk, which makes it a saved profile for the second half of the
  // test.
  ASSERT_TRUE(window->OpenFile(path));
  bool automationEnabled = true;
  int count = -1;
  WhenShown<TOptionsDlg>([&](TOptionsDlg *options) {
    WhenShown<TShortcutDlg>([&](TShortcutDlg *shortcut) {
      automationEnabled = shortcut->findChild<QPushButton *>(QStringLiteral("AutomationBtn"))->isEnabled();
      count = window->OpenDialogCount();
      shortcut->reject();
    });
    // The automation page's own button, set up after the dialog was built.
    QPushButton *button = nullptr;
    // The button has no object name, so it is found by its caption.
    for (QPushButton *b : options->findChildren<QPushButton *>())
      if (b->text() == QLatin1String("Shortcut ...")) button = b;
    ASSERT_NE(button, nullptr);
    // The button is enabled only some time after the dialog was built, so it is polled.
    QTRY_VERIFY(button->isEnabled());
    button->click();
    options->reject();
  });
  // The count of 2 checked after this covers the options dialog and the shortcut window opened
  // from it.
  window->OpenOptionsAt(8);
  EXPECT_FALSE(automationEnabled);
  EXPECT_EQ(count, 2);

  // From the menu, the button works for a saved profile.
  WhenShown<TShortcutDlg>([&](TShortcutDlg *shortcut) {
    automationEnabled = shortcut->findChild<QPushButton *>(QStringLiteral("AutomationBtn"))->isEnabled();
    shortcut->reject();
  });
  window->Action(QStringLiteral("ShortcutItm"))->trigger();
  EXPECT_TRUE(automationEnabled);
}

TEST_F(MainWndTopConfigTest, TipActionsThatLeadIntoMenusAndFields) {
  auto window = Window();
  // Opening a menu bar entry needs a shown and exposed window.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

  // The wizards menu's first entry is enabled by hand, so that the tip can make it the active
  // action.
  window->Action(QStringLiteral("WizardBackupItm"))->setEnabled(true);  // as it is once the wizards exist
  window->PerformTipAction(cTipAction{eTipAction::OpenWizardsMenu, {}, -1});
  ASSERT_NE(window->menuBar()->activeAction(), nullptr);
  EXPECT_EQ(window->menuBar()->activeAction()->text(), QStringLiteral("&Wizards"));
  QMenu *wizards = window->menuBar()->activeAction()->menu();
  QTRY_VERIFY(wizards->isVisible());
  EXPECT_EQ(wizards->activeAction(), wizards->actions().first());
  wizards->close();

  const int views = window->ViewWindows().size();
  bool menuOpened = false;
  // Any visible top-level `QMenu` counts, here the popup that comes with the new view window.
  WhenShown<QMenu>([&menuOpened](QMenu *menu) {
    menuOpened = true;
    menu->close();
  });
  window->PerformTipAction(cTipAction{eTipAction::ViewWithMenu, {}, -1});
  // The view window is added before `PerformTipAction` returns; only its menu is polled for.
  EXPECT_EQ(window->ViewWindows().size(), views + 1);
  QTRY_VERIFY(menuOpened);

  // The variables tip: the log settings open, and 500 ms later their name field has the focus,
  // its text selected, and its insert menu open.
  QString selected, fieldText;
  bool insertMenu = false;
  WhenShown<TLogDlg>([&](TLogDlg *log) {
    // The menu watcher is armed only after the log dialog is up, so the menu it finds is the one
    // the tip opens over the name field.
    WhenShown<QMenu>([&, log](QMenu *menu) {
      auto *name = log->findChild<QLineEdit *>(QStringLiteral("FileName"));
      selected = name->selectedText();
      fieldText = name->text();
      for (QAction *action : menu->actions()) insertMenu = insertMenu || action->text().contains(QStringLiteral("Insert variable"));
      menu->close();
      // Passing `log` as the context of `singleShot` drops the call if the dialog is destroyed
      // first; it closes the dialog 50 ms later instead of from inside the menu handler.
      QTimer::singleShot(50, log, [log] { log->reject(); });
    });
  });
  window->PerformTipAction(cTipAction{eTipAction::LogWithVariables, {}, -1});
  EXPECT_FALSE(fieldText.isEmpty());
  // The whole text of the field is selected, not just a part.
  EXPECT_EQ(selected, fieldText);
  EXPECT_TRUE(insertMenu);
}

// With PELMAR_SCREENSHOTS set: the main window showing the Top 12 panel, and the start-up tip
// over it (the whole screen).
TEST_F(MainWndTopConfigTest, Screenshots) {
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  // Without the variable the test is skipped, so normal runs write no pictures.
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  p.ProgrammParameters.MainDisplay = 6;
  p.ProgrammParameters.DidYouKnow = true;
  p.ProgrammParameters.DidYouKnowIndex = 17;
  const QString slots[][2] = {{QStringLiteral("Documents daily"), QStringLiteral("/home/u/docs.pel")},
                              {QStringLiteral("Photos weekly"), QStringLiteral("/home/u/photos.pel")},
                              {QStringLiteral("Laptop sync"), QStringLiteral("/home/u/laptop.pbf")}};
  // Slots 0, 2 and 4 are filled, leaving gaps between them in the panel.
  for (int i = 0; i < 3; ++i) {
    p.TopDescription[i * 2] = slots[i][0];
    p.TopProfile[i * 2] = slots[i][1];
    p.TopIndex[i * 2] = i * 5;
  }
  auto window = Window();
  window->resize(900, 640);
  ASSERT_TRUE(test::SaveScreenshot(*window, QStringLiteral("main-top12")));
  bool shot = false;
  WhenShown<TDidYouKnowDlg>([&](TDidYouKnowDlg *tip) {
    // The dialog is given 200 ms to paint before the screen is grabbed.
    QTest::qWait(200);
    // `grabWindow(0)` on a `QScreen` captures the whole screen, so the main window behind the tip
    // is in the picture too.
    shot = tip->screen()->grabWindow(0).save(folder + QStringLiteral("/startup-tip.png"));
    tip->reject();
  });
  window->OpenStartupFile();
  QTRY_VERIFY_WITH_TIMEOUT(shot, 10000);
}

}  // namespace
}  // namespace pelmar
