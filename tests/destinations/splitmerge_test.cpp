// Splitting and merging on small file systems that the test mounts itself (tmpfs with a size
// limit), so that a full disk really happens. "Changing the disk" unmounts the tmpfs after
// keeping its files on a shelf, and mounts a fresh one (or one filled from the shelf).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <deque>
#include <limits>
#include <map>

#include "destinations/splitmerge.h"
#include "destinations/ziparchive.h"
#include "platform/freespace.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"
#include "ziptesttools.h"

namespace pelmar {
namespace {

using test::ReadTestFile;
using test::RunTool;
using test::WriteTestFile;

class cDiskDrive {
 public:
  cDiskDrive(const QString &mountPoint, int sizeKiB) : m_mountPoint(mountPoint), m_sizeKiB(sizeKiB) {
    QDir().mkpath(mountPoint);
  }
  ~cDiskDrive() { Unmount(); }
  bool Mount() {
    if (m_mounted) return true;
    m_mounted = RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=%1k").arg(m_sizeKiB), QStringLiteral("tmpfs"),
                                                  m_mountPoint})
                    .exitCode == 0;
    return m_mounted;
  }
  void Unmount() {
    if (m_mounted) RunTool(QStringLiteral("umount"), {m_mountPoint});
    m_mounted = false;
  }
  bool Mounted() const { return m_mounted; }

 private:
  QString m_mountPoint;
  int m_sizeKiB;
  bool m_mounted = false;
};

// The run side of a split or merge, with disks on a shelf.
class cShelfHost : public cSplitMergeHost {
 public:
  cShelfHost(cDiskDrive &drive, QString mountPoint, QString shelf)
      : m_drive(drive), m_mountPoint(std::move(mountPoint)), m_shelf(std::move(shelf)) {}

  QStringList LogLines;
  std::map<QString, std::deque<int>> Answers;  // per key; default: Yes, MERGEOVERWRITE OK
  bool Erasable = false;
  bool JobData = false;
  bool merging = false;
  int InsertCount = 0;
  int Ejects = 0;
  int Errors = 0;
  bool cancelled = false;
  std::vector<int> Estimates;

  void Log(const QString &key, const QStringList &args) override { LogLines.append(key + u' ' + args.join(u',')); }
  int Ask(const QString &key, const QStringList &args) override {
    LogLines.append(QStringLiteral("ASK ") + key + u' ' + args.join(u','));
    auto &queue = Answers[key];
    if (queue.empty()) return key == u"MERGEOVERWRITE" ? 1 : 6;
    const int a = queue.front();
    queue.pop_front();
    return a;
  }
  // Changing the disk: the split shelves the full one and mounts an empty one; the merge
  // mounts the next one from the shelf.
  bool InsertDisk(int n, int estimate, const QString &) override {
    ++InsertCount;
    Estimates.push_back(estimate);
    if (merging) {
      m_drive.Unmount();
      if (!m_drive.Mount()) return false;
      RestoreDisk(n);
    } else {
      ShelveDisk(n - 1);
      m_drive.Unmount();
      if (!m_drive.Mount()) return false;
    }
    return true;
  }
  void ShelveDisk(int n) {
    const QString to = m_shelf + QStringLiteral("/disk%1").arg(n);
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(m_mountPoint).entryInfoList(QDir::Files | QDir::Hidden))
      QFile::copy(f.absoluteFilePath(), to + u'/' + f.fileName());
  }
  void RestoreDisk(int n) {
    const QString from = m_shelf + QStringLiteral("/disk%1").arg(n);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
      QFile::copy(f.absoluteFilePath(), m_mountPoint + u'/' + f.fileName());
  }
  void Sound() override {}
  void Eject(const QString &) override { ++Ejects; }
  std::int64_t FreeSpace(const QString &drive) override {
    return m_drive.Mounted() ? ReadFreeSpace(drive).Bytes : -1;
  }
  bool MayErase(const QString &) override { return Erasable; }
  bool HoldsJobData(const QString &) override { return JobData; }
  std::uint32_t CheckArchive(const QString &path) override {
    auto a = cZipArchive::Open(path, false);
    if (!a.ok()) return a.error().code;
    return (*a)->Test({}).code;
  }
  bool Cancelled() override { return cancelled; }
  void Cancel() override { cancelled = true; }
  void AddErrors(int count) override { Errors += count; }

  bool Logged(const QString &line) const { return LogLines.contains(line); }

 private:
  cDiskDrive &m_drive;
  QString m_mountPoint;
  QString m_shelf;
};

struct cSplitMergeTest : ::testing::Test {
  test::cTestDir dir;
  QString mountPoint = dir.file(QStringLiteral("drive"));
  QString shelf = dir.file(QStringLiteral("shelf"));
  QString archive = dir.file(QStringLiteral("hd/backup.zip"));
  cDiskDrive drive{mountPoint, 64};
  cSplitMergeSettings settings;

