// The main window on the offscreen platform: opening, the caption and the tree, saving, the save
// question on close, dropped files, and Go running a real profile.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include "engine/run/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/tempdir.h"
#include "ui/batch/batchprofilesdlg.h"
#include "ui/log/viewlogdlg.h"
#include "ui/profile/destinationdlg.h"
#include "ui/profile/sourcedlg.h"
#include "ui/options/optionsdlg.h"
#include "ui/run/copywnd.h"
#include "ui/run/guirunui.h"
#include "ui/run/messagedlg.h"
#include "ui/run/soundplayer.h"
#include "ui/run/timeddlg.h"
#include "ui/shell/dropfiles.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/newtreeview.h"
#include "ui/shell/viewwnd.h"
#include "mainwndfixture.h"
#include "uiapp.h"

namespace pelmar {
namespace {

class MainWndTest : public ::testing::Test, protected test::cShellFakes {
 protected:
  MainWndTest() {
    // The application object must exist before any widget is built.
    test::UiApp();
    // Points the settings at Pelmar6.ini inside the temporary directory, so a test reads and
    // writes nothing outside it.
    StartParameters(p, dir.file(QStringLiteral("Pelmar6.ini")), true);
    // With the tree display the tests can reach the sections through Tree() and check
    // Content()->currentWidget().
    p.ProgrammParameters.MainDisplay = 5;  // the display tree
  }

  // The file dialogs are replaced. Open always yields an empty string, so no test opens a file by
  // asking for it. Save yields saveAs as it is at the moment of the call, so a test may set it
  // after Window(), and an empty saveAs stands for a cancelled dialog.
  std::unique_ptr<TMainWnd> Window() {
    auto window = MainWindow(p);
    window->ChooseOpenFile = [] { return QString(); };
    window->ChooseSaveFile = [this] { return saveAs; };
    return window;
  }

