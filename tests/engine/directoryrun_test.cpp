// Whole runs of profiles to a directory destination over real trees: the run driver, the
// search, the decisions and the file operations together, steered through the scripted ui.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

#include "engine/fileops/copyahead.h"
#include "settings/settingsfile.h"
#include "support/scriptedrunui.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

class DirectoryRunTest : public test::cTreeRunTest {
 protected:
  // Writes `content` to root + rel with a write time `age` seconds before kNow.
  static void Write(const QString &root, const QString &rel, const QByteArray &content, int age = 3600) {
    WriteAged(root + rel, content, age);
  }
};

TEST_F(DirectoryRunTest, BackupMirrorsContentAndStampsAndDeletesOrphansWhenTold) {
  Write(Src(), "/a.txt", "alpha", 7200);
  Write(Src(), "/sub/b.txt", "beta");
  Write(Src(), "/sub/deeper/c", "gamma");
  Write(Dest(), "/old.txt", "orphan");
  p.TouchSrc = false;
  p.TouchDest = true;

  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Dest()), QStringList({"/a.txt=alpha", "/old.txt=orphan", "/sub/b.txt=beta", "/sub/deeper/c=gamma"}));
  EXPECT_EQ(QFileInfo(Dest() + "/a.txt").lastModified().toUTC(), kNow.addSecs(-7200));
  EXPECT_EQ(counters.FilesCopiedForward, 3);
  EXPECT_FALSE(flushPendingAfterRun) << "new copies must be on the device before the run ends";

  p.OrphanModeD2 = 2;  // delete destination orphans
  Write(Src(), "/a.txt", "alpha 2", 60);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Dest()), QStringList({"/a.txt=alpha 2", "/sub/b.txt=beta", "/sub/deeper/c=gamma"}));
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(counters.FilesDeleted, 1);
  EXPECT_EQ(Tree(Src()).size(), 3);  // a backup never changes the source

  ASSERT_EQ(RunOnce(), kRunSuccess);  // nothing left to do
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_TRUE(Log().contains(QStringLiteral("no differences found")));
}

// Files edited while the preview is open: the run decided about the versions the search saw, so
// the edited ones stay as they are (neither replaced nor deleted), each counted as an error, and
// the rest of the run goes on.
TEST_F(DirectoryRunTest, FilesEditedWhileThePreviewIsOpenStay) {
  Write(Src(), "/newer.txt", "source", 60);
  Write(Dest(), "/newer.txt", "old copy", 7200);
  Write(Dest(), "/orphan.txt", "orphan");
  Write(Src(), "/plain.txt", "plain", 60);
  p.TouchSrc = false;
  p.TouchDest = true;
  p.OrphanModeD2 = 2;  // delete destination orphans
  p.ShowPreview = true;
  p.Retry = 0;
  test::cScriptedRunUi ui;
  ui.OnPreview = [this](cRun &) {
    Write(Dest(), "/newer.txt", "edited meanwhile", 30);
    Write(Dest(), "/orphan.txt", "edited meanwhile", 30);
  };
  RunOnce(ui);
  ASSERT_TRUE(ui.Called(QStringLiteral("ShowPreview")));
  EXPECT_EQ(Tree(Dest()),
            QStringList({"/newer.txt=edited meanwhile", "/orphan.txt=edited meanwhile", "/plain.txt=plain"}));
  EXPECT_EQ(errors, 2) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(counters.FilesDeleted, 0);
}

// Search directories that overlap ("/*" and "/sub/"): every file is copied or deleted once and
// the run, having done everything, ends as a success.
TEST_F(DirectoryRunTest, OverlappingSearchDirectoriesActOnEachFileOnce) {
  Write(Src(), "/sub/new.txt", "new");
  Write(Dest(), "/sub/orphan.txt", "orphan");
  p.TouchSrc = false;
  p.TouchDest = true;
  p.OrphanModeD2 = 2;  // delete destination orphans
  p.SearchDirectories.Add(QStringLiteral("/sub/"));
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(Tree(Dest()), QStringList({"/sub/new.txt=new"}));
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(counters.FilesDeleted, 1);
}

