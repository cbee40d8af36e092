/*
 * Picks the mount that holds a path and filters it to local block devices. It then either runs the
 * eject program, or unmounts and then ejects or powers off through the disk service.
 */
#include "drives/eject.h"

#include "platform/dirsep.h"
#include "platform/removablemedia.h"

namespace pelmar {
namespace {

// The pointer refers into `mounts` and is valid only while that list lives; it is null when no
// entry has the chosen mount point.
const cMount *MountOf(const QString &path, const QList<cMount> &mounts) {
  const QString mountPoint = MountPointOf(path, mounts);
  for (const cMount &mount : mounts)
    if (mount.mountPoint == mountPoint) return &mount;
  return nullptr;
}

// Local block devices only: never the root file system, a share, a RAM disk or a kernel mount.
bool MayEject(const cMount &mount) {
  if (mount.mountPoint == QStringLiteral("/")) return false;
  if (!mount.source.startsWith(QStringLiteral("/dev/"))) return false;
  return mount.type == eDriveType::Removable || mount.type == eDriveType::CdRom || mount.type == eDriveType::Fixed;
}

void Tell(const cEjectFailure &onFailure, cError error, const QString &mountPoint) {
  error.path = mountPoint;
  if (onFailure) onFailure(error);
}

}  // namespace

bool EjectDrive(const QString &path, const QList<cMount> &mounts, cRemovableMedia &media,
                const cEjectFailure &onFailure) {
  // A relative path is refused before any mount lookup.
  if (!path.startsWith(QChar(kDirSep))) return false;
  const cMount *mount = MountOf(path, mounts);
  if (!mount || !MayEject(*mount)) return false;

  if (!media.ServiceAvailable()) {
    // Without the disk service only what the kernel calls removable goes to the program.
    if (mount->type != eDriveType::Removable && mount->type != eDriveType::CdRom) return false;
    if (const cError error = media.RunEjectProgram(mount->source)) {
      Tell(onFailure, error, mount->mountPoint);
      return false;
    }
    return true;
  }

  const cResult<cMediaDrive> drive = media.DriveOf(mount->source);
  // A failed lookup or a medium that can neither be ejected nor powered off returns false without
  // calling `onFailure`.
  if (!drive || (!drive->Ejectable && !drive->CanPowerOff)) return false;
  if (const cError error = media.Unmount(mount->source)) {
    Tell(onFailure, error, mount->mountPoint);
    return false;
  }
  // Ejecting is preferred; a failure of the eject or power-off itself is returned but never passed
  // to `onFailure`.
  const cError removed = drive->Ejectable ? media.Eject(*drive) : media.PowerOff(*drive);
  return removed.ok();
}

}  // namespace pelmar