  // A profile that backs up `files` files from "src" to "dest" with its log in "run.log".
  QString WriteRunnableProfile(int files) {
    // The helper writes the profile; the loop then adds file0.txt to file<files-1>.txt, 7 bytes
    // each, to "src". A failed open is an EXPECT, so the test carries on and fails later on the
    // missing copies.
    const QString path = test::WriteRunnableProfile(dir.path(), dir.file(QStringLiteral("daily.pel")));
    for (int i = 0; i < files; ++i) {
      QFile file(dir.file(QStringLiteral("src/file%1.txt").arg(i)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("content");
    }
    return path;
  }

  test::cTestDir dir;
  cParameters p;
  QString saveAs;
};

TEST_F(MainWndTest, StartsWithTheUntitledProfile) {
  // Nothing is open and nothing is modified, so all four information values show "-" and Save is
  // disabled. The profile commands are shown and the batch commands hidden.
  auto window = Window();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("<untitled>.pel - Quindrel Pelmar 6"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window->InfoValue(i)->text(), QStringLiteral("-")) << i;
  EXPECT_FALSE(window->Action(QStringLiteral("SaveItm"))->isEnabled());
  EXPECT_TRUE(window->Action(QStringLiteral("SourceItm"))->isVisible());
  EXPECT_FALSE(window->Action(QStringLiteral("ProfilesItm"))->isVisible());
}

TEST_F(MainWndTest, OpeningAProfileShowsItEverywhere) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  // The window is sized and shown before opening because the information values are fitted to the
  // laid-out labels.
  window->resize(1000, 760);
  window->show();
  ASSERT_TRUE(window->OpenFile(path));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("daily.pel - Quindrel Pelmar 6"));
  QTest::qWait(20);  // the values are fitted to the labels once they are laid out
  EXPECT_EQ(window->InfoValue(0)->text(), QStringLiteral("daily.pel"));
  EXPECT_EQ(window->InfoValue(1)->text(), dir.path());
  EXPECT_EQ(window->InfoValue(3)->text(), QStringLiteral("none so far"));
  EXPECT_TRUE(window->InfoValue(2)->text().startsWith(QStringLiteral("on "))) << window->InfoValue(2)->text().toStdString();
  EXPECT_EQ(window->Content()->currentWidget(), window->Tree());
  const cSettingsTree &tree = window->Tree()->Tree();
  // Every profile section must have both a node and a tree item. Profiles is the batch-only
  // section, so for a profile it is -1.
  for (eTreeSection section : {eTreeSection::Source, eTreeSection::Destination, eTreeSection::Options,
                               eTreeSection::Preview, eTreeSection::Log, eTreeSection::Scheduler}) {
    const int node = tree.Section(section);
    ASSERT_GE(node, 0) << int(section);
    ASSERT_NE(window->Tree()->ItemOf(node), nullptr);
  }
  EXPECT_TRUE(window->Tree()->ItemOf(tree.Section(eTreeSection::Source))->isExpanded());
  EXPECT_EQ(tree.Section(eTreeSection::Profiles), -1);
  // The recent files: "&Open ..." puts the file on top.
  EXPECT_EQ(window->Action(QStringLiteral("Old1Itm"))->text(), QStringLiteral("&1 ") + path);
  EXPECT_TRUE(window->Action(QStringLiteral("Old1Itm"))->isVisible());
  EXPECT_FALSE(window->Action(QStringLiteral("Old2Itm"))->isVisible());
}

// With the "Tooltips" option off no toolbar button shows a tooltip, not even its caption (which a
// tool button offers when its hint is empty); with it on the hint is shown.
TEST_F(MainWndTest, TheTooltipsOptionGovernsTheToolbar) {
  auto window = Window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("ToolbarPnl"));
  ASSERT_NE(toolbar, nullptr);
  auto *exitBtn = window->findChild<QAction *>(QStringLiteral("ExitBtn"));
  ASSERT_NE(exitBtn, nullptr);
  QWidget *button = toolbar->widgetForAction(exitBtn);
  ASSERT_NE(button, nullptr);
  // Switching on, then off, then on again shows the option works in both directions once
  // ShowMainDisplay reapplies it.
  for (const bool tooltips : {true, false, true}) {
    SCOPED_TRACE(tooltips);
    p.ProgrammParameters.Tooltips = tooltips;
    window->ShowMainDisplay();
    // Any earlier tip is hidden and waited out, so the visibility checked next comes from this
    // help event alone.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint at(button->width() / 2, button->height() / 2);
    // The help event is built by hand at the button's centre, in local and global coordinates, the
    // way a mouse hover would deliver it.
    QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
    const bool handled = QCoreApplication::sendEvent(button, &help);
    QApplication::processEvents();
    if (tooltips) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), QStringLiteral("Hot Key: Alt+F4"));
    } else {
      // The event counts as handled even though no tip appears: the window's filter consumes it
      // before the tool button can fall back to its caption.
      EXPECT_TRUE(handled);  // swallowed by the window's filter
      EXPECT_FALSE(QToolTip::isVisible());
    }
    // The toolbar itself gets a help event too; it must stay silent only while the option is off.
    QHelpEvent onBar(QEvent::ToolTip, QPoint(1, 1), toolbar->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(toolbar, &onBar);
    QApplication::processEvents();
    if (!tooltips) {
      EXPECT_FALSE(QToolTip::isVisible());
    }
  }
  // Hides the tip so it does not leak into later tests.
  QToolTip::hideText();
}

TEST_F(MainWndTest, ABatchFileShowsItsOwnCommands) {
  cParameters batch;
  // A batch file is written with batch defaults, so opening it switches the commands and the tree
  // to the batch set.
  batch.SetBatchDefaults();
  const QString path = dir.file(QStringLiteral("nightly.pbf"));
  ASSERT_TRUE(WriteFile(batch, path, nullptr));
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("nightly.pbf - Quindrel Pelmar 6"));
  EXPECT_TRUE(window->Action(QStringLiteral("ProfilesItm"))->isVisible());
  EXPECT_FALSE(window->Action(QStringLiteral("SourceItm"))->isVisible());
  EXPECT_FALSE(window->Action(QStringLiteral("PreviewItm"))->isVisible());
  EXPECT_TRUE(window->Action(QStringLiteral("GoItm"))->isVisible());
  EXPECT_GE(window->Tree()->Tree().Section(eTreeSection::Profiles), 0);
}

