// Whole runs of a profile whose destination is a Zip archive: the archive the run writes is
// checked by unzip and 7z and compared with the source; changes, restores, damaged archives
// and encryption.
#include <gtest/gtest.h>

#include "destinations/ziparchive.h"
#include "engine/destinations/zipdestination.h"
#include "engine/destinations/ziprun.h"
#include "engine/preview/previewrename.h"
#include "engine/run/rundestination.h"
#include "log/errordescription.h"
#include "platform/errorcodes.h"
#include "platform/tempdir.h"
#include "support/fakedriveservices.h"
#include "support/qtprinters.h"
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
    if (prepareZipRun) prepareZipRun(run);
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

  // Mounts a tmpfs of `size` at `disk` (made here) until the test ends; false where this machine
  // does not allow it (it needs root), and the test is then skipped.
  bool MountSmallDisk(const QString &disk, const QString &size) {
    QDir().mkpath(disk);
    if (RunTool(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), disk})
            .exitCode != 0)
      return false;
    mounted << disk;
    return true;
  }
  void TearDown() override {
    for (const QString &disk : std::as_const(mounted)) RunTool(QStringLiteral("umount"), {disk});
  }
  // The archive is split to `disk` after each run and then deleted; no disk is ejected and no
  // question asked about a disk that is not empty.
  void SplitAfterEachRunTo(const QString &disk) {
    p.ZipSplitMergeDrive = disk;
    p.ZipSplit = true;
    p.ZipSplitDelete = true;
    p.ZipSplitEject = p.ZipMergeEject = false;
    p.ZipSplitWarn = false;
  }
  // Moves the run's archive to `parts` as the one part of a finished set (part 1 and the end
  // marker), as a split to that folder leaves it.
  void KeepArchiveAsPartsIn(const QString &parts) {
    QDir().mkpath(parts);
    ASSERT_TRUE(QFile::rename(Archive(), parts + QStringLiteral("/backup.zip.1")));
    test::WriteTestFile(parts + QStringLiteral("/backup.zip.end"), {});
  }

  cTempDirs temps{dir.file(QStringLiteral("tmp"))};
  // Called with each run of RunZip before it starts.
  std::function<void(cRun &)> prepareZipRun;
  QStringList mounted;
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

// A copy that does not compare equal is asked about like a failed copy; Delete removes the copy
// that differs (the archive's entry), never the source file.
TEST_F(cZipRunTest, FailedVerificationAsksAndDeleteRemovesOnlyTheBadEntry) {
  struct cCase {
    int decision;
    QStringList archive;
    std::uint8_t result;
  } cases[] = {
      {kDecisionDelete, {"/b.txt=beta"}, kRunErrors},
      {kDecisionNextFile, {"/a.txt=alpha", "/b.txt=beta"}, kRunErrors},
      {kDecisionQuit, {"/a.txt=alpha", "/b.txt=beta"}, kRunErrors},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.decision);
    QFile::remove(Archive());
    WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
    WriteAged(Src() + QStringLiteral("/b.txt"), "beta");
    test::cScriptedRunUi ui;
    ui.InterruptionAnswers = {c.decision};
    bool changed = false;
    // The source changes after it was added, so its entry no longer compares equal.
    ui.OnProcessMessages = [&] {
      if (changed || !ui.Called(QStringLiteral("ProgressOpen Comparing"))) return;
      WriteAged(Src() + QStringLiteral("/a.txt"), "ALTERED");
      changed = true;
    };
    EXPECT_EQ(RunZip(ui), c.result) << Log().toStdString();
    EXPECT_EQ(ui.CountCalls(QStringLiteral("ShowInterruption")), 1);
    EXPECT_EQ(ArchiveTree(), c.archive);
    EXPECT_EQ(Read(Src() + QStringLiteral("/a.txt")), "ALTERED");  // the source is never deleted
  }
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
  p.Verify = false;
  test::cScriptedRunUi ui;
  ASSERT_EQ(RunZip(ui), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedBackward, 2);
  EXPECT_EQ(Tree(Src()), before) << Log().toStdString();
  // The extraction runs in the progress window: both files, all their bytes.
  EXPECT_EQ(ui.CountCalls(QStringLiteral("ProgressOpen Copying")), 1);
  EXPECT_EQ(ui.CountCalls(QStringLiteral("ProgressFiles ")), 2);
  EXPECT_EQ(ui.LastProcessed, 9);
  EXPECT_EQ(ui.LastToProcess, 9);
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

