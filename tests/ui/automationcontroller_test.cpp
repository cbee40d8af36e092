// The automation controller with fake services: which triggers are armed and lit, the busy guard,
// and how each trigger fires, is spent and comes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <functional>

#include "engine/run/startrun.h"
#include "settings/parameters.h"
#include "settings/scheduleword.h"
#include "support/tempdir.h"
#include "ui/automationfakes.h"

using namespace pelmar;

namespace {

// The controller with its fakes and a host that runs each requested start at once, as the main
// window does through StartRun.
struct cHarness {
  cFixedClock Clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc())};
  cFakeGuard Guard;
  cFakeWatcher Watcher;
  cFakeApplications Apps;
  cFakeReachability Reach;
  cFakeDriveEvents Drives;
  cFakeShutdownHook Hook;
  cFakeLogOffHook LogOff;
  // The controller takes the clock, guard, watcher, application list and reachability by reference
  // and the drive events, shutdown hook and log-off hook by pointer; the tests further down pass
  // nullptr for those three, so they may be absent.
  cAutomationController Controller{{Clock, Guard, Watcher, Apps, Reach, &Drives, &Hook, &LogOff}};
  QList<int> Runs;
  std::function<void()> DuringRun;  // what happens while a run goes on

  // TestApp makes sure the one application object exists, which the controller's timers need.
  cHarness() {
    TestApp();
    // Each requested start is run to its end inside the emit. RunsStarting comes first, then the
    // guard reports a run in progress while DuringRun acts, then RunsEnded. So whatever DuringRun
    // does is seen as happening during a run.
    QObject::connect(&Controller, &cAutomationController::StartRequested, [this](std::uint8_t kind) {
      Runs << kind;
      Controller.RunsStarting();
      Guard.Running = true;
      if (DuringRun) DuringRun();
      Guard.Running = false;
      Controller.RunsEnded();
    });
  }
  // Hands back the kinds started so far and empties the list, so each check sees only the starts
  // since the last one.
  QList<int> TakeRuns() { return std::exchange(Runs, {}); }
};

// Minimal settings with a source and a destination drive; the availability tests put exactly these
// two paths into Reach.Drives.
cAutomationSettings Profile() {
  cAutomationSettings s;
  s.SrcDrive = QStringLiteral("/src");
  s.DestDrive = QStringLiteral("/media/backup");
  return s;
}

}  // namespace

// Each case arms a fresh harness. It checks the lights, which of the seven timers are running, and
// that the shutdown lock is held exactly when AutoHook is set.
TEST(AutomationController, ArmingSetsLightsAndTimers) {
  struct cCase {
    const char *Name;
    std::function<void(cAutomationSettings &)> Set;
    cAutomationLights Lights;
    QList<eAutomationTimer> Active;
  };
  using T = eAutomationTimer;
  // Some settings light a trigger without starting its timer. "After opening" waits for
  // ArmAfterOpening, and hook, exit and shutdown have no timer at all. A timetable whose entries
  // are all switched off lights nothing.
  const QList<cCase> cases = {
      {"nothing", [](cAutomationSettings &) {}, {}, {}},
      {"application", [](cAutomationSettings &s) { s.AutoApp = true; }, {.Application = true}, {T::App1}},
      {"availability", [](cAutomationSettings &s) { s.AutoSense1 = s.AutoSense2 = true; }, {.Availability = true},
       {T::Sense1}},
      {"monitor", [](cAutomationSettings &s) { s.AutoMonitor = true; }, {.Monitor = true}, {T::Monitor}},
      {"after opening waits for the start-up", [](cAutomationSettings &s) { s.AutoRun = true; },
       {.AfterOpening = true}, {}},
      {"hook, exit and restart", [](cAutomationSettings &s) { s.AutoHook = s.AutoExit = true, s.AutoShutdown = 3; },
       {.ShutdownHook = true, .Exit = true, .Shutdown = 3}, {}},
      {"a timetable with an entry switched on",
       [](cAutomationSettings &s) { s.Schedule = {std::int32_t(kScheduleOff) | 5, kNewScheduleEntry}; },
       {.Scheduler = true}, {T::Scheduler}},
      {"a timetable of entries switched off",
       [](cAutomationSettings &s) { s.Schedule = {std::int32_t(kScheduleOff | kScheduleDayMask)}; }, {}, {}},
  };
  for (const cCase &c : cases) {
    // A new harness per case, so no timer or lock carries over from the previous case.
    cHarness h;
    cAutomationSettings s = Profile();
    c.Set(s);
    h.Controller.Arm(s);
    EXPECT_EQ(h.Controller.Lights(), c.Lights) << c.Name;
    for (T t : {T::Delay, T::App1, T::App2, T::Sense1, T::Sense2, T::Monitor, T::Scheduler})
      EXPECT_EQ(h.Controller.TimerActive(t), c.Active.contains(t)) << c.Name << " timer " << int(t);
    EXPECT_EQ(h.Hook.Held, s.AutoHook) << c.Name;
  }
}

