/*
 * Exercises CopyFile, CopyBlockExponent and CompareFileContents on real files through the
 * FileOpsTest fixture, which supplies the parameters P, the run, a recording ui and a transfer
 * context. Copies run safe (a temporary file renamed over the target) or direct, and either plain
 * or through a chain built by the factory passed to Copy. cCountingChain moves bytes unchanged but
 * records the block lengths it is asked for, what Finish is told and the request the factory got.
 * The tests check content, sizes, stamps, permissions, flush deferral, progress, interruption and
 * failure paths, and that no temporary file stays behind.
 */
#include "destinations/copyfile.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/run/candidate.h"
#include "engine/fileops/stamptransfer.h"
#include "fileops_fixture.h"
#include "platform/errorcodes.h"
#include "platform/fileopcodes.h"
#include "platform/filestamps.h"

namespace pelmar {
namespace {

using test::FileOpsTest;

// A chain that moves bytes unchanged but not as a plain copy, so the copy goes through the
// block loop; it records the block lengths asked for and what Finish was told.
class cCountingChain final : public cCopyChain {
 public:
  // Shared between the test and the chain it builds; finishedWith stays -1 unless Finish ran.
  struct cLog {
    std::int64_t largestRead = 0;
    std::int64_t finishedWith = -1;
    cChainRequest request;
  };
  explicit cCountingChain(cLog &log) : m_log(log) {}
  // An exponent of 15 gives 32 KiB blocks, the size the automatic buffer setting expects below.
  int DefaultBufferExponent() const override { return 15; }
  std::uint32_t Begin(cFileHandle &, cFileHandle &) override { return 0; }
  // Keeps the largest length asked for, which is the copy's block size.
  cResult<std::int64_t> Read(cFileHandle &source, char *buffer, std::int64_t length) override {
    m_log.largestRead = std::max(m_log.largestRead, length);
    return source.Read(buffer, length);
  }
  cResult<std::int64_t> Write(cFileHandle &target, const char *buffer, std::int64_t length) override {
    return target.WriteAll(buffer, length);
  }
  // Receives the bytes actually read, which may differ from the size the caller recorded.
  std::uint32_t Finish(cFileHandle &, std::int64_t totalRead) override {
    m_log.finishedWith = totalRead;
    return 0;
  }

