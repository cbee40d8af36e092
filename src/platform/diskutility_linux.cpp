/*
 * Opens the installed gnome-disks on a /dev device's format dialog and blocks until that process
 * exits.
 */
#include "platform/diskutility.h"

#include <QProcess>
#include <QStandardPaths>

namespace pelmar {

void ShowFormatDialog(const QString &device) {
  if (!device.startsWith(QStringLiteral("/dev/"))) return;
  const QString utility = QStandardPaths::findExecutable(QStringLiteral("gnome-disks"));
  if (utility.isEmpty()) return;
  QProcess process;
  process.start(utility, {QStringLiteral("--block-device"), device, QStringLiteral("--format-device")});
  // -1 waits without a timeout; a failed start returns at once.
  if (process.waitForStarted()) process.waitForFinished(-1);
}

}  // namespace pelmar
