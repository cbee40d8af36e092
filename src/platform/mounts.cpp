/*
 * Parses and classifies mount data without touching the system. ParseMountInfo turns mountinfo
 * text into lines, DriveTypeOf picks a drive kind from the file system type and source,
 * NormaliseMounts drops shadowed mounts and sorts, and MountPointOf finds the longest mount point
 * that is a whole-component prefix of a path. The fixed table passes its list through
 * NormaliseMounts in the constructor and in Set, so it answers in the same order and without the
 * duplicates that NormaliseMounts removes.
 */
#include "platform/mounts.h"

#include <QSet>

#include <algorithm>

#include "platform/dirsep.h"

namespace pelmar {
namespace {

// Decodes the octal escapes the kernel writes for blank, tab, newline and backslash.
QString DecodeMountField(const QByteArray &field) {
  QByteArray bytes;
  bytes.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // An escape needs three digits after the backslash: "\040" gives byte 32, a blank; a backslash
    // not followed by three octal digits is copied as it is.
    if (c == '\\' && i + 3 < field.size()) {
      const QByteArray digits = field.mid(i + 1, 3);
      bool ok = digits.size() == 3;
      for (char d : digits) ok = ok && d >= '0' && d <= '7';
      if (ok) {
        // A value above 255 such as "\777" (511) keeps only its low eight bits.
        bytes.append(static_cast<char>(digits.toInt(nullptr, 8) & 0xFF));
        i += 3;
        continue;
      }
    }
    bytes.append(c);
  }
  return QString::fromUtf8(bytes);
}

bool IsOneOf(const QString &value, std::initializer_list<const char *> names) {
  for (const char *name : names)
    if (value == QLatin1String(name)) return true;
  return false;
}

}  // namespace

cFixedMountTable::cFixedMountTable(QList<cMount> mounts) : m_mounts(NormaliseMounts(std::move(mounts))) {}

void cFixedMountTable::Set(QList<cMount> mounts) { m_mounts = NormaliseMounts(std::move(mounts)); }

QList<cMountInfoLine> ParseMountInfo(const QByteArray &text) {
  QList<cMountInfoLine> lines;
  for (const QByteArray &raw : text.split('\n')) {
    // Escaped blanks inside a field stay as "\040" until decoded, so splitting on blanks cannot
    // cut a path apart.
    const QList<QByteArray> fields = raw.simplified().split(' ');
    // id parent major:minor root mountpoint options [optional fields ...] - fstype source superoptions
    const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
    // This also skips the empty piece after the final newline.
    if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size()) continue;
    cMountInfoLine line;
    line.majorMinor = QString::fromLatin1(fields[2]);
    line.mountPoint = DecodeMountField(fields[4]);
    line.fsType = DecodeMountField(fields[dash + 1]);
    line.source = DecodeMountField(fields[dash + 2]);
    // A line whose mount point is not absolute is dropped.
    if (!line.mountPoint.startsWith(QChar(kDirSep))) continue;
    lines.append(line);
  }
  return lines;
}

eDriveType DriveTypeOf(const QString &fsType, const QString &source, bool removable) {
  if (IsOneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "coda", "ceph", "glusterfs",
                       "fuse.glusterfs", "lustre", "9p", "sshfs", "fuse.sshfs", "davfs", "fuse.davfs2",
                       "fuse.rclone", "fuse.s3fs", "fuse.gvfsd-fuse"}))
    return eDriveType::Network;
  if (IsOneOf(fsType, {"tmpfs", "ramfs"})) return eDriveType::Ram;
  // The last component of the source, for example "sr0" from "/dev/sr0", which makes the mount a
  // CdRom.
  const QString device = source.section(QChar(kDirSep), -1);
  const bool isBlockDevice = source.startsWith(QLatin1String("/dev/"));
  if ((isBlockDevice && (device.startsWith(QLatin1String("sr")) || device.startsWith(QLatin1String("scd")))) ||
      IsOneOf(fsType, {"iso9660", "udf"}))
    return eDriveType::CdRom;
  // This test comes before the block-device test, so a squashfs image on a /dev/loop device is
  // None, not Fixed.
  if (fsType == QLatin1String("squashfs")) return eDriveType::None;
  if (isBlockDevice) return removable ? eDriveType::Removable : eDriveType::Fixed;
  // File systems that sit on disks without naming a /dev node: container roots, pools.
  if (IsOneOf(fsType, {"overlay", "zfs", "btrfs", "bcachefs", "fuseblk"})) return eDriveType::Fixed;
  return eDriveType::None;
}

QList<cMount> NormaliseMounts(QList<cMount> mounts) {
  QList<cMount> result;
  QSet<QString> seen;
  // Walking from the end keeps the last occurrence of each mount point, the mount on top; the sort
  // that follows orders by code unit, so "/" comes first.
  for (qsizetype i = mounts.size() - 1; i >= 0; --i) {
    if (seen.contains(mounts[i].mountPoint)) continue;
    seen.insert(mounts[i].mountPoint);
    result.append(std::move(mounts[i]));
  }
  std::sort(result.begin(), result.end(),
            [](const cMount &a, const cMount &b) { return a.mountPoint < b.mountPoint; });
  return result;
}

QString MountPointOf(const QString &path, const QList<cMount> &mounts) {
  if (!path.startsWith(QChar(kDirSep))) return {};
  QString best = QString(QChar(kDirSep));
  for (const cMount &mount : mounts) {
    const QString &point = mount.mountPoint;
    // Only a longer point can replace the best so far; for "/media/ab/x", "/media/a" matches as
    // text but is followed by 'b', not a separator, so only "/media/ab" is taken.
    if (point.size() <= best.size() || !path.startsWith(point)) continue;
    if (path.size() == point.size() || path[point.size()] == QChar(kDirSep)) best = point;
  }
  return best;
}

}  // namespace pelmar
