// The automation of the main window: every way a run of the open file starts without a click
// (after opening, application finished, drives available, change in the source, shutdown,
// scheduler) and the indicator lights that show which of them are armed.
//
// The controller owns the trigger timers and decides; it never runs anything itself. When a
// trigger fires it emits StartRequested(kind) and the host starts the run. Every timer first asks
// the host's guard: while a dialog is open or a run is in progress nothing fires (the scheduler's
// minutes pass unexamined, the other triggers wait for their next tick).
//
// How the main window hosts it:
//   1. Create the services once (cInotifyWatcher through MakeInotifyWatcher, cSystemApplications,
//      cSystemReachability, MakeDriveEvents(mounts), cLogindShutdownHook, cQtLogOffHook, the
//      system clock) and a cAutomationGuard whose DialogOpen() is OpenDialogCount > 0,
//      RunInProgress() the window's RunInProgress and MayEndSession() the window's close test;
//      then `cAutomationController automation(services, this)`.
//   2. Connect `StartRequested(std::uint8_t kind)` directly (not queued) to a slot that calls
//      StartRun(run, dispatch, kind) and returns when the run is over. In cDispatchServices, OnRunsStarting calls automation.RunsStarting() and
//      OnRunsEnded calls automation.RunsEnded() (besides the window's own enabling). StartRun's
//      own exit and shutdown step stays as it is.
//   3. ArmTriggers is `automation.Arm(AutomationSettingsOf(p, expand))`, called after a file is
//      opened, created or changed through a dialog. After the start-up file has been read, call
//      `automation.ArmAfterOpening(shiftHeld)` once.
//   4. Lights: embed a cAutomationLightsBar (automationlights.h) and, on `LightsChanged()`, call
//      bar->SetLights(automation.Lights()): after opening, application, availability, monitor,
//      shutdown hook, exit, after-run shutdown with its kind, and the scheduler.
//   5. `Notice(QString)` carries a one-time message (the change monitor fell back to polling):
//      show it in the status line or log it. Give the watcher a notice function that calls
//      automation.PostNotice(text): the watcher calls it from its own thread.
// The shutdown hook: on Linux, logind announces a shutdown or restart through the delay lock the
// controller holds while AutoHook is set. The controller then requests a run of kind 5 and
// releases the lock after that run (RunsEnded), so the system goes on with what it was asked to
// do; a restart stays a restart. When no run can start (a dialog is open, a run is going) the
// lock is released at once, so the system is not held up.
// The log-off: the desktop's session manager announces the end of the session (cLogOffHook).
// The controller holds it, asks the main window's close test (a run in progress or an open
// dialog refuses the end, the save question may refuse it), and with AutoHook makes the run of
// kind 5 while the end is held; then it lets the end go on (or refuses it). The session then
// ends as it was asked to: a log-off stays a log-off and a shutdown that the desktop begins stays
// a shutdown, and no program of the session is ended abruptly. After that run the shutdown lock
// is given back, so the shutdown that may follow makes no second run.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "ui/shell/automationsettings.h"
#include "ui/shell/schedulertick.h"

