// A cDriveServices for tests: free space and reachability come from the real (temporary)
// directories unless a test sets them per drive; labels, the network login, formatting,
// ejecting and the dial-up state are answered from fields. Every call is recorded in order.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>

#include "drives/driveservices.h"

namespace pelmar::test {

class cFakeDriveServices : public cDriveServices {
 public:
  // "GetFreeSpace /x", "IsDriveAlive /x", "VolumeLabel /x", "Connect /x user password",
  // "OfferFormat /x", "EjectDrive /x", "IsDialUpActive".
  QStringList Calls;

  // Answers of GetFreeSpace per drive, consumed first; then FreeSpace; then the real value.
  QMap<QString, std::deque<cFreeSpace>> FreeSpaceQueue;
  QMap<QString, cFreeSpace> FreeSpace;
  // Drives that are not reachable any more, with the code IsDriveAlive answers.
  QMap<QString, std::uint32_t> DeadDrives;
  // Volume labels per drive; a drive not listed has a label that cannot be read.
  QMap<QString, QString> Labels;
  // Volume identities per drive; a drive not listed is its own volume.
  QMap<QString, QString> Volumes;
  int DialUp = 0;
  // What EjectDrive answers; a failure set here is passed to its callback (and it answers false).
  bool EjectAnswer = true;
  cError EjectFailure;

  cFreeSpace GetFreeSpace(const QString &drive) override;
  std::uint32_t IsDriveAlive(const QString &drive) override;
  cResult<QString> VolumeLabel(const QString &drive) override;
  QString VolumeIdentity(const QString &drive) override;
  std::uint32_t ConnectNetworkDrive(const QString &drive, const QString &userName, const QString &password) override;
  void OfferFormat(const QString &drive) override;
  bool EjectDrive(const QString &path, const cEjectFailure &onFailure) override;
  int IsDialUpActive() override;
};

}  // namespace pelmar::test
