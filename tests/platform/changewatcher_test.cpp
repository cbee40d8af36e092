// The inotify change watcher on real temporary trees: what counts as a change, recursion, new
// subdirectories, changes during a run, and the fallback to polling when watches run out.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <functional>

#include "platform/changewatcher.h"
#include "support/tempdir.h"

using namespace pelmar;
using pelmar::test::cTestDir;

namespace {

// Opens in append mode, so a second call adds bytes to an existing file instead of truncating it;
// ASSERT_TRUE in a void helper returns only from the helper, so the test goes on after a failed
// open.
void Write(const QString &path, const QByteArray &data = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
  f.write(data);
}

// Waits up to `ms` for a change to be reported; returns what was seen.
cChanges WaitForChange(cChangeWatcher &w, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  cChanges all;
  // Polls every 20 ms until the deadline and returns the first non-empty result, so a quick change
  // ends the wait early and a timeout returns an empty cChanges.
  while (t.elapsed() < ms) {
    const cChanges c = w.TakeChanges();
    all.Idle |= c.Idle, all.DuringRun |= c.DuringRun;
    if (all.Any()) return all;
    QThread::msleep(20);
  }
  return all;
}

// Gives the watcher threads time to report anything they are going to report.
cChanges Settle(cChangeWatcher &w, int ms = 300) {
  // Sleeps first and then takes once, so events still queued from an earlier action, late ones
  // included, are drained; this is why the cases call it after each check, giving the next one an
  // empty queue.
  QThread::msleep(ms);
  return w.TakeChanges();
}

}  // namespace

