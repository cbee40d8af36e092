// Stand-ins for the services of the automation controller: a guard, change watcher,
// application list, drive tests, drive news and shutdown lock that tests set by hand.
#pragma once

#include <QApplication>
#include <QList>
#include <QSet>
#include <QStringList>

#include "platform/applications.h"
#include "platform/changewatcher.h"
#include "platform/clock.h"
#include "platform/driveevents.h"
#include "platform/reachability.h"
#include "platform/shutdownhook.h"
#include "ui/shell/automationcontroller.h"
#include "ui/uiapp.h"

namespace pelmar {

// The one application object of the ui tests (timers and widgets need it).
inline QApplication &TestApp() { return test::UiApp(); }

struct cFakeGuard final : cAutomationGuard {
  bool Dialog = false;
  bool Running = false;
  bool SaveAnswer = true;  // the save question's verdict at the end of the session
  int CloseTests = 0;
  bool DialogOpen() const override { return Dialog; }
  bool RunInProgress() const override { return Running; }
  bool MayEndSession() override {
    ++CloseTests;
    return cAutomationGuard::MayEndSession() && SaveAnswer;
  }
};

struct cFakeWatcher final : cChangeWatcher {
  QList<cWatchedTree> Trees;
  bool Properties = false;
  cChanges Pending;
  bool RunInProgress = false;
  int WatchCalls = 0;
  void Watch(const QList<cWatchedTree> &trees, bool properties) override {
    Trees = trees, Properties = properties, ++WatchCalls;
  }
  void StopAll() override { Trees.clear(); }
  cChanges TakeChanges() override { return std::exchange(Pending, {}); }
  void SetRunInProgress(bool inProgress) override { RunInProgress = inProgress; }
  QList<cWatchedTree> ActiveTrees() const override { return Trees; }
  // A change as the watcher threads would note it.
  void Change() { (RunInProgress ? Pending.DuringRun : Pending.Idle) = true; }
};

struct cFakeApplications final : cRunningApplications {
  QStringList Open;
  QStringList Titles() override { return Open; }
};

struct cFakeReachability final : cReachability {
  QSet<QString> Drives;
  QSet<QString> Servers;  // "host:port"
  bool DriveAvailable(const QString &drive) override { return Drives.contains(drive); }
  bool ServerReachable(const QString &host, std::uint16_t port, int) override {
    return Servers.contains(host + u':' + QString::number(port));
  }
};

struct cFakeDriveEvents final : cDriveEvents {
  void Fire() {
    if (OnDrivesChanged) OnDrivesChanged();
  }
};

struct cFakeShutdownHook final : cShutdownHook {
  bool Held = false;
  bool Refuse = false;  // no logind: every Arm fails
  int Arms = 0;
  int Releases = 0;
  cError Arm(const QString &) override {
    if (Refuse) return cError::failed(50, {}, QStringLiteral("no system bus"));
    if (!Held) ++Arms;
    Held = true;
    return {};
  }
  void Release() override {
    if (Held) ++Releases;
    Held = false;
  }
  bool Armed() const override { return Held; }
  void Announce(bool starting) {
    if (OnPrepareForShutdown) OnPrepareForShutdown(starting);
  }
};

// One end of the session as a session manager announces it; records the answer.
struct cFakeSessionEnd final : cSessionEnd {
  bool MayHold = true;  // the session manager allows interaction
  bool Held = false;
  bool Refused = false;
  int Releases = 0;
  bool Hold() override { return Held = Held || MayHold; }
  void Refuse() override { Refused = Refused || Held; }
  void Release() override {
    if (Held) ++Releases;
    Held = false;
  }
};

struct cFakeLogOffHook final : cLogOffHook {
  void Announce(cSessionEnd &end) {
    if (OnSessionEnding) OnSessionEnding(end);
  }
};

}  // namespace pelmar
