// Removing the medium of a drive: the disk service of the desktop (UDisks2 on the system bus)
// and the "eject" program as its fallback. The run reaches these through an interface so tests
// never touch a real disk.
#pragma once

#include <QString>

#include "platform/result.h"

namespace pelmar {

// What the disk service knows about the drive that holds a block device.
struct cMediaDrive {
  QString Object;            // the service's name of the drive
  bool Ejectable = false;    // its medium can be ejected (optical disc, card reader, ...)
  bool CanPowerOff = false;  // the whole device can be powered off (USB disk, stick)
};

class cRemovableMedia {
 public:
  virtual ~cRemovableMedia() = default;
  // Whether the disk service can be reached at all.
  virtual bool ServiceAvailable() = 0;
  // The drive holding the block device `device` ("/dev/sdb1"); an error when the service does
  // not know the device or it has no drive.
  virtual cResult<cMediaDrive> DriveOf(const QString &device) = 0;
  // Unmounts the file system of `device` without asking anyone for a password.
  virtual cError Unmount(const QString &device) = 0;
  virtual cError Eject(const cMediaDrive &drive) = 0;
  virtual cError PowerOff(const cMediaDrive &drive) = 0;
  // The "eject" program on `device`, which unmounts and ejects it; waits for it to end.
  virtual cError RunEjectProgram(const QString &device) = 0;
};

// UDisks2 over D-Bus and the "eject" program of the system.
class cSystemRemovableMedia final : public cRemovableMedia {
 public:
  bool ServiceAvailable() override;
  cResult<cMediaDrive> DriveOf(const QString &device) override;
  cError Unmount(const QString &device) override;
  cError Eject(const cMediaDrive &drive) override;
  cError PowerOff(const cMediaDrive &drive) override;
  cError RunEjectProgram(const QString &device) override;
};

}  // namespace pelmar
