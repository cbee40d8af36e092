// Ejecting the medium of a drive when a job is done with it.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/mounts.h"
#include "platform/result.h"

namespace pelmar {

class cRemovableMedia;

// Called when a disk could not be unmounted (or the "eject" program failed), with the mount
// point in `path` and the failure's code; the disk then stays where it is.
using cEjectFailure = std::function<void(const cError &)>;

// Ejects the medium of the drive on which `path` lies (the longest mount point of `mounts`
// that is a prefix of it). Only a mounted block device ("/dev/...") other than the root file
// system is ever touched; network, RAM and kernel file systems are passed over. With the disk
// service: a drive whose medium can neither be ejected nor powered off is left alone; otherwise
// its file system is unmounted, and only when that succeeded is the medium ejected or, when it
// cannot be, the drive powered off. Without the service, a removable disk or CD is handed to
// the "eject" program. Returns true when the medium was ejected or the drive powered off;
// failures are never shown, only passed to `onFailure` (may be empty).
bool EjectDrive(const QString &path, const QList<cMount> &mounts, cRemovableMedia &media,
                const cEjectFailure &onFailure = {});

}  // namespace pelmar