TEST_F(MainWndTest, ViewingABatchEntryShowsItOrSaysWhyItCannot) {
  WriteRunnableProfile(0);
  cParameters batch;
  batch.SetBatchDefaults();
  // Both entries point into the temporary directory with "/" as the directory. daily.pel exists
  // because WriteRunnableProfile wrote it, while missing.pel does not.
  for (const char *name : {"missing.pel", "daily.pel"}) {
    batch.BatchParameters.Profiles.Drives.Add(dir.path());
    batch.BatchParameters.Profiles.Directories.Add(QStringLiteral("/"));
    batch.BatchParameters.Profiles.FileNames.Add(QString::fromLatin1(name), 0);
  }
  const QString path = dir.file(QStringLiteral("nightly.pbf"));
  ASSERT_TRUE(WriteFile(batch, path, nullptr));
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));

  // The texts of every "Error reading" window shown; the window is closed at once. Shared, as
  // a look that finds none may come after the test's locals are gone.
  const auto errors = std::make_shared<QStringList>();
  // Scans the top-level widgets for visible timed dialogs, records each one's label texts joined
  // by |, and closes it.
  const auto closeErrors = [errors] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *timed = qobject_cast<TTimedDlg *>(widget);
      if (!timed || !timed->isVisible()) continue;
      QStringList texts;
      for (QLabel *label : timed->findChildren<QLabel *>()) texts << label->text();
      *errors << texts.join(u'|');
      timed->reject();
    }
  };
  bool shown = false;
  // The trigger below blocks in the batch dialog's modal loop, and this zero timer fires inside
  // that loop, once the dialog is the active modal widget.
  QTimer::singleShot(0, window.get(), [&] {
    auto *dlg = qobject_cast<TBatchProfilesDlg *>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda only leaves the lambda; `shown` stays false and the check after
    // the trigger catches it.
    ASSERT_NE(dlg, nullptr);
    shown = true;
    for (int row : {0, 1}) {
      // The check is scheduled before View is clicked, so if View opens a modal error dialog the
      // timer fires inside its loop and closes it. For the readable row nothing is shown and the
      // check finds nothing.
      QTimer::singleShot(0, closeErrors);
      dlg->SelectRows({row});
      dlg->Button(QStringLiteral("ViewBtn"))->click();
    }
    dlg->reject();
  });
  window->Action(QStringLiteral("ProfilesItm"))->trigger();
  ASSERT_TRUE(shown);
  // Exactly one error, from row 0, proves the readable row opened without complaint.
  ASSERT_EQ(errors->size(), 1);
  EXPECT_TRUE(errors->first().contains(QStringLiteral("Error reading"))) << errors->first().toStdString();
  EXPECT_TRUE(errors->first().contains(QStringLiteral("missing.pel"))) << errors->first().toStdString();
  // The readable one opens in a view window of its own; the open batch stays as it was.
  ASSERT_EQ(window->ViewWindows().size(), 1);
  // Viewing an entry leaves the open batch's name, kind and modified flag untouched.
  EXPECT_EQ(p.CurrentFileName, path);
  EXPECT_EQ(p.FileKind, kFileBatch);
  EXPECT_FALSE(p.Modified);
}

TEST_F(MainWndTest, AFileThatCannotBeReadLeavesOnlyTheFileCommands) {
  auto window = Window();
  // The timed "Error reading" dialog: Cancel.
  QTimer::singleShot(0, [] {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->reject();
  });
  EXPECT_FALSE(window->OpenFile(dir.file(QStringLiteral("missing.pel"))));
  // After a failed open the Save and Go commands are hidden and the tree is emptied, while New and
  // Open stay usable.
  EXPECT_FALSE(window->Action(QStringLiteral("SaveItm"))->isVisible());
  EXPECT_FALSE(window->Action(QStringLiteral("GoItm"))->isVisible());
  EXPECT_TRUE(window->Action(QStringLiteral("NewItm"))->isEnabled());
  EXPECT_TRUE(window->Action(QStringLiteral("OpenItm"))->isEnabled());
  EXPECT_EQ(window->Tree()->topLevelItemCount(), 0);
}