 private:
  cLog &m_log;
};

// Captures log by reference, so log must outlive every copy that uses the factory.
cCopyChainFactory CountingFactory(cCountingChain::cLog &log) {
  return [&log](const cChainRequest &request) -> std::unique_ptr<cCopyChain> {
    log.request = request;
    return std::make_unique<cCountingChain>(log);
  };
}

// 2024-02-29 13:14:15.1234567 UTC as a file time.
constexpr std::uint64_t kStamp = 133536860551234567ULL;

TEST_F(FileOpsTest, CopyKeepsContentSizeAndStampsAcrossBlockBoundaries) {
  // Sizes sit at and one byte around 32 KiB, the chain's block, and 1 MiB, plus empty and an odd
  // multi-MiB length, so partial last blocks and exact fits are both covered.
  const qint64 sizes[] = {0, 1, 32767, 32768, 32769, 1048575, 1048576, 1048577, 3 * 1048576 + 7};
  for (bool safe : {true, false}) {
    for (bool plain : {true, false}) {
      for (qint64 size : sizes) {
        SCOPED_TRACE(testing::Message() << "size " << size << (safe ? " safe" : " direct")
                                        << (plain ? " plain" : " through the block loop"));
        const QString source = Work("source.bin"), target = Work("target.bin");
        const QByteArray data = Pattern(size, int(size));
        WriteFile(source, data);
        // An access time after the write time, so reading the source (relatime) leaves it alone.
        ASSERT_TRUE(WriteStamps(source, {0, kStamp + 50000, kStamp}).ok());
        WriteFile(target, "previous content");
        cCountingChain::cLog log;
        // The chain's request receives this stale 12345 as its size, while copied comes back as
        // the bytes actually read.
        std::int64_t copied = 12345;  // the recorded size may be stale; the result is what was read
        const std::uint32_t code = CopyFile(source, target, copied, Copy(true, true, safe, 0, {}, 0, plain ? 0 : 1, CountingFactory(log)), transfer);
        ASSERT_EQ(code, 0u);
        EXPECT_EQ(copied, size);
        EXPECT_EQ(ReadAll(target), data);
        EXPECT_TRUE(TempFiles(Work("")).isEmpty());
        // Only the chain path records anything; the plain copy never builds a chain.
        if (!plain) {
          EXPECT_EQ(log.finishedWith, size);
          EXPECT_EQ(log.request.Compression, eCompression::Compress);
          EXPECT_EQ(log.request.Size, 12345);
        }
        cFileInfo givingInfo;
        // Stamps are applied in a separate step after the copy, and the write time must survive it
        // exactly.
        ASSERT_TRUE(TransferStamps(run, disk, At(source), disk, At(target), givingInfo).Ok);
        EXPECT_EQ(ReadStamps(target)->LastWrite, kStamp);
        EXPECT_EQ(ReadStamps(target)->LastAccess, ReadStamps(source)->LastAccess);
      }
    }
  }
}

// A copy that replaces a file flushes it before the rename; in a run that goes one way a new
// file (or one written in place) leaves its flush to the run. A synchronisation, whose copies
// may be copied back later, defers nothing. Every copy carries the source's stamps from before
// the read.
TEST_F(FileOpsTest, NewCopiesDeferTheirFlushAndCarryTheSourceStamps) {
  // deferred is whether the copy leaves a flush pending in the run instead of doing it itself.
  struct Case {
    bool safe;
    bool targetExists;
    bool synchronisation;
    bool deferred;
  };
  // Only a safe copy replacing a file in a one-way run flushes before its rename; a
  // synchronisation defers nothing.
  for (const Case &c : {Case{true, false, false, true}, Case{true, true, false, false},
                        Case{false, false, false, true}, Case{false, true, false, true},
                        Case{true, false, true, false}, Case{false, false, true, false}}) {
    SCOPED_TRACE(testing::Message() << (c.safe ? "safe" : "direct") << (c.targetExists ? ", replacing" : ", new")
                                    << (c.synchronisation ? ", synchronisation" : ", backup"));
    // RunTouchSrc is what makes the run a synchronisation here.
    P.RunTouchSrc = c.synchronisation;
    P.RunTouchDest = true;
    const QString source = Work("source.bin"), target = Work("target.bin");
    QFile::remove(target);
    WriteFile(source, Pattern(70000));
    ASSERT_TRUE(WriteStamps(source, {0, kStamp + 50000, kStamp}).ok());
    // Read before the copy so the expected access time is the one from before the copy's read.
    const std::uint64_t accessBefore = ReadStamps(source)->LastAccess;
    if (c.targetExists) WriteFile(target, "previous content");
    std::int64_t copied = 70000;
    cTransferResult result;
    ASSERT_EQ(CopyFile(source, target, copied, Copy(true, true, c.safe, 0, {}, 0, 0), transfer, &result), 0u);
    EXPECT_TRUE(result.StampsSet);
    EXPECT_EQ(result.BytesRead, 70000);
    // Before reading the target, which may move its access time.
    EXPECT_EQ(ReadStamps(target)->LastWrite, kStamp);
    EXPECT_EQ(ReadStamps(target)->LastAccess, accessBefore);
    EXPECT_EQ(ReadAll(target), Pattern(70000));
    EXPECT_TRUE(TempFiles(Work("")).isEmpty());
    EXPECT_EQ(!run.PendingFlush.IsEmpty(), c.deferred);
    // Flushing empties the pending list, so the next case starts clean.
    EXPECT_TRUE(run.PendingFlush.Flush().ok());
    EXPECT_TRUE(run.PendingFlush.IsEmpty());
  }
}

TEST_F(FileOpsTest, BlockSizeFollowsTheBufferSettings) {
  struct Case {
    bool bufferAuto;
    int bufferSize;
    std::int64_t expectedBlock;
  } cases[] = {{true, 20, 1 << 15}, {false, 10, 1 << 10}, {false, 9, 1 << 20}, {false, 31, 1 << 20},
               {false, 16, 1 << 16}};
  WriteFile(Work("s"), Pattern(3 << 20));
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "auto " << c.bufferAuto << " size " << c.bufferSize);
    P.CopyBufferAuto = c.bufferAuto;
    P.CopyBufferSize = c.bufferSize;
    cCountingChain::cLog log;
    std::int64_t size = 0;
    ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, false, true, 0, {}, 1, 0, CountingFactory(log)), transfer), 0u);
    EXPECT_EQ(log.largestRead, c.expectedBlock);
  }
  // The direct checks add that an automatic setting with a chain default as low as 5 also falls
  // back to 20.
  EXPECT_EQ(CopyBlockExponent(15, true, 3), 15);
  EXPECT_EQ(CopyBlockExponent(17, true, 25), 17);
  EXPECT_EQ(CopyBlockExponent(15, false, 30), 30);
  EXPECT_EQ(CopyBlockExponent(15, false, 10), 10);
  EXPECT_EQ(CopyBlockExponent(15, false, 31), 20);
  EXPECT_EQ(CopyBlockExponent(5, true, 12), 20);
}

