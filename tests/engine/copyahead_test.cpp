// Backups whose small new files are written ahead on worker threads: the run must read the same
// as a run without workers (its log, its counters, its window calls, its copies), a worker's
// failure must be reported on its own file at its own place, and a run stopped while workers
// hold finished copies must leave no file under a real name that the log does not show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "destinations/directorytree.h"
#include "engine/fileops/copyahead.h"
#include "platform/beneath.h"
#include "support/scriptedrunui.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

// Sets the number of workers of the runs of one test and gives the machine's back afterwards.
class cWorkers {
 public:
  explicit cWorkers(int workers) { cCopyAhead::SetWorkersForTesting(workers); }
  ~cWorkers() { cCopyAhead::SetWorkersForTesting(-1); }
};

// A ui that lets a test act when the copying starts (after the search and the checks).
class cCopyStartUi : public test::cScriptedRunUi {
 public:
  std::function<void()> OnCopying;
  void ProgressOpen(eProgressMode mode) override {
    cScriptedRunUi::ProgressOpen(mode);
    if (mode == eProgressMode::Copying && OnCopying) OnCopying();
  }
};

class CopyAheadTest : public test::cTreeRunTest {
 protected:
  CopyAheadTest() {
    p.TouchSrc = false;
    p.TouchDest = true;
  }

  // 6 directories of 25 files: sizes from empty to a few KiB, one file above the size that is
  // written ahead, and two files that replace older copies (never written ahead).
  void WriteTree() {
    for (int i = 0; i < 150; ++i) {
      const QString name = QStringLiteral("/d%1/f%2.txt").arg(i % 6).arg(i, 3, 10, QLatin1Char('0'));
      WriteAged(Src() + name, QByteArray("file ").repeated(i % 7 == 0 ? 0 : i * 3) + QByteArray::number(i), 3600 + i);
    }
    WriteAged(Src() + "/d2/large.bin", QByteArray(3 << 20, 'L'), 100);
    WriteAged(Src() + "/d4/f004.txt", "newer", 10);
    WriteAged(Dest() + "/d4/f004.txt", "older", 20000);
    WriteAged(Src() + "/d5/f005.txt", "newer too", 10);
    WriteAged(Dest() + "/d5/f005.txt", "old", 20000);
  }

  // Empties the destination but for the two older copies, and the log.
  void ResetDestination() {
    QDir(Dest()).removeRecursively();
    QFile::remove(p.LogParameters.FileName);
    WriteAged(Dest() + "/d4/f004.txt", "older", 20000);
    WriteAged(Dest() + "/d5/f005.txt", "old", 20000);
  }

  void EmptyDestination() {
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
    QFile::remove(p.LogParameters.FileName);
  }

  // What one run showed: its log (the write rate, which depends on the machine's speed, left
  // out), counters, errors, window calls and the destination's files.
  struct cOutcome {
    QStringList log;
    QString counts;
    QStringList calls;
    int progressBytes = 0;
    QStringList tree;
  };
  cOutcome RunWith(int workers, test::cScriptedRunUi &ui) {
    cWorkers set(workers);
    RunOnce(ui);
    cOutcome out;
    for (const QString &line : Log().split(QLatin1Char('\n')))
      if (!line.contains(QStringLiteral("rate"), Qt::CaseInsensitive)) out.log << line;
    out.counts = QStringLiteral("copied %1 skipped %2 errors %3 retries %4")
                     .arg(counters.FilesCopiedForward)
                     .arg(counters.FilesSkipped)
                     .arg(errors)
                     .arg(counters.AutoRetries);
    out.calls = ui.Calls;
    out.progressBytes = ui.ProgressBytesCalls;
    out.tree = Tree(Dest());
    return out;
  }

  static void ExpectSame(const cOutcome &sequential, const cOutcome &parallel) {
    EXPECT_EQ(sequential.log, parallel.log);
    EXPECT_EQ(sequential.counts, parallel.counts);
    EXPECT_EQ(sequential.calls, parallel.calls);
    EXPECT_EQ(sequential.progressBytes, parallel.progressBytes);
    EXPECT_EQ(sequential.tree, parallel.tree);
  }

  // The source files named in the log's lines that contain `key` (an entry's text), in order.
  QStringList Logged(const QStringList &log, const QString &key) const {
    QStringList names;
    const QRegularExpression path(QRegularExpression::escape(Src()) + QStringLiteral("(/[^\\s\"]+)"));
    for (const QString &line : log) {
      if (!line.contains(key)) continue;
      const auto match = path.match(line);
      if (match.hasMatch()) names << match.captured(1);
    }
    return names;
  }

  // Every file below `root` with its bytes.
  static QMap<QString, QByteArray> Bytes(const QString &root) {
    QMap<QString, QByteArray> out;
    for (const QString &name : Names(root)) out.insert(name, Read(root + name));
    return out;
  }

  // Cpy*.tmp files below the destination.
  QStringList Temporaries() const {
    return Names(Dest()).filter(QRegularExpression(QStringLiteral("/Cpy[^/]*\\.tmp$")));
  }
};

