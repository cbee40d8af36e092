/*
 * Tests of the checks RunSteps makes before the destination is made, after it, and after the
 * search, plus the dial-up check, wake-up and eject. Each test sets the run's profile fields on
 * the fixture's `p`, calls one step on `run`, and reads back CancelRun, ErrorCount, the reported
 * keys, matching log lines and the calls the fake `drives` recorded. The fake drives answer from
 * queues and maps (FreeSpaceQueue, Labels, DeadDrives), and the scripted `ui` answers questions
 * from AnswerFor or the per-key AnswersFor lists. Several tests assert the exact order of drive
 * calls, so a change in the order of checks shows up here.
 */
#include <functional>

#include "checkfixture.h"
#include "engine/checks/prerunchecks.h"
#include "engine/run/runsteps.h"
#include "platform/errorcodes.h"
#include "support/memorydestination.h"

namespace pelmar {
namespace {

using PreRunChecksTest = test::CheckFixture;

TEST_F(PreRunChecksTest, PassingChecksReadBothDrivesAndAskNothing) {
  // Asking for the format offer puts OfferFormat between the source's and the destination's
  // free-space reads in the expected call list.
  p.DiskFormat = true;
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_TRUE(ui.Dialogs.empty());
  EXPECT_EQ(drives.Calls, QStringList({"GetFreeSpace " + p.RunSrcDrive, "OfferFormat " + p.RunDestDrive,
                                       "GetFreeSpace " + p.RunDestDrive}));
  EXPECT_GE(p.SrcFreeSpace, 0);
  EXPECT_GE(p.DestFreeSpace, 0);
  EXPECT_FALSE(p.SameDrive);
}

// Each row breaks one check. After Reset, every row must stop the run with exactly one counted
// error, exactly one report under the row's key and exactly one new log line holding the row's
// text.
TEST_F(PreRunChecksTest, EachFailingCheckLogsReportsCountsAndStops) {
  struct Row {
    const char *key;
    std::function<void()> setUp;
    QString logText;
  };
  const QString src = dir.file(QStringLiteral("src"));
  // Rows include: a label with no destination drive, so the disk must be found by that label; a
  // trailing slash on the drive; a delete pattern with no compare pattern, which still counts as
  // nothing to do; and two nested drive texts that resolve to the same tree.
  const std::vector<Row> rows = {
      {"LABELNOTFOUND", [&] { p.RunDestDrive.clear(), p.DiskLabel = QStringLiteral("MONDAY"); },
       QStringLiteral("No disk found with label \"MONDAY\"")},
      {"BADDRIVE", [&] { p.RunSrcDrive = QStringLiteral("relative/src"); },
       QStringLiteral("\"relative/src\" is not a valid drive name")},
      {"BADDRIVE", [&] { p.RunDestDrive += QStringLiteral("/"); }, QStringLiteral("is not a valid drive name")},
      {"BADSERVER", [&] { p.DestType = kDestFtp, p.RunDestServer = QStringLiteral("ftp://host"); },
       QStringLiteral("\"ftp://host\" is not a valid server name")},
      {"BADDIRECTORY", [&] { p.RunDestDirectory = QStringLiteral("/Data"); },
       QStringLiteral("\"/Data\" is not a valid directory name")},
      {"BADARCHIVE", [&] { p.DestType = kDestZip, p.RunDestZipName = QStringLiteral("Backup.zip "); },
       QStringLiteral("\"Backup.zip \" is not a valid archive name")},
      {"NOTHINGTODO", [&] { p.RunSearchDirectories.Clear(); }, QStringLiteral("ERROR: Nothing to do")},
      {"NOTHINGTODO", [&] { p.RunCompareFiles.Clear(), p.RunDeleteFiles.Add(QStringLiteral("*.tmp")); },
       QStringLiteral("ERROR: Nothing to do")},
      {"IDENTICAL", [&] { p.ShortenPaths = 0, p.RunDestDrive = src; },
       QStringLiteral("Source and destination are identical")},
      // Two drive texts that nest: the destination directory of the outer one is the inner one.
      {"IDENTICAL", [&] { p.ShortenPaths = 0, p.RunDestDrive = dir.path(), p.RunDestDirectory = "/src/"; },
       QStringLiteral("Source and destination are identical")},
      {"DRIVENOTREADY", [&] { p.RunSrcDrive = dir.file(QStringLiteral("unplugged")); },
       QStringLiteral("not ready")},
      {"WRONGLABEL", [&] { p.DiskLabel = "MONDAY", drives.Labels[p.RunDestDrive] = QStringLiteral("TUESDAY"); },
       QStringLiteral("Label on destination disk is \"TUESDAY\" but is supposed to be \"MONDAY\"")},
  };
  for (const Row &row : rows) {
    Reset();
    // Answering No makes the unplugged-drive row stop at its first report instead of asking again.
    ui.AnswerFor[QStringLiteral("DRIVENOTREADY")] = kAnswerNo;
    // Counted before setUp, so lines from earlier rows with the same text don't count toward this
    // row's single new line.
    const int logLinesBefore = int(LogWith(row.logText).size());
    row.setUp();
    RunSteps::ChecksBeforeDestination(run);
    EXPECT_TRUE(run.CancelRun) << row.key;
    EXPECT_EQ(run.ErrorCount, 1) << row.key;
    EXPECT_EQ(Reports(), QStringList({QString::fromLatin1(row.key)})) << row.key;
    EXPECT_EQ(LogWith(row.logText).size(), logLinesBefore + 1) << row.key;
    // No drive is touched before the drive checks, none after a failed one.
    const bool drivesAsked = !drives.Calls.isEmpty();
    const QString key = QString::fromLatin1(row.key);
    // Only the not-ready and wrong-label rows get as far as the drives; the name, list and
    // identity checks fail before any drive call is made.
    EXPECT_EQ(drivesAsked, key == "DRIVENOTREADY" || key == "WRONGLABEL") << row.key << drives.Calls.join(", ").toStdString();
  }
}

TEST_F(PreRunChecksTest, IdenticalCatchesALinkToTheSource) {
  // The destination is a link to the source drive, so the paths differ as text; the check reports
  // IDENTICAL anyway, which means it compares the paths after resolving the link.
  ASSERT_TRUE(QFile::link(p.RunSrcDrive, dir.file(QStringLiteral("alias"))));
  p.ShortenPaths = 0;
  p.RunDestDrive = dir.file(QStringLiteral("alias"));
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_EQ(Reports(), QStringList({"IDENTICAL"}));
  // Another destination directory or a variation makes the paths differ.
  ui.Dialogs.clear();
  // Cleared so that the result of the next call reflects only that call.
  run.CancelRun = false;
  p.RunDestDirectory = QStringLiteral("/Backup/");
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_TRUE(ui.Dialogs.empty());
  p.RunDestDirectory = QStringLiteral("/");
  // With the destination directory back at "/", a weekday variation alone is enough to make the
  // paths differ.
  p.Variation = kVariationWeekday;
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_TRUE(ui.Dialogs.empty());
}

TEST_F(PreRunChecksTest, DriveNotReadyIsAskedUntilTheDriveAnswers) {
  const QString src = p.RunSrcDrive;
  // Two not-ready answers are queued for the source's free-space read; each Yes retries it, and
  // the read succeeds once the queue is used up, as the final free-space check shows.
  drives.FreeSpaceQueue[src] = {{kDriveNotReady, win::kNotReady}, {kDriveNotReady, win::kNotReady}};
  ui.AnswersFor[QStringLiteral("DRIVENOTREADY")] = {kAnswerYes, kAnswerYes};
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_EQ(Reports(), QStringList({"DRIVENOTREADY", "DRIVENOTREADY"}));
  // Each retry is counted as an error even though the run goes on, so a run that recovers still
  // ends with ErrorCount 2 here.
  EXPECT_EQ(run.ErrorCount, 2);  // every report is counted
  EXPECT_EQ(LogWith(QStringLiteral("ERROR: Drive ") + src + QStringLiteral(" not ready")).size(), 2);
  EXPECT_GE(p.SrcFreeSpace, 0);
}

TEST_F(PreRunChecksTest, LogonFailureConnectsWithTheLoginFirst) {
  const QString dest = p.RunDestDrive;
  p.RunDestUserName = QStringLiteral("anna");
  p.RunDestPassword = QStringLiteral("secret");
  // With a login already stored, this failure code makes the step connect with that user name and
  // password and read again, without asking anything.
  drives.FreeSpaceQueue[dest] = {{kDriveNotReady, 1326}};
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_TRUE(ui.Dialogs.empty());
  EXPECT_TRUE(drives.Calls.contains("Connect " + dest + " anna secret"));

  // A second logon failure right after the connection is reported.
  run.CancelRun = false;
  // Code 86 is queued twice: the first read makes the step connect, and the second, right after
  // that connection, is reported as DRIVENOTREADY; the No answer then stops the run.
  drives.FreeSpaceQueue[dest] = {{kDriveNotReady, 86}, {kDriveNotReady, 86}};
  ui.AnswerFor[QStringLiteral("DRIVENOTREADY")] = kAnswerNo;
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(Reports(), QStringList({"DRIVENOTREADY"}));
}

TEST_F(PreRunChecksTest, MissingLoginIsAskedForAndWithoutOneTheRunStops) {
  const QString src = p.RunSrcDrive;
  // No login is stored, so the step asks through AskLogin, keeps the answer in the run's source
  // login fields and connects with it.
  drives.FreeSpaceQueue[src] = {{kDriveNotReady, 86}};
  ui.LoginAnswer = true;
  ui.LoginUser = QStringLiteral("bob");
  ui.LoginPassword = QStringLiteral("pw");
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_TRUE(ui.Called(QStringLiteral("AskLogin")));
  EXPECT_EQ(p.RunSrcUserName, QStringLiteral("bob"));
  EXPECT_TRUE(drives.Calls.contains("Connect " + src + " bob pw"));

  // Cancelled: PASSWORD is logged without a report.
  p.RunSrcUserName.clear();
  // Cleared so that the step asks again instead of reusing the login given above.
  p.RunSrcPassword.clear();
  ui.LoginAnswer = false;
  drives.FreeSpaceQueue[src] = {{kDriveNotReady, 86}};
  RunSteps::ChecksBeforeDestination(run);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(run.ErrorCount, 1);
  EXPECT_TRUE(ui.Dialogs.empty());
  EXPECT_EQ(LogWith(QStringLiteral("User name and password required for ") + src).size(), 1);
}

TEST_F(PreRunChecksTest, MidnightQuestion) {
  struct Row {
    const char *name;
    QTime now;
    std::uint8_t ageMode;
    int answer;
    bool asked;
    double offset;
  };
  const Row rows[] = {
      {"yes after midnight", QTime(0, 30), 1, kAnswerYes, true, 1.0},
      {"no after midnight", QTime(0, 30), 1, kAnswerNo, true, 0.0},
      {"after the limit", QTime(2, 0), 1, kAnswerYes, false, 0.0},
      {"no age limit", QTime(0, 30), 0, kAnswerYes, false, 0.0},
      {"absolute age", QTime(0, 30), 2, kAnswerYes, false, 0.0},
  };
  for (const Row &row : rows) {
    // Each row rebuilds the clock and resets DateOffset, so a Yes in one row doesn't carry into
    // the next.
    clock.Set(QDateTime(QDate(2026, 12, 13), row.now));
    p.AgeMode = row.ageMode;
    p.RelativeAge = 0;
    // Only AgeMode 1 asks, and only strictly before MidnightHours: 0:30 is asked, 2:00 is not. Yes
    // sets DateOffset to 1.0 and logs one "past midnight" line; No leaves 0 and logs nothing. No
    // row counts an error.
    p.MidnightHours = 2;
    p.DateOffset = 0;
    ui.Dialogs.clear();
    ui.AnswerFor[QStringLiteral("MIDNIGHT")] = row.answer;
    const qsizetype logged = LogWith(QStringLiteral("past midnight")).size();
    RunSteps::ChecksBeforeDestination(run);
    EXPECT_EQ(!ui.Dialogs.empty(), row.asked) << row.name;
    EXPECT_EQ(p.DateOffset, row.offset) << row.name;
    EXPECT_EQ(LogWith(QStringLiteral("past midnight")).size() - logged, row.offset > 0 ? 1 : 0) << row.name;
    EXPECT_FALSE(run.CancelRun) << row.name;
    EXPECT_EQ(run.ErrorCount, 0) << row.name;
  }
}

TEST_F(PreRunChecksTest, DialUpStopsTheRunOnlyWhenActiveAndForbidden) {
  struct Row {
    bool noDialup;
    int state;
    bool stops;
  };
  // Only the row with dial-up forbidden and state 1 stops; states 0 and -1 pass, and nothing stops
  // when dial-up is allowed.
  const Row rows[] = {{true, 1, true}, {true, 0, false}, {true, -1, false}, {false, 1, false}};
  for (const Row &row : rows) {
    run.CancelRun = false;
    run.ErrorCount = 0;
    p.NoDialup = row.noDialup;
    drives.DialUp = row.state;
    RunSteps::CheckDialUp(run);
    EXPECT_EQ(run.CancelRun, row.stops) << row.noDialup << " " << row.state;
    EXPECT_EQ(run.ErrorCount, row.stops ? 1 : 0);
  }
  // Reports are not cleared between the rows, so this single DIALUPACTIVE also shows that no other
  // row reported.
  EXPECT_EQ(Reports(), QStringList({"DIALUPACTIVE"}));
  EXPECT_EQ(LogWith(QStringLiteral("A dial-up connection is active")).size(), 1);
}

TEST_F(PreRunChecksTest, OverlapOfSearchedTreeAndDestination) {
  struct Row {
    const char *name;
    std::uint8_t destType;
    const char *search;
    const char *destDrive;  // relative to the test directory
    const char *destDir;
    bool overlap;
  };
  // Rows show that overlap is judged on path segments ("/DataBackup/" is not inside "/Data/"),
  // that a search without a wildcard covers only its own directory, that a zip tree inside the
  // archive's folder is allowed, and that an FTP destination never overlaps.
  const Row rows[] = {
      {"destination inside the tree", kDestDirectory, "/Data/*", "src", "/Data/Backup/", true},
      {"no wildcard, another directory", kDestDirectory, "/Data/", "src", "/Data/Backup/", false},
      {"no wildcard, the same directory", kDestDirectory, "/Data/Backup/", "src", "/Data/Backup/", true},
      {"tree inside the destination", kDestDirectory, "/Data/Backup/*", "src", "/Data/", true},
      {"zip: tree inside the archive's folder", kDestZip, "/Data/Backup/*", "src", "/Data/", false},
      {"zip: archive inside the tree", kDestZip, "/Data/*", "src", "/Data/Backup/", true},
      {"wildcard in a middle level", kDestDirectory, "/Data/*/Sub/", "src", "/Data/Backup/", true},
      {"sibling with a common prefix", kDestDirectory, "/Data/*", "src", "/DataBackup/", false},
      {"nested drive texts", kDestDirectory, "/Data/*", "src/Data", "/Backup/", true},
      {"other drive", kDestDirectory, "/Data/*", "dest", "/Data/", false},
      {"ftp", kDestFtp, "/Data/*", "src", "/Data/Backup/", false},
  };
  for (const Row &row : rows) {
    run.CancelRun = false;
    run.ErrorCount = 0;
    // Dialogs are cleared per row, so Reports() holds only the current row's reports.
    ui.Dialogs.clear();
    p.DestType = row.destType;
    p.RunSearchDirectories.Clear();
    p.RunSearchDirectories.Add(QString::fromUtf8(row.search));
    p.RunDestDrive = dir.file(QString::fromUtf8(row.destDrive));
    p.EffectiveDestDir = QString::fromUtf8(row.destDir);
    // An FTP destination logs in after the overlap check; here its destination is made already,
    // so that only the check is seen.
    run.Destination.reset();
    if (row.destType == kDestFtp)
      run.Destination = std::make_unique<test::cMemoryDestination>(std::make_shared<test::cMemoryStore>(), eTimeBase::Utc);
    RunSteps::ChecksAfterDestination(run);
    EXPECT_EQ(run.CancelRun, row.overlap) << row.name;
    EXPECT_EQ(run.ErrorCount, row.overlap ? 1 : 0) << row.name;
    EXPECT_EQ(Reports(), row.overlap ? QStringList({"OVERLAP"}) : QStringList()) << row.name;
  }
  // Six rows expect an overlap, and each one logs exactly one line.
  EXPECT_EQ(LogWith(QStringLiteral("ERROR: Source and destination overlap")).size(), 6);
}

TEST_F(PreRunChecksTest, AfterTheSearchADeadDriveOrIdenticalShortenedPathsStop) {
  drives.DeadDrives[p.RunDestDrive] = win::kNotReady;
  RunSteps::ChecksAfterSearch(run);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(Reports(), QStringList({"DRIVEDEAD"}));
  EXPECT_EQ(LogWith(QStringLiteral("ERROR: Drive ") + p.RunDestDrive + QStringLiteral(" not reachable any more"))
                .size(),
            1);
  // Source is checked before destination, and both are checked even though only the destination is
  // dead.
  EXPECT_EQ(drives.Calls, QStringList({"IsDriveAlive " + p.RunSrcDrive, "IsDriveAlive " + p.RunDestDrive}));

  // FTP: only the source is examined.
  drives.Calls.clear();
  p.DestType = kDestFtp;
  run.CancelRun = false;
  RunSteps::ChecksAfterSearch(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_EQ(drives.Calls, QStringList({"IsDriveAlive " + p.RunSrcDrive}));

  // Shortened paths whose common root is the destination.
  drives.DeadDrives.clear();
  p.DestType = kDestDirectory;
  // Both drives are made the same, so only the shortened common root and the effective destination
  // directory decide the outcome.
  p.RunDestDrive = p.RunSrcDrive;
  p.ShortenPaths = 1;
  p.CommonRoot = QStringLiteral("/Data");
  p.EffectiveDestDir = QStringLiteral("/Data/");
  ui.Dialogs.clear();
  RunSteps::ChecksAfterSearch(run);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(Reports(), QStringList({"IDENTICAL"}));
  run.CancelRun = false;
  ui.Dialogs.clear();
  p.EffectiveDestDir = QStringLiteral("/Data/Sub/");
  // A destination directory below the common root passes; only the root itself is identical.
  RunSteps::ChecksAfterSearch(run);
  EXPECT_FALSE(run.CancelRun);
  EXPECT_TRUE(ui.Dialogs.empty());

  // Shortened paths whose destination holds the common root: its files would land in a folder
  // above them, among files taken for orphans there.
  for (const char *holder : {"/", "/Data"}) {
    // A destination directory of "/" or "/Data" holds the common root "/Data/Sub", and both cases
    // are refused as OVERLAP.
    p.CommonRoot = QStringLiteral("/Data/Sub");
    p.EffectiveDestDir = QString::fromLatin1(holder);
    ui.Dialogs.clear();
    RunSteps::ChecksAfterSearch(run);
    EXPECT_TRUE(run.CancelRun) << holder;
    EXPECT_EQ(Reports(), QStringList({"OVERLAP"})) << holder;
    run.CancelRun = false;
  }
}

TEST_F(PreRunChecksTest, WakeUpAndEject) {
  RunSteps::WakeUp(run);
  // Destination before source; each is connected with an empty user name and password (the two
  // spaces) and then checked for life.
  EXPECT_EQ(drives.Calls, QStringList({"Connect " + p.RunDestDrive + "  ", "IsDriveAlive " + p.RunDestDrive,
                                       "Connect " + p.RunSrcDrive + "  ", "IsDriveAlive " + p.RunSrcDrive}));
  drives.Calls.clear();
  RunSteps::EjectDestination(run);
  EXPECT_EQ(drives.Calls, QStringList({"EjectDrive " + p.RunDestDrive}));
  EXPECT_TRUE(LogWith(QStringLiteral("was not ejected")).isEmpty());
  // A failed eject only logs a line: ErrorCount stays 0.
  drives.EjectFailure = cError::failed(win::kBusy, p.RunDestDrive);
  RunSteps::EjectDestination(run);
  EXPECT_EQ(LogWith(QStringLiteral("Drive ") + p.RunDestDrive + QStringLiteral(" was not ejected")).size(), 1);
  EXPECT_EQ(run.ErrorCount, 0);
}

}  // namespace
}  // namespace pelmar