// For a batch file, AutomationSettingsOf takes the triggers from BatchParameters only. The profile
// triggers set on the same object are ignored, and an empty expander is passed.
TEST(AutomationController, BatchFilesHaveOnlyTheirOwnTriggers) {
  cParameters p;
  p.SetBatchDefaults();
  p.FileKind = kFileBatch;
  p.AutoApp = p.AutoSense1 = p.AutoMonitor = true;  // profile settings left in the object
  p.BatchParameters.AutoRun = p.BatchParameters.AutoHook = true;
  p.BatchParameters.AutoShutdown = 2;
  p.BatchParameters.Schedule = {kNewScheduleEntry};
  const cAutomationSettings s = AutomationSettingsOf(p, {});
  EXPECT_FALSE(s.AutoApp || s.AutoSense1 || s.AutoMonitor);
  EXPECT_TRUE(s.AutoRun && s.AutoHook);
  EXPECT_EQ(s.AutoShutdown, 2);
  EXPECT_EQ(s.Schedule, (QList<std::int32_t>{kNewScheduleEntry}));
}

TEST(AutomationController, WatchedTreesFromSearchDirectories) {
  struct cCase {
    QString Drive;
    QStringList Dirs;
    QList<cWatchedTree> Expected;
  };
  const QList<cCase> cases = {
      {"/home/a", {"/Docs/*"}, {{"/home/a/Docs", true}}},
      {"/home/a", {"/Docs/"}, {{"/home/a/Docs", false}}},
      {"/home/a", {"/Docs/Pro*"}, {{"/home/a/Docs", true}}},
      {"/home/a", {"/Docs/Pr?ject/"}, {{"/home/a/Docs/Pr?ject", false}}},
      {"/", {"/*"}, {{"/", true}}},
      {"/home/a", {"/B/", "/A/*", "/B/*", "/A/*"}, {{"/home/a/A", true}, {"/home/a/B", true}}},
  };
  for (const cCase &c : cases) EXPECT_EQ(WatchedTreesOf(c.Drive, c.Dirs), c.Expected) << c.Dirs.join(u' ').toStdString();

  cParameters p;
  p.SetProfileDefaults();
  p.FileKind = kFileProfile;
  p.AutoMonitor = true;
  p.CompareProperties = true;
  p.SrcDrive = QStringLiteral("%ROOT%");
  p.SearchDirectories.Add(QStringLiteral("/Data/*"));
  const cAutomationSettings s = AutomationSettingsOf(p, [](const QString &t) {
    return QString(t).replace(QStringLiteral("%ROOT%"), QStringLiteral("/srv"));
  });
  EXPECT_EQ(s.WatchedTrees, (QList<cWatchedTree>{{"/srv/Data", true}}));
  // CompareProperties carries over as WatchProperties.
  EXPECT_TRUE(s.WatchProperties);
}