namespace pelmar {

class cClock;
class cChangeWatcher;
class cRunningApplications;
class cReachability;
class cDriveEvents;
class cShutdownHook;
class cLogOffHook;
class cSessionEnd;

// The main window's busy guard.
class cAutomationGuard {
 public:
  virtual ~cAutomationGuard() = default;
  virtual bool DialogOpen() const = 0;
  virtual bool RunInProgress() const = 0;
  // The main window's close test for the end of the session: false while a run is in progress
  // or a dialog is open, else the save question's verdict (it may ask).
  virtual bool MayEndSession() { return !DialogOpen() && !RunInProgress(); }
};

struct cAutomationServices {
  const cClock &Clock;
  cAutomationGuard &Guard;
  cChangeWatcher &Watcher;
  cRunningApplications &Applications;
  cReachability &Reachability;
  cDriveEvents *Drives = nullptr;        // may be null: availability is then tested by its timer only
  cShutdownHook *ShutdownHook = nullptr;  // may be null: no shutdown hook
  cLogOffHook *LogOffHook = nullptr;      // may be null: log-offs are not announced
};

struct cAutomationLights {
  bool AfterOpening = false;
  bool Application = false;
  bool Availability = false;
  bool Monitor = false;
  bool ShutdownHook = false;
  bool Exit = false;
  std::int32_t Shutdown = 0;  // 0 off, 1 shut down, 2 log off, 3 restart
  bool Scheduler = false;
  bool operator==(const cAutomationLights &) const = default;
};

enum class eAutomationTimer { Delay, App1, App2, Sense1, Sense2, Monitor, Scheduler };

class cAutomationController : public QObject {
  Q_OBJECT
 public:
  // Intervals in ms. The scheduler ticks more often than once a minute so that a late tick never
  // loses its minute (cSchedulerTick examines each minute once).
  static constexpr int kDelayInterval = 500;
  static constexpr int kAppInterval = 5000;
  static constexpr int kSenseInterval = 10000;
  static constexpr int kMonitorInterval = 2000;
  static constexpr int kSchedulerInterval = 10000;

  cAutomationController(cAutomationServices services, QObject *parent = nullptr);
  ~cAutomationController() override;

  // ArmTriggers: disables every timer, takes the settings, sets the lights, enables the
  // application and availability timers as asked, restarts the change watchers and the
  // monitor timer, takes or gives back the shutdown lock, and enables the scheduler when the
  // timetable has an entry switched on. The scheduler keeps the minutes it has examined, so
  // arming again within a minute never starts that minute's entry twice. Changes the monitor has
  // not yet taken still start their run when the same trees are watched again.
  void Arm(const cAutomationSettings &settings);
  // After the start-up file was read: with AutoRun and no Shift key, the delay timer starts the
  // run of kind 1 on its first free tick.
  void ArmAfterOpening(bool shiftHeld);

  // StartRun's hooks: before the first run and after the last one.
  void RunsStarting();
  void RunsEnded();

  // The timer handlers (public so that tests can tick them).
  void DelayTick();
  void App1Tick();
  void App2Tick();
  void Sense1Tick();
  void Sense2Tick();
  void MonitorTick();
  void SchedulerTick();
  // The system announces a shutdown (true) or takes it back (false).
  void PrepareForShutdown(bool starting);
  // The session manager announces the end of the session (see above).
  void SessionEnding(cSessionEnd &end);
  // News that drives changed: tests the availability at once when that trigger waits.
  void DrivesChanged();
  // Emits Notice(text) in the controller's thread; may be called from any thread.
  void PostNotice(const QString &text);

  bool TimerActive(eAutomationTimer timer) const;
  cAutomationLights Lights() const { return m_lights; }
  const cAutomationSettings &Settings() const { return m_settings; }
  // 0 idle, 2 the run on shutdown (or log-off) has been requested; the shutdown lock is held
  // until it ends.
  int HookState() const { return m_hookState; }

 Q_SIGNALS:
  void StartRequested(std::uint8_t kind);
  void LightsChanged();
  void Notice(const QString &text);

 private:
  bool Busy() const;
  QTimer &Timer(eAutomationTimer timer);
  QString Expand(const QString &text) const;
  bool ApplicationRunning();
  bool BothAvailable(bool checkNames);
  void Start(std::uint8_t kind);

  cAutomationServices m_services;
  cAutomationSettings m_settings;
  cAutomationLights m_lights;
  cSchedulerTick m_schedulerTick;
  QTimer m_timers[7];
  int m_hookState = 0;
  // Change monitor: the run now going was started only by changes seen during the previous run
  // (its own writes, or the user's); changes seen during such a run start nothing more.
  bool m_nextRunIsFollowUp = false;
  cChanges m_carriedChanges;  // taken from the watchers when arming again, for MonitorTick
  bool m_runIsFollowUp = false;
  bool m_lastRunWasFollowUp = false;
  bool m_hookRunStarted = false;
  bool m_hookFailureSaid = false;
};

}  // namespace pelmar