// The preview reaches the archive through the run's destination: it finds and renames entries
// (never over another one) and extracts one for viewing.
TEST_F(cZipRunTest, PreviewRenamesAndRetrievesEntriesThroughTheRunsDestination) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  ASSERT_EQ(RunZip(), kRunSuccess);
  test::cScriptedRunUi ui;
  cRun run(p, ui, clock, env);
  run.TempDirs = &temps;
  p.RunDestDrive = Dest();
  p.EffectiveDestDir = QStringLiteral("/");
  p.EffectiveZipName = QStringLiteral("backup.zip");
  run.Destination = MakeRunDestination(run);
  ASSERT_TRUE(run.Destination->OpenForSearch());
  run.Destination->Prepare(Src() + QStringLiteral("/"));
  const auto sides = MakeRunPreviewSides(run);
  cFileInfo info;
  EXPECT_EQ(sides->Lookup(ePreviewSide::Destination, QStringLiteral("/sub/"), QStringLiteral("b.txt"), &info),
            cPreviewSides::eEntry::File);
  EXPECT_EQ(info.Size, 4);
  EXPECT_EQ(sides->Rename(ePreviewSide::Destination, QStringLiteral("/"), QStringLiteral("a.txt"), QStringLiteral("sub")),
            owncode::kNameExists);
  EXPECT_EQ(sides->Rename(ePreviewSide::Destination, QStringLiteral("/"), QStringLiteral("a.txt"), QStringLiteral("z.txt")),
            0u);
  const QString plain = dir.file(QStringLiteral("plain-b.txt"));
  cTransferResult result;
  cRunTransfer transfer(run);
  EXPECT_EQ(run.Destination->Retrieve(cRelPath::File(QStringLiteral("/sub/"), QStringLiteral("b.txt")), plain,
                                      RunTransferOptions(run), transfer, result),
            0u);
  EXPECT_EQ(Read(plain), QByteArray("beta"));
  run.Destination->Abandon();
  EXPECT_EQ(ArchiveTree(), (QStringList{"/sub/b.txt=beta", "/z.txt=alpha"}));
}

TEST_F(cZipRunTest, AesEncryptionIsOptInAndReadBy7ZipButNotByUnzip) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "secret alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "secret beta");
  p.ZipEncrypt = true;
  p.ZipPassword = QStringLiteral("pw123");
  p.ZipAesEncryption = true;
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesVerified, 2);
  const test::cToolResult listed = RunTool(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), Archive()});
  EXPECT_EQ(listed.output.count(QStringLiteral("AES-256")), 2) << listed.output.toStdString();
  EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-ppw123"), Archive()}).exitCode, 0);
  EXPECT_NE(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pnope"), Archive()}).exitCode, 0);
  EXPECT_NE(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("pw123"), Archive()}).exitCode, 0);
  EXPECT_EQ(ArchiveTree("pw123"), Tree(Src()));

  // Off again: a changed file goes in with the traditional method, which unzip reads.
  p.ZipAesEncryption = false;
  WriteAged(Src() + QStringLiteral("/a.txt"), "SECRET ALPHA", 60);
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), QStringLiteral("pw123"), Archive(),
                                              QStringLiteral("a.txt")}).output,
            QStringLiteral("SECRET ALPHA"));
  EXPECT_EQ(ArchiveTree("pw123"), Tree(Src()));
}

// Without a password the run asks with the password dialog; what is typed is expanded, and
// Cancel stops the run before anything is written.
TEST_F(cZipRunTest, MissingPasswordIsAskedForAndCancelStopsBeforeAdding) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  p.ZipEncrypt = true;
  p.ProfileFileName = dir.file(QStringLiteral("Job.pp6"));
  env.Set(QStringLiteral("ZIPPART"), QStringLiteral("42"));
  test::cScriptedRunUi cancelled;
  EXPECT_NE(RunZip(cancelled), kRunSuccess);
  EXPECT_TRUE(cancelled.Called(QStringLiteral("AskZipPassword ") + p.ProfileFileName));
  EXPECT_FALSE(cancelled.Called(QStringLiteral("AskKey")));
  EXPECT_FALSE(QFileInfo::exists(Archive()));

  test::cScriptedRunUi typed;
  typed.ZipPasswordAnswer = QStringLiteral("pw-%ZIPPART%");
  ASSERT_EQ(RunZip(typed), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("pw-42"), Archive()}).exitCode, 0);
}

