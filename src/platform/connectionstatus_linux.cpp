/*
 * Reports the types of NetworkManager's active connections, read over the system D-Bus, and lists
 * the network interfaces in a folder. ActiveConnectionTypes first checks that the bus and the
 * service are there. It then reads the ActiveConnections property and the Type property of each
 * listed connection. Every property read is a blocking Get call that waits at most kTimeoutMs.
 */
#include "platform/connectionstatus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kTimeoutMs = 5000;

// One property of a NetworkManager object; invalid when it cannot be read.
QVariant Property(const QString &path, const QString &interface, const QString &name) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
  message.setArguments({interface, name});
  const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, kTimeoutMs);
  // An error reply, a timeout or a reply without arguments gives an invalid QVariant.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  // Properties.Get returns the value wrapped in a D-Bus variant, which is unwrapped here.
  return reply.arguments().first().value<QDBusVariant>().variant();
}

}  // namespace

cResult<QStringList> cSystemConnectionStatus::ActiveConnectionTypes() {
  QDBusConnection bus = QDBusConnection::systemBus();
  // kNotSupported means there is no bus or no NetworkManager, and it is kept apart from
  // kGenFailure, which means the service is there but a read failed.
  if (!bus.isConnected() || !bus.interface()) return cError::failed(win::kNotSupported);
  const auto registered = bus.interface()->isServiceRegistered(kService);
  if (!registered.isValid() || !registered.value()) return cError::failed(win::kNotSupported);
  const QVariant active = Property(kPath, kService, QStringLiteral("ActiveConnections"));
  if (!active.isValid()) return cError::failed(win::kGenFailure);
  QStringList types;
  for (const QDBusObjectPath &connection : qdbus_cast<QList<QDBusObjectPath>>(active)) {
    const QVariant type =
        Property(connection.path(), QStringLiteral("org.freedesktop.NetworkManager.Connection.Active"),
                 QStringLiteral("Type"));
    // When one connection's type cannot be read, the whole list fails instead of coming back
    // incomplete.
    if (!type.isValid()) return cError::failed(win::kGenFailure);
    types << type.toString();
  }
  return types;
}

cResult<QStringList> cSystemConnectionStatus::InterfaceNames() {
  QDir folder(m_interfaceFolder);
  if (!folder.exists()) return cError::failed(win::kPathNotFound, m_interfaceFolder);
  // Names are sorted, and System also lists entries that are neither plain files nor directories.
  return folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace pelmar