TEST_F(MainWndTest, SaveIsEnabledOnlyWhenModified) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  QAction *save = window->Action(QStringLiteral("SaveItm"));
  EXPECT_FALSE(save->isEnabled());
  // Changing p directly is not seen by the window until UpdateSaveCommand is called.
  p.Modified = true;
  window->UpdateSaveCommand();
  EXPECT_TRUE(save->isEnabled());
  // Save writes to the current file and clears Modified, and that disables the command again.
  save->trigger();
  EXPECT_FALSE(p.Modified);
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(MainWndTest, CloseIsRefusedWhenTheSaveQuestionIsCancelled) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  window->show();
  p.Modified = true;
  QString question;
  // The next message box is answered with Cancel, and its text is stored in `question`.
  test::AnswerMessage(kBtnCancel, &question);
  // close() returns false because the window ignores the close event when the save question is
  // cancelled.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(question, QStringLiteral("Save changes to ") + path + QStringLiteral("?"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(p.Modified);
  // The tray's Exit asks the same and leaves the program reachable when refused.
  test::AnswerMessage(kBtnCancel);
  window->TrayExit();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWndTest, ACancelledSaveAsKeepsTheEditsOfAnUntitledFile) {
  auto window = Window();
  p.Modified = true;
  saveAs.clear();  // the save dialog is cancelled
  // The save question is answered Yes. Since the file is untitled, Save As runs, and the empty
  // saveAs cancels it, which in turn aborts New.
  test::AnswerMessage(kBtnYes);
  window->Action(QStringLiteral("NewItm"))->trigger();
  EXPECT_TRUE(p.Modified);
  // No dialog may be left counted as open after the aborted command.
  EXPECT_EQ(window->OpenDialogCount(), 0);
}

TEST_F(MainWndTest, SaveAsWritesAndRemembersTheFile) {
  auto window = Window();
  saveAs = dir.file(QStringLiteral("new.pel"));
  window->Action(QStringLiteral("SaveAsItm"))->trigger();
  EXPECT_TRUE(QFile::exists(saveAs));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("new.pel - Quindrel Pelmar 6"));
  EXPECT_EQ(p.OldFiles[0], saveAs);
}

TEST_F(MainWndTest, DroppedFolderGoesToTheSearchDirectories) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  QDir().mkpath(dir.file(QStringLiteral("photos")));
  window->DropPaths({{dir.file(QStringLiteral("photos")), true}}, Qt::NoModifier);
  EXPECT_TRUE(p.Modified);
  EXPECT_TRUE(window->Action(QStringLiteral("SaveItm"))->isEnabled());
  const QStringList search = p.SearchDirectories.ToStringList();
  EXPECT_TRUE(std::any_of(search.begin(), search.end(), [](const QString &s) { return s.endsWith(QStringLiteral("/photos/*")); }))
      << search.join(u'|').toStdString();
}

TEST_F(MainWndTest, GoRunsTheProfileAndTheLogShowsIt) {
  const QString path = WriteRunnableProfile(3);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  // The run completes inside trigger(), so no run is in progress once it returns.
  window->Action(QStringLiteral("GoItm"))->trigger();
  EXPECT_FALSE(window->RunInProgress());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/file%1.txt").arg(i)))) << i;
  const cResult<QStringList> log = ReadTextFile(dir.file(QStringLiteral("run.log")));
  ASSERT_TRUE(log.ok());
  const QString text = log.value().join(u'\n');
  EXPECT_TRUE(text.contains(QStringLiteral("file2.txt"))) << text.toStdString();
  // The last successful run reaches the information panel.
  EXPECT_TRUE(window->InfoText(3).startsWith(QStringLiteral("on "))) << window->InfoText(3).toStdString();
  EXPECT_TRUE(window->Action(QStringLiteral("GoItm"))->isEnabled());
  EXPECT_TRUE(window->Action(QStringLiteral("NewItm"))->isEnabled());
  // After the run the window's commands are enabled again, and the tray's Cancel is disabled.
  EXPECT_FALSE(window->Action(QStringLiteral("TrayCancelItm"))->isEnabled());
}