// A password with characters beyond Latin-1 keeps them (as UTF-8) instead of turning into
// question marks, which would make every such password of one length the same.
TEST_F(cZipRunTest, PasswordBeyondLatin1IsNotFlattened) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  p.ZipEncrypt = true;
  p.ZipPassword = QString::fromUtf8("\u043f\u0430\u0440\u043e\u043b\u044c");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(ArchiveTree(p.ZipPassword.toUtf8()), Tree(Src()));
  EXPECT_EQ(ArchiveTree("??????"), QStringList{QStringLiteral("<bad entry>")});
}

// The archive is written with progress per block of each added file; Interrupt in the middle
// stops the write, and the archive stays exactly as it was.
TEST_F(cZipRunTest, AddingShowsByteProgressAndInterruptLeavesTheOldArchive) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  ASSERT_EQ(RunZip(), kRunSuccess);
  const QByteArray before = test::ReadTestFile(Archive());
  WriteAged(Src() + QStringLiteral("/big1.bin"), test::SampleContent(1, 3 << 20), 60);
  WriteAged(Src() + QStringLiteral("/big2.bin"), test::SampleContent(2, 3 << 20), 60);

  test::cScriptedRunUi ui;
  cRun *current = nullptr;
  prepareZipRun = [&current](cRun &run) { current = &run; };
  ui.OnProcessMessages = [&] {
    if (ui.ProgressBytesCalls >= 3 && current && !current->CancelRun) current->InterruptRequested = true;
  };
  EXPECT_EQ(RunZip(ui), kRunCanceled) << Log().toStdString();
  EXPECT_GE(ui.ProgressBytesCalls, 3);
  EXPECT_LT(ui.LastProcessed, ui.LastToProcess);
  EXPECT_EQ(ui.LastToProcess, std::int64_t(6 << 20));
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_EQ(test::ReadTestFile(Archive()), before);
  EXPECT_EQ(QDir(*temps.GetInstanceTempDir(false)).entryList(QDir::Files | QDir::Hidden), QStringList());

  // Undisturbed, the same run reports every byte.
  test::cScriptedRunUi quiet;
  prepareZipRun = nullptr;
  ASSERT_EQ(RunZip(quiet), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 2);
  EXPECT_GT(quiet.ProgressBytesCalls, 4);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

// A source written to while the archive reads it is logged as a local copy of it would be
// (code 32); its old entry stays and the next run adds the new version.
TEST_F(cZipRunTest, SourceWrittenWhileItIsAddedIsAnErrorAndTheOldEntryStays) {
  // The same size in both versions: no question about the size difference.
  WriteAged(Src() + QStringLiteral("/a.txt"), test::SampleContent(0, 3 << 20));
  ASSERT_EQ(RunZip(), kRunSuccess);
  const QStringList before = ArchiveTree();
  WriteAged(Src() + QStringLiteral("/a.txt"), test::SampleContent(1, 3 << 20), 60);

  test::cScriptedRunUi ui;
  bool written = false;
  ui.OnProcessMessages = [&] {
    if (written || ui.ProgressBytesCalls < 1) return;
    QFile f(Src() + QStringLiteral("/a.txt"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("more");
    written = true;
  };
  EXPECT_EQ(RunZip(ui), kRunErrors) << Log().toStdString();
  EXPECT_TRUE(written);
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_EQ(ArchiveTree(), before);
  EXPECT_TRUE(Log().contains(ErrorDescription(win::kSharingViolation))) << Log().toStdString();

  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

// An entry that does not read back like its source goes to the interruption decision; Retry
// verifies again, "delete" removes the bad entry from the archive.
TEST_F(cZipRunTest, FailedVerificationAsksForTheInterruptionDecision) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/b.txt"), "beta");
  p.Problem4Message = true;
  test::cScriptedRunUi ui;
  bool changed = false;
  ui.OnProcessMessages = [&] {
    // The source changes after it was added, before it is compared.
    if (!changed && ui.Called(QStringLiteral("ProgressOpen Comparing"))) {
      changed = true;
      test::WriteTestFile(Src() + QStringLiteral("/b.txt"), "BETA");
    }
  };
  ui.InterruptionAnswers = {kDecisionRetry, kDecisionDelete};
  EXPECT_EQ(RunZip(ui), kRunErrors) << Log().toStdString();
  EXPECT_EQ(ui.CountCalls(QStringLiteral("ShowInterruption 2001")), 2) << ui.Calls.join('\n').toStdString();
  EXPECT_EQ(counters.FilesVerified, 1);
  EXPECT_EQ(counters.FilesDeleted, 1);
  EXPECT_EQ(errors, 1);  // the retry took its error back
  EXPECT_EQ(ArchiveTree(), QStringList{"/a.txt=alpha"});
  EXPECT_TRUE(Log().contains(QStringLiteral("b.txt"))) << Log().toStdString();
}

TEST_F(cZipRunTest, EmptySourceDirectoriesAreDeletedAndTheEmptiedArchiveGoesToTheTrash) {
  WriteAged(Src() + QStringLiteral("/keep/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/gone/b.txt"), "beta");
  QDir().mkpath(Src() + QStringLiteral("/empty/inner"));
  p.TouchSrc = true;
  p.DeleteEmptySrcDirs = true;
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 2);
  EXPECT_FALSE(QFileInfo::exists(Src() + QStringLiteral("/empty")));
  EXPECT_TRUE(QFileInfo(Src() + QStringLiteral("/keep/a.txt")).isFile());
  EXPECT_TRUE(QFileInfo(Src()).isDir());

  // Every entry deleted: the emptied archive is a file the run deletes, into the trash with
  // Recycle.
  QFile::remove(Src() + QStringLiteral("/gone/b.txt"));
  QFile::remove(Src() + QStringLiteral("/keep/a.txt"));
  p.TouchSrc = false;
  p.OrphanModeD2 = 2;
  p.Recycle = true;
  env.Set(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("xdg-data")));
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesDeleted, 2);
  EXPECT_FALSE(QFileInfo::exists(Archive()));
  EXPECT_TRUE(Log().contains(QStringLiteral("Empty Zip archive"))) << Log().toStdString();
  EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("xdg-data/Trash/files/backup.zip"))).isFile());
}

