// Whole runs of a profile whose destination is a Zip archive: the archive the run writes is
// checked by unzip and 7z and compared with the source; changes, restores, damaged archives
// and encryption.
#include <gtest/gtest.h>

#include "destinations/ziparchive.h"
#include "engine/destinations/ziprun.h"
#include "log/errordescription.h"
#include "platform/tempdir.h"
#include "support/treerun.h"
#include "ziptesttools.h"

namespace pelmar {
namespace {

using test::RunTool;

class cZipRunTest : public test::cTreeRunTest {
 protected:
  cZipRunTest() {
    p.DestType = kDestZip;
    p.DestZipName = QStringLiteral("backup.zip");
    p.ZipTempMode = 1;
    p.ZipCompression = 6;
    p.Verify = true;
    p.TouchSrc = false;  // a backup unless a test says otherwise
    p.TouchDest = true;
    temps.Prepare();
  }
  QString Archive() const { return Dest() + QStringLiteral("/backup.zip"); }

  std::uint8_t RunZip(test::cScriptedRunUi &ui, const QStringList &commandLine = {}) {
    cRun run(p, ui, clock, env);
    run.TempDirs = &temps;
    run.CommandLine = commandLine;
    const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, 0, false);
    counters = run.Counters;
    errors = run.ErrorCount;
    return result;
  }
  std::uint8_t RunZip(const QStringList &commandLine = {}) {
    test::cScriptedRunUi ui;
    return RunZip(ui, commandLine);
  }
  // The archive's files and contents as "name=content", sorted.
  QStringList ArchiveTree(const QByteArray &password = {}) {
    QStringList out;
    auto a = cZipArchive::Open(Archive(), false);
    if (!a) return {QStringLiteral("<unreadable>")};
    for (const cZipEntry &e : (*a)->Entries()) {
      if (e.IsDirectory) continue;
      QByteArray data;
      if ((*a)->ReadEntry(e, password, data)) return {QStringLiteral("<bad entry>")};
      out << QStringLiteral("/") + e.Name + u'=' + QString::fromUtf8(data);
    }
    out.sort();
    return out;
  }

  cTempDirs temps{dir.file(QStringLiteral("tmp"))};
};

TEST_F(cZipRunTest, BackupWritesAnArchiveThatOtherToolsAcceptAndASecondRunFindsNothing) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  WriteAged(Src() + QStringLiteral("/sub/deep/c.png"), "png bytes");
  WriteAged(Src() + QStringLiteral("/Grüße €.txt"), "utf-8 name");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 4);
  EXPECT_EQ(counters.FilesVerified, 4);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), Archive()}).exitCode, 0);
  EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), Archive()}).exitCode, 0);
  EXPECT_TRUE(Log().contains(QStringLiteral("Using Zip archive")));

  // Unchanged: nothing to do; then one changed file is replaced.
  ASSERT_EQ(RunZip(), kRunSuccess);
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  WriteAged(Src() + QStringLiteral("/a.txt"), "ALPHA", 60);  // same size: no size-difference question
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1) << Log().toStdString();
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

TEST_F(cZipRunTest, RestoreExtractsFromTheArchive) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  ASSERT_EQ(RunZip(), kRunSuccess);
  const QStringList before = Tree(Src());
  QFile::remove(Src() + QStringLiteral("/sub/b.txt"));
  // Two hours older (a difference of exactly one hour counts as a time-zone shift).
  WriteAged(Src() + QStringLiteral("/a.txt"), "olpha", 3 * 3600);

  p.TouchSrc = true;
  p.TouchDest = false;
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedBackward, 2);
  EXPECT_EQ(Tree(Src()), before) << Log().toStdString();
}

TEST_F(cZipRunTest, UnreadableArchiveStopsTheRunAndIsNeverTakenAsEmpty) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  test::WriteTestFile(Archive(), "this is not a zip archive");
  const QStringList before = Tree(Src());
  p.TouchSrc = true;  // a synchronisation, which would delete on an empty listing
  EXPECT_EQ(RunZip(), kRunErrors);
  EXPECT_TRUE(Log().contains(QStringLiteral("Cannot read the Zip archive"))) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), before);
  EXPECT_EQ(test::ReadTestFile(Archive()), QByteArray("this is not a zip archive"));
  EXPECT_EQ(counters.FilesCopiedForward, 0);
}

TEST_F(cZipRunTest, EncryptedBackupOpensWithThePasswordOnly) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "secret alpha");
  p.ZipEncrypt = true;
  p.ZipPassword = QStringLiteral("pw123");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("pw123"), Archive()}).exitCode, 0);
  EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-ppw123"), Archive()}).exitCode, 0);
  EXPECT_NE(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("nope"), Archive()}).exitCode, 0);
  EXPECT_EQ(ArchiveTree("pw123"), Tree(Src()));
}

TEST_F(cZipRunTest, EncryptionWithoutPasswordStopsBeforeAdding) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  p.ZipEncrypt = true;
  p.Problem3Message = false;
  EXPECT_NE(RunZip(), kRunSuccess);
  EXPECT_TRUE(Log().contains(QStringLiteral("Password required"))) << Log().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Archive()));
}

