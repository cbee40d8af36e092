// cDriveServices: what a run asks of the drives - free space, reachability, labels, the network
// login, the format offer, ejecting and the dial-up state. The run reaches them through cRun's
// Drives (null: the system's), so tests replace them and never touch a real disk or network.
#pragma once

#include <QString>
#include <cstdint>

#include "drives/eject.h"
#include "platform/freespace.h"
#include "platform/result.h"

namespace pelmar {

class cDriveServices {
 public:
  virtual ~cDriveServices() = default;
  // Free space of the drive's file system for the caller (see ReadFreeSpace).
  virtual cFreeSpace GetFreeSpace(const QString &drive) = 0;
  // 0 when the drive's root can still be examined, otherwise the error code.
  virtual std::uint32_t IsDriveAlive(const QString &drive) = 0;
  // The volume label of the file system the drive lies on ("" for one without a label); an
  // error when the mount table cannot be read.
  virtual cResult<QString> VolumeLabel(const QString &drive) = 0;
  // A text naming the file system the drive lies on; equal for two drives on one file system,
  // empty when unknown.
  virtual QString VolumeIdentity(const QString &drive) = 0;
  // Connects a network share with a login; the result is the system error code. Shares are
  // used through their mount points here, so this answers 50 (not supported).
  virtual std::uint32_t ConnectNetworkDrive(const QString &drive, const QString &userName,
                                            const QString &password) = 0;
  // Offers formatting the disk mounted at `drive` (the desktop's disk utility), waiting for it.
  virtual void OfferFormat(const QString &drive) = 0;
  // Ejects the medium of the drive on which `path` lies (see EjectDrive in eject.h).
  virtual bool EjectDrive(const QString &path, const cEjectFailure &onFailure) = 0;
  // 1 a dial-up connection is active, 0 none is, -1 unknown.
  virtual int IsDialUpActive() = 0;
};

// The drives, disks and connections of this machine.
class cSystemDriveServices final : public cDriveServices {
 public:
  cFreeSpace GetFreeSpace(const QString &drive) override;
  std::uint32_t IsDriveAlive(const QString &drive) override;
  cResult<QString> VolumeLabel(const QString &drive) override;
  QString VolumeIdentity(const QString &drive) override;
  std::uint32_t ConnectNetworkDrive(const QString &drive, const QString &userName, const QString &password) override;
  void OfferFormat(const QString &drive) override;
  bool EjectDrive(const QString &path, const cEjectFailure &onFailure) override;
  int IsDialUpActive() override;
};

// One instance for the process.
cDriveServices &SystemDriveServices();

}  // namespace pelmar