TEST_F(FileOpsTest, ProgressCountsFromTheRunTotals) {
  WriteFile(Work("s"), Pattern(5 * 1048576 + 3));
  // Progress counts on from the run's processed bytes, so the last report is 1000 plus the file
  // size, against the run's total.
  P.BytesProcessed = 1000;
  P.BytesToProcess = 9000000;
  int messages = 0;
  ui.OnProcessMessages = [&] { ++messages; };
  std::int64_t size = 0;
  ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer), 0u);
  ASSERT_GE(ui.Progress.size(), 5u);
  for (std::size_t i = 1; i < ui.Progress.size(); ++i) EXPECT_GT(ui.Progress[i].first, ui.Progress[i - 1].first);
  EXPECT_EQ(ui.Progress.back().first, 1000 + 5 * 1048576 + 3);
  EXPECT_EQ(ui.Progress.back().second, 9000000);
  // Each block gives one progress report and one message pass.
  EXPECT_EQ(messages, int(ui.Progress.size())) << "messages run after every block";

  ui.Progress.clear();
  // The second argument set false switches progress off.
  ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, false, true, 0, {}, 0, 0), transfer), 0u);
  EXPECT_TRUE(ui.Progress.empty()) << "no progress without ShowProgress";
}

// A failure half way: the old target stays byte for byte and no temporary file is left; a
// direct copy removes its partial target instead.
TEST_F(FileOpsTest, InterruptionEndsWith1235AndLeavesNoPartialFile) {
  const QByteArray old = Pattern(70000, 7);
  WriteFile(Work("s"), Pattern(4 * 1048576));
  for (bool safe : {true, false}) {
    for (bool cancel : {false, true}) {
      SCOPED_TRACE(testing::Message() << (safe ? "safe" : "direct") << (cancel ? " cancel" : " interrupt"));
      WriteFile(Work("t"), old);
      int blocks = 0;
      run.InterruptRequested = run.CancelRun = false;
      ui.OnProcessMessages = [&] {
        // Either flag, raised at the second block, ends the copy with kInterrupted.
        if (++blocks == 2) (cancel ? run.CancelRun : run.InterruptRequested) = true;
      };
      std::int64_t size = 4 * 1048576;
      EXPECT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, true, safe, 0, {}, 0, 0), transfer), fileop::kInterrupted);
      EXPECT_EQ(size, 4 * 1048576) << "the size is left alone on failure";
      EXPECT_EQ(blocks, 2);
      EXPECT_TRUE(TempFiles(Work("")).isEmpty());
      // A safe copy keeps the old target byte for byte; a direct one removes its partial target.
      if (safe) {
        EXPECT_EQ(ReadAll(Work("t")), old);
      }
      else EXPECT_FALSE(QFileInfo::exists(Work("t")));
    }
  }
}

TEST_F(FileOpsTest, WriteFailureHalfWayKeepsTheOldTarget) {
  const QByteArray old = Pattern(5000, 3);
  WriteFile(Work("s"), Pattern(3 * 1048576));
  for (bool safe : {true, false}) {
    for (bool plain : {true, false}) {
      SCOPED_TRACE(testing::Message() << (safe ? "safe" : "direct") << (plain ? " plain" : " block loop"));
      WriteFile(Work("t"), old);
      // A child process may write files of at most 1 MiB; the copy fails in the middle.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Ignoring SIGXFSZ makes the write past 1 MiB fail with an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(254);
        cCountingChain::cLog log;
        std::int64_t size = 0;
        const std::uint32_t code =
            CopyFile(Work("s"), Work("t"), size, Copy(true, false, safe, 0, {}, 0, plain ? 0 : 1, CountingFactory(log)), transfer);
        // 254 is reserved for a failed setrlimit and an exit status holds only 8 bits, so larger
        // codes collapse into 255.
        _exit(code < 254 ? int(code) : 255);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(std::uint32_t(WEXITSTATUS(status)), win::kFileTooLarge);
      EXPECT_TRUE(TempFiles(Work("")).isEmpty());
      if (safe) {
        EXPECT_EQ(ReadAll(Work("t")), old);
      }
      else EXPECT_FALSE(QFileInfo::exists(Work("t")));
    }
  }
}