TEST_F(cZipRunTest, WorkDirectoryThatCannotBeWrittenStopsTheRun) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  p.ZipTempMode = 2;
  test::WriteTestFile(dir.file(QStringLiteral("blocker")), "a file where a directory should be");
  p.ZipTempLocation = dir.file(QStringLiteral("blocker/work"));
  EXPECT_EQ(RunZip(), kRunErrors);
  EXPECT_TRUE(Log().contains(QStringLiteral("temporary Zip directory"))) << Log().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Archive()));
}

TEST_F(cZipRunTest, ArchiveMadeByZipIsUpdated) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  ASSERT_EQ(RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), Archive(), QStringLiteral(".")}, Src()).exitCode, 0);
  WriteAged(Src() + QStringLiteral("/c.txt"), "gamma", 60);
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), Archive()}).exitCode, 0);
}

TEST_F(cZipRunTest, DeleteAndAddInOneRunAndTheEmptiedArchiveIsRemoved) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  ASSERT_EQ(RunZip(), kRunSuccess);
  p.OrphanModeD2 = 2;  // orphans in the destination are deleted
  QFile::remove(Src() + QStringLiteral("/a.txt"));
  WriteAged(Src() + QStringLiteral("/sub/new.txt"), "new", 60);
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesDeleted, 1);
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), Archive()}).exitCode, 0);

  QFile::remove(Src() + QStringLiteral("/sub/b.txt"));
  QFile::remove(Src() + QStringLiteral("/sub/new.txt"));
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesDeleted, 2);
  EXPECT_FALSE(QFileInfo::exists(Archive()));
  EXPECT_TRUE(Log().contains(QStringLiteral("Empty Zip archive"))) << Log().toStdString();
}

TEST_F(cZipRunTest, RetrieveAndRenameOneEntry) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  ASSERT_EQ(RunZip(), kRunSuccess);
  test::cScriptedRunUi ui;
  cRun run(p, ui, clock, env);
  run.TempDirs = &temps;
  p.RunDestDrive = Dest();
  p.EffectiveDestDir = QStringLiteral("/");
  p.EffectiveZipName = QStringLiteral("backup.zip");
  cZipRun zip(run);
  ASSERT_TRUE(zip.OpenForSearch());
  const QString got = zip.RetrieveZipFile(Dest() + QStringLiteral("/sub/b.txt"));
  ASSERT_FALSE(got.isEmpty());
  EXPECT_TRUE(got.startsWith(*temps.GetInstanceTempDir(false)));
  EXPECT_EQ(Read(got), QByteArray("beta"));
  EXPECT_TRUE(zip.RetrieveZipFile(Dest() + QStringLiteral("/../escape.txt")).isEmpty());
  EXPECT_TRUE(zip.RetrieveZipFile(Dest() + QStringLiteral("/missing.txt")).isEmpty());
  EXPECT_TRUE(ui.Called(QStringLiteral("MessageDialog ZIPNOTRETRIEVED")));

  EXPECT_EQ(zip.RenameZipEntry(Dest() + QStringLiteral("/a.txt"), Dest() + QStringLiteral("/sub/b.txt")),
            owncode::kNameExists);
  EXPECT_EQ(zip.RenameZipEntry(Dest() + QStringLiteral("/a.txt"), Dest() + QStringLiteral("/sub")), owncode::kNameExists);
  EXPECT_EQ(zip.RenameZipEntry(Dest() + QStringLiteral("/a.txt"), Dest() + QStringLiteral("/renamed.txt")), 0u);
  EXPECT_EQ(ArchiveTree(), (QStringList{"/renamed.txt=alpha", "/sub/b.txt=beta"}));
}

// The run splits its archive to a disk after the backup and merges it back before the next
// run; the disk is a small tmpfs the test mounts (the test is skipped where it cannot).
TEST_F(cZipRunTest, SplitAfterTheRunAndMergeBeforeTheNext) {
  const QString disk = dir.file(QStringLiteral("disk"));
  QDir().mkpath(disk);
  if (RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                        QStringLiteral("size=1m"), QStringLiteral("tmpfs"), disk})
          .exitCode != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  struct cUnmount {
    QString path;
    ~cUnmount() { RunTool(QStringLiteral("umount"), {path}); }
  } unmount{disk};
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  p.ZipSplitMergeDrive = disk;
  p.ZipSplit = true;
  p.ZipSplitDelete = true;
  p.ZipSplitEject = p.ZipMergeEject = false;
  p.ZipSplitWarn = false;
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Archive()));
  EXPECT_TRUE(QFileInfo(disk + QStringLiteral("/backup.zip.1")).isFile());
  EXPECT_TRUE(QFileInfo(disk + QStringLiteral("/backup.zip.end")).isFile());
  EXPECT_TRUE(Log().contains(QStringLiteral("1 disk written"))) << Log().toStdString();

  p.ZipSplit = false;
  p.ZipMerge = true;
  p.ZipMergeTouch = false;  // by default only a run that may change the source merges
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QStringLiteral("1 disk read"))) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

}  // namespace
}  // namespace pelmar