// The per-file operations of the destination interface on an open archive.
TEST_F(cZipRunTest, DestinationOperationsWorkOnSingleEntries) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  WriteAged(Src() + QStringLiteral("/ro.txt"), "read-only");
  QFile::setPermissions(Src() + QStringLiteral("/ro.txt"), QFile::ReadOwner);
  ASSERT_EQ(RunZip(), kRunSuccess);
  test::cScriptedRunUi ui;
  cRun run(p, ui, clock, env);
  run.TempDirs = &temps;
  p.RunDestDrive = Dest();
  p.EffectiveDestDir = QStringLiteral("/");
  p.EffectiveZipName = QStringLiteral("backup.zip");
  cZipDestination dest(run);
  ASSERT_TRUE(dest.OpenForSearch());
  cRunTransfer transfer(run);

  {
    auto stream = dest.OpenForReading(cRelPath::File(QStringLiteral("/sub/"), QStringLiteral("b.txt")));
    ASSERT_TRUE(stream.ok());
    char buffer[16] = {};
    auto n = (*stream)->ReadFull(buffer, sizeof buffer);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(QByteArray(buffer, int(*n)), QByteArray("beta"));
  }
  EXPECT_EQ(dest.OpenForReading(cRelPath::File(QStringLiteral("/"), QStringLiteral("none.txt"))).error().code, 2u);

  auto stamps = dest.ReadStamps(cRelPath::File(QStringLiteral("/"), QStringLiteral("a.txt")));
  ASSERT_TRUE(stamps.ok());
  const std::int64_t written = std::int64_t(stamps->LastWrite / 10000000ULL) - 11644473600LL;
  EXPECT_NEAR(double(written), double(kNow.addSecs(-3600).toSecsSinceEpoch()), 2.0);
  EXPECT_EQ(dest.ReadStamps(cRelPath::File(QStringLiteral("/"), QStringLiteral("none.txt"))).error().code, 2u);
  EXPECT_EQ(dest.SetStamps(cRelPath::File(QStringLiteral("/"), QStringLiteral("a.txt")), *stamps), 50u);

  const cRelPath ro = cRelPath::File(QStringLiteral("/"), QStringLiteral("ro.txt"));
  EXPECT_EQ(dest.Remove(ro, 0, false, transfer), 12102u);
  EXPECT_EQ(dest.Remove(cRelPath::File(QStringLiteral("/"), QStringLiteral("none.txt")), 0, true, transfer), 2u);
  EXPECT_EQ(dest.Remove(cRelPath::File(QStringLiteral("/"), QStringLiteral("a.txt")), 0, false, transfer), 0u);

  test::WriteTestFile(dir.file(QStringLiteral("new.txt")), "new entry");
  cTransferResult result;
  EXPECT_EQ(dest.Put(dir.file(QStringLiteral("new.txt")), cRelPath::File(QStringLiteral("/sub/"), QStringLiteral("n.txt")), 9,
                     RunTransferOptions(run), transfer, result),
            0u);
  EXPECT_EQ(dest.Put(dir.file(QStringLiteral("missing.txt")), cRelPath::File(QStringLiteral("/"), QStringLiteral("m.txt")), 9,
                     RunTransferOptions(run), transfer, result),
            2u);
  dest.Abandon();  // the end of the run releases the archive
  EXPECT_EQ(ArchiveTree(), (QStringList{"/ro.txt=read-only", "/sub/b.txt=beta", "/sub/n.txt=new entry"}));
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), Archive()}).exitCode, 0);
  QFile::setPermissions(Src() + QStringLiteral("/ro.txt"), QFile::ReadOwner | QFile::WriteOwner);
}