  void SetUp() override {
    if (!drive.Mount()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    settings.Drive = mountPoint;
    settings.DiskPath = SplitDiskPath(mountPoint, QStringLiteral("backup.zip"));
    settings.SplitWarn = false;
  }

  // A real archive of about `kib` KiB that does not compress.
  void MakeArchive(const QString &path, int kib, int seed) {
    const QString src = dir.file(QStringLiteral("src%1").arg(seed));
    QByteArray data;
    unsigned x = unsigned(seed) + 7;
    for (int i = 0; i < kib * 1024; ++i) {
      x = x * 1103515245u + 12345u;
      data.append(char(x >> 23));
    }
    WriteTestFile(src + QStringLiteral("/data.bin"), data);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    auto a = cZipArchive::Open(path, true);
    ASSERT_TRUE(a.ok());
    cZipAddSettings s;
    s.Level = 0;
    ASSERT_FALSE((*a)->StageAdd(QStringLiteral("data.bin"), src + QStringLiteral("/data.bin"), s));
    std::vector<cZipLeftOut> left;
    ASSERT_FALSE((*a)->Commit(left));
  }

  QByteArray JoinShelf(int parts) {
    QByteArray all;
    for (int n = 1; n <= parts; ++n)
      all += ReadTestFile(shelf + QStringLiteral("/disk%1/backup.zip.%1").arg(n));
    return all;
  }
};

TEST(SplitMergeRules, EstimateAndSpaceAcceptance) {
  struct Case {
    std::int64_t size, free;
    int estimate;
  } estimates[] = {{0, 100, 0}, {100, 0, 0}, {100, -1, 0}, {100, 100, 1}, {101, 100, 2},
                   {std::int64_t(1) << 62, 1, std::numeric_limits<int>::max()}};
  for (const Case &c : estimates) EXPECT_EQ(EstimateDiskCount(c.size, c.free), c.estimate) << c.size << "/" << c.free;
  // The first disk needs a tenth of the archive; with an estimate of 4 a later disk a twentieth.
  EXPECT_FALSE(SplitDiskLargeEnough(3, 100, 0));
  EXPECT_EQ(SplitSpacePercentage(3, 100), 4);
  EXPECT_TRUE(SplitDiskLargeEnough(10, 100, 0));
  EXPECT_TRUE(SplitDiskLargeEnough(5, 100, 4));
  EXPECT_FALSE(SplitDiskLargeEnough(4, 100, 4));
  EXPECT_TRUE(SplitDiskLargeEnough(0, 0, 0));
  EXPECT_EQ(SplitSpacePercentage(0, 0), 100);
  EXPECT_EQ(SplitDiskPath(QStringLiteral("/media/usb"), QStringLiteral("a.zip")), QStringLiteral("/media/usb/a.zip"));
  EXPECT_EQ(SplitDiskPath(QStringLiteral("/"), QStringLiteral("a.zip")), QStringLiteral("/a.zip"));
  EXPECT_EQ(SplitPartName(QStringLiteral("/m/a.zip"), 12), QStringLiteral("/m/a.zip.12"));
}

TEST_F(cSplitMergeTest, SplitCarriesTheFullDiskOverAndMergeRestoresTheArchive) {
  MakeArchive(archive, 150, 1);
  const QByteArray original = ReadTestFile(archive);
  cShelfHost host(drive, mountPoint, shelf);
  int parts = 0;
  ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host, &parts)) << host.LogLines.join(u'\n').toStdString();
  EXPECT_GE(parts, 3);
  EXPECT_TRUE(host.Logged(QStringLiteral("SPLITEND %1").arg(parts)));
  EXPECT_EQ(host.InsertCount, parts - 1);
  EXPECT_GE(host.Estimates.front(), 3);
  EXPECT_TRUE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".end")));
  host.ShelveDisk(parts);
  // cat of the parts equals the archive.
  EXPECT_EQ(JoinShelf(parts), original);

  // Merge over an existing (older) archive: replaced only after the check.
  WriteTestFile(archive, "old archive");
  drive.Unmount();
  ASSERT_TRUE(drive.Mount());
  host.RestoreDisk(1);
  host.merging = true;
  int read = 0;
  ASSERT_TRUE(MergeArchiveFromDisks(settings, archive, host, &read)) << host.LogLines.join(u'\n').toStdString();
  EXPECT_EQ(read, parts);
  EXPECT_EQ(ReadTestFile(archive), original);
  EXPECT_TRUE(host.Logged(QStringLiteral("MERGEEND %1").arg(parts)));
  EXPECT_EQ(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
}