TEST(AutomationController, NothingStartsWhileADialogIsOpenOrARunGoesOn) {
  // Pass 0 keeps a dialog open; pass 1 has a run going on.
  for (int which = 0; which < 2; ++which) {
    cHarness h;
    cAutomationSettings s = Profile();
    s.AutoRun = s.AutoApp = s.AutoSense1 = s.AutoMonitor = s.AutoHook = true;
    s.AppName = QStringLiteral("editor");
    // One entry at minute 9 * 60 on all days, which is the harness clock's 09:00.
    s.Schedule = {std::int32_t(kScheduleDayMask) | 9 * 60};
    // Both drives are reachable, so the availability trigger is ready to fire.
    h.Reach.Drives = {"/src", "/media/backup"};
    h.Controller.Arm(s);
    // Called with false (no shift held), which starts the delay timer.
    h.Controller.ArmAfterOpening(false);
    (which == 0 ? h.Guard.Dialog : h.Guard.Running) = true;
    h.Apps.Open = {"Editor - notes.txt"};
    h.Watcher.Change();
    h.Controller.DelayTick();
    h.Controller.App1Tick();
    h.Controller.Sense1Tick();
    h.Controller.MonitorTick();
    h.Controller.SchedulerTick();
    h.Drives.Fire();
    // The shutdown announcement arrives while busy, as do the drive event before it.
    h.Hook.Announce(true);
    EXPECT_TRUE(h.TakeRuns().isEmpty()) << which;
    // The lock that Arm took for AutoHook is let go rather than holding up the shutdown while
    // busy.
    EXPECT_FALSE(h.Hook.Held) << "the shutdown is not held up while busy";
    // Once free, the waiting triggers fire; the scheduler's minute has passed unexamined.
    (which == 0 ? h.Guard.Dialog : h.Guard.Running) = false;
    // The ticks run scheduler, availability, delay, monitor. The expected kinds follow that order,
    // with no scheduler run and no application run, since App1 is not ticked again.
    h.Controller.SchedulerTick();
    h.Controller.Sense1Tick();
    h.Controller.DelayTick();
    h.Controller.MonitorTick();
    EXPECT_EQ(h.TakeRuns(), (QList<int>{kStartWhenAvailable, kStartAfterOpening, kStartAfterChange})) << which;
  }
}

TEST(AutomationController, RunAfterOpeningOnlyWithoutShift) {
  // With shift held, ArmAfterOpening leaves the delay timer stopped, so no tick starts anything.
  for (bool shift : {false, true}) {
    cHarness h;
    cAutomationSettings s = Profile();
    s.AutoRun = true;
    h.Controller.Arm(s);
    h.Controller.ArmAfterOpening(shift);
    EXPECT_EQ(h.Controller.TimerActive(eAutomationTimer::Delay), !shift);
    if (h.Controller.TimerActive(eAutomationTimer::Delay)) h.Controller.DelayTick();
    // With shift false, the first tick starts the run and stops the timer. This second tick proves
    // there is just one run.
    h.Controller.DelayTick();  // a second tick after the first has stopped the timer
    EXPECT_EQ(h.TakeRuns().size(), shift ? 0 : 1);
    EXPECT_FALSE(h.Controller.TimerActive(eAutomationTimer::Delay));
  }
}

// The application name passes through Expand, so "%APP%" becomes "GIMP". It is matched against the
// title "photo.xcf - gimp 2.10", so case does not matter here.
TEST(AutomationController, ApplicationFinishedStartsOneRunUntilTheNextArming) {
  cHarness h;
  cAutomationSettings s = Profile();
  s.AutoApp = true;
  s.AppName = QStringLiteral("%APP%");
  s.Expand = [](const QString &t) { return QString(t).replace(QStringLiteral("%APP%"), QStringLiteral("GIMP")); };
  h.Controller.Arm(s);
  h.Controller.App1Tick();
  EXPECT_TRUE(h.Controller.TimerActive(eAutomationTimer::App1)) << "not running yet";
  h.Apps.Open = {"photo.xcf - gimp 2.10", "Terminal"};
  // Once the application is seen, App1 stops and App2 starts, waiting for the application to
  // close.
  h.Controller.App1Tick();
  EXPECT_FALSE(h.Controller.TimerActive(eAutomationTimer::App1));
  EXPECT_TRUE(h.Controller.TimerActive(eAutomationTimer::App2));
  h.Controller.App2Tick();
  EXPECT_TRUE(h.TakeRuns().isEmpty()) << "still running";
  h.Apps.Open = {"Terminal"};
  h.Controller.App2Tick();
  // Closing the application starts one run and stops both timers. Only a new Arm starts App1
  // again.
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartAfterApplication});
  EXPECT_FALSE(h.Controller.TimerActive(eAutomationTimer::App1));
  EXPECT_FALSE(h.Controller.TimerActive(eAutomationTimer::App2));
  h.Controller.Arm(s);
  EXPECT_TRUE(h.Controller.TimerActive(eAutomationTimer::App1)) << "armed again";
}