TEST_F(FileOpsTest, FailuresBeforeTheCopyCreateNothing) {
  WriteFile(Work("s"), "data");
  std::int64_t size = 4;
  // The target's directory is missing; the copy fails and does not create it.
  EXPECT_EQ(CopyFile(Work("s"), Work("missing/t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer), 16387u);
  EXPECT_FALSE(QFileInfo::exists(Work("missing")));
  EXPECT_EQ(CopyFile(Work("missing-source"), Work("t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer), win::kFileNotFound);
  EXPECT_EQ(CopyFile(Work("missing-source"), Work("t"), size, Copy(true, true, false, 0, {}, 0, 0), transfer), win::kFileNotFound);
  EXPECT_FALSE(QFileInfo::exists(Work("t")));
  // A transforming copy without a chain for it is refused, not done as a plain copy.
  EXPECT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, true, true, 32, "key", 1, 1), transfer), win::kNotSupported);
  EXPECT_FALSE(QFileInfo::exists(Work("t")));
  EXPECT_EQ(size, 4);
  EXPECT_TRUE(TempFiles(Work("")).isEmpty());
}

// A file whose content ends before the size its system reports (here a kernel file that says
// 4096 bytes and holds a line): a copy of what could be read is not the whole file, whichever
// way the copy goes, and nothing of it stays.
TEST_F(FileOpsTest, SourceEndingBeforeItsSizeIsNotCopied) {
  const QString shortFile = QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
  QFile probe(shortFile);
  // The test runs only where the kernel file reports more bytes than it yields.
  if (!probe.open(QIODevice::ReadOnly) || probe.size() <= probe.readAll().size())
    GTEST_SKIP() << "no file here reads shorter than its size";
  for (const bool safe : {true, false}) {
    SCOPED_TRACE(safe ? "safe" : "in place");
    std::int64_t size = 4096;
    EXPECT_EQ(CopyFile(shortFile, Work("t"), size, Copy(true, true, safe, 0, {}, 0, 0), transfer), fileop::kSizesDiffer);
    EXPECT_FALSE(QFileInfo::exists(Work("t")));
    EXPECT_TRUE(TempFiles(Work("")).isEmpty());
  }
}

TEST_F(FileOpsTest, SafeCopyWithRecycleMovesTheOldTargetToTheTrash) {
  P.Recycle = true;
  WriteFile(Work("s"), "new");
  WriteFile(Work("t"), "old");
  std::int64_t size = 3;
  ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer), 0u);
  EXPECT_EQ(ReadAll(Work("t")), "new");
  EXPECT_EQ(ReadAll(TrashFiles() + "/t"), "old");
  // Without Recycle the old target is replaced, not trashed.
  P.Recycle = false;
  WriteFile(Work("s"), "newer");
  ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer), 0u);
  EXPECT_EQ(ReadAll(Work("t")), "newer");
  // With Recycle off, no second copy is added to the trash.
  EXPECT_FALSE(QFileInfo::exists(TrashFiles() + "/t.2"));
}

TEST_F(FileOpsTest, RenameFailureKeepsTheNewContentInTheTemporaryFile) {
  WriteFile(Work("s"), "new");
  // A non-empty directory stands where the target goes, so the final rename cannot replace it.
  ASSERT_TRUE(QDir().mkdir(Work("t")));  // a directory where the file should go
  WriteFile(Work("t/inside"), "x");
  std::int64_t size = 3;
  const std::uint32_t code = CopyFile(Work("s"), Work("t"), size, Copy(true, true, true, 0, {}, 0, 0), transfer);
  EXPECT_TRUE(code & 0x8000) << code;
  const QStringList temps = TempFiles(Work(""));
  // Exactly one temporary file stays, holding the finished new content.
  ASSERT_EQ(temps.size(), 1);
  EXPECT_EQ(ReadAll(Work(temps[0])), "new");
}

