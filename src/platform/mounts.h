// The mount table: which directories are the roots of mounted file systems, what kind of
// drive each one is and which volume label it carries.
//
// A "drive" here is an absolute directory, normally a mount point: "/" or a path without a
// trailing separator ("/media/anna/USB"). Drives are counted "from A to Z" in the code-unit
// order of their mount points, so "/" always comes first.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pelmar {

// What kind of drive a mount is. None marks the kernel's own file systems (proc, sysfs,
// cgroup, devpts, ...) and read-only program images (squashfs): they are mount points, but
// no drive variable ever names them.
enum class eDriveType { None, Fixed, Removable, Network, CdRom, Ram };

struct cMount {
  QString mountPoint;  // absolute, without a trailing separator except for "/"
  QString source;      // the mounted device or share ("/dev/sda1", "server:/export", "tmpfs")
  QString fsType;      // "ext4", "nfs4", "fuse.sshfs", ...
  QString label;       // volume label, empty when the file system has none or it is unknown
  eDriveType type = eDriveType::None;
};

class cMountTable {
 public:
  virtual ~cMountTable() = default;
  // Every mount visible to the process, sorted by mount point; a mount point that is mounted
  // over several times appears once, with the mount that is visible. Read anew at each call,
  // so a disk that was plugged in meanwhile is found. Empty when the table cannot be read.
  virtual QList<cMount> Mounts() const = 0;
  // The same without the labels (label left empty), for callers that need only mount points
  // and types: reading labels may read every disk's superblock, and wake sleeping disks.
  virtual QList<cMount> MountsWithoutLabels() const { return Mounts(); }
};

// The mounts of this machine: /proc/self/mountinfo, labels from /dev/disk/by-label or libblkid,
// removable from the block device's sysfs "removable" flag.
class cSystemMountTable final : public cMountTable {
 public:
  QList<cMount> Mounts() const override { return Read(true); }
  QList<cMount> MountsWithoutLabels() const override { return Read(false); }

 private:
  static QList<cMount> Read(bool withLabels);
};

// A mount table that answers with a fixed list (tests).
class cFixedMountTable final : public cMountTable {
 public:
  explicit cFixedMountTable(QList<cMount> mounts = {});
  QList<cMount> Mounts() const override { return m_mounts; }
  void Set(QList<cMount> mounts);

 private:
  QList<cMount> m_mounts;
};

// One line of /proc/<pid>/mountinfo after parsing; majorMinor is "8:1" and names the device.
struct cMountInfoLine {
  QString mountPoint;
  QString source;
  QString fsType;
  QString majorMinor;
};

// Parses the text of a mountinfo file. Octal escapes ("\040" for a blank, "\134" for a
// backslash) are decoded and the bytes read as UTF-8. Malformed lines are skipped. Lines keep
// the file's order (the order of mounting).
QList<cMountInfoLine> ParseMountInfo(const QByteArray &text);

// The drive type of a mount from its file system type and source; `removable` is the sysfs
// flag of the underlying block device (false when there is none).
eDriveType DriveTypeOf(const QString &fsType, const QString &source, bool removable);

// Sorts the mounts by mount point and keeps, for a mount point that appears more than once,
// only the last one (the one mounted on top, which is what a path there reaches).
QList<cMount> NormaliseMounts(QList<cMount> mounts);

// The mount point under which an absolute path lies: the longest mount point that is a prefix
// of the path, compared by whole components ("/media/a" is not a prefix of "/media/ab").
// A path that does not begin with the separator has no drive: the result is empty. When no
// mount matches (an empty table), an absolute path lies on "/".
QString MountPointOf(const QString &path, const QList<cMount> &mounts);

}  // namespace pelmar