TEST_F(MainWndTest, TheTraysCancelStopsARunWhileTheWindowStaysResponsive) {
  // 400 files keep the run busy long enough for the timer to fire between copies.
  const QString path = WriteRunnableProfile(400);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  bool cancelEnabledDuringRun = false;
  bool windowDisabledDuringRun = false;
  // Fires only when the run lets pending events run.
  // A person pressing the tray's Cancel while the run goes on: the timer fires only when the run
  // lets pending events run.
  QTimer presses;
  presses.setInterval(0);
  // The first firing during the run records the command states and presses Cancel. Firings before
  // or after the run do nothing.
  QObject::connect(&presses, &QTimer::timeout, [&] {
    if (!window->RunInProgress()) return;
    cancelEnabledDuringRun = window->Action(QStringLiteral("TrayCancelItm"))->isEnabled();
    windowDisabledDuringRun = !window->Action(QStringLiteral("NewItm"))->isEnabled();
    window->Action(QStringLiteral("TrayCancelItm"))->trigger();
  });
  presses.start();
  window->StartRun(0);
  presses.stop();
  EXPECT_TRUE(cancelEnabledDuringRun);
  EXPECT_TRUE(windowDisabledDuringRun);
  // A positive pump count shows the run processed pending events, which is the only way the timer
  // could fire.
  EXPECT_GT(window->Ui().Pumps(), 0);
  const int copied = int(QDir(dir.file(QStringLiteral("dest"))).entryList(QDir::Files).size());
  // Fewer than 400 copies shows the run stopped early.
  EXPECT_LT(copied, 400);
  EXPECT_EQ(window->InfoText(3), QStringLiteral("none so far"));  // a canceled run is no success
}

TEST_F(MainWndTest, TopTwelveSlotOpensAndRuns) {
  const QString path = WriteRunnableProfile(1);
  // Index 2 is the third slot, so it shows on Top3Itm with F3. The empty first slot stays hidden.
  p.TopProfile[2] = path;
  p.TopDescription[2] = QStringLiteral("Daily");
  auto window = Window();
  QAction *slot3 = window->Action(QStringLiteral("Top3Itm"));
  EXPECT_TRUE(slot3->isVisible());
  EXPECT_EQ(slot3->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_FALSE(window->Action(QStringLiteral("Top1Itm"))->isVisible());
  // The shifted command opens the profile without running it, so nothing is copied yet.
  window->Action(QStringLiteral("TopShift3Itm"))->trigger();  // open only
  EXPECT_EQ(p.CurrentFileName, path);
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("dest/file0.txt"))));
  // The plain command opens the profile and runs it.
  slot3->trigger();
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/file0.txt"))));
  // F1 stays with Contents whatever the slots hold.
  EXPECT_EQ(p.OldFiles[0], QString());  // neither the recent files nor the Top 12 change
  EXPECT_EQ(window->Action(QStringLiteral("ContentsItm"))->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWndTest, OptionsOfAProfileOpenTheOptionsDialogAtThePage) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  cOptionsPlace shown{-1, -1};
  int openDialogs = -1;
  // Runs inside the options dialog's modal loop, where it reads the page the dialog opened at and
  // the window's open-dialog count before cancelling.
  QTimer::singleShot(0, window.get(), [&] {
    auto *dlg = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = dlg->Place();
    openDialogs = window->OpenDialogCount();
    dlg->reject();
  });
  window->OpenOptionsAt(8);  // "Automation ..."
  // Item 8 opens at page {0, 8}, and the cancelled dialog leaves the profile unmodified.
  EXPECT_EQ(shown, (cOptionsPlace{0, 8}));
  EXPECT_EQ(openDialogs, 1);  // no automatic run starts while it is open
  EXPECT_EQ(window->OpenDialogCount(), 0);
  EXPECT_FALSE(p.Modified);
}

