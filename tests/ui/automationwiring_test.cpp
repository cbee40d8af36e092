// The automation inside the main window: its lights in the window's panel, a change in a
// watched source starting a real run of the open profile once, and the scheduler command
// editing the timetable while no automatic run can start.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "engine/run/startrun.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "settings/parameters.h"
#include "settings/scheduleword.h"
#include "settings/settingsfile.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/tempdir.h"
#include "ui/run/guirunui.h"
#include "ui/run/runeventwnd.h"
#include "ui/run/soundplayer.h"
#include "ui/shell/automationhost.h"
#include "ui/shell/automationlights.h"
#include "ui/shell/mainwnd.h"
#include "ui/shell/schedulerdialog.h"
#include "mainwndfixture.h"
#include "uiapp.h"

namespace pelmar {
namespace {

class AutomationWiring : public ::testing::Test, protected test::cShellFakes {
 protected:
  AutomationWiring() {
    test::UiApp();
    // The window's settings come from an ini file inside the test's temporary directory.
    StartParameters(p, dir.file(QStringLiteral("Pelmar6.ini")), false);
  }
  std::unique_ptr<TMainWnd> Window() { return MainWindow(p); }
  // A backup profile from "src" to "dest" that runs without questions, with `configure` applied.
  QString WriteProfile(const std::function<void(cParameters &)> &configure) {
    // The profile is written into the test directory and its path returned for OpenFile.
    return test::WriteRunnableProfile(dir.path(), dir.file(QStringLiteral("watched.pel")), configure);
  }
  // Spins the event loop for `ms` milliseconds so the real timers and change notes are handled.
  static void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  test::cTestDir dir;
  cParameters p;
};

}  // namespace

TEST_F(AutomationWiring, AChangeInTheSourceRunsTheOpenProfileOnce) {
  const QString path = WriteProfile([](cParameters &profile) { profile.AutoMonitor = true; });
  auto window = Window();
  ASSERT_TRUE(window->Automation());
  auto *lights = window->AutomationPanel()->findChild<cAutomationLightsBar *>();
  ASSERT_TRUE(lights);
  EXPECT_FALSE(lights->Rows()[3].On);
  ASSERT_TRUE(window->OpenFile(path));
  // Row 3 is the monitor light; it lights when the opened profile is armed.
  EXPECT_TRUE(lights->Rows()[3].On) << "the monitor light is lit once the file is open";

  int runs = 0;
  // This connection only counts. The window's own handling still makes the run, as the copied file
  // below shows.
  QObject::connect(&window->Automation()->Controller(), &cAutomationController::StartRequested,
                   [&runs](std::uint8_t kind) {
                     EXPECT_EQ(kind, kStartAfterChange);
                     ++runs;
                   });
  // Twenty new files in the source. Two monitor intervals plus a second must yield one run only.
  for (int i = 0; i < 20; ++i) {
    QFile file(dir.file(QStringLiteral("src/new%1.txt").arg(i)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
  }
  Wait(cAutomationController::kMonitorInterval * 2 + 1000);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/new19.txt")))) << "the run was made";
  // The run has finished by the end of the wait.
  EXPECT_FALSE(window->RunInProgress());
}

TEST_F(AutomationWiring, AnAutomaticRunShowsItsStartedAndFinishedWindows) {
  for (const char *name : {"started.txt", "finished.txt"}) {
    QFile file(dir.file(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("Message: ") + name);
  }
  const QString path = WriteProfile([this](cParameters &profile) {
    profile.AutoRun = true;
    profile.Event1Message = true;
    profile.Event1Centered = false;
    profile.Event1File2 = dir.file(QStringLiteral("started.txt"));
    profile.Event2Message = true;
    profile.Event2Centered = true;
    profile.Event2File2 = dir.file(QStringLiteral("finished.txt"));
  });
  {
    QFile source(dir.file(QStringLiteral("src/a.txt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("a");
  }
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  QString startedText;
  bool startedShownDuringRun = false;
  // Status is called while the run goes on. That moment is used to see whether the started window
  // is shown and what it says.
  window->Ui().Status = [&](const QString &) {
    if (TRunEventWnd *started = window->Ui().EventWindow(eRunEvent::Started)) {
      startedShownDuringRun = started->isVisible();
      startedText = started->TextPane()->toPlainText();
    }
  };
  window->Automation()->ArmAfterOpening(false);
  ASSERT_TRUE(window->Automation()->Controller().TimerActive(eAutomationTimer::Delay));
  // The run is complete when DelayTick returns, so the checks that follow read its results
  // directly.
  window->Automation()->Controller().DelayTick();  // the run after opening
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/a.txt")))) << "the run was made";
  EXPECT_TRUE(startedShownDuringRun);
  EXPECT_EQ(startedText, "Message: started.txt");
  // The started window is gone once the finished window shows. The finished window stays open with
  // the main window as its parent.
  EXPECT_EQ(window->Ui().EventWindow(eRunEvent::Started), nullptr) << "closed by the finished window";
  TRunEventWnd *finished = window->Ui().EventWindow(eRunEvent::Finished);
  ASSERT_NE(finished, nullptr);
  EXPECT_TRUE(finished->isVisible());
  EXPECT_EQ(finished->parentWidget(), window.get()) << "owned by the main window";
  EXPECT_EQ(finished->TextPane()->toPlainText(), "Message: finished.txt");
}

TEST_F(AutomationWiring, SchedulerCommandEditsTheTimetableAndRearms) {
  const QString path = WriteProfile([](cParameters &) {});
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  auto *lights = window->AutomationPanel()->findChild<cAutomationLightsBar *>();
  ASSERT_TRUE(lights);
  // Row 7 is the scheduler light, off for a profile without a timetable.
  EXPECT_FALSE(lights->Rows()[7].On);
  bool dialogCounted = false;
  // Fires while the dialog runs. It notes whether the window counts an open dialog, adds an entry
  // with Plus, and accepts.
  QTimer::singleShot(50, [&] {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      auto *dialog = qobject_cast<cSchedulerDialog *>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      dialogCounted = window->OpenDialogCount() > 0;
      dialog->Plus();
      dialog->accept();
    }
  });
  // Returns only after the dialog is closed, so all the checks below see its result.
  window->Action(QStringLiteral("SchedulerItm"))->trigger();
  EXPECT_TRUE(dialogCounted) << "no automatic run can start while the dialog is open";
  // The accepted dialog writes the timetable into the parameters and marks them modified. It then
  // re-arms, so the light and the scheduler timer come on.
  EXPECT_EQ(p.Schedule, QList<std::int32_t>{kNewScheduleEntry});
  EXPECT_TRUE(p.Modified);
  EXPECT_TRUE(lights->Rows()[7].On) << "re-armed: the scheduler light is lit";
  EXPECT_TRUE(window->Automation()->Controller().TimerActive(eAutomationTimer::Scheduler));
}

TEST_F(AutomationWiring, NoTriggerStartsARunWhileTheSaveQuestionBeforeARunIsOpen) {
  // A modified profile that shuts down after its run asks to save before the run starts.
  const QString path = WriteProfile([](cParameters &profile) {
    profile.AutoRun = true;
    profile.AutoShutdown = 1;
  });
  {
    QFile source(dir.file(QStringLiteral("src/a.txt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("a");
  }
  auto window = Window();
  ASSERT_TRUE(window->OpenFile(path));
  // Marked modified, so the run by hand first asks whether to save.
  p.Modified = true;
  window->Automation()->ArmAfterOpening(false);
  int triggered = 0;
  QObject::connect(&window->Automation()->Controller(), &cAutomationController::StartRequested,
                   [&triggered](std::uint8_t) { ++triggered; });

  int questions = 0;
  // While the save question waits, the delay comes due. Any second question it might raise would
  // be counted and cancelled after 50 ms. The answer No lets the run by hand go on.
  test::WhenShown<TMessageDlg>([&](TMessageDlg *question) {
    ++questions;
    // Should the trigger ask the same question again, that one is cancelled.
    QTimer::singleShot(50, [&questions, question] {
      for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *other = qobject_cast<TMessageDlg *>(widget); other && other != question && other->isVisible()) {
          ++questions;
          other->Button(kBtnCancel)->click();
        }
    });
    // The run after opening comes due while the question waits for its answer.
    window->Automation()->Controller().DelayTick();
    question->Button(kBtnNo)->click();
  });
  window->StartRun(kStartByHand);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(triggered, 0) << "no run starts under the question";
  // The one run made is the one by hand, with its one shutdown action.
  EXPECT_EQ(session.Actions.size(), 1u) << "one run, one shutdown";
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/a.txt"))));

  {
    QFile source(dir.file(QStringLiteral("src/b.txt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("b");
  }
  // The delay trigger held back under the question fires on the next tick and copies the new file.
  window->Automation()->Controller().DelayTick();
  EXPECT_EQ(triggered, 1) << "the trigger that waited starts its run afterwards";
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("dest/b.txt"))));
}

}  // namespace pelmar