TEST_F(DirectoryRunTest, RestoreCopiesBackwardOnly) {
  Write(Src(), "/doc.txt", "damaged", 7200);
  Write(Dest(), "/doc.txt", "good", 60);
  Write(Dest(), "/lost.txt", "lost");
  Write(Src(), "/new-in-source.txt", "keep");
  p.TouchSrc = true;
  p.TouchDest = false;
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/doc.txt=good", "/lost.txt=lost", "/new-in-source.txt=keep"}));
  EXPECT_EQ(Tree(Dest()), QStringList({"/doc.txt=good", "/lost.txt=lost"}));
  EXPECT_EQ(counters.FilesCopiedBackward, 2);
}

TEST_F(DirectoryRunTest, SynchronisationWithSnapshotOverSeveralRuns) {
  const QString profile = dir.file(QStringLiteral("sync.pel"));
  p.TouchSrc = p.TouchDest = true;
  p.OrphanModeB = 5;
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  ASSERT_FALSE(p.Untitled);

  Write(Src(), "/both.txt", "v1", 7200);
  Write(Src(), "/only-src.txt", "s");
  Write(Dest(), "/only-dest.txt", "d");
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();  // first run: no snapshot, orphans copied
  const QStringList all = {"/both.txt=v1", "/only-dest.txt=d", "/only-src.txt=s"};
  EXPECT_EQ(Tree(Src()), all);
  EXPECT_EQ(Tree(Dest()), all);
  ASSERT_TRUE(QFileInfo::exists(profile + ".lst"));

  // Second run: a file deleted on each side, one changed in the destination, one new in the source.
  QFile::remove(Src() + "/only-dest.txt");
  QFile::remove(Dest() + "/only-src.txt");
  Write(Dest(), "/both.txt", "v2", 60);
  Write(Src(), "/fresh.txt", "f", 30);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(Tree(Dest()), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(counters.FilesDeleted, 2);
  EXPECT_EQ(counters.FilesCopiedBackward, 1);
  EXPECT_EQ(counters.FilesCopiedForward, 1);

  // Third run: the destination was emptied and is not the one the snapshot was made against:
  // nothing is deleted on the snapshot's word.
  QDir(Dest()).removeRecursively();
  QDir().mkpath(dir.file("other"));
  p.DestDrive = dir.file("other");
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(Tree(dir.file("other")), QStringList({"/both.txt=v2", "/fresh.txt=f"}));
  EXPECT_EQ(counters.FilesDeleted, 0);
}

TEST_F(DirectoryRunTest, VerificationComparesEveryCopy) {
  Write(Src(), "/a", "12345");
  Write(Src(), "/b", QByteArray(300000, 'b'));
  p.TouchSrc = false;
  p.Verify = true;
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesVerified, 2);
  // Each entry names the copy and, in its second line, the file it was made from.
  const QStringList lines = Log().split(QStringLiteral("\r\n"));
  const qsizetype compared = lines.indexOf(QRegularExpression(QStringLiteral("^ *File compared: +") +
                                                              QRegularExpression::escape(Dest() + "/a") + " *$"));
  ASSERT_GE(compared, 0) << Log().toStdString();
  EXPECT_TRUE(lines.value(compared + 1).contains(QRegularExpression(
      QStringLiteral("^ +to: +") + QRegularExpression::escape(Src() + "/a") + " *$")))
      << lines.value(compared + 1).toStdString();
}

TEST_F(DirectoryRunTest, UnreadableSourceIsRetriedThenSkipped) {
  Write(Src(), "/good.txt", "fine");
  Write(Src(), "/gone.txt", "vanishes");
  p.TouchSrc = false;
  p.Retry = 2;
  test::cScriptedRunUi ui;
  cRun run(p, ui, clock, env);
  run.OnStep = [&](int step) {
    if (step == 25) QFile::remove(Src() + "/gone.txt");  // vanishes between search and copy
  };
  EXPECT_EQ(ExecuteRun(run, kNoBatchCondition, 0, false), kRunErrors);
  EXPECT_EQ(run.Counters.AutoRetries, 2);
  EXPECT_EQ(run.ErrorCount, 1);  // the two automatic retries are not counted
  EXPECT_EQ(run.Counters.FilesCopiedForward, 1);
  EXPECT_TRUE(ui.Called(QStringLiteral("ShowInterruption")));  // "Interruption on error" is on
  const QString log = Log();
  EXPECT_EQ(log.count(QStringLiteral("try 1 of 2")), 1) << log.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("try 2 of 2")), 1);
  EXPECT_EQ(Tree(Dest()), QStringList({"/good.txt=fine"}));
}

