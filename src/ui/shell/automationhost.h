// The automation as the main window holds it: the system services (inotify change watcher,
// running applications, drive and server tests, drive news from UDisks2 or the mount table, the
// logind shutdown hook, the session manager's log-off announcement), the controller that decides, and the lights bar it shows. The window
// gives its guards and its run dispatcher as functions; see automationcontroller.h for the
// order of calls.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/shell/automationcontroller.h"

class QWidget;

namespace pelmar {

class cAutomationLightsBar;
class cParameters;
class cSystemMountTable;

class cAutomationHost final : public QObject {
  Q_OBJECT
 public:
  struct cHooks {
    std::function<bool()> DialogOpen;     // OpenDialogCount > 0
    std::function<bool()> RunInProgress;  // RunInProgress
    std::function<void(std::uint8_t)> StartRun;  // the window's StartRun; returns when the run is over
    // The window's close test at the end of the session (may ask the save question); empty:
    // the session may end unless a dialog is open or a run is in progress.
    std::function<bool()> MayEndSession;
  };
  // `lightsPanel` receives the lights bar (its layout, when it has one, gets the bar); one-time
  // notices are shown in a message box owned by `window`. The caller owns the host and must
  // delete it before the window's widgets go.
  cAutomationHost(const cClock &clock, cHooks hooks, QWidget *lightsPanel, QWidget *window);
  ~cAutomationHost() override;

  // ArmTriggers for the open file of `p`.
  void Arm(const cParameters &p);
  // After the start-up file was read successfully.
  void ArmAfterOpening(bool shiftHeld) { m_controller->ArmAfterOpening(shiftHeld); }
  // StartRun's hooks (OnRunsStarting, OnRunsEnded).
  void RunsStarting() { m_controller->RunsStarting(); }
  void RunsEnded() { m_controller->RunsEnded(); }

  // "Sched&uler ...": shows the scheduler dialog on the open file's timetable. On OK the
  // timetable is replaced, the file marked modified, and true returned; the caller re-arms.
  static bool EditSchedule(cParameters &p, QWidget *parent, const std::function<void(const QString &)> &help);

  cAutomationController &Controller() { return *m_controller; }
  cAutomationLightsBar *Lights() const { return m_lights; }

 private:
  class cGuard;
  std::unique_ptr<cGuard> m_guard;
  std::unique_ptr<cSystemMountTable> m_mounts;
  std::unique_ptr<cChangeWatcher> m_watcher;
  std::unique_ptr<cRunningApplications> m_applications;
  std::unique_ptr<cReachability> m_reachability;
  std::unique_ptr<cDriveEvents> m_drives;
  std::unique_ptr<cShutdownHook> m_hook;
  std::unique_ptr<cLogOffHook> m_logOff;
  std::unique_ptr<cAutomationController> m_controller;
  cAutomationLightsBar *m_lights = nullptr;
  QWidget *m_window;
};

}  // namespace pelmar