TEST_F(cSplitMergeTest, StalePartOfAnotherSetIsRefusedAndTheArchiveKept) {
  MakeArchive(archive, 150, 1);
  cShelfHost host(drive, mountPoint, shelf);
  int parts = 0;
  ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host, &parts));
  host.ShelveDisk(parts);
  // Disk 2 is replaced by disk 2 of another set of the same size.
  const QString other = dir.file(QStringLiteral("hd2/backup.zip"));
  MakeArchive(other, 150, 2);
  QDir(shelf).rename(QStringLiteral("disk2"), QStringLiteral("first-disk2"));
  const QString firstShelf = shelf;
  shelf = dir.file(QStringLiteral("shelf2"));
  drive.Unmount();
  ASSERT_TRUE(drive.Mount());
  cShelfHost otherHost(drive, mountPoint, shelf);
  ASSERT_TRUE(SplitArchiveToDisks(other, settings, otherHost, nullptr));
  QDir().rename(shelf + QStringLiteral("/disk2"), firstShelf + QStringLiteral("/disk2"));

  WriteTestFile(archive, "existing archive");
  drive.Unmount();
  ASSERT_TRUE(drive.Mount());
  host.RestoreDisk(1);
  host.merging = true;
  host.cancelled = false;
  EXPECT_FALSE(MergeArchiveFromDisks(settings, archive, host));
  EXPECT_EQ(ReadTestFile(archive), QByteArray("existing archive"));
  EXPECT_EQ(host.Errors, 1);
  EXPECT_EQ(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
}

TEST_F(cSplitMergeTest, EmptyArchiveGivesOneEmptyPartAndTheEndMarker) {
  WriteTestFile(archive, {});
  cShelfHost host(drive, mountPoint, shelf);
  int parts = 0;
  ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host, &parts));
  EXPECT_EQ(parts, 1);
  EXPECT_TRUE(host.Logged(QStringLiteral("SPLITEND 1")));
  EXPECT_TRUE(QFileInfo(settings.DiskPath + QStringLiteral(".1")).isFile());
  EXPECT_EQ(QFileInfo(settings.DiskPath + QStringLiteral(".1")).size(), 0);
  EXPECT_TRUE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".end")));
}

TEST_F(cSplitMergeTest, WithoutTheDiskQuestionASecondDiskStopsTheSplit) {
  MakeArchive(archive, 150, 1);
  settings.Problem3Message = false;
  settings.SplitEject = true;
  settings.SplitNotLast = true;
  cShelfHost host(drive, mountPoint, shelf);
  EXPECT_FALSE(SplitArchiveToDisks(archive, settings, host));
  EXPECT_TRUE(host.Logged(QStringLiteral("SPLITNEXTDISK 2")));
  EXPECT_TRUE(QFileInfo(settings.DiskPath + QStringLiteral(".1")).isFile());
  EXPECT_FALSE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".end")));
  EXPECT_EQ(host.Ejects, 1);  // the full disk, before asking for the next
  EXPECT_TRUE(QFileInfo::exists(archive));
}

TEST_F(cSplitMergeTest, ForeignFilesAreErasedOnlyOnAnErasableDisk) {
  MakeArchive(archive, 20, 1);
  struct Case {
    bool erasable;
    bool foreignKept;
  } cases[] = {{false, true}, {true, false}};
  for (const Case &c : cases) {
    WriteTestFile(mountPoint + QStringLiteral("/keep.txt"), "someone's file");
    WriteTestFile(settings.DiskPath + QStringLiteral(".7"), "old part of this set name");
    cShelfHost host(drive, mountPoint, shelf);
    host.Erasable = c.erasable;
    ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host));
    EXPECT_EQ(QFileInfo::exists(mountPoint + QStringLiteral("/keep.txt")), c.foreignKept);
    EXPECT_FALSE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".7")));
    EXPECT_EQ(ReadTestFile(settings.DiskPath + QStringLiteral(".1")), ReadTestFile(archive));
  }
}

TEST_F(cSplitMergeTest, DiskHoldingTheJobsDataIsNeverUsed) {
  MakeArchive(archive, 20, 1);
  WriteTestFile(mountPoint + QStringLiteral("/source-file"), "data of the job");
  settings.Problem3Message = false;
  cShelfHost host(drive, mountPoint, shelf);
  host.JobData = true;
  host.Erasable = true;
  EXPECT_FALSE(SplitArchiveToDisks(archive, settings, host));
  EXPECT_TRUE(QFileInfo::exists(mountPoint + QStringLiteral("/source-file")));
  EXPECT_FALSE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".1")));
}

TEST_F(cSplitMergeTest, CancelToOverwriteLeavesTheArchiveAndAsksNothingMore) {
  WriteTestFile(archive, "existing");
  cShelfHost host(drive, mountPoint, shelf);
  host.Answers[QStringLiteral("MERGEOVERWRITE")] = {2};
  host.merging = true;
  EXPECT_FALSE(MergeArchiveFromDisks(settings, archive, host));
  EXPECT_EQ(ReadTestFile(archive), QByteArray("existing"));
  EXPECT_EQ(host.LogLines.filter(QStringLiteral("ASK ")).size(), 1);
  EXPECT_EQ(host.InsertCount, 0);
}

}  // namespace
}  // namespace pelmar