TEST_F(CopyAheadTest, RunWithWorkersReadsTheSameAsRunWithout) {
  WriteTree();
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    ResetDestination();
    test::cScriptedRunUi sequentialUi;
    const cOutcome sequential = RunWith(0, sequentialUi);
    ASSERT_EQ(errors, 0);
    ASSERT_EQ(counters.FilesCopiedForward, 151);  // two of them replace older copies
    ResetDestination();
    test::cScriptedRunUi parallelUi;
    ExpectSame(sequential, RunWith(workers, parallelUi));
    EXPECT_EQ(Tree(Src()), Tree(Dest()));
    EXPECT_TRUE(Temporaries().isEmpty());
  }
}

// Files that vanish after the search fail in the workers; each failure is logged on its own
// file, at its place among the copies, as in a run without workers.
TEST_F(CopyAheadTest, WorkersFailureIsLoggedOnItsFileInItsPlace) {
  WriteTree();
  QStringList vanished;
  for (int i = 1; i < 150; i += 13)
    vanished << QStringLiteral("/d%1/f%2.txt").arg(i % 6).arg(i, 3, 10, QLatin1Char('0'));
  for (const int retries : {0, 1}) {
    SCOPED_TRACE(retries);
    p.Retry = retries;
    cOutcome outcomes[2];
    for (const int workers : {0, 2}) {
      WriteTree();
      ResetDestination();
      cCopyStartUi ui;
      ui.OnCopying = [&] {
        for (const QString &name : vanished) ASSERT_TRUE(QFile::remove(Src() + name));
      };
      outcomes[workers ? 1 : 0] = RunWith(workers, ui);
      EXPECT_EQ(errors, vanished.size());
    }
    ExpectSame(outcomes[0], outcomes[1]);
    QStringList failed = Logged(outcomes[1].log, QStringLiteral("ERROR copying:"));
    failed.removeDuplicates();
    QStringList expected = vanished;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(failed, expected);
  }
}

// The destination's files stored compressed, encrypted or both: the workers run the form's
// chains, and the run reads the same and stores the same bytes as without workers.
TEST_F(CopyAheadTest, StoredFormsReadTheSameWithWorkers) {
  WriteTree();
  p.DirAesStorage = 0;
  p.DirAesKey = QStringLiteral("0123456789abcdef");
  p.DirAesEject = false;
  for (const auto &[zlib, aes] : {std::pair{true, false}, {false, true}, {true, true}}) {
    SCOPED_TRACE(testing::Message() << "compressed " << zlib << ", encrypted " << aes);
    p.DirZlib = zlib;
    p.DirAes = aes;
    p.WipeKeyCache();
    EmptyDestination();
    test::cScriptedRunUi sequentialUi;
    const cOutcome sequential = RunWith(0, sequentialUi);
    ASSERT_EQ(errors, 0);
    ASSERT_EQ(counters.FilesCopiedForward, 151);
    const QMap<QString, QByteArray> stored = Bytes(Dest());
    EmptyDestination();
    test::cScriptedRunUi parallelUi;
    ExpectSame(sequential, RunWith(2, parallelUi));
    EXPECT_TRUE(Bytes(Dest()) == stored);
    EXPECT_TRUE(Bytes(Dest()) != Bytes(Src()));
    EXPECT_TRUE(Temporaries().isEmpty());
  }
}

