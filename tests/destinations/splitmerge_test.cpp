// Splitting and merging on small file systems that the test mounts itself (tmpfs with a size
// limit), so that a full disk really happens. "Changing the disk" unmounts the tmpfs after
// keeping its files on a shelf, and mounts a fresh one (or one filled from the shelf).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <sys/stat.h>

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
  // `inodes` above 0 limits the number of files the disk can hold.
  cDiskDrive(const QString &mountPoint, int sizeKiB, int inodes = 0)
      : m_mountPoint(mountPoint), m_sizeKiB(sizeKiB), m_inodes(inodes) {
    QDir().mkpath(mountPoint);
  }
  ~cDiskDrive() { Unmount(); }
  bool Mount() {
    if (m_mounted) return true;
    m_mounted = RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=%1k").arg(m_sizeKiB) +
                                                      (m_inodes > 0 ? QStringLiteral(",nr_inodes=%1").arg(m_inodes) : QString()),
                                                  QStringLiteral("tmpfs"),
                                                  m_mountPoint})
                    .exitCode == 0;
    return m_mounted;
  }
  // Gives the mounted disk another size; its files stay.
  bool Resize(int sizeKiB) {
    if (!m_mounted) return false;
    const QStringList args = {QStringLiteral("-o"), QStringLiteral("remount,size=%1k").arg(sizeKiB), m_mountPoint};
    return RunTool(QStringLiteral("mount"), args).exitCode == 0;
  }
  void Unmount() {
    if (m_mounted) RunTool(QStringLiteral("umount"), {m_mountPoint});
    m_mounted = false;
  }
  bool Mounted() const { return m_mounted; }

 private:
  QString m_mountPoint;
  int m_sizeKiB;
  int m_inodes;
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
  ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0600), 0);
  drive.Unmount();
  ASSERT_TRUE(drive.Mount());
  host.RestoreDisk(1);
  host.merging = true;
  int read = 0;
  ASSERT_TRUE(MergeArchiveFromDisks(settings, archive, host, &read)) << host.LogLines.join(u'\n').toStdString();
  EXPECT_EQ(read, parts);
  EXPECT_EQ(ReadTestFile(archive), original);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(archive).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the merged archive did not keep the bits of the one it replaced";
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

// Erasing a disk stays on its own file system: another one mounted in a folder of the disk keeps
// its files (and the folder it is mounted on stays), while the disk's own folders go.
TEST_F(cSplitMergeTest, ErasingADiskNeverEntersAnotherFileSystemMountedOnIt) {
  MakeArchive(archive, 20, 1);
  cDiskDrive nested(mountPoint + QStringLiteral("/photos/mounted"), 64);
  ASSERT_TRUE(nested.Mount());
  WriteTestFile(mountPoint + QStringLiteral("/photos/mounted/only-copy.jpg"), "another disk's file");
  WriteTestFile(mountPoint + QStringLiteral("/photos/old.jpg"), "the disk's own file");
  WriteTestFile(mountPoint + QStringLiteral("/notes/a.txt"), "the disk's own file");
  cShelfHost host(drive, mountPoint, shelf);
  host.Erasable = true;
  ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host)) << host.LogLines.join(u'\n').toStdString();
  EXPECT_EQ(ReadTestFile(mountPoint + QStringLiteral("/photos/mounted/only-copy.jpg")), QByteArray("another disk's file"));
  EXPECT_FALSE(QFileInfo::exists(mountPoint + QStringLiteral("/photos/old.jpg")));
  EXPECT_FALSE(QFileInfo::exists(mountPoint + QStringLiteral("/notes")));
  EXPECT_EQ(ReadTestFile(settings.DiskPath + QStringLiteral(".1")), ReadTestFile(archive));
}

// Links named like a part or the end marker, on either kind of disk: the split replaces the
// links themselves and never writes through them into the files they point to.
TEST_F(cSplitMergeTest, LinksNamedLikePartsAreReplacedNotWrittenThrough) {
  MakeArchive(archive, 20, 1);
  const QString one = dir.file(QStringLiteral("elsewhere/one.txt"));
  const QString two = dir.file(QStringLiteral("elsewhere/two.txt"));
  const QString part1 = SplitPartName(settings.DiskPath, 1);
  const QString marker = SplitEndMarker(settings.DiskPath);
  for (const bool erasable : {false, true}) {
    SCOPED_TRACE(testing::Message() << "erasable " << erasable);
    WriteTestFile(one, "someone's first file");
    WriteTestFile(two, "someone's second file");
    QFile::remove(part1);
    QFile::remove(marker);
    ASSERT_TRUE(QFile::link(one, part1));
    ASSERT_TRUE(QFile::link(two, marker));
    cShelfHost host(drive, mountPoint, shelf);
    host.Erasable = erasable;
    ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host)) << host.LogLines.join(u'\n').toStdString();
    EXPECT_EQ(ReadTestFile(one), QByteArray("someone's first file"));
    EXPECT_EQ(ReadTestFile(two), QByteArray("someone's second file"));
    EXPECT_FALSE(QFileInfo(part1).isSymLink());
    EXPECT_EQ(ReadTestFile(part1), ReadTestFile(archive));
    EXPECT_FALSE(QFileInfo(marker).isSymLink());
    EXPECT_TRUE(QFileInfo(marker).isFile());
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

