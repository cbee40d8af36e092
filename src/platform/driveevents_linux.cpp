/*
 * Turns UDisks2 D-Bus signals, or a periodic comparison of mount points, into calls of
 * OnDrivesChanged. MakeDriveEvents prefers the bus listener when the system bus has the UDisks2
 * service registered and both object-manager subscriptions succeed. Otherwise it falls back to
 * polling every 5000 ms. Each path calls the callback only when it is set.
 */
#include "platform/driveevents.h"

#include <QDBusConnectionInterface>

#include "platform/mounts.h"

namespace pelmar {
namespace {

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");

}  // namespace

cUDisksDriveEvents::cUDisksDriveEvents(QDBusConnection bus) : m_bus(std::move(bus)) {
  if (!m_bus.isConnected()) return;
  const QString root = QStringLiteral("/org/freedesktop/UDisks2");
  const QString manager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
  // Listening depends only on these two subscriptions; the result of the PropertiesChanged
  // subscription below is not checked.
  m_listening = m_bus.connect(kUDisks, root, manager, QStringLiteral("InterfacesAdded"), this, SLOT(Changed())) &&
                m_bus.connect(kUDisks, root, manager, QStringLiteral("InterfacesRemoved"), this, SLOT(Changed()));
  // Mounting changes the MountPoints property of a file system object somewhere below the root.
  m_bus.connect(kUDisks, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), {QStringLiteral("org.freedesktop.UDisks2.Filesystem")},
                QString(), this, SLOT(Changed()));
}

void cUDisksDriveEvents::Changed() {
  if (OnDrivesChanged) OnDrivesChanged();
}

cMountPollDriveEvents::cMountPollDriveEvents(const cMountTable &mounts, int intervalMs) : m_mounts(mounts) {
  // The mount points at construction are the baseline, so mounts present then never cause a call.
  m_last = MountPoints();
  m_timer.setInterval(intervalMs);
  QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
  m_timer.start();
}

QStringList cMountPollDriveEvents::MountPoints() const {
  QStringList points;
  for (const cMount &mount : m_mounts.MountsWithoutLabels()) points << mount.mountPoint;
  return points;
}

void cMountPollDriveEvents::Poll() {
  QStringList points = MountPoints();
  // The lists compare element by element in order, so the same points in a new order also count as
  // a change.
  if (points == m_last) return;
  m_last = std::move(points);
  if (OnDrivesChanged) OnDrivesChanged();
}

std::unique_ptr<cDriveEvents> MakeDriveEvents(const cMountTable &mounts) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kUDisks)) {
    auto events = std::make_unique<cUDisksDriveEvents>(bus);
    // When the subscriptions fail, the listener is dropped and polling is used instead.
    if (events->Listening()) return events;
  }
  return std::make_unique<cMountPollDriveEvents>(mounts, 5000);
}

}  // namespace pelmar