TEST_F(FileOpsTest, DirectCopyOntoTheSourceItselfIsRefused) {
  const QByteArray data = Pattern(100000);
  WriteFile(Work("s"), data);
  // A hard link reaches the same file under another name, so a direct copy onto it would truncate
  // the source it reads.
  ASSERT_EQ(link(QFile::encodeName(Work("s")).constData(), QFile::encodeName(Work("hard-link")).constData()), 0);
  std::int64_t size = 0;
  EXPECT_EQ(CopyFile(Work("s"), Work("hard-link"), size, Copy(true, false, false, 0, {}, 0, 0), transfer), win::kSharingViolation);
  EXPECT_EQ(CopyFile(Work("s"), Work("s"), size, Copy(true, false, false, 0, {}, 0, 0), transfer), win::kSharingViolation);
  EXPECT_EQ(ReadAll(Work("s")), data);
  // The safe copy writes a new file and renames it, so the content survives there too.
  EXPECT_EQ(CopyFile(Work("s"), Work("s"), size, Copy(true, false, true, 0, {}, 0, 0), transfer), 0u);
  EXPECT_EQ(ReadAll(Work("s")), data);
}

TEST_F(FileOpsTest, NewFileTakesTheSourcePermissions) {
  WriteFile(Work("s"), "secret");
  // Both safe and direct copies give the new file the source's mode 0600.
  ASSERT_EQ(chmod(QFile::encodeName(Work("s")).constData(), 0600), 0);
  std::int64_t size = 0;
  for (bool safe : {true, false}) {
    QFile::remove(Work("t"));
    ASSERT_EQ(CopyFile(Work("s"), Work("t"), size, Copy(true, false, safe, 0, {}, 0, 0), transfer), 0u);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(Work("t")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << (safe ? "safe" : "direct");
  }
}

TEST_F(FileOpsTest, ComparisonFindsSizeAndContentDifferences) {
  struct Case {
    const char *name;
    qint64 sizeA, sizeB;
    // XOR with 0x40 changes exactly one byte of B.
    qint64 flipAt;  // byte of B changed, -1 none
    std::uint32_t expected;
    qint64 expectedCount;
  } cases[] = {
      {"both empty", 0, 0, -1, 0, 0},
      {"one byte", 1, 1, -1, 0, 1},
      {"one full block", 131072, 131072, -1, 0, 131072},
      {"block and a byte", 131073, 131073, -1, 0, 131073},
      {"last byte differs", 300000, 300000, 299999, 2001, 300000},
      {"first byte differs", 300000, 300000, 0, 2001, 131072},
      {"B longer in the same block", 100, 200, -1, 2000, 200},
      {"A longer by a block", 262144 + 5, 131072, -1, 2000, 131072},
      {"B longer, A ends at a block", 131072, 131072 + 10, -1, 2000, 131082},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray base = Pattern(std::max(c.sizeA, c.sizeB), 5);
    QByteArray b = base.left(c.sizeB);
    if (c.flipAt >= 0) b[c.flipAt] = char(b[c.flipAt] ^ 0x40);
    WriteFile(Work("a"), base.left(c.sizeA));
    WriteFile(Work("b"), b);
    // Starts at -1 so the test sees that the comparison always sets it.
    std::int64_t count = -1;
    EXPECT_EQ(CompareFileContents(Work("a"), Work("b"), count, true, transfer), c.expected);
    EXPECT_EQ(count, c.expectedCount);
  }
  std::int64_t count = 0;
  // A missing file on either side gives kFileNotFound.
  EXPECT_EQ(CompareFileContents(Work("missing"), Work("b"), count, false, transfer), win::kFileNotFound);
  EXPECT_EQ(CompareFileContents(Work("a"), Work("missing"), count, false, transfer), win::kFileNotFound);
}

TEST_F(FileOpsTest, ComparisonStopsWhenInterrupted) {
  WriteFile(Work("a"), Pattern(1000000));
  WriteFile(Work("b"), Pattern(1000000));
  // The interrupt is raised at the first message pass, so the comparison stops after one block of
  // 131072 bytes.
  ui.OnProcessMessages = [&] { run.InterruptRequested = true; };
  std::int64_t count = 0;
  EXPECT_EQ(CompareFileContents(Work("a"), Work("b"), count, false, transfer), fileop::kInterrupted);
  EXPECT_EQ(count, 131072);
}

}  // namespace
}  // namespace pelmar