// The destination's disk is ejected after the run with nothing of the run still open on it: a
// file system that holds an open file cannot be unmounted, so the disk would stay.
TEST_F(cZipRunTest, DestinationIsEjectedWithTheArchiveClosed) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  p.DiskEject = true;
  struct cOpenFilesAtEject : test::cFakeDriveServices {
    QString root;
    QStringList openAtEject;
    bool EjectDrive(const QString &path, const cEjectFailure &onFailure) override {
      const QDir fds(QStringLiteral("/proc/self/fd"));
      for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(root + u'/')) openAtEject << target;
      }
      return cFakeDriveServices::EjectDrive(path, onFailure);
    }
  } drives;
  drives.root = QFileInfo(Dest()).canonicalFilePath();
  prepareZipRun = [&drives](cRun &run) { run.Drives = &drives; };
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_TRUE(drives.Calls.contains(QStringLiteral("EjectDrive ") + Dest())) << drives.Calls.join(u'\n').toStdString();
  EXPECT_EQ(drives.openAtEject, QStringList());
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

// A run that rewrites the archive keeps its permission bits: a backup made private stays private.
TEST_F(cZipRunTest, ARewrittenArchiveKeepsItsPermissions) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  ASSERT_TRUE(QFile::setPermissions(Archive(), QFile::ReadOwner | QFile::WriteOwner));
  WriteAged(Src() + QStringLiteral("/b.txt"), "beta");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
  const QFile::Permissions kept = QFileInfo(Archive()).permissions();
  EXPECT_TRUE(kept & QFile::ReadOwner);
  EXPECT_FALSE(kept & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

// The run splits its archive to a disk after the backup and merges it back before the next
// run; the disk is a small tmpfs the test mounts (the test is skipped where it cannot).
TEST_F(cZipRunTest, SplitAfterTheRunAndMergeBeforeTheNext) {
  const QString disk = dir.file(QStringLiteral("disk"));
  if (!MountSmallDisk(disk, QStringLiteral("1m"))) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/sub/b.txt"), "beta");
  SplitAfterEachRunTo(disk);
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

// Parts kept on a disk that also holds the job's data (here the destination's own disk): the
// merge reads them, but never ejects that disk, which the run still needs.
TEST_F(cZipRunTest, MergeNeverEjectsADiskThatHoldsTheJobsData) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  const QString parts = dir.file(QStringLiteral("parts"));
  ASSERT_NO_FATAL_FAILURE(KeepArchiveAsPartsIn(parts));
  p.ZipSplitMergeDrive = parts;
  p.ZipMerge = true;
  p.ZipMergeTouch = false;
  p.ZipMergeEject = true;
  p.ZipMergeNotLast = false;
  test::cFakeDriveServices drives;
  prepareZipRun = [&drives](cRun &run) { run.Drives = &drives; };
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QStringLiteral("1 disk read"))) << Log().toStdString();
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
  EXPECT_FALSE(drives.Calls.contains(QStringLiteral("EjectDrive ") + parts)) << drives.Calls.join(u'\n').toStdString();
}