TEST_F(MainWndTest, ProgramsStartWithAnArgumentList) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  cLogParameters &log = p.LogParameters;
  log.ViewerKind = 4;
  log.ViewerProgram = QStringLiteral("/opt/My Viewer/view");
  // The switches are split into words with their quotes removed, so "--title=a b" reaches the
  // viewer as one argument.
  log.ViewerSwitches = QStringLiteral("-n \"--title=a b\"");
  log.CurrentLogFile = QStringLiteral("/tmp/a b; rm -rf x.log");
  window->Action(QStringLiteral("ViewLogItm"))->trigger();
  // The log's path is one argument, whatever it holds; nothing passes through a shell.
  EXPECT_EQ(started, QStringList{QStringLiteral("Start /opt/My Viewer/view|/tmp/a b; rm -rf x.log|-n|--title=a b")});
  started.clear();
  // A relative log name that looks like an option reaches the viewer as an absolute path.
  log.CurrentLogFile = QStringLiteral("-v.log");
  window->Action(QStringLiteral("ViewLogItm"))->trigger();
  EXPECT_EQ(started, QStringList{QStringLiteral("Start /opt/My Viewer/view|") + QDir::current().absoluteFilePath("-v.log") +
                                 QStringLiteral("|-n|--title=a b")});
  started.clear();
  log.ViewerProgram.clear();
  QString text;
  // With no viewer program set, an OK-answered message reports it, nothing is started and no
  // dialog stays counted.
  test::AnswerMessage(kBtnOk, &text);
  window->Action(QStringLiteral("ViewLogItm"))->trigger();
  EXPECT_EQ(text, QStringLiteral("No viewer specified."));
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(window->OpenDialogCount(), 0);
}

// Closes the next built-in log viewer once it is shown; records the file it shows and its lines.
void CloseNextViewer(QString *file, int *lines, int tries = 100) {
  // Each pass looks for a visible built-in viewer. If there is none it schedules itself again, up
  // to `tries` more passes, so it still catches a viewer that appears a few event-loop turns
  // later. The pointers must stay valid until then.
  QTimer::singleShot(0, [file, lines, tries] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *viewer = qobject_cast<TViewLogDlg *>(widget);
      if (!viewer || !viewer->isVisible()) continue;
      *file = viewer->CurrentFile();
      *lines = viewer->LineCount();
      viewer->reject();
      return;
    }
    if (tries > 0) CloseNextViewer(file, lines, tries - 1);
  });
}

TEST_F(MainWndTest, ViewLogOpensTheBuiltInViewerOnTheCurrentLog) {
  const QString path = WriteRunnableProfile(0);
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  const QString logFile = dir.file(QStringLiteral("current.log"));
  QFile log(logFile);
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write("first run\nsecond line\nthird line\n");
  log.close();
  struct cCase {
    int viewerKind;
    bool builtIn;
  };
  // Kinds 0, 2 and 7 open the built-in viewer. Kinds 1 and 3 hand the file to xdg-open as its only
  // argument.
  for (const cCase &c : {cCase{0, true}, cCase{2, true}, cCase{7, true}, cCase{1, false}, cCase{3, false}}) {
    SCOPED_TRACE(c.viewerKind);
    p.LogParameters.ViewerKind = c.viewerKind;
    p.LogParameters.CurrentLogFile = logFile;
    started.clear();
    QString shown;
    int lines = -1;
    // The closer is armed before the trigger because the built-in viewer is modal and the trigger
    // returns only after it closes.
    if (c.builtIn) CloseNextViewer(&shown, &lines);
    window->Action(QStringLiteral("ViewLogItm"))->trigger();
    if (c.builtIn) {
      EXPECT_EQ(shown, logFile);
      EXPECT_EQ(lines, 3);
      EXPECT_TRUE(started.isEmpty());
    } else {
      EXPECT_EQ(started, QStringList{QStringLiteral("Start xdg-open|") + logFile});
    }
    // Viewing leaves the current log setting as it was and no dialog counted as open.
    EXPECT_EQ(p.LogParameters.CurrentLogFile, logFile);
    EXPECT_EQ(window->OpenDialogCount(), 0);
  }
  // The run's log delivery reaches the same viewer through the window's cRunUi.
  p.LogParameters.ViewerKind = 0;
  QString shown;
  int lines = -1;
  CloseNextViewer(&shown, &lines);
  ASSERT_NE(window->Ui().LogPresenter(), nullptr);
  // The run's log delivery shows the file through the same built-in viewer.
  window->Ui().LogPresenter()->ShowLog(logFile);
  EXPECT_EQ(shown, logFile);
}

