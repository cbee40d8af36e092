/*
 * Implements the drive services for this machine by forwarding each call to a platform function.
 * The mount table and connection status are read afresh on each call, and SystemDriveServices
 * hands out one static instance.
 */
#include "drives/driveservices.h"

#include "drives/dialup.h"
#include "platform/connectionstatus.h"
#include "platform/diskutility.h"
#include "platform/errorcodes.h"
#include "platform/fsidentity.h"
#include "platform/mounts.h"
#include "platform/networkdrive.h"
#include "platform/removablemedia.h"

namespace pelmar {

cFreeSpace cSystemDriveServices::GetFreeSpace(const QString &drive) { return ReadFreeSpace(drive); }

std::uint32_t cSystemDriveServices::IsDriveAlive(const QString &drive) { return ProbeDriveRoot(drive); }

cResult<QString> cSystemDriveServices::VolumeLabel(const QString &drive) {
  const QList<cMount> mounts = cSystemMountTable().Mounts();
  // An unreadable or empty mount table is answered as not ready.
  if (mounts.isEmpty()) return cError::failed(win::kNotReady, drive);
  const QString mountPoint = MountPointOf(drive, mounts);
  for (const cMount &mount : mounts)
    if (mount.mountPoint == mountPoint) return mount.label;
  // Reached only when no mount entry has the mount point found for the drive.
  return cError::failed(win::kPathNotFound, drive);
}

QString cSystemDriveServices::VolumeIdentity(const QString &drive) { return FileSystemIdentity(drive); }

std::uint32_t cSystemDriveServices::ConnectNetworkDrive(const QString &drive, const QString &userName,
                                                        const QString &password) {
  return pelmar::ConnectNetworkDrive(drive, userName, password);
}

// Each matching entry opens the dialog with its source device.
void cSystemDriveServices::OfferFormat(const QString &drive) {
  // Only a disk that is mounted exactly at the drive, and never the root file system.
  for (const cMount &mount : cSystemMountTable().Mounts())
    if (mount.mountPoint == drive && drive != QStringLiteral("/") &&
        (mount.type == eDriveType::Removable || mount.type == eDriveType::Fixed))
      ShowFormatDialog(mount.source);
}

bool cSystemDriveServices::EjectDrive(const QString &path, const cEjectFailure &onFailure) {
  cSystemRemovableMedia media;
  // The media object and the mount table are made for this call only.
  return pelmar::EjectDrive(path, cSystemMountTable().Mounts(), media, onFailure);
}

int cSystemDriveServices::IsDialUpActive() {
  cSystemConnectionStatus status;
  return pelmar::IsDialUpActive(status);
}

cDriveServices &SystemDriveServices() {
  // Created on first use and kept for the process.
  static cSystemDriveServices services;
  return services;
}

}  // namespace pelmar
