/*
 * Sends logind the requests that end the session or the machine. ExitWindows picks the object,
 * interface, method and arguments for each action. Call sends one blocking method call over the
 * held bus and turns a disconnected bus or an error reply into a cError.
 */
#include "platform/session.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");

cError Call(QDBusConnection &bus, const QString &path, const QString &interface, const QString &method, const QVariantList &arguments) {
  if (!bus.isConnected()) return cError::failed(win::kNotSupported, {}, bus.lastError().message());
  QDBusMessage message = QDBusMessage::createMethodCall(kLogindService, path, interface, method);
  message.setArguments(arguments);
  const QDBusMessage reply = bus.call(message);
  // Any error reply maps to access denied, whatever its name. The D-Bus error name and its message
  // are joined as the detail.
  if (reply.type() == QDBusMessage::ErrorMessage)
    return cError::failed(win::kAccessDenied, {}, reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
  return {};
}

}  // namespace

cError cLogindSession::ExitWindows(std::uint32_t action) {
  const QString manager = QStringLiteral("/org/freedesktop/login1");
  const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
  // The one boolean is the interactive flag that PowerOff and Reboot take.
  const QVariantList interactive{QVariant(true)};
  switch (action) {
    case kExitLogOff:
      return Call(m_bus, QStringLiteral("/org/freedesktop/login1/session/auto"),
                  QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Terminate"), {});
    case kExitShutDown:
    case kExitPowerOff:
      return Call(m_bus, manager, managerInterface, QStringLiteral("PowerOff"), interactive);
    case kExitRestart:
      return Call(m_bus, manager, managerInterface, QStringLiteral("Reboot"), interactive);
    default:
      return cError::failed(win::kInvalidParameter);
  }
}

}  // namespace pelmar