TEST(AutomationController, AvailabilityRunsEachTimeTheMediaComeBack) {
  cHarness h;
  cAutomationSettings s = Profile();
  // With AutoSense2 the trigger fires each time the media come back.
  s.AutoSense1 = s.AutoSense2 = true;
  h.Controller.Arm(s);
  h.Reach.Drives = {"/src"};
  h.Controller.Sense1Tick();
  EXPECT_TRUE(h.TakeRuns().isEmpty());
  h.Reach.Drives << "/media/backup";
  // A drive event tests availability at once, without waiting for a Sense1 tick.
  h.Drives.Fire();  // plugged in: tested at once
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartWhenAvailable});
  // After the run, Sense2 watches for the media to go away.
  EXPECT_TRUE(h.Controller.TimerActive(eAutomationTimer::Sense2));
  h.Controller.Sense2Tick();
  h.Controller.Sense1Tick();
  EXPECT_TRUE(h.TakeRuns().isEmpty()) << "no second run while the disk stays";
  h.Reach.Drives.remove("/media/backup");
  h.Drives.Fire();
  // The removal switches back from Sense2 to Sense1, which waits for the media to return.
  EXPECT_TRUE(h.Controller.TimerActive(eAutomationTimer::Sense1));
  EXPECT_FALSE(h.Controller.TimerActive(eAutomationTimer::Sense2));
  h.Reach.Drives << "/media/backup";
  h.Controller.Sense1Tick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartWhenAvailable});

  // Without AutoSense2 the trigger fires once per arming.
  cHarness once;
  // Here the media are removed and plugged in again, yet only the first Sense1 tick starts a run.
  s.AutoSense2 = false;
  once.Reach.Drives = {"/src", "/media/backup"};
  once.Controller.Arm(s);
  once.Controller.Sense1Tick();
  once.Reach.Drives.clear();
  once.Drives.Fire();
  once.Reach.Drives = {"/src", "/media/backup"};
  once.Drives.Fire();
  once.Controller.Sense1Tick();
  EXPECT_EQ(once.TakeRuns(), QList<int>{kStartWhenAvailable});
}

TEST(AutomationController, FtpDestinationIsTestedByConnecting) {
  cHarness h;
  cAutomationSettings s = Profile();
  s.AutoSense1 = true;
  s.DestIsFtp = true;
  s.DestServer = QStringLiteral("127.0.0.1");
  s.FtpPort = 2121;
  h.Reach.Drives = {"/src"};
  h.Controller.Arm(s);
  h.Controller.Sense1Tick();
  EXPECT_TRUE(h.TakeRuns().isEmpty());
  h.Reach.Servers = {"127.0.0.1:2121"};
  h.Controller.Sense1Tick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartWhenAvailable});
}

