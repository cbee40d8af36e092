/*
 * Answers drive queries for tests. Every call except VolumeIdentity first appends its name and
 * argument to Calls, then answers from the maps and fields the test has filled. Free space and
 * reachability fall back to ReadFreeSpace and ProbeDriveRoot on the real directory when the test
 * set nothing for that drive.
 */
#include "support/fakedriveservices.h"

#include "platform/errorcodes.h"

namespace pelmar::test {

cFreeSpace cFakeDriveServices::GetFreeSpace(const QString &drive) {
  Calls << QStringLiteral("GetFreeSpace ") + drive;
  // A queued answer is used once and removed; once a drive's queue is empty, the fixed value or
  // the real one follows.
  if (auto queue = FreeSpaceQueue.find(drive); queue != FreeSpaceQueue.end() && !queue->empty()) {
    const cFreeSpace answer = queue->front();
    queue->pop_front();
    return answer;
  }
  if (FreeSpace.contains(drive)) return FreeSpace.value(drive);
  return ReadFreeSpace(drive);
}

std::uint32_t cFakeDriveServices::IsDriveAlive(const QString &drive) {
  Calls << QStringLiteral("IsDriveAlive ") + drive;
  if (DeadDrives.contains(drive)) return DeadDrives.value(drive);
  return ProbeDriveRoot(drive);
}

cResult<QString> cFakeDriveServices::VolumeLabel(const QString &drive) {
  Calls << QStringLiteral("VolumeLabel ") + drive;
  // A drive without an entry fails with not-ready, as an unreadable label would.
  if (!Labels.contains(drive)) return cError::failed(win::kNotReady, drive);
  return Labels.value(drive);
}

// Not recorded in Calls; an unlisted drive is its own identity.
QString cFakeDriveServices::VolumeIdentity(const QString &drive) { return Volumes.value(drive, drive); }

std::uint32_t cFakeDriveServices::ConnectNetworkDrive(const QString &drive, const QString &userName,
                                                      const QString &password) {
  // The password goes into the record so tests can check what was passed; connecting always
  // answers not-supported.
  Calls << QStringLiteral("Connect %1 %2 %3").arg(drive, userName, password);
  return win::kNotSupported;
}

void cFakeDriveServices::OfferFormat(const QString &drive) { Calls << QStringLiteral("OfferFormat ") + drive; }

bool cFakeDriveServices::EjectDrive(const QString &path, const cEjectFailure &onFailure) {
  Calls << QStringLiteral("EjectDrive ") + path;
  // A set failure wins over EjectAnswer: it goes to the callback if one is given, and the eject
  // answers false.
  if (EjectFailure) {
    if (onFailure) onFailure(EjectFailure);
    return false;
  }
  return EjectAnswer;
}

int cFakeDriveServices::IsDialUpActive() {
  Calls << QStringLiteral("IsDialUpActive");
  return DialUp;
}

}  // namespace pelmar::test