TEST(ChangeWatcher, SeesChangesWhereItWatches) {
  cTestDir dir;
  // `rec` is watched recursively two levels deep and `flat` only at its own level, so flat/sub
  // tells the two modes apart.
  ASSERT_TRUE(QDir(dir.path()).mkpath("rec/sub/deeper"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("flat/sub"));
  auto w = MakeInotifyWatcher({});
  // The bool on each tree selects recursion, and with the last argument false permission changes
  // are not reported; `missing` does not exist and must be dropped.
  w->Watch({{dir.file("rec"), true}, {dir.file("flat"), false}, {dir.file("missing"), true}}, false);
  EXPECT_EQ(w->ActiveTrees().size(), 2) << "a tree that does not exist is dropped";
  // Placing the watches must not itself report a change.
  EXPECT_FALSE(Settle(*w).Any());

  struct cCase {
    const char *Name;
    std::function<void()> Do;
    bool Seen;
  };
  // The cases run in order and depend on each other: the rename needs a.txt from the first case,
  // and the removal needs the c.txt the rename made.
  const QList<cCase> cases = {
      {"new file at the top", [&] { Write(dir.file("rec/a.txt")); }, true},
      {"file changed deep below", [&] { Write(dir.file("rec/sub/deeper/b.txt")); }, true},
      {"file renamed", [&] { QFile::rename(dir.file("rec/a.txt"), dir.file("rec/c.txt")); }, true},
      {"file removed", [&] { QFile::remove(dir.file("rec/c.txt")); }, true},
      {"flat tree: its own level", [&] { Write(dir.file("flat/d.txt")); }, true},
      {"flat tree: not below", [&] { Write(dir.file("flat/sub/e.txt")); }, false},
      {"a new subdirectory is watched too", [&] {
         // Making rec/new/inner is a change of its own; the 200 ms wait and TakeChanges discard
         // it, so the case checks only that a file written in the new inner folder is seen, which
         // needs watches on the new subfolders.
         QDir(dir.path()).mkpath("rec/new/inner");
         QThread::msleep(200);
         w->TakeChanges();
         Write(dir.file("rec/new/inner/f.txt"));
       }, true},
      {"permissions do not count without properties",
       [&] { QFile(dir.file("rec/sub/deeper/b.txt")).setPermissions(QFile::ReadOwner); }, false},
  };
  for (const cCase &c : cases) {
    c.Do();
    // An expected change may take up to three seconds; expected silence waits only Settle's 300
    // ms, so a wrongly reported event is caught only if it arrives within that time.
    const cChanges seen = c.Seen ? WaitForChange(*w) : Settle(*w);
    EXPECT_EQ(seen.Idle, c.Seen) << c.Name;
    EXPECT_FALSE(seen.DuringRun) << c.Name;
    // One action can raise several events (modify, then close after writing); the later ones
    // belong to this case, not to the next.
    Settle(*w);
  }

  // Watching again with the last argument true makes permission changes count; the last case left
  // b.txt read-only, and here it gets the owner write bit back.
  w->Watch({{dir.file("rec"), true}}, true);
  QFile(dir.file("rec/sub/deeper/b.txt")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(WaitForChange(*w).Idle) << "permissions count with properties";

  // After StopAll a write must produce nothing within a 300 ms settle.
  w->StopAll();
  Write(dir.file("rec/g.txt"));
  EXPECT_FALSE(Settle(*w).Any()) << "nothing after stopping";
}

TEST(ChangeWatcher, WritesDuringARunAreCountedApart) {
  cTestDir dir;
  auto w = MakeInotifyWatcher({});
  w->Watch({{dir.path(), true}}, false);
  // While a run is flagged, changes are expected in DuringRun, not in Idle.
  w->SetRunInProgress(true);
  for (int i = 0; i < 50; ++i) Write(dir.file(QStringLiteral("f%1").arg(i)));
  // The run ends at once: what is still queued from its writes belongs to it.
  w->SetRunInProgress(false);
  // Taken with no wait: DuringRun must already be set, and the Settle below checks that no
  // leftovers from the 50 writes turn up as Idle.
  const cChanges during = w->TakeChanges();
  EXPECT_TRUE(during.DuringRun);
  EXPECT_FALSE(during.Idle);
  EXPECT_FALSE(Settle(*w).Any());
  // A write after the run is an ordinary Idle change again.
  Write(dir.file("after"));
  EXPECT_TRUE(WaitForChange(*w).Idle);
}

TEST(ChangeWatcher, FallsBackToPollingWhenWatchesRunOutAndSaysSoOnce) {
  cTestDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("a/b/c"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("x/y"));
  QStringList notices;
  QMutex lock;
  // Notices are recorded under a mutex because the watcher may call back from its own threads.
  auto w = MakeInotifyWatcherWithLimit(
      [&](const QString &text) {
        QMutexLocker l(&lock);
        notices << text;
      },
      100, 1);
  w->Watch({{dir.file("a"), true}, {dir.file("x"), true}}, false);
  // Both trees stay active after the watches run out: they are polled rather than dropped.
  EXPECT_EQ(w->ActiveTrees().size(), 2);
  EXPECT_FALSE(Settle(*w).Any());
  // A file three levels down must still be reported within WaitForChange's three seconds.
  Write(dir.file("a/b/c/deep.txt"));
  EXPECT_TRUE(WaitForChange(*w).Idle) << "a change deep below is still seen by polling";
  Write(dir.file("x/y/z.txt"));
  EXPECT_TRUE(WaitForChange(*w).Idle);
  // Locked before `notices` is read, since the callback may still run on another thread.
  QMutexLocker l(&lock);
  // Two trees fell back, yet exactly one notice is expected.
  ASSERT_EQ(notices.size(), 1) << "said once, not per tree";
  EXPECT_TRUE(notices.first().contains("inotify"));
}

TEST(ChangeWatcher, KeepsWatchingATreeThatIsRemovedAndMadeAgain) {
  struct cCase {
    const char *Name;
    bool Recursive;
    std::function<bool(const QString &tree)> TakeAway;
    QString Changed;  // written below the tree once it is back
  };
  const QList<cCase> cases = {
      {"recursive tree removed", true, [](const QString &t) { return QDir(t).removeRecursively(); }, "sub/f.txt"},
      {"flat tree removed", false, [](const QString &t) { return QDir(t).removeRecursively(); }, "f.txt"},
      {"tree renamed away", true, [](const QString &t) { return QDir().rename(t, t + ".old"); }, "f.txt"},
  };
  // Each case gets a fresh folder and watcher, so one case's removed or renamed tree cannot affect
  // the next.
  for (const cCase &c : cases) {
    cTestDir dir;
    const QString tree = dir.file("tree");
    ASSERT_TRUE(QDir(dir.path()).mkpath("tree/sub")) << c.Name;
    auto w = MakeInotifyWatcher({}, 100);
    w->Watch({{tree, c.Recursive}}, false);
    ASSERT_EQ(w->ActiveTrees().size(), 1) << c.Name;

    // Removing or renaming the watched root must itself be reported as an Idle change.
    ASSERT_TRUE(c.TakeAway(tree)) << c.Name;
    EXPECT_TRUE(WaitForChange(*w).Idle) << c.Name << ": the tree going away is a change";
    // Makes tree/sub again at the same path; in the rename case the old tree stays beside it as
    // `tree.old`.
    ASSERT_TRUE(QDir(dir.path()).mkpath("tree/sub")) << c.Name;
    Settle(*w, 500);  // the tree coming back may count as a change as well

    // The recursive removal case writes into sub and the other two write at the top, within the
    // level each mode watches.
    Write(tree + u'/' + c.Changed);
    EXPECT_TRUE(WaitForChange(*w).Idle) << c.Name << ": a change in the tree made again";
  }
}

TEST(ChangeWatcher, FollowsALinkThatNamesTheTreeButNoneBelowIt) {
  cTestDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("real/sub"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("outside"));
  // `tree` is a link to `real`, and real/sub/out is a link from inside the tree to `outside`.
  ASSERT_TRUE(QFile::link(dir.file("real"), dir.file("tree")));
  ASSERT_TRUE(QFile::link(dir.file("outside"), dir.file("real/sub/out")));
  auto w = MakeInotifyWatcher({});
  // The root is named through a link and must be followed; the link inside it must not be.
  w->Watch({{dir.file("tree"), true}}, false);
  EXPECT_EQ(w->ActiveTrees().size(), 1) << "a tree named through a link is watched";
  Settle(*w);

  struct cCase {
    const char *Name;
    QString File;
    bool Seen;
  };
  const QList<cCase> cases = {
      {"a file at the top", "real/a.txt", true},
      {"a file below", "real/sub/b.txt", true},
      {"a file behind a link inside the tree", "outside/c.txt", false},
  };
  for (const cCase &c : cases) {
    Write(dir.file(c.File));
    const cChanges seen = c.Seen ? WaitForChange(*w) : Settle(*w);
    EXPECT_EQ(seen.Idle, c.Seen) << c.Name;
    // Drains late events before the next case.
    Settle(*w);
  }
}
