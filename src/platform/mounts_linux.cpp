// The Linux mount table: /proc/self/mountinfo, labels and the removable flag of block devices.
#include <blkid/blkid.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdlib>

#include "platform/mounts.h"

namespace pelmar {
namespace {

QByteArray ReadSmallFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// udev writes unsafe characters of a label as "\xHH" in the link names of /dev/disk/by-label.
QString DecodeUdevName(const QString &name) {
  QByteArray bytes;
  const QByteArray raw = name.toUtf8();
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
      bool ok = false;
      const int value = raw.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        bytes.append(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    bytes.append(raw[i]);
  }
  return QString::fromUtf8(bytes);
}

// Device path (links resolved) -> label, from the links udev keeps for every labelled volume.
QHash<QString, QString> LabelsByDevice() {
  QHash<QString, QString> labels;
  const QDir dir(QStringLiteral("/dev/disk/by-label"));
  for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    labels.insert(link.canonicalFilePath(), DecodeUdevName(link.fileName()));
  return labels;
}

// Asks libblkid for a label udev did not publish (no udev in a container, for instance). The
// cache answers without reading the device when the caller may not open it.
QString BlkidLabel(const QString &device) {
  blkid_cache cache = nullptr;
  if (blkid_get_cache(&cache, nullptr) != 0) return {};
  char *value = blkid_get_tag_value(cache, "LABEL", device.toLocal8Bit().constData());
  QString label = value ? QString::fromUtf8(value) : QString();
  std::free(value);
  blkid_put_cache(cache);
  return label;
}

// The sysfs "removable" flag of the disk that holds the device: a partition has none of its
// own, its parent directory is the disk.
bool IsRemovable(const QString &majorMinor) {
  const QString dir = QFileInfo(QStringLiteral("/sys/dev/block/") + majorMinor).canonicalFilePath();
  if (dir.isEmpty()) return false;
  QByteArray flag = ReadSmallFile(dir + QStringLiteral("/removable"));
  if (flag.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/partition")))
    flag = ReadSmallFile(QFileInfo(dir).path() + QStringLiteral("/removable"));
  return flag.trimmed() == "1";
}

}  // namespace

QList<cMount> cSystemMountTable::Read(bool withLabels) {
  const QList<cMountInfoLine> lines = ParseMountInfo(ReadSmallFile(QStringLiteral("/proc/self/mountinfo")));
  const QHash<QString, QString> labels = withLabels ? LabelsByDevice() : QHash<QString, QString>();
  QList<cMount> mounts;
  for (const cMountInfoLine &line : lines) {
    cMount mount{line.mountPoint, line.source, line.fsType, {}, eDriveType::None};
    const bool isDevice = line.source.startsWith(QLatin1String("/dev/"));
    mount.type = DriveTypeOf(line.fsType, line.source, isDevice && IsRemovable(line.majorMinor));
    if (withLabels && isDevice && mount.type != eDriveType::None) {
      const QString device = QFileInfo(line.source).canonicalFilePath();
      mount.label = labels.value(device.isEmpty() ? line.source : device);
      if (mount.label.isEmpty()) mount.label = BlkidLabel(line.source);
    }
    mounts.append(mount);
  }
  return NormaliseMounts(std::move(mounts));
}

}  // namespace pelmar