// A run stopped while workers hold finished copies of later files: every file of the
// destination is one the log shows as copied, complete, and nothing temporary stays; the next
// run copies the rest.
TEST_F(CopyAheadTest, StoppedRunLeavesOnlyTheLoggedCopies) {
  WriteTree();
  for (const int stopAfter : {2, 20, 90}) {
    SCOPED_TRACE(stopAfter);
    EmptyDestination();
    cWorkers set(3);
    cRun *running = nullptr;
    prepareRun = [&](cRun &run) { running = &run; };
    test::cScriptedRunUi ui;
    int shown = 0;
    ui.OnProcessMessages = [&] {
      shown = ui.CountCalls(QStringLiteral("ProgressFiles"));
      if (shown >= stopAfter && running) running->CancelRun = true;
    };
    RunOnce(ui);
    prepareRun = nullptr;
    const QStringList copied = Logged(Log().split(QLatin1Char('\n')), QStringLiteral("File copied forward:"));
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_LT(copied.size(), 151);
    QStringList sortedCopied = copied;
    sortedCopied.sort();
    EXPECT_EQ(Names(Dest()), sortedCopied);
    for (const QString &name : Names(Dest())) EXPECT_EQ(Read(Dest() + name), Read(Src() + name)) << name.toStdString();
    EXPECT_TRUE(Temporaries().isEmpty());
    // Every directory the run made is logged and counted, those made ahead for folders the loop
    // never came to too.
    const QStringList made = QDir(Dest()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(counters.DirsCreated, made.size());
    for (const QString &sub : made)
      EXPECT_TRUE(Log().contains(QRegularExpression(QStringLiteral("Directory created:\\s+") +
                                                    QRegularExpression::escape(Dest() + "/" + sub + "/"))))
          << sub.toStdString();
    QFile::remove(p.LogParameters.FileName);
    RunOnce();
    EXPECT_EQ(Tree(Src()), Tree(Dest()));
  }
}

// The process killed while it names the prepared copies of others: what carries a name is
// complete, and the next run finishes the backup.
TEST_F(CopyAheadTest, KilledRunLeavesOnlyCompleteFiles) {
  WriteTree();
  EmptyDestination();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    cCopyAhead::SetWorkersForTesting(3);
    test::cScriptedRunUi ui;
    ui.OnProcessMessages = [&] {
      if (ui.CountCalls(QStringLiteral("ProgressFiles")) >= 40) ::raise(SIGKILL);
    };
    RunOnce(ui);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const QStringList present = Names(Dest());
  EXPECT_FALSE(present.isEmpty());
  EXPECT_LT(present.size(), 151);
  for (const QString &name : present) EXPECT_EQ(Read(Dest() + name), Read(Src() + name)) << name.toStdString();
  EXPECT_TRUE(Temporaries().isEmpty());
  RunOnce();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(Tree(Src()), Tree(Dest()));
}

// A folder whose files the loop copies itself (a large file, a link) lies between the current
// folder and a deeper folder of small new files: the levels made ahead for the deeper folder
// include the middle folder's own directory, whose entry must still appear where the loop
// comes to the middle folder, before the files copied into it.
TEST_F(CopyAheadTest, DirectoryOfAFolderWithoutSmallFilesIsLoggedInItsPlace) {
  const struct {
    const char *name;
    void (*write)(const QString &src);
  } middles[] = {
      {"large file", [](const QString &src) { WriteAged(src + "/a/m/large.bin", QByteArray(2 << 20, 'L'), 100); }},
      {"link", [](const QString &src) {
         QDir().mkpath(src + "/a/m");
         ASSERT_TRUE(QFile::link("f0.txt", src + "/a/m/link"));
       }},
  };
  for (const auto &middle : middles) {
    SCOPED_TRACE(middle.name);
    QDir(Src()).removeRecursively();
    for (int i = 0; i < 4; ++i) WriteAged(Src() + QStringLiteral("/a/f%1.txt").arg(i), QByteArray::number(i), 500);
    middle.write(Src());
    for (int i = 0; i < 4; ++i) WriteAged(Src() + QStringLiteral("/a/m/d/g%1.txt").arg(i), QByteArray::number(i), 500);
    cOutcome outcomes[2];
    for (const int workers : {0, 2}) {
      EmptyDestination();
      test::cScriptedRunUi ui;
      outcomes[workers ? 1 : 0] = RunWith(workers, ui);
      EXPECT_EQ(errors, 0);
    }
    ExpectSame(outcomes[0], outcomes[1]);
  }
}

// The pool by itself: a copy taken is placed with its content and stamps; copies never taken
// leave nothing when the pool ends.
TEST_F(CopyAheadTest, UntakenCopiesLeaveNothingBehind) {
  for (int i = 0; i < 12; ++i) WriteAged(Src() + QStringLiteral("/f%1").arg(i), QByteArray::number(i).repeated(i + 1), 500 + i);
  cConfinedTree confined(Dest());
  cDirectoryTree tree(Dest(), eTimeBase::Utc);
  test::cScriptedRunUi ui;
  class cContext final : public cTransferContext {
   public:
    bool AfterBlock(std::int64_t, bool) override { return false; }
    bool Recycle() const override { return false; }
    std::uint32_t MoveToTrash(const QString &, cError *) override { return 50; }
    cPendingFlush *DeferredFlush() override { return nullptr; }
  } context;
  {
    cCopyAhead ahead(tree, cTransferOptions{}, 2);
    for (int i = 0; i < 12; ++i)
      ahead.Submit(i, Src() + QStringLiteral("/f%1").arg(i), cRelPath::File(QStringLiteral("/"), QStringLiteral("f%1").arg(i)), i + 1);
    for (const int i : {0, 5}) {
      std::optional<cPreparedCopy> prepared = ahead.Take(i);
      const cRelPath target = cRelPath::File(QStringLiteral("/"), QStringLiteral("f%1").arg(i));
      cTransferResult result;
      const QString source = Src() + QStringLiteral("/f%1").arg(i);
      // A copy not yet started is withdrawn; the caller then copies it itself.
      const std::uint32_t code = prepared ? tree.PutPrepared(std::move(*prepared), source, target, -1, {}, context, result)
                                          : tree.Put(source, target, -1, {}, context, result);
      ASSERT_EQ(code, 0u);
      EXPECT_TRUE(result.StampsSet);
      EXPECT_EQ(QFileInfo(Dest() + target.Text()).lastModified(), QFileInfo(source).lastModified());
    }
    ahead.DropBelow(3);
  }
  EXPECT_EQ(Names(Dest()), QStringList({"/f0", "/f5"}));
  EXPECT_EQ(Read(Dest() + "/f5"), QByteArray("555555"));
}

}  // namespace
}  // namespace pelmar
