/*
 * Tests the parsing of the kernel's mountinfo format and the helpers built on it: drive types by
 * file system and source, the normalised mount list and finding the mount point of a path.
 * ParseMountInfo yields raw lines, the tests turn them into cMount values with DriveTypeOf, and
 * NormaliseMounts gives the sorted list that MountPointOf searches. The last test reads the
 * running system's table, so it checks only its shape: root first, and the same mount points with
 * and without labels. Fixture text comes from the test data directory given at build time.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/mounts.h"

namespace pelmar {
namespace {

// A failed open is reported, but the empty result is still returned, so the assertions that follow
// fail as well.
QByteArray ReadFixture(const char *name) {
  QFile file(QStringLiteral(PELMAR_TEST_DATA "/variables/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

TEST(MountInfo, ParsesFieldsDecodesEscapesAndSkipsBrokenLines) {
  const QList<cMountInfoLine> lines = ParseMountInfo(ReadFixture("mountinfo.txt"));
  // Malformed lines are dropped without an error.
  ASSERT_EQ(lines.size(), 12);  // 14 lines, two malformed
  EXPECT_EQ(lines[0].mountPoint, "/proc");
  EXPECT_EQ(lines[1].mountPoint, "/");
  EXPECT_EQ(lines[1].source, "/dev/sda2");
  EXPECT_EQ(lines[1].fsType, "ext4");
  // majorMinor keeps the device numbers as the text major:minor.
  EXPECT_EQ(lines[1].majorMinor, "8:2");
  // optional fields of any number before the "-"
  EXPECT_EQ(lines[5].mountPoint, "/media/anna/My Stick");
  EXPECT_EQ(lines[5].fsType, "vfat");
  EXPECT_EQ(lines[5].source, "/dev/sdc1");
  EXPECT_EQ(lines[9].mountPoint, "/mnt/back\\slash");
  EXPECT_EQ(lines[9].source, "anna@server:/home/anna");
}

TEST(MountInfo, NonUtf8AndTruncatedEscapes) {
  // Octal escapes 303 and 251 are the bytes written as \xc3\xa9 in the expectation, so bytes are
  // unescaped first and then read as UTF-8.
  const QList<cMountInfoLine> lines =
      ParseMountInfo("1 1 8:1 / /m/caf\\303\\251 rw - ext4 /dev/sda1 rw\n"
                     "2 1 8:2 / /m/end\\04 rw - ext4 /dev/sda2 rw\n");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].mountPoint, QString::fromUtf8("/m/caf\xc3\xa9"));
  // \04 has only two digits before the blank, so it is no escape and is kept as written, backslash
  // included.
  EXPECT_EQ(lines[1].mountPoint, "/m/end\\04");
}

TEST(MountInfo, DriveTypes) {
  struct Case {
    const char *fsType, *source;
    bool removable;
    eDriveType expected;
  } const cases[] = {
      {"ext4", "/dev/sda2", false, eDriveType::Fixed},
      {"vfat", "/dev/sdc1", true, eDriveType::Removable},
      {"nfs4", "nas:/export", false, eDriveType::Network},
      {"cifs", "//server/share", false, eDriveType::Network},
      {"smb3", "//server/share", false, eDriveType::Network},
      {"fuse.sshfs", "anna@server:/", false, eDriveType::Network},
      {"iso9660", "/dev/sr0", true, eDriveType::CdRom},
      {"udf", "/dev/sr1", false, eDriveType::CdRom},
      {"tmpfs", "tmpfs", false, eDriveType::Ram},
      {"ramfs", "ramfs", false, eDriveType::Ram},
      {"overlay", "overlay", false, eDriveType::Fixed},
      {"squashfs", "/dev/loop0", false, eDriveType::None},
      {"proc", "proc", false, eDriveType::None},
      {"cgroup2", "cgroup2", false, eDriveType::None},
  };
  // vfat counts as Removable only with the removable flag, udf is CdRom even without it, overlay
  // is Fixed, and squashfs on a loop device or kernel pseudo file systems give None.
  for (const Case &c : cases)
    EXPECT_EQ(DriveTypeOf(QString::fromLatin1(c.fsType), QString::fromLatin1(c.source), c.removable), c.expected)
        << c.fsType << " " << c.source;
}

TEST(MountInfo, NormaliseKeepsTopMountAndSorts) {
  QList<cMount> mounts;
  for (const cMountInfoLine &line : ParseMountInfo(ReadFixture("mountinfo.txt")))
    mounts.append({line.mountPoint, line.source, line.fsType, {}, DriveTypeOf(line.fsType, line.source, false)});
  const QList<cMount> sorted = NormaliseMounts(mounts);
  // One fewer than the 12 parsed lines: the two entries on /mnt/over collapse to one.
  ASSERT_EQ(sorted.size(), 11);
  EXPECT_EQ(sorted.first().mountPoint, "/");
  // Strictly increasing order also proves no mount point appears twice.
  for (qsizetype i = 1; i < sorted.size(); ++i) EXPECT_LT(sorted[i - 1].mountPoint, sorted[i].mountPoint);
  const auto over = std::find_if(sorted.begin(), sorted.end(), [](const cMount &m) { return m.mountPoint == "/mnt/over"; });
  ASSERT_NE(over, sorted.end());
  EXPECT_EQ(over->fsType, "ext4");  // mounted last, hides the tmpfs below it
}

TEST(MountInfo, MountPointOfPath) {
  // NormaliseMounts sorts this short list before the look-ups.
  const QList<cMount> mounts = NormaliseMounts({{"/", "", "ext4", {}, eDriveType::Fixed},
                                                {"/home", "", "ext4", {}, eDriveType::Fixed},
                                                {"/media/anna/USB", "", "vfat", {}, eDriveType::Removable}});
  struct Case {
    const char *path, *expected;
  } const cases[] = {
      {"/home/anna/x", "/home"},
      {"/home", "/home"},
      {"/homework/x", "/"},
      {"/media/anna/USB/Docs/", "/media/anna/USB"},
      {"/media/anna/USB2/", "/"},
      {"/", "/"},
      {"relative/path", ""},
      {"", ""},
  };
  // /homework does not fall under /home because matching goes by whole components; a relative or
  // empty path gives an empty result.
  for (const Case &c : cases) EXPECT_EQ(MountPointOf(QString::fromLatin1(c.path), mounts), c.expected) << c.path;
  // With no mounts at all, an absolute path falls back to /.
  EXPECT_EQ(MountPointOf("/any/where", {}), "/");
}

TEST(MountInfo, SystemTableHasRootAndTheSameMountsWithoutLabels) {
  const QList<cMount> mounts = cSystemMountTable().Mounts();
  ASSERT_FALSE(mounts.isEmpty());
  EXPECT_EQ(mounts.first().mountPoint, "/");
  // A second, separate read of the system, expected to give identical mount points in identical
  // order.
  const QList<cMount> bare = cSystemMountTable().MountsWithoutLabels();
  QStringList points, barePoints;
  for (const cMount &mount : mounts) points << mount.mountPoint;
  for (const cMount &mount : bare) {
    barePoints << mount.mountPoint;
    EXPECT_TRUE(mount.label.isEmpty()) << mount.mountPoint.toStdString();
  }
  EXPECT_EQ(barePoints, points);
}

}  // namespace
}  // namespace pelmar
