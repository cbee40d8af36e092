#include "ui/shell/automationcontroller.h"

#include <utility>

#include "engine/run/startrun.h"
#include "platform/applications.h"
#include "platform/changewatcher.h"
#include "platform/clock.h"
#include "platform/driveevents.h"
#include "platform/reachability.h"
#include "platform/shutdownhook.h"
#include "settings/scheduleword.h"

namespace pelmar {
namespace {

constexpr int kServerTimeoutMs = 3000;
const QString kHookReason = QStringLiteral("An automatic run on shutdown wants to start.");

}  // namespace

cAutomationController::cAutomationController(cAutomationServices services, QObject *parent)
    : QObject(parent), m_services(services) {
  const std::pair<eAutomationTimer, int> intervals[] = {
      {eAutomationTimer::Delay, kDelayInterval},   {eAutomationTimer::App1, kAppInterval},
      {eAutomationTimer::App2, kAppInterval},      {eAutomationTimer::Sense1, kSenseInterval},
      {eAutomationTimer::Sense2, kSenseInterval},  {eAutomationTimer::Monitor, kMonitorInterval},
      {eAutomationTimer::Scheduler, kSchedulerInterval}};
  for (auto [timer, interval] : intervals) Timer(timer).setInterval(interval);
  connect(&Timer(eAutomationTimer::Delay), &QTimer::timeout, this, &cAutomationController::DelayTick);
  connect(&Timer(eAutomationTimer::App1), &QTimer::timeout, this, &cAutomationController::App1Tick);
  connect(&Timer(eAutomationTimer::App2), &QTimer::timeout, this, &cAutomationController::App2Tick);
  connect(&Timer(eAutomationTimer::Sense1), &QTimer::timeout, this, &cAutomationController::Sense1Tick);
  connect(&Timer(eAutomationTimer::Sense2), &QTimer::timeout, this, &cAutomationController::Sense2Tick);
  connect(&Timer(eAutomationTimer::Monitor), &QTimer::timeout, this, &cAutomationController::MonitorTick);
  connect(&Timer(eAutomationTimer::Scheduler), &QTimer::timeout, this, &cAutomationController::SchedulerTick);
  if (m_services.Drives) m_services.Drives->OnDrivesChanged = [this] { DrivesChanged(); };
  if (m_services.ShutdownHook)
    m_services.ShutdownHook->OnPrepareForShutdown = [this](bool starting) { PrepareForShutdown(starting); };
  if (m_services.LogOffHook) m_services.LogOffHook->OnSessionEnding = [this](cSessionEnd &end) { SessionEnding(end); };
}

cAutomationController::~cAutomationController() {
  if (m_services.Drives) m_services.Drives->OnDrivesChanged = nullptr;
  if (m_services.ShutdownHook) {
    m_services.ShutdownHook->OnPrepareForShutdown = nullptr;
    m_services.ShutdownHook->Release();
  }
  if (m_services.LogOffHook) m_services.LogOffHook->OnSessionEnding = nullptr;
  m_services.Watcher.StopAll();
}

QTimer &cAutomationController::Timer(eAutomationTimer timer) { return m_timers[int(timer)]; }

bool cAutomationController::TimerActive(eAutomationTimer timer) const { return m_timers[int(timer)].isActive(); }

bool cAutomationController::Busy() const {
  return m_services.Guard.DialogOpen() || m_services.Guard.RunInProgress();
}

QString cAutomationController::Expand(const QString &text) const {
  return m_settings.Expand ? m_settings.Expand(text) : text;
}

void cAutomationController::Arm(const cAutomationSettings &settings) {
  for (QTimer &timer : m_timers) timer.stop();
  // Changes not yet taken by the monitor timer (it waits while a dialog is open, and arming
  // follows every dialog) still start their run when the same trees are watched again.
  m_carriedChanges = {};
  if (m_settings.AutoMonitor && settings.AutoMonitor && m_settings.WatchedTrees == settings.WatchedTrees)
    m_carriedChanges = m_services.Watcher.TakeChanges();
  m_settings = settings;
  const bool scheduled = HasActiveEntry(settings.Schedule);
  m_lights = {settings.AutoRun, settings.AutoApp,  settings.AutoSense1, settings.AutoMonitor,
              settings.AutoHook, settings.AutoExit, settings.AutoShutdown, scheduled};
  Q_EMIT LightsChanged();
  if (settings.AutoApp) Timer(eAutomationTimer::App1).start();
  if (settings.AutoSense1) Timer(eAutomationTimer::Sense1).start();
  m_services.Watcher.StopAll();
  if (settings.AutoMonitor) {
    m_services.Watcher.Watch(settings.WatchedTrees, settings.WatchProperties);
    m_services.Watcher.TakeChanges();
    Timer(eAutomationTimer::Monitor).start();
  }
  if (m_services.ShutdownHook && m_hookState == 0) {
    if (settings.AutoHook) {
      const cError e = m_services.ShutdownHook->Arm(kHookReason);
      // Said once: arming happens after every change of the file.
      if (e && !std::exchange(m_hookFailureSaid, true))
        Q_EMIT Notice(QStringLiteral("The run on shutdown cannot be set up: %1").arg(e.detail));
    } else {
      m_services.ShutdownHook->Release();
    }
  }
  if (scheduled) Timer(eAutomationTimer::Scheduler).start();
}

void cAutomationController::ArmAfterOpening(bool shiftHeld) {
  if (m_settings.AutoRun && !shiftHeld) Timer(eAutomationTimer::Delay).start();
}

void cAutomationController::Start(std::uint8_t kind) { Q_EMIT StartRequested(kind); }

void cAutomationController::RunsStarting() {
  Timer(eAutomationTimer::App1).stop();
  Timer(eAutomationTimer::App2).stop();
  Timer(eAutomationTimer::Sense1).stop();
  if (m_settings.AutoSense1 && m_settings.AutoSense2) Timer(eAutomationTimer::Sense2).start();
  m_runIsFollowUp = m_nextRunIsFollowUp;
  m_nextRunIsFollowUp = false;
  if (m_hookState == 2) m_hookRunStarted = true;
  m_services.Watcher.SetRunInProgress(true);
}

void cAutomationController::RunsEnded() {
  m_services.Watcher.SetRunInProgress(false);
  m_lastRunWasFollowUp = m_runIsFollowUp;
  m_runIsFollowUp = false;
  if (m_hookState == 2 && m_services.ShutdownHook) {
    // The run on shutdown is over: let the system go on as it was asked to.
    m_services.ShutdownHook->Release();
  }
}

void cAutomationController::DelayTick() {
  if (Busy() || !TimerActive(eAutomationTimer::Delay)) return;
  Timer(eAutomationTimer::Delay).stop();
  Start(kStartAfterOpening);
}

bool cAutomationController::ApplicationRunning() {
  const QString name = Expand(m_settings.AppName).toLower();
  const QStringList titles = m_services.Applications.Titles();
  return std::any_of(titles.begin(), titles.end(), [&name](const QString &t) { return t.toLower().contains(name); });
}

void cAutomationController::App1Tick() {
  if (Busy() || !TimerActive(eAutomationTimer::App1)) return;
  if (!ApplicationRunning()) return;
  Timer(eAutomationTimer::App1).stop();
  Timer(eAutomationTimer::App2).start();
}

void cAutomationController::App2Tick() {
  if (Busy() || !TimerActive(eAutomationTimer::App2)) return;
  if (ApplicationRunning()) return;
  // Spent until the next arming (StartRun stops it as well).
  Timer(eAutomationTimer::App2).stop();
  Start(kStartAfterApplication);
}

bool cAutomationController::BothAvailable(bool checkNames) {
  cReachability &r = m_services.Reachability;
  const QString src = Expand(m_settings.SrcDrive);
  if (checkNames && !src.startsWith(u'/')) return false;
  if (!r.DriveAvailable(src)) return false;
  if (m_settings.DestIsFtp) return r.ServerReachable(Expand(m_settings.DestServer), m_settings.FtpPort, kServerTimeoutMs);
  const QString dest = Expand(m_settings.DestDrive);
  if (checkNames && !dest.startsWith(u'/')) return false;
  return r.DriveAvailable(dest);
}

void cAutomationController::Sense1Tick() {
  if (Busy() || !TimerActive(eAutomationTimer::Sense1)) return;
  if (!BothAvailable(true)) return;
  Timer(eAutomationTimer::Sense1).stop();
  Start(kStartWhenAvailable);
}

void cAutomationController::Sense2Tick() {
  if (Busy() || !TimerActive(eAutomationTimer::Sense2)) return;
  if (BothAvailable(false)) return;
  Timer(eAutomationTimer::Sense2).stop();
  Timer(eAutomationTimer::Sense1).start();
}

void cAutomationController::DrivesChanged() {
  if (TimerActive(eAutomationTimer::Sense2)) Sense2Tick();
  if (TimerActive(eAutomationTimer::Sense1)) Sense1Tick();
}

void cAutomationController::MonitorTick() {
  if (Busy() || !TimerActive(eAutomationTimer::Monitor)) return;
  cChanges changes = m_services.Watcher.TakeChanges();
  const cChanges carried = std::exchange(m_carriedChanges, {});
  changes.Idle |= carried.Idle;
  changes.DuringRun |= carried.DuringRun;
  // A change seen while no run was going starts a run. Changes seen during a run (which may be
  // the run's own writes) start one more run, but changes seen during that further run do not
  // start yet another: a run that writes into its own source cannot start itself forever.
  const bool followUp = !changes.Idle && changes.DuringRun && !m_lastRunWasFollowUp;
  if (!changes.Idle && !followUp) return;
  m_nextRunIsFollowUp = followUp;
  Start(kStartAfterChange);
}

void cAutomationController::SchedulerTick() {
  if (!TimerActive(eAutomationTimer::Scheduler)) return;
  const cSchedulerTick::cDecision decision =
      m_schedulerTick.Tick(m_services.Clock.Now(), m_settings.Schedule, Busy());
  if (decision.Entry >= 0) Start(kStartByScheduler);
}

void cAutomationController::PrepareForShutdown(bool starting) {
  cShutdownHook *hook = m_services.ShutdownHook;
  if (!hook) return;
  if (!starting) {
    // The shutdown was called off: be ready for the next one.
    m_hookState = 0;
    if (m_settings.AutoHook) hook->Arm(kHookReason);
    return;
  }
  if (!m_settings.AutoHook || m_hookState != 0 || Busy()) {
    hook->Release();
    return;
  }
  m_hookState = 2;
  m_hookRunStarted = false;
  Start(kStartInShutdown);
  // The host runs StartRun inside its slot; when no run started there (the save question was
  // cancelled, nothing to run), the system is not held up any longer.
  if (!m_hookRunStarted) hook->Release();
}

void cAutomationController::SessionEnding(cSessionEnd &end) {
  // Nothing may be asked or run without holding the end; the session then simply ends.
  if (!end.Hold()) return;
  const bool allowed = m_services.Guard.MayEndSession();
  if (allowed && m_settings.AutoHook && m_hookState == 0) {
    m_hookState = 2;
    m_hookRunStarted = false;
    Start(kStartInShutdown);
    // HookState stays 2: a shutdown announced after this log-off makes no second run.
    if (!m_hookRunStarted && m_services.ShutdownHook) m_services.ShutdownHook->Release();
  }
  if (!allowed) end.Refuse();
  end.Release();
}

void cAutomationController::PostNotice(const QString &text) {
  QMetaObject::invokeMethod(this, [this, text] { Q_EMIT Notice(text); }, Qt::QueuedConnection);
}

}  // namespace pelmar
