/*
 * Holds logind's "delay" inhibitor lock for shutdown as an open file descriptor of the program's
 * own. The constructor subscribes PrepareForShutdown to logind's manager signal once, and only
 * when the bus is connected then. Arm calls Inhibit and keeps a duplicate of the returned
 * descriptor in m_fd. Release and the destructor close it. m_fd is the only state that Armed
 * reads, and -1 means no lock.
 */
#include "platform/shutdownhook.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

cLogindShutdownHook::cLogindShutdownHook(QDBusConnection bus) : m_bus(std::move(bus)) {
  if (m_bus.isConnected())
    m_subscribed = m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                                 SLOT(PrepareForShutdown(bool)));
}

cLogindShutdownHook::~cLogindShutdownHook() { Release(); }

cError cLogindShutdownHook::Arm(const QString &why) {
  if (m_fd >= 0) return {};
  if (!m_bus.isConnected()) return cError::failed(win::kNotSupported, {}, m_bus.lastError().message());
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
  // Inhibit's arguments in its order: what is inhibited, who holds the lock, why, and the mode.
  call << QStringLiteral("shutdown") << QStringLiteral("Pelmar 6") << why << QStringLiteral("delay");
  const QDBusMessage reply = m_bus.call(call);
  if (reply.type() == QDBusMessage::ErrorMessage)
    return cError::failed(win::kAccessDenied, {}, reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
  if (reply.arguments().isEmpty()) return cError::failed(win::kAccessDenied, {}, QStringLiteral("no lock"));
  const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
  // The lock lives as long as a descriptor to it is open. The duplicate gets the lowest free
  // number at or above 3, so it never takes a standard stream's slot. It is close-on-exec, so
  // launched programs do not inherit it.
  if (!descriptor.isValid()) return cError::failed(win::kAccessDenied, {}, QStringLiteral("no lock"));
  // The reply's descriptor is closed with the message; keep a duplicate of our own.
  m_fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 3);
  if (m_fd < 0) return cError::failed(win::kAccessDenied, {}, QStringLiteral("no lock"));
  return {};
}

void cLogindShutdownHook::Release() {
  // Closing the descriptor gives the lock back to logind and lets a waiting shutdown go on.
  // Resetting m_fd makes a second call do nothing.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// With no handler set, the announcement is dropped.
void cLogindShutdownHook::PrepareForShutdown(bool starting) {
  if (OnPrepareForShutdown) OnPrepareForShutdown(starting);
}

}  // namespace pelmar