TEST_F(DirectoryRunTest, ReadOnlyTargetNeedsTheAttributeFlag) {
  Write(Src(), "/ro.txt", "new", 60);
  Write(Dest(), "/ro.txt", "old", 7200);
  QFile::setPermissions(Dest() + "/ro.txt", QFile::ReadOwner | QFile::ReadGroup);
  p.TouchSrc = false;
  p.Attributes = 0;
  p.Problem4Message = false;
  EXPECT_EQ(RunOnce(), kRunErrors);
  EXPECT_EQ(Read(Dest() + "/ro.txt"), "old");
  EXPECT_TRUE(Log().contains(QStringLiteral("12102")) || Log().contains(QStringLiteral("read-only")));

  p.Attributes = 1;
  EXPECT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Read(Dest() + "/ro.txt"), "new");
  // The copy takes the source's attributes: the source is not read-only, so neither is the copy.
  EXPECT_TRUE(QFileInfo(Dest() + "/ro.txt").permission(QFile::WriteOwner));
}

// A new copy is made with its source's permission bits, which the umask trims; its read-only
// state must still be the source's, whether the loop or a worker ahead of it made the copy.
TEST_F(DirectoryRunTest, NewCopiesTakeTheSourcesReadOnlyStateWhateverTheUmask) {
  struct Case {
    bool sourceWritable;
    mode_t mask;
    int workers;
  };
  p.TouchSrc = false;
  int round = 0;
  for (const Case &c : {Case{true, 022, 0}, Case{true, 0222, 0}, Case{false, 022, 0}, Case{true, 0222, 1},
                        Case{false, 022, 1}, Case{false, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "writable " << c.sourceWritable << ", umask " << std::oct << c.mask
                                    << ", workers " << c.workers);
    const QString rel = QStringLiteral("/f%1.txt").arg(++round);
    Write(Src(), rel, "content");
    if (!c.sourceWritable) QFile::setPermissions(Src() + rel, QFile::ReadOwner | QFile::ReadGroup);
    cCopyAhead::SetWorkersForTesting(c.workers);
    const mode_t before = ::umask(c.mask);
    const int result = RunOnce();
    ::umask(before);
    cCopyAhead::SetWorkersForTesting(-1);
    ASSERT_EQ(result, kRunSuccess) << Log().toStdString();
    EXPECT_EQ(Read(Dest() + rel), "content");
    EXPECT_EQ(QFileInfo(Dest() + rel).permission(QFile::WriteOwner), c.sourceWritable);
  }
}

TEST_F(DirectoryRunTest, InterruptedCopyLeavesTheOldTargetWhole) {
  Write(Src(), "/big.bin", QByteArray(8 << 20, 'n'), 60);
  Write(Dest(), "/big.bin", "old content", 7200);
  p.TouchSrc = false;
  p.CopyBufferAuto = false;
  p.CopyBufferSize = 16;  // small blocks: several chances to interrupt
  p.SizeDifferencesCompare = false;  // the sizes differ a lot, which would make it a skip
  test::cScriptedRunUi ui;
  ui.InterruptionAnswers = {kDecisionNextFile};
  cRun run(p, ui, clock, env);
  int calls = 0;
  ui.OnProcessMessages = [&] {
    if (ui.Called(QStringLiteral("ProgressFiles")) && ++calls == 3) run.InterruptRequested = true;
  };
  EXPECT_EQ(ExecuteRun(run, kNoBatchCondition, 0, false), kRunErrors);
  EXPECT_EQ(Read(Dest() + "/big.bin"), "old content");
  EXPECT_EQ(QDir(Dest()).entryList(QDir::Files | QDir::Hidden), QStringList({"big.bin"}));  // no temporary left
}

}  // namespace
}  // namespace pelmar