TEST(AutomationController, ChangesDuringARunLeadToOneFurtherRunOnly) {
  cHarness h;
  cAutomationSettings s = Profile();
  s.AutoMonitor = true;
  // Arm hands these trees to the watcher, as the next check shows.
  s.WatchedTrees = {{"/src/Docs", true}};
  h.Controller.Arm(s);
  EXPECT_EQ(h.Watcher.Trees, s.WatchedTrees);
  h.Controller.MonitorTick();
  EXPECT_TRUE(h.TakeRuns().isEmpty()) << "no change, no run";

  // Every run writes into its own source (as a synchronisation or a run touching the source does).
  h.DuringRun = [&h] { h.Watcher.Change(); };
  h.Watcher.Change();
  h.Controller.MonitorTick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartAfterChange});
  // The change made during the first run gives one more run. The change made during that further
  // run is dropped, so five more ticks start nothing.
  h.Controller.MonitorTick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartAfterChange}) << "the change seen during the run: one more run";
  for (int i = 0; i < 5; ++i) h.Controller.MonitorTick();
  EXPECT_TRUE(h.TakeRuns().isEmpty()) << "the further run does not start itself again";

  // A later change by the user starts a run again.
  h.DuringRun = nullptr;
  h.Watcher.Change();
  // Two ticks after a change between runs give exactly one run.
  h.Controller.MonitorTick();
  h.Controller.MonitorTick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartAfterChange});

  // A run started by another trigger during which the source changes: one run follows.
  h.DuringRun = [&h] { h.Watcher.Change(); };
  // A start by hand emitted directly is run by the harness slot. The change it makes still leads
  // to one run after it.
  Q_EMIT h.Controller.StartRequested(kStartByHand);
  h.DuringRun = nullptr;
  h.Controller.MonitorTick();
  h.Controller.MonitorTick();
  EXPECT_EQ(h.TakeRuns(), (QList<int>{kStartByHand, kStartAfterChange}));
}

// A change seen while a dialog holds the monitor back survives the re-arming. It only does so if
// the new arming watches the same trees; otherwise it is dropped.
TEST(AutomationController, AChangeSeenUnderADialogStillRunsAfterItReArms) {
  struct cCase {
    const char *Name;
    QList<cWatchedTree> TreesAfter;  // what the arming after the dialog watches
    QList<int> Expected;
  };
  const QList<cCase> cases = {
      {"the same trees", {{"/src/Docs", true}}, {kStartAfterChange}},
      {"another file's trees", {{"/other/Work", true}}, {}},
  };
  for (const cCase &c : cases) {
    cHarness h;
    cAutomationSettings s = Profile();
    s.AutoMonitor = true;
    s.WatchedTrees = {{"/src/Docs", true}};
    h.Controller.Arm(s);
    h.Guard.Dialog = true;
    h.Watcher.Change();
    h.Controller.MonitorTick();
    h.Guard.Dialog = false;
    s.WatchedTrees = c.TreesAfter;
    h.Controller.Arm(s);  // the dialog was confirmed
    h.Controller.MonitorTick();
    h.Controller.MonitorTick();
    EXPECT_EQ(h.TakeRuns(), c.Expected) << c.Name;
  }
}

TEST(AutomationController, ShutdownHookRunsOnceAndThenLetsTheSystemGoOn) {
  cHarness h;
  cAutomationSettings s = Profile();
  s.AutoHook = true;
  s.AutoShutdown = 3;
  h.Controller.Arm(s);
  // Arming with AutoHook takes the lock at once.
  ASSERT_TRUE(h.Hook.Held);
  bool heldDuringRun = false;
  h.DuringRun = [&] { heldDuringRun = h.Hook.Held; };
  h.Hook.Announce(true);
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartInShutdown});
  EXPECT_TRUE(heldDuringRun) << "the shutdown waits for the run";
  EXPECT_FALSE(h.Hook.Held) << "released afterwards: the system goes on as it was asked";
  EXPECT_EQ(h.Controller.HookState(), 2);
  h.Hook.Announce(true);
  EXPECT_TRUE(h.TakeRuns().isEmpty()) << "only one run per shutdown";
  // While the shutdown goes on, Arm neither runs again nor takes the lock. Only the call-off puts
  // the lock back.
  h.Controller.Arm(s);
  EXPECT_FALSE(h.Hook.Held) << "arming while the shutdown goes on takes no new lock";
  h.Hook.Announce(false);  // the shutdown was called off
  EXPECT_EQ(h.Controller.HookState(), 0);
  EXPECT_TRUE(h.Hook.Held);

  // Turning the hook off gives the lock back.
  s.AutoHook = false;
  h.Controller.Arm(s);
  EXPECT_FALSE(h.Hook.Held);
  h.Hook.Announce(true);
  EXPECT_TRUE(h.TakeRuns().isEmpty());
}

