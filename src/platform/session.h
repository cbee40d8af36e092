// Ending the user's session or the machine's operation after a run: log off, shut down,
// restart. The real one asks systemd-logind over the system D-Bus; tests use a fake and never
// reach the real one.
#pragma once

#include <QDBusConnection>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

// The actions of ExitWindows.
enum eExitWindows : std::uint32_t {
  kExitLogOff = 0,
  kExitShutDown = 1,
  kExitRestart = 3,
  kExitPowerOff = 9,
};

class cSession {
 public:
  virtual ~cSession() = default;
  // Asks the system to end the session or the machine's operation as `action` says; returns
  // once the request has been accepted or refused. An unknown action is refused with code 87.
  virtual cError ExitWindows(std::uint32_t action) = 0;
};

// systemd-logind: log off terminates the caller's session ("Terminate" on the session object
// "auto"); shut down and power off call "PowerOff", restart "Reboot" (never "PowerOff"), each
// with interactive authorisation allowed so that polkit decides. Refusals and a missing bus are
// returned as errors with logind's message as detail (code 5 when logind refuses, 50 without a
// system bus). The bus is the system bus unless another one is given (tests give a private one).
class cLogindSession final : public cSession {
 public:
  cLogindSession() : m_bus(QDBusConnection::systemBus()) {}
  explicit cLogindSession(QDBusConnection bus) : m_bus(std::move(bus)) {}
  cError ExitWindows(std::uint32_t action) override;

 private:
  QDBusConnection m_bus;
};

}  // namespace pelmar
