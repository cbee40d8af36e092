// The shutdown hook: lets the program make one more run when the machine is shut down or
// restarted. With systemd-logind the program holds a "delay" inhibitor lock for "shutdown";
// logind then announces a shutdown with the signal PrepareForShutdown(true) and waits (up to its
// InhibitDelayMaxSec) until the lock is released. Releasing the lock lets the shutdown go on
// exactly as it was asked for: a restart stays a restart.
//
// A log-off is not announced by logind to the session's own programs. The desktop's session
// manager announces it (and also the end of the session before a shutdown it was asked for,
// which it does not tell apart) through cLogOffHook: the program may hold the end of the session
// while it asks or runs, refuse it, and then let it go on exactly as it was asked for.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/result.h"

namespace pelmar {

class cShutdownHook {
 public:
  virtual ~cShutdownHook() = default;
  // Takes the lock with `why` as the reason shown by the system; no error when it is held (also
  // when it was held already). Errors: code 50 without a bus, 5 when logind refuses or is absent.
  virtual cError Arm(const QString &why) = 0;
  // Gives the lock back (nothing when none is held).
  virtual void Release() = 0;
  virtual bool Armed() const = 0;
  // Called in the main thread when the system announces a shutdown (true) or takes the
  // announcement back (false).
  std::function<void(bool starting)> OnPrepareForShutdown;
};

// One announcement of the end of the desktop session, answered once.
class cSessionEnd {
 public:
  virtual ~cSessionEnd() = default;
  // Asks to hold the end of the session while the program asks or runs; false when the session
  // manager does not allow it (nothing may then be asked, and the session ends).
  virtual bool Hold() = 0;
  // Refuses the end of the session (the log-off is called off); only while it is held.
  virtual void Refuse() = 0;
  // Lets a held end of the session go on (or be refused, after Refuse); nothing when not held.
  virtual void Release() = 0;
};

class cLogOffHook {
 public:
  virtual ~cLogOffHook() = default;
  // Called in the main thread when the session manager announces the end of the session. The
  // handler answers through `end` before it returns, and may run for as long as it holds it.
  std::function<void(cSessionEnd &end)> OnSessionEnding;
};

class cLogindShutdownHook final : public QObject, public cShutdownHook {
  Q_OBJECT
 public:
  cLogindShutdownHook() : cLogindShutdownHook(QDBusConnection::systemBus()) {}
  explicit cLogindShutdownHook(QDBusConnection bus);
  ~cLogindShutdownHook() override;
  cError Arm(const QString &why) override;
  void Release() override;
  bool Armed() const override { return m_fd >= 0; }

 private Q_SLOTS:
  void PrepareForShutdown(bool starting);

 private:
  QDBusConnection m_bus;
  bool m_subscribed = false;
  int m_fd = -1;
};

}  // namespace pelmar