// A disk that is not erasable (a fixed disk, or a USB disk the system does not call
// removable) offered again for the next part, after its owner made room on it: the parts this
// split has already written there must stay, or the set is incomplete once the archive goes.
TEST_F(cSplitMergeTest, PartsOfThisSplitStayWhenTheSameDiskIsOfferedAgain) {
  MakeArchive(archive, 100, 1);
  const QByteArray original = ReadTestFile(archive);
  WriteTestFile(mountPoint + QStringLiteral("/someone-elses.bin"), QByteArray(40 * 1024, 'k'));
  struct cSameDiskHost : cShelfHost {
    using cShelfHost::cShelfHost;
    QString roomMaker;
    bool InsertDisk(int, int, const QString &) override {
      ++InsertCount;
      QFile::remove(roomMaker);  // the person frees space and answers OK
      return true;
    }
  } host(drive, mountPoint, shelf);
  host.roomMaker = mountPoint + QStringLiteral("/someone-elses.bin");
  int parts = 0;
  const bool done = SplitArchiveToDisks(archive, settings, host, &parts);
  ASSERT_GE(host.InsertCount, 1);
  if (done) {
    QByteArray joined;
    for (int n = 1; n <= parts; ++n) {
      const QString part = SplitPartName(settings.DiskPath, n);
      EXPECT_TRUE(QFileInfo::exists(part)) << part.toStdString() << " is missing after a split that succeeded";
      joined += ReadTestFile(part);
    }
    EXPECT_EQ(joined.size(), original.size());
  }
}

// The next part goes to the same disk, now with room on it, or to another disk that holds a
// part 1 of an older set of the same size, on each kind of disk: this split's own part 1
// stays; the older part 1, an old part 7 and (on an erasable disk) someone's file go as on any
// disk, after the question when it is asked.
TEST_F(cSplitMergeTest, OwnPartsStayAndOlderOnesGoOnTheNextDisk) {
  MakeArchive(archive, 100, 1);
  const QByteArray original = ReadTestFile(archive);
  const QString part1 = SplitPartName(settings.DiskPath, 1);
  const QString shelved1 = shelf + QStringLiteral("/disk1/backup.zip.1");
  const QString foreign = mountPoint + QStringLiteral("/someone-elses.txt");
  const QString oldPart7 = SplitPartName(settings.DiskPath, 7);
  struct cOfferHost : cShelfHost {
    using cShelfHost::cShelfHost;
    std::function<void()> offer;
    bool InsertDisk(int, int, const QString &) override {
      ++InsertCount;
      offer();
      return true;
    }
  };
  struct Case {
    bool erasable, warn, sameDisk;
  } cases[] = {{false, false, true}, {true, false, true}, {true, true, true}, {false, false, false}, {true, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "erasable " << c.erasable << ", warn " << c.warn << ", same disk " << c.sameDisk);
    drive.Unmount();
    ASSERT_TRUE(drive.Mount());  // empty, 64 KiB: part 1 fills it
    QDir(shelf).removeRecursively();
    settings.SplitWarn = c.warn;
    cOfferHost host(drive, mountPoint, shelf);
    host.Erasable = c.erasable;
    host.offer = [&] {
      if (c.sameDisk) {
        EXPECT_TRUE(drive.Resize(192));
      } else {
        host.ShelveDisk(1);
        drive.Unmount();
        EXPECT_TRUE(drive.Mount());
        EXPECT_TRUE(drive.Resize(192));
        WriteTestFile(part1, QByteArray(QFileInfo(shelved1).size(), 'o'));
      }
      WriteTestFile(foreign, "someone's file");
      WriteTestFile(oldPart7, "old part");
    };
    int parts = 0;
    ASSERT_TRUE(SplitArchiveToDisks(archive, settings, host, &parts)) << host.LogLines.join(u'\n').toStdString();
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(host.InsertCount, 1);
    EXPECT_EQ(host.Logged(QStringLiteral("ASK SPLITERASE ") + SplitDiskDirectory(settings.DiskPath)), c.warn);
    EXPECT_EQ(QFileInfo::exists(foreign), !c.erasable);
    EXPECT_FALSE(QFileInfo::exists(oldPart7));
    ASSERT_EQ(QFileInfo::exists(part1), c.sameDisk);
    EXPECT_TRUE(QFileInfo::exists(SplitEndMarker(settings.DiskPath)));
    EXPECT_EQ(ReadTestFile(c.sameDisk ? part1 : shelved1) + ReadTestFile(SplitPartName(settings.DiskPath, 2)), original);
    if (c.sameDisk) {  // the merge finds both parts on the one disk
      WriteTestFile(archive, "old archive");
      host.offer = [] {};
      host.Answers[QStringLiteral("SPLITCANNOTREAD")] = {2};  // a missing part ends the merge
      ASSERT_TRUE(MergeArchiveFromDisks(settings, archive, host)) << host.LogLines.join(u'\n').toStdString();
      EXPECT_EQ(ReadTestFile(archive), original);
      EXPECT_EQ(host.InsertCount, 1);
    }
  }
}

// The end marker is what a merge stops at: a split whose marker could not be written is not
// complete (the caller deletes the archive after a complete split).
TEST_F(cSplitMergeTest, SplitWithoutItsEndMarkerIsNotComplete) {
  MakeArchive(archive, 20, 1);
  drive.Unmount();
  cDiskDrive twoFiles(mountPoint, 64, 2);  // the disk's root and one part, no room for the marker
  ASSERT_TRUE(twoFiles.Mount());
  cShelfHost host(twoFiles, mountPoint, shelf);
  const bool done = SplitArchiveToDisks(archive, settings, host);
  ASSERT_TRUE(QFileInfo::exists(settings.DiskPath + QStringLiteral(".1")));
  EXPECT_FALSE(done && !QFileInfo::exists(settings.DiskPath + QStringLiteral(".end")))
      << "the split reported success without writing " << SplitEndMarker(settings.DiskPath).toStdString();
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
