// Whole runs against a destination held in memory: the run driver, the search, the decisions,
// the copy loop, the deletions, the verification and the end of the destination reach the
// destination only through cDestination, so the runs of directoryrun_test.cpp give the same
// trees here. The destination's empty drive directory on disk stays for the drive checks.
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>
#include <QFileInfo>

#include "platform/fileattributes.h"
#include "platform/filetime.h"
#include "settings/settingsfile.h"
#include "support/memorydestination.h"
#include "support/scriptedrunui.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

class MemoryRunTest : public test::cTreeRunTest {
 protected:
  MemoryRunTest() {
    // It stands in for a directory destination: the drive checks look at the profile's drive.
    store->OnLocalDrive = true;
    prepareRun = [this](cRun &run) {
      run.MakeDestination = [this](cRun &r) -> std::unique_ptr<cDestination> {
        return std::make_unique<test::cMemoryDestination>(store, r.P.UseUTC ? eTimeBase::Utc : eTimeBase::Local);
      };
    };
  }

  static void Write(const QString &root, const QString &rel, const QByteArray &content, int age = 3600) {
    WriteAged(root + rel, content, age);
  }
  // Puts a file into the destination with a write time `age` seconds before kNow.
  void WriteDest(const QString &rel, const QByteArray &content, int age = 3600) {
    const cRelPath path = cRelPath::FromText(rel);
    for (cRelPath d = path.Parent(); !d.IsRoot(); d = d.Parent()) store->Directories.insert(d.Text());
    test::cMemoryFile &file = store->Files[rel];
    file.Content = content;
    file.WriteTime = FileTimeFromUnix(kNow.addSecs(-age).toSecsSinceEpoch(), 0);
    file.AccessTime = file.WriteTime;
  }
  std::uint64_t DestWriteTime(const QString &rel) const { return store->Files.at(rel).WriteTime; }

  std::shared_ptr<test::cMemoryStore> store = std::make_shared<test::cMemoryStore>();
};

TEST_F(MemoryRunTest, BackupMirrorsContentAndStampsAndDeletesOrphansWhenTold) {
  Write(Src(), "/a.txt", "alpha", 7200);
  Write(Src(), "/sub/b.txt", "beta");
  Write(Src(), "/sub/deeper/c", "gamma");
  WriteDest("/old.txt", "orphan");
  p.TouchSrc = false;
  p.TouchDest = true;

  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(store->Tree(), QStringList({"/a.txt=alpha", "/old.txt=orphan", "/sub/b.txt=beta", "/sub/deeper/c=gamma"}));
  EXPECT_EQ(DestWriteTime("/a.txt"), FileTimeFromUnix(kNow.addSecs(-7200).toSecsSinceEpoch(), 0));
  EXPECT_EQ(counters.FilesCopiedForward, 3);
  EXPECT_EQ(counters.DirsCreated, 2);  // /sub/ and /sub/deeper/
  EXPECT_EQ(store->Commits, 1);
  EXPECT_TRUE(Names(Dest()).isEmpty()) << "nothing reaches the disk";

  p.OrphanModeD2 = 2;  // delete destination orphans
  Write(Src(), "/a.txt", "alpha 2", 60);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(store->Tree(), QStringList({"/a.txt=alpha 2", "/sub/b.txt=beta", "/sub/deeper/c=gamma"}));
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(counters.FilesDeleted, 1);
  EXPECT_TRUE(Log().contains(QStringLiteral("memory:/old.txt"))) << "the log names the destination's own path";

  ASSERT_EQ(RunOnce(), kRunSuccess);  // nothing left to do
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_TRUE(Log().contains(QStringLiteral("no differences found")));
}

TEST_F(MemoryRunTest, RestoreCopiesBackwardOnly) {
  Write(Src(), "/doc.txt", "damaged", 7200);
  WriteDest("/doc.txt", "good", 60);
  WriteDest("/lost.txt", "lost");
  Write(Src(), "/new-in-source.txt", "keep");
  p.TouchSrc = true;
  p.TouchDest = false;
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/doc.txt=good", "/lost.txt=lost", "/new-in-source.txt=keep"}));
  EXPECT_EQ(store->Tree(), QStringList({"/doc.txt=good", "/lost.txt=lost"}));
  EXPECT_EQ(counters.FilesCopiedBackward, 2);
  EXPECT_EQ(QFileInfo(Src() + "/doc.txt").lastModified().toUTC(), kNow.addSecs(-60)) << "the copy back keeps its stamps";
}

TEST_F(MemoryRunTest, SynchronisationWithSnapshotOverSeveralRuns) {
  const QString profile = dir.file(QStringLiteral("sync.pel"));
  p.TouchSrc = p.TouchDest = true;
  p.OrphanModeB = 5;
  ASSERT_TRUE(WriteFile(p, profile, nullptr));

  Write(Src(), "/both.txt", "v1", 7200);
  Write(Src(), "/only-src.txt", "s");
  WriteDest("/only-dest.txt", "d");
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  const QStringList all = {"/both.txt=v1", "/only-dest.txt=d", "/only-src.txt=s"};
  EXPECT_EQ(Tree(Src()), all);
  EXPECT_EQ(store->Tree(), all);

  QFile::remove(Src() + "/only-dest.txt");
  store->Files.erase(QStringLiteral("/only-src.txt"));
  WriteDest("/both.txt", "v2", 60);
  Write(Src(), "/fresh.txt", "f", 30);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(store->Tree(), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(counters.FilesDeleted, 2);
  EXPECT_EQ(counters.FilesCopiedBackward, 1);
  EXPECT_EQ(counters.FilesCopiedForward, 1);
}

TEST_F(MemoryRunTest, VerificationReadsTheDestinationBack) {
  Write(Src(), "/a", "12345");
  Write(Src(), "/b", QByteArray(300000, 'b'));
  p.TouchSrc = false;
  p.Verify = true;
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesVerified, 2);
}