TEST_F(MainWndTest, ARunShowsTheProgressWindowWhileItCopies) {
  const QString path = WriteRunnableProfile(0);
  // 24 files of 4 MiB each make the copy long enough for the progress bar to advance several
  // times. arg(i, 2, 10, '0') names them big00 to big23.
  const QByteArray block(1024 * 1024, 'x');
  for (int i = 0; i < 24; ++i) {
    QFile file(dir.file(QStringLiteral("src/big%1.bin").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int b = 0; b < 4; ++b) file.write(block);
  }
  auto window = Window();
  window->resize(800, 600);
  window->show();
  ASSERT_TRUE(window->OpenFile(path));
  QString copying, fromFile, toDir;
  int fill = 0;
  bool infoSeen = false;
  QTimer watch;
  watch.setInterval(0);
  // Takes one screenshot of the information window the first time it is visible. It records the
  // copy window's labels each time its bar fills further, and takes screenshots at the first fill
  // and once the fill passes half the bar's inner width, then stops.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TInfoWnd *info = window->Ui().InfoWindow(); info && info->isVisible() && !infoSeen) {
      infoSeen = true;
      test::SaveScreenshot(*info, QStringLiteral("info_window"));
    }
    TCopyWnd *copy = window->Ui().CopyWindow();
    if (!copy || !copy->isVisible() || copy->Bar()->Fill() <= fill) return;
    const bool first = fill == 0;
    fill = copy->Bar()->Fill();
    copying = copy->Label("CopyingLbl")->text();
    fromFile = copy->Label("FromFileLbl")->text();
    toDir = copy->Label("ToDirLbl")->text();
    if (first || fill > copy->Bar()->InnerWidth() / 2) {
      test::SaveScreenshot(*copy, first ? QStringLiteral("copy_window_start") : QStringLiteral("copy_window_later"));
      if (!first) watch.stop();
    }
  });
  watch.start();
  window->StartRun(0);
  watch.stop();
  EXPECT_EQ(copying, QStringLiteral("Copying"));
  EXPECT_TRUE(fromFile.startsWith(QStringLiteral("big"))) << fromFile.toStdString();
  EXPECT_TRUE(toDir.contains(QStringLiteral("dest"))) << toDir.toStdString();
  EXPECT_GT(fill, 0);
  // The copy window exists only during the copy phase, and the last file's presence shows the run
  // completed.
  EXPECT_EQ(window->Ui().CopyWindow(), nullptr);  // released with the phase
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/big23.bin"))));
}

// "Source ..." and "Destination ..." open their dialogs on the open profile: OK writes the
// edited values into it and marks it modified, Cancel leaves it alone.
TEST_F(MainWndTest, SourceAndDestinationCommandsOpenTheirDialogs) {
  auto window = Window();
  window->show();
  bool sourceShown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *dialog = qobject_cast<TSourceDlg *>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      sourceShown = true;
      // Answers the empty-directories question in advance, so accepting the dialog asks nothing.
      dialog->Questions.AskEmptyDirectories = [](const cEmptyDirectoriesOffer &) {
        return eEmptyDirectoriesAnswer::WithSubdirectories;
      };
      dialog->DriveEdt()->setText(dir.path());
      dialog->DirectoryEdt()->setText(QStringLiteral("/Work"));
      dialog->accept();
    }
  });
  window->Action(QStringLiteral("SourceItm"))->trigger();
  EXPECT_TRUE(sourceShown);
  EXPECT_EQ(p.SrcDrive, dir.path());
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Work/*")});
  EXPECT_TRUE(p.Modified);

  // Modified is reset so the check after the destination dialog reflects only that dialog.
  p.Modified = false;
  bool destinationShown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *dialog = qobject_cast<TDestinationDlg *>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      destinationShown = true;
      EXPECT_TRUE(dialog->Button(QStringLiteral("OptionsBtn"))->isEnabled());
      // The directory is edited and the dialog rejected, so the untitled profile's "/" and the
      // unmodified flag must survive.
      dialog->DirectoryEdt()->setText(QStringLiteral("/Changed/"));
      dialog->reject();
    }
  });
  window->Action(QStringLiteral("DestinationItm"))->trigger();
  EXPECT_TRUE(destinationShown);
  EXPECT_EQ(p.DestDirectory, QStringLiteral("/"));
  EXPECT_FALSE(p.Modified);
}

}  // namespace
}  // namespace pelmar