TEST(AutomationController, ShutdownHookLetsGoWhenNoRunStarted) {
  cHarness h;
  // With the slot gone, the start request reaches nothing. The test checks that the lock is
  // released even then.
  QObject::disconnect(&h.Controller, &cAutomationController::StartRequested, nullptr, nullptr);
  cAutomationSettings s = Profile();
  s.AutoHook = true;
  h.Controller.Arm(s);
  h.Hook.Announce(true);  // the host refused to run (nothing connected)
  EXPECT_FALSE(h.Hook.Held);
}

TEST(AutomationController, LogOffIsHeldForTheRunThenGoesOnOrIsRefused) {
  // Per case: whether the hook is set, whether the session manager lets the log-off be held,
  // whether a dialog or a run keeps the program busy, and the answer to the save question. Then
  // what must follow: a run, and whether the log-off is refused.
  struct cCase {
    const char *what;
    bool autoHook;
    bool mayHold;
    bool dialog;
    bool running;
    bool saveAnswer;
    bool run;      // the run on log-off is made
    bool refused;  // the log-off is called off
  } const cases[] = {
      {"hook: held for the run, then goes on", true, true, false, false, true, true, false},
      {"no hook: asks and goes on", false, true, false, false, true, false, false},
      {"a dialog is open", true, true, true, false, true, false, true},
      {"a run is in progress", true, true, false, true, true, false, true},
      {"the save question was cancelled", true, true, false, false, false, false, true},
      {"no leave to hold it: nothing asked or run", true, false, false, false, true, false, false},
  };
  for (const cCase &c : cases) {
    cHarness h;
    cAutomationSettings s = Profile();
    s.AutoHook = c.autoHook;
    h.Controller.Arm(s);
    h.Guard.Dialog = c.dialog;
    h.Guard.Running = c.running;
    h.Guard.SaveAnswer = c.saveAnswer;
    bool heldDuringRun = false;
    cFakeSessionEnd end;
    end.MayHold = c.mayHold;
    h.DuringRun = [&] { heldDuringRun = end.Held; };
    h.LogOff.Announce(end);
    EXPECT_EQ(h.TakeRuns(), c.run ? QList<int>{kStartInShutdown} : QList<int>{}) << c.what;
    EXPECT_EQ(heldDuringRun, c.run) << c.what;
    EXPECT_EQ(end.Refused, c.refused) << c.what;
    // The session end is released in every case, once when it could be held and never otherwise.
    EXPECT_FALSE(end.Held) << c.what << ": always let go";
    EXPECT_EQ(end.Releases, c.mayHold ? 1 : 0) << c.what;
    EXPECT_EQ(h.Guard.CloseTests, c.mayHold ? 1 : 0) << c.what;
  }
}

TEST(AutomationController, ARunOnLogOffIsTheOnlyOneOfTheSession) {
  cHarness h;
  cAutomationSettings s = Profile();
  s.AutoHook = true;
  h.Controller.Arm(s);
  cFakeSessionEnd first;
  h.LogOff.Announce(first);
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartInShutdown});
  // The run on log-off also frees the shutdown lock that arming took.
  EXPECT_FALSE(h.Hook.Held) << "the shutdown lock is given back after the run";
  // The desktop goes on to shut the machine down, or a program called the log-off off and the
  // person logs off again: no second run.
  h.Hook.Announce(true);
  cFakeSessionEnd second;
  h.LogOff.Announce(second);
  EXPECT_TRUE(h.TakeRuns().isEmpty());
  EXPECT_FALSE(second.Refused);
  EXPECT_EQ(second.Releases, 1);
}

