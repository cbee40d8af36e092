/*
 * Talks to UDisks2 over the system bus with blocking calls and runs the eject program as a child
 * process. The manager first resolves a device path to its block object. The block's Drive
 * property names the drive object, whose Ejectable and CanPowerOff flags are then read. Every
 * reply passes through FromReply, so callers see only cError values.
 */
#include "platform/removablemedia.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QVariantMap>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kManager = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kTimeoutMs = 60000;  // an unmount may have to write out cached data first
// The eject program gets the same limit before it is killed.
constexpr int kEjectProgramMs = 60000;

// An unattended run must never wait for a password prompt.
QVariantMap NoInteraction() { return {{QStringLiteral("auth.no_user_interaction"), true}}; }

// A reply that is not an error is success. A busy device and a refused authorisation get their own
// codes. Any other error gets the general failure, with the service's error name and message as
// detail.
cError FromReply(const QDBusMessage &reply, const QString &what) {
  if (reply.type() != QDBusMessage::ErrorMessage) return cError::none();
  const QString name = reply.errorName();
  std::uint32_t code = win::kGenFailure;
  if (name.endsWith(QLatin1String(".DeviceBusy"))) code = win::kBusy;
  else if (name.endsWith(QLatin1String(".NotAuthorized")) || name.contains(QLatin1String("NotAuthorized")))
    code = win::kAccessDenied;
  else if (name.endsWith(QLatin1String(".NotMounted"))) code = 0;
  // An already unmounted file system counts as success, so Unmount on it does not fail.
  if (code == 0) return cError::none();
  return cError::failed(code, what, name + QStringLiteral(": ") + reply.errorMessage());
}

QDBusMessage Call(const QString &path, const QString &interface, const QString &method, const QVariantList &args) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
  message.setArguments(args);
  // Blocks the calling thread until the reply arrives or kTimeoutMs passes.
  return QDBusConnection::systemBus().call(message, QDBus::Block, kTimeoutMs);
}

QVariant Property(const QString &path, const QString &interface, const QString &name) {
  const QDBusMessage reply = Call(path, kProperties, QStringLiteral("Get"), {interface, name});
  // Any failure gives an invalid QVariant, which becomes false or an empty path in DriveOf.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

// The object of a block device, through the manager's device resolution.
cResult<QString> BlockObject(const QString &device) {
  const QVariantMap spec{{QStringLiteral("path"), device}};
  // The empty map is the call's options argument.
  const QDBusMessage reply = Call(kManagerPath, kManager, QStringLiteral("ResolveDevice"), {spec, QVariantMap{}});
  if (const cError error = FromReply(reply, device)) return error;
  if (reply.arguments().isEmpty()) return cError::failed(win::kFileNotFound, device);
  // The manager answers a list of object paths; only the first is used.
  const auto objects = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
  if (objects.isEmpty()) return cError::failed(win::kFileNotFound, device);
  return objects.first().path();
}

}  // namespace

bool cSystemRemovableMedia::ServiceAvailable() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const auto registered = bus.interface()->isServiceRegistered(kService);
  if (registered.isValid() && registered.value()) return true;
  // The service may be started on demand by the bus.
  const auto activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
  // The service also counts as available when the bus lists its name as activatable, though it is
  // not running yet.
  return activatable.type() == QDBusMessage::ReplyMessage && !activatable.arguments().isEmpty() &&
         activatable.arguments().first().toStringList().contains(kService);
}

cResult<cMediaDrive> cSystemRemovableMedia::DriveOf(const QString &device) {
  const cResult<QString> block = BlockObject(device);
  if (!block) return block.error();
  const QString drivePath = Property(*block, kBlock, QStringLiteral("Drive")).value<QDBusObjectPath>().path();
  // An unreadable property gives an empty path, and the object path "/" is taken as no drive; both
  // report kNotSupported.
  if (drivePath.isEmpty() || drivePath == QStringLiteral("/")) return cError::failed(win::kNotSupported, device);
  cMediaDrive drive;
  drive.Object = drivePath;
  drive.Ejectable = Property(drivePath, kDrive, QStringLiteral("Ejectable")).toBool();
  drive.CanPowerOff = Property(drivePath, kDrive, QStringLiteral("CanPowerOff")).toBool();
  return drive;
}

cError cSystemRemovableMedia::Unmount(const QString &device) {
  const cResult<QString> block = BlockObject(device);
  if (!block) return block.error();
  // The block object is resolved again on each call, so Unmount needs no earlier DriveOf.
  return FromReply(Call(*block, kFilesystem, QStringLiteral("Unmount"), {NoInteraction()}), device);
}

cError cSystemRemovableMedia::Eject(const cMediaDrive &drive) {
  return FromReply(Call(drive.Object, kDrive, QStringLiteral("Eject"), {NoInteraction()}), drive.Object);
}

cError cSystemRemovableMedia::PowerOff(const cMediaDrive &drive) {
  return FromReply(Call(drive.Object, kDrive, QStringLiteral("PowerOff"), {NoInteraction()}), drive.Object);
}

cError cSystemRemovableMedia::RunEjectProgram(const QString &device) {
  QProcess process;
  process.start(QStringLiteral("eject"), {device});
  // A program that does not start reports kFileNotFound with Qt's error text as detail.
  if (!process.waitForStarted()) return cError::failed(win::kFileNotFound, device, process.errorString());
  if (!process.waitForFinished(kEjectProgramMs)) {
    // After the limit the child is killed and reaped before the timeout is reported.
    process.kill();
    process.waitForFinished();
    return cError::failed(win::kTimeout, device);
  }
  // A crash or a nonzero exit code fails with the program's trimmed error output as detail.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return cError::failed(win::kGenFailure, device, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
  return cError::none();
}

}  // namespace pelmar
