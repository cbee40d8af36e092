// News of drives coming and going, so that the availability trigger looks at once instead of at
// its next tick. UDisks2 on the system bus reports new and removed block devices and file
// systems being mounted or unmounted; without it the mount table is compared at an interval.
// The news says only "something changed": the caller tests the drives it cares about itself.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace pelmar {

class cMountTable;

class cDriveEvents {
 public:
  virtual ~cDriveEvents() = default;
  // Called in the main thread after a drive appeared, went away or was (un)mounted.
  std::function<void()> OnDrivesChanged;
};

// UDisks2: InterfacesAdded and InterfacesRemoved of its object manager, and changes of the
// Filesystem interface's properties (MountPoints).
class cUDisksDriveEvents final : public QObject, public cDriveEvents {
  Q_OBJECT
 public:
  explicit cUDisksDriveEvents(QDBusConnection bus);
  // Whether the signals could be subscribed to (the bus is there).
  bool Listening() const { return m_listening; }

 private Q_SLOTS:
  void Changed();

 private:
  QDBusConnection m_bus;
  bool m_listening = false;
};

// Compares the mount points of `mounts` every `intervalMs` (the table must outlive this object).
class cMountPollDriveEvents final : public QObject, public cDriveEvents {
  Q_OBJECT
 public:
  cMountPollDriveEvents(const cMountTable &mounts, int intervalMs);
  // One comparison now (the timer calls it).
  void Poll();

 private:
  QStringList MountPoints() const;
  const cMountTable &m_mounts;
  QStringList m_last;
  QTimer m_timer;
};

// UDisks2 when the system bus has it, else polling of `mounts` every 5 seconds.
std::unique_ptr<cDriveEvents> MakeDriveEvents(const cMountTable &mounts);

}  // namespace pelmar