TEST(AutomationController, SchedulerRunsOncePerMinuteAcrossArmings) {
  cHarness h;
  cAutomationSettings s = Profile();
  // One entry at 9 * 60 + 1, that is 09:01 every day. The clock starts at 09:00:55, so the first
  // tick finds no match and the tick at 09:01:05 runs.
  s.Schedule = {std::int32_t(kScheduleDayMask) | (9 * 60 + 1)};
  h.Clock.Set(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 55), QTimeZone::utc()));
  h.Controller.Arm(s);
  h.Controller.SchedulerTick();
  h.Clock.Set(QDateTime(QDate(2026, 1, 5), QTime(9, 1, 5), QTimeZone::utc()));
  h.Controller.SchedulerTick();
  EXPECT_EQ(h.TakeRuns(), QList<int>{kStartByScheduler});
  // Re-arming inside 09:01 does not forget that the minute has already run, so the tick at
  // 09:01:30 starts nothing.
  h.Controller.Arm(s);  // a dialog confirmed within the same minute
  h.Clock.Set(QDateTime(QDate(2026, 1, 5), QTime(9, 1, 30), QTimeZone::utc()));
  h.Controller.SchedulerTick();
  EXPECT_TRUE(h.TakeRuns().isEmpty());
}

// Real inotify under the controller's own monitor timer: a change starts one run after the
// timer's interval, a burst of changes one run, and a run that writes into the watched tree
// starts one further run and no more.
TEST(AutomationController, RealChangesUnderTheMonitorTimer) {
  TestApp();
  test::cTestDir dir;
  // A real inotify watcher and a real clock time. The controller is built without drive events,
  // shutdown hook or log-off hook.
  auto watcher = MakeInotifyWatcher({});
  cFixedClock clock{QDateTime::currentDateTime()};
  cFakeGuard guard;
  cFakeApplications apps;
  cFakeReachability reach;
  cAutomationController controller({clock, guard, *watcher, apps, reach, nullptr, nullptr});
  // One started timer per requested start; the checks only count them.
  QList<QElapsedTimer> starts;
  std::function<void()> duringRun;
  QObject::connect(&controller, &cAutomationController::StartRequested, [&](std::uint8_t kind) {
    EXPECT_EQ(kind, kStartAfterChange);
    starts << QElapsedTimer();
    starts.last().start();
    controller.RunsStarting();
    guard.Running = true;
    if (duringRun) duringRun();
    guard.Running = false;
    controller.RunsEnded();
  });
  // Spins the event loop for `ms` milliseconds so the controller's timers and the watcher's notes
  // are delivered.
  auto wait = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  cAutomationSettings s;
  s.AutoMonitor = true;
  s.WatchedTrees = {{dir.path(), true}};
  controller.Arm(s);

  QElapsedTimer burst;
  burst.start();
  // 300 appends spread over 30 files. Waiting two monitor intervals plus 500 ms must show a single
  // run.
  for (int i = 0; i < 300; ++i) {
    QFile f(dir.file(QStringLiteral("f%1").arg(i % 30)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("burst");
  }
  wait(cAutomationController::kMonitorInterval * 2 + 500);
  EXPECT_EQ(starts.size(), 1) << "a burst of changes starts one run";

  // A run that writes into its own source: one further run, then quiet.
  starts.clear();
  // From now on every run appends to a file in the watched tree itself.
  duringRun = [&dir] {
    QFile f(dir.file(QStringLiteral("written-by-the-run")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write("x");
  };
  QFile(dir.file("user-change")).open(QIODevice::WriteOnly);
  // Four intervals leave room for the user's change, its run, and the one run for what that run
  // wrote.
  wait(cAutomationController::kMonitorInterval * 4 + 500);
  EXPECT_EQ(starts.size(), 2) << "the change, then one run for what was written during it";
}

TEST(AutomationController, AShutdownHookThatCannotBeSetUpIsReportedOnce) {
  cHarness h;
  // Every Arm of the hook fails with the error text "no system bus".
  h.Hook.Refuse = true;
  QStringList notices;
  QObject::connect(&h.Controller, &cAutomationController::Notice, [&notices](const QString &t) { notices << t; });
  cAutomationSettings s = Profile();
  s.AutoHook = true;
  // Three armings in a row, yet the notice is emitted only on the first.
  for (int i = 0; i < 3; ++i) h.Controller.Arm(s);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("no system bus")));
  EXPECT_TRUE(h.Controller.Lights().ShutdownHook) << "the light still shows what the file asks for";
}