// The drive of the parts may be given by a variable (the settings dialog takes one): it is
// expanded, not taken as a name relative to wherever the program was started.
TEST_F(cZipRunTest, MergeDriveGivenByAVariableIsExpanded) {
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  const QString parts = dir.file(QStringLiteral("parts"));
  ASSERT_NO_FATAL_FAILURE(KeepArchiveAsPartsIn(parts));
  env.Set(QStringLiteral("PARTS_DISK"), parts);
  p.ZipSplitMergeDrive = QStringLiteral("%PARTS_DISK%");
  p.ZipMerge = true;
  p.ZipMergeTouch = false;
  p.ZipMergeEject = false;
  test::cScriptedRunUi ui;
  ASSERT_EQ(RunZip(ui), kRunSuccess) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QStringLiteral("1 disk read"))) << Log().toStdString();
  EXPECT_TRUE(ui.DiskRequests.empty());
  EXPECT_EQ(ArchiveTree(), Tree(Src()));
}

// A merge that could not be finished, after which the run went on (MERGECONTINUE): the run's
// archive lacks what only the set on the disks holds, so the run must not split it over that
// set; it keeps its archive and says why the disks were left alone.
TEST_F(cZipRunTest, RunGoingOnAfterAFailedMergeLeavesTheSetOnTheDisks) {
  const QString disk = dir.file(QStringLiteral("disk"));
  if (!MountSmallDisk(disk, QStringLiteral("1m"))) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  WriteAged(Src() + QStringLiteral("/a.txt"), "alpha");
  WriteAged(Src() + QStringLiteral("/b.txt"), "beta");
  SplitAfterEachRunTo(disk);
  ASSERT_EQ(RunZip(), kRunSuccess) << Log().toStdString();
  const QString part1 = disk + QStringLiteral("/backup.zip.1");
  const QByteArray set = Read(part1);
  ASSERT_FALSE(QFileInfo::exists(Archive()));

  // The disk now stands for the first of two disks; the second is not at hand (the disk
  // request is cancelled), and the run goes on without the merged archive.
  ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/backup.zip.end")));
  QFile::remove(Src() + QStringLiteral("/a.txt"));
  QFile::remove(p.LogParameters.FileName);
  p.ZipMerge = true;
  p.ZipMergeTouch = false;
  test::cScriptedRunUi ui;
  ui.AnswersFor[QStringLiteral("MERGECONTINUE")] = {kAnswerYes};
  EXPECT_EQ(RunZip(ui), kRunErrors) << Log().toStdString();
  EXPECT_EQ(ui.DiskRequests.size(), 1u);
  EXPECT_EQ(Read(part1), set);
  EXPECT_FALSE(QFileInfo::exists(disk + QStringLiteral("/backup.zip.2")));
  EXPECT_EQ(ArchiveTree(), Tree(Src()));  // the run's own archive stays on the hard disk
  EXPECT_FALSE(Log().contains(QStringLiteral("disk written"))) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QStringLiteral("was not split to disks"))) << Log().toStdString();
}

// An archive larger than the disk needs a second one: the run asks for it with the disk
// request, which can read the drive; Cancel stops the split with the first part kept.
TEST_F(cZipRunTest, SplitAsksForTheNextDiskWithTheDriveToWatch) {
  const QString disk = dir.file(QStringLiteral("disk"));
  if (!MountSmallDisk(disk, QStringLiteral("64k"))) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  QByteArray noise(200 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
  WriteAged(Src() + QStringLiteral("/noise.bin"), noise);
  p.ZipCompression = 0;
  p.ZipSplitMergeDrive = disk;
  p.ZipSplit = true;
  p.ZipSplitEject = false;
  p.ZipSplitWarn = false;
  p.ProfileFileName = dir.file(QStringLiteral("Job.pp6"));
  test::cScriptedRunUi ui;
  EXPECT_EQ(RunZip(ui), kRunCanceled) << Log().toStdString();
  ASSERT_EQ(ui.DiskRequests.size(), 1u) << ui.Calls.join('\n').toStdString();
  const cInsertDiskRequest &request = ui.DiskRequests.front();
  EXPECT_EQ(request.disk, 2);
  EXPECT_GE(request.estimate, 3);
  EXPECT_EQ(request.drive, disk);
  EXPECT_EQ(request.profileFileName, p.ProfileFileName);
  EXPECT_GE(ui.DiskReadings.front(), 0);  // the request reads the drive: the full disk is still there
  EXPECT_TRUE(QFileInfo(disk + QStringLiteral("/backup.zip.1")).isFile());
  EXPECT_FALSE(QFileInfo::exists(disk + QStringLiteral("/backup.zip.end")));
  EXPECT_TRUE(QFileInfo(Archive()).isFile());  // the archive is kept when the split did not end
}

}  // namespace
}  // namespace pelmar
