// The last successful run is kept as local wall time, while a run with UseUTC lists the files'
// stamps in UTC. Whole runs in zones east and west of UTC (and in and out of summer time) show
// that "changed since the last run" still means the same moment: for the double modifications
// and for the age filter.
#include <gtest/gtest.h>

#include "engine/run/runprofile.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/scopedzone.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

class LastRunZoneTest : public test::cTreeRunTest {
 protected:
  static void WriteAt(const QString &path, const QByteArray &content, const QDateTime &when) {
    WriteAged(path, content, int(when.secsTo(kNow)));
  }

  // One run through RunProfile, which records the start as the profile's last successful run,
  // with the clock showing `when` as the local time of the process's zone.
  std::uint8_t RunProfileAt(const QDateTime &when) {
    clock.Set(when.toLocalTime());
    test::cScriptedRunUi ui;
    test::cRecordingProcessStarter processes(ui.Calls, false);
    cRunServices services{processes};
    cRun run(p, ui, clock, env);
    const std::uint8_t result = RunProfile(run, services, kNoBatchCondition, 0, false);
    counters = run.Counters;
    return result;
  }
};

TEST_F(LastRunZoneTest, ChangesSinceTheLastRunAreJudgedInTheRunsTimeBase) {
  const QDateTime june{QDate(2026, 6, 1), QTime(10, 0), Qt::UTC};
  const QDateTime january{QDate(2026, 1, 15), QTime(10, 0), Qt::UTC};
  struct Case {
    const char *zone;
    QDateTime lastRun;  // the first run's start
    bool utc = true;    // UseUTC
  } cases[] = {
      {"UTC0", june},
      {"JST-9", june},                            // east, no summer time
      {"EST5EDT,M3.2.0,M11.1.0", june},           // west, summer time
      {"EST5EDT,M3.2.0,M11.1.0", january},        // west, standard time
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", january},  // east, summer time
      {"JST-9", june, false},                     // local stamps: the last run as it is kept
      // The first 02:30 of the night summer time ends: the wall time names two moments, and
      // edits made in the hour between them are changes since the run.
      {"CET-1CEST,M3.5.0,M10.5.0/3", QDateTime{QDate(2026, 10, 25), QTime(0, 30), Qt::UTC}},
  };
  p.TouchSrc = p.TouchDest = true;
  ASSERT_EQ(p.DoubleModificationsDefault, 2);  // skip
  for (const Case &c : cases) {
    for (const bool sinceLastRun : {false, true}) {
      SCOPED_TRACE(std::string(c.zone) + " " + c.lastRun.toString(Qt::ISODate).toStdString() +
                   (c.utc ? " UTC" : " local") + (sinceLastRun ? " with the age filter" : ""));
      const test::cScopedZone zone(c.zone);
      p.UseUTC = c.utc;
      QDir(Src()).removeRecursively();
      QDir(Dest()).removeRecursively();
      QDir().mkpath(Src());
      QDir().mkpath(Dest());
      p.LastSuccessfulRun = 0;
      p.AgeMode = sinceLastRun ? 3 : 0;

      // Every content has two bytes, so no size difference steps in. The files are written
      // two hours before the first run, nearer to it than any of these zones' offsets, and the
      // edits come within an hour after it, nearer than the summer hour: a last run taken as
      // UTC, or converted with the wrong offset, lands on the wrong side of some of them.
      const QDateTime t = c.lastRun;
      for (const char *name : {"/both.txt", "/src.txt", "/dest.txt", "/stale.txt"})
        WriteAt(Src() + name, "v1", t.addSecs(-2 * 3600));
      ASSERT_EQ(RunProfileAt(t), kRunSuccess) << Log().toStdString();
      ASSERT_EQ(counters.FilesCopiedForward, 4);
      ASSERT_NE(p.LastSuccessfulRun, 0u);

      WriteAt(Dest() + "/both.txt", "d2", t.addSecs(20 * 60));
      WriteAt(Src() + "/both.txt", "s2", t.addSecs(40 * 60));
      WriteAt(Src() + "/src.txt", "s2", t.addSecs(40 * 60));
      WriteAt(Dest() + "/dest.txt", "d2", t.addSecs(40 * 60));
      // An older copy put back into the destination with its old stamp: both sides' stamps
      // lie before the last run.
      WriteAt(Dest() + "/stale.txt", "v0", t.addSecs(-2 * 3600 - 25 * 60));
      ASSERT_EQ(RunProfileAt(t.addSecs(2 * 3600)), kRunSuccess) << Log().toStdString();

      // both.txt changed on both sides: a double modification, skipped, both edits kept.
      // src.txt and dest.txt changed on one side: copied. stale.txt is copied unless the age
      // filter leaves out pairs unchanged since the last run.
      const char *staleInDest = sinceLastRun ? "/stale.txt=v0" : "/stale.txt=v1";
      EXPECT_EQ(Tree(Src()), QStringList({"/both.txt=s2", "/dest.txt=d2", "/src.txt=s2", "/stale.txt=v1"}));
      EXPECT_EQ(Tree(Dest()), QStringList({"/both.txt=d2", "/dest.txt=d2", "/src.txt=s2", staleInDest}));
      EXPECT_EQ(counters.FilesCopiedForward, sinceLastRun ? 1 : 2);
      EXPECT_EQ(counters.FilesCopiedBackward, 1);
    }
  }
}

}  // namespace
}  // namespace pelmar