TEST_F(MemoryRunTest, ReadOnlyTargetNeedsTheAttributeFlag) {
  Write(Src(), "/ro.txt", "new", 60);
  WriteDest("/ro.txt", "old", 7200);
  store->Files[QStringLiteral("/ro.txt")].Attributes = attr::kReadOnly;
  p.TouchSrc = false;
  p.Attributes = 0;
  p.Problem4Message = false;
  EXPECT_EQ(RunOnce(), kRunErrors);
  EXPECT_EQ(store->Files.at(QStringLiteral("/ro.txt")).Content, "old");

  p.Attributes = 1;
  EXPECT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(store->Files.at(QStringLiteral("/ro.txt")).Content, "new");
  EXPECT_EQ(store->Files.at(QStringLiteral("/ro.txt")).Attributes, 0u) << "the copy takes the source's attributes";
}

TEST_F(MemoryRunTest, CancelledRunAbandonsItsChanges) {
  Write(Src(), "/a.txt", "alpha");
  Write(Src(), "/b.txt", "beta");
  p.TouchSrc = false;
  test::cScriptedRunUi ui;
  ui.InterruptionAnswers = {kDecisionQuit};
  cRun run(p, ui, clock, env);
  prepareRun(run);
  int files = 0;
  ui.OnProcessMessages = [&] {
    if (ui.Called(QStringLiteral("ProgressFiles")) && ++files == 1) run.InterruptRequested = true;
  };
  EXPECT_EQ(ExecuteRun(run, kNoBatchCondition, 0, false), kRunErrors);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(store->Abandons, 1);
  EXPECT_EQ(store->Commits, 0);
  EXPECT_TRUE(store->Files.empty()) << "a cancelled run leaves the destination as it was";
}

// The run calls the destination's stages at their points whatever the kind: a destination that
// carries out the run itself is not copied into file by file, one that is not on a local drive
// wakes itself, and the end is Commit only for a run that went through. A step that stops the
// run (CancelRun) or fails unexpectedly (an exception) ends with Abandon and no AfterRun.
TEST_F(MemoryRunTest, TheRunCallsTheDestinationsStagesAtTheirPoints) {
  struct cCase {
    const char *name;
    bool processesRun;
    bool onLocalDrive;
    bool wakeUp;
    int cancelAtStep;  // 0: none
    int throwAtStep;   // 0: none
    QStringList stages;
    QStringList tree;
  };
  const QStringList copied{"/a.txt=alpha"};
  const std::vector<cCase> cases = {
      {"through the copy loop", false, true, false, 0, 0,
       {"PrepareRun", "BeforeSearch", "OpenForSearch", "AfterRun", "Commit"}, copied},
      {"carried out by the destination", true, true, false, 0, 0,
       {"PrepareRun", "BeforeSearch", "OpenForSearch", "ProcessRun", "AfterRun", "Commit"}, {}},
      {"a remote destination wakes itself", false, false, true, 0, 0,
       {"PrepareRun", "BeforeSearch", "OpenForSearch", "WakeUp", "AfterRun", "Commit"}, copied},
      {"a local drive is woken by the run", false, true, true, 0, 0,
       {"PrepareRun", "BeforeSearch", "OpenForSearch", "AfterRun", "Commit"}, copied},
      {"stopped before the processing", false, true, false, 25, 0,
       {"PrepareRun", "BeforeSearch", "OpenForSearch", "Abandon"}, {}},
      {"failed inside the search", true, true, false, 0, 15, {"PrepareRun", "BeforeSearch", "Abandon"}, {}},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.name);
    *store = test::cMemoryStore{};
    store->OnLocalDrive = c.onLocalDrive;
    store->ProcessesRun = c.processesRun;
    Write(Src(), "/a.txt", "alpha");
    p.TouchSrc = false;
    p.WakeUp = c.wakeUp;
    // A destination off the local drives is named by a server (nothing connects to it here).
    p.DestServer = c.onLocalDrive ? QString() : QStringLiteral("127.0.0.1");
    test::cScriptedRunUi ui;
    cRun run(p, ui, clock, env);
    prepareRun(run);
    run.OnStep = [&](int step) {
      if (step == c.cancelAtStep) run.CancelRun = true;
      if (step == c.throwAtStep) throw std::runtime_error("failure inside the step");
    };
    ExecuteRun(run, kNoBatchCondition, 0, false);
    EXPECT_EQ(store->Stages, c.stages);
    EXPECT_EQ(store->Tree(), c.tree);
  }
}

}  // namespace
}  // namespace pelmar
