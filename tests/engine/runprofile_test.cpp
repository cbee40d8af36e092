/*
 * Runs RunProfile end to end on a fixture that builds one cRun from a parameter set, a scripted ui
 * that also records its waits, a fixed clock and environment, and a recording process starter that
 * writes into the ui's call list. Process starts, ui calls, sleeps and two step markers therefore
 * land in one ordered list of strings, and CallsOf filters it so a test can assert the order of
 * one kind of event. The OnStep hook marks steps 2 and 34 around the run. When failAtChecks is
 * set, the hook also counts an error and cancels at step 8, which is how tests make a run fail.
 * Commands the run starts are not waited for, so WaitForLine polls their output files.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimeZone>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/runprofile.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/filetime.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// The scripted ui, with the waits recorded in the same list as every other call.
class cWaitRecordingUi : public test::cScriptedRunUi {
 public:
  // Records the wait instead of sleeping, so the test runs without delay; a two-second pause in
  // the first test shows as two "Sleep 1000" entries.
  void Sleep(int milliseconds) override { Calls << QStringLiteral("Sleep %1").arg(milliseconds); }
};

// Waits until `path` holds a whole line (the commands run on their own, without being waited
// for) and returns its text; gives up after a generous time, which then fails the comparison.
QString WaitForLine(const QString &path) {
  // The 30-second bound only matters on failure; a working script writes its line within
  // milliseconds.
  QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QString text = QString::fromUtf8(file.readAll());
      // Only a trailing newline counts as finished, because the script writes the bracketed
      // arguments first and the newline last, so half-written output is read again.
      if (text.endsWith(u'\n')) return text;
    }
    QThread::msleep(20);
  }
  // This placeholder never equals an expected line, so a script that never ran fails the
  // comparison and names the file, rather than hanging the test.
  return QStringLiteral("<nothing written to %1>").arg(path);
}

class RunProfileTest : public ::testing::Test {
 protected:
  // The fields are declared so that p, ui, clock and env are built before run uses them, and
  // processes before services; reordering the fields would hand these constructors unbuilt
  // objects.
  RunProfileTest() : run(p, ui, clock, env), processes(ui.Calls, true) {
    p.Clock = &clock;
    p.Env = &env;
    // The defaults come first so that the runnable-profile helper and the settings below are laid
    // over them.
    p.SetProfileDefaults();
    test::MakeRunnableProfile(p, dir.path());
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    p.ShowSummary = 2;  // never, unless a test asks for it
    p.Event1Sound = p.Event2Sound = false;
    // Steps 2 and 34 are written into the call list as markers, so tests can check that commands
    // and event windows fall before or after the run proper.
    run.OnStep = [this](int step) {
      if (step == 2 || step == 34) ui.Calls << QStringLiteral("Step %1").arg(step);
      if (step == 8 && failAtChecks) {
        // Counting an error and then cancelling is what turns Run() into kRunErrors in the summary
        // and last-run tests.
        run.CountError();
        run.CancelRun = true;
      }
    };
    // The options file lives in the temporary directory, so ReadLastSuccessfulRunOf reads only
    // what these runs wrote.
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
  }

  std::uint8_t Run(std::uint8_t condition = kNoBatchCondition) { return RunProfile(run, services, condition, 0, false); }

  // The calls whose text begins with one of the prefixes, in order.
  QStringList CallsOf(const QStringList &prefixes) const {
    QStringList picked;
    for (const QString &call : ui.Calls)
      for (const QString &prefix : prefixes)
        if (call.startsWith(prefix)) {
          picked << call;
          break;
        }
    return picked;
  }

  test::cTestDir dir;
  cParameters p;
  cWaitRecordingUi ui;
  // The same instant is turned into a file time in the last-successful-run test and compared with
  // what the run stored.
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(1, 30, 15), Qt::UTC)};
  cFixedEnvironment env;
  cRun run;
  test::cRecordingProcessStarter processes;
  cRunServices services{processes};
  bool failAtChecks = false;
};

TEST_F(RunProfileTest, CommandsRunInOrderAroundTheRunAndAFailingOneDoesNotStopIt) {
  // A script that appends its arguments after the first (the output file) as "[a][b]".
  const QString script = dir.file(QStringLiteral("append.sh"));
  {
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("out=$1; shift; for a in \"$@\"; do printf '[%s]' \"$a\" >> \"$out\"; done; echo >> \"$out\"\n");
  }
  env.Set(QStringLiteral("PELMAR_WORD"), QStringLiteral("expanded"));
  const QString before = dir.file(QStringLiteral("before.txt"));
  const QString after = dir.file(QStringLiteral("after.txt"));
  // %PELMAR_WORD% is replaced from env, and inside quotes a doubled quote gives one literal quote,
  // so "a """quoted""" word" arrives as the single argument a "quoted" word.
  p.BeforeCommands.Add(QStringLiteral("/bin/sh %1 %2 \"one two\" %PELMAR_WORD% \"a \"\"\"quoted\"\"\" word\"")
                           .arg(script, before));
  // A blank command carrying a delay of 2 only waits, which shows as two one-second sleeps.
  p.BeforeCommands.Add(QString(), 2);
  // The missing program is tried as a start and then as an open; the run still ends in success and
  // the after command still starts.
  p.BeforeCommands.Add(QStringLiteral("/nonexistent/program \"x y\""));
  p.AfterCommands.Add(QStringLiteral("/bin/sh %1 %2 done").arg(script, after));

  EXPECT_EQ(Run(), kRunSuccess);
  const QStringList expected{
      QStringLiteral("Start /bin/sh|%1|%2|one two|expanded|a \"quoted\" word").arg(script, before),
      QStringLiteral("Sleep 1000"),
      QStringLiteral("Sleep 1000"),
      QStringLiteral("Start /nonexistent/program|x y"),
      QStringLiteral("Open /nonexistent/program \"x y\""),
      QStringLiteral("Step 2"),
      QStringLiteral("Step 34"),
      QStringLiteral("Start /bin/sh|%1|%2|done").arg(script, after),
  };
  EXPECT_EQ(CallsOf({QStringLiteral("Start"), QStringLiteral("Sleep"), QStringLiteral("Open"),
                     QStringLiteral("Step 2"), QStringLiteral("Step 34")}),
            expected);
  // The programs really ran, with the arguments as split, and no shell of ours in between.
  EXPECT_EQ(WaitForLine(before), QStringLiteral("[one two][expanded][a \"quoted\" word]\n"));
  EXPECT_EQ(WaitForLine(after), QStringLiteral("[done]\n"));
}

// A zero or negative delay and a command of only spaces must neither sleep nor start anything.
TEST_F(RunProfileTest, ADelayOfNoSecondsAndABlankCommandDoNothing) {
  p.BeforeCommands.Add(QString(), 0);
  p.BeforeCommands.Add(QString(), -5);
  p.BeforeCommands.Add(QStringLiteral("   "));
  EXPECT_EQ(Run(), kRunSuccess);
  EXPECT_EQ(CallsOf({QStringLiteral("Start"), QStringLiteral("Sleep"), QStringLiteral("Open")}), QStringList());
}

TEST_F(RunProfileTest, EventsFrameTheCommandsAndTheRun) {
  p.Event1Message = true;
  p.Event1File2 = QStringLiteral("/msg/%PELMAR_WORD%-start.rtf");
  p.Event1Sound = true;
  p.Event1Beep = true;
  p.Event2Message = true;
  p.Event2File2 = QStringLiteral("/msg/finish.rtf");
  p.Event2Sound = false;
  p.BeforeCommands.Add(QString(), 1);
  env.Set(QStringLiteral("PELMAR_WORD"), QStringLiteral("job"));
  // UseCount rises by one for each run.
  const std::int32_t uses = p.UseCount;
  EXPECT_EQ(Run(), kRunSuccess);
  EXPECT_EQ(p.UseCount, uses + 1);
  // The windows of the previous run go first; then the run-started window frames the commands
  // and the run, and the run-finished window follows.
  EXPECT_EQ(CallsOf({QStringLiteral("ReleaseEventWindows"), QStringLiteral("EventMessage"), QStringLiteral("Beep"),
                     QStringLiteral("Sleep"), QStringLiteral("Step 2"), QStringLiteral("Step 34")}),
            (QStringList{QStringLiteral("ReleaseEventWindows"), QStringLiteral("EventMessage started /msg/job-start.rtf"),
                         QStringLiteral("Beep"), QStringLiteral("Sleep 1000"), QStringLiteral("Step 2"),
                         QStringLiteral("Step 34"), QStringLiteral("EventMessage finished /msg/finish.rtf")}));
}

// From the rows: with 0 the summary always shows and ticking it turns a failed run into a success.
// With 1 it shows only after a failure, where ticking still counts. With 2 it never shows and the
// failure stands.
TEST_F(RunProfileTest, SummaryIsShownAsTheSettingSaysAndMayCountTheRunAsSuccess) {
  struct Row {
    std::int32_t showSummary;
    bool fail;
    bool ticked;
    bool shown;
    std::uint8_t result;
  };
  const Row rows[] = {
      {0, false, false, true, kRunSuccess},  {0, true, false, true, kRunErrors},
      {0, true, true, true, kRunSuccess},    {1, false, true, false, kRunSuccess},
      {1, true, true, true, kRunSuccess},    {1, true, false, true, kRunErrors},
      {2, true, true, false, kRunErrors},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << "ShowSummary " << row.showSummary << " fail " << row.fail << " ticked "
                                    << row.ticked);
    // The fixture is reused across rows, so the list is cleared each time; otherwise counts and
    // indexOf would see earlier runs.
    ui.Calls.clear();
    p.ShowSummary = row.showSummary;
    failAtChecks = row.fail;
    ui.SummaryCountsAsSuccess = row.ticked;
    EXPECT_EQ(Run(), row.result);
    EXPECT_EQ(ui.CountCalls(QStringLiteral("ShowSummary")), row.shown ? 1 : 0);
    if (row.shown) {  // the tray's Cancel is off while the dialog is open
      // mid(index - 1, 3) takes the call before the dialog, the dialog and the call after it.
      EXPECT_EQ(ui.Calls.mid(ui.Calls.indexOf(QStringLiteral("ShowSummary")) - 1, 3),
                (QStringList{QStringLiteral("SetTrayCancelEnabled 0"), QStringLiteral("ShowSummary"),
                             QStringLiteral("SetTrayCancelEnabled 1")}));
    }
  }
}

TEST_F(RunProfileTest, SummaryRowsFollowTheOptions) {
  // The US English locale gives the grouped "12,345".
  p.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  run.Counters.FilePairsExamined = 12345;
  run.Counters.FilesCopiedForward = 3;
  run.ErrorCount = 2;
  // With no directory creation, no verification and no error verification, the rows for created
  // directories, compared pairs and unconfirmed errors are absent. TransferOwner and Retry 1 bring
  // in the property and retry rows.
  p.CreateSrcDirs = p.CreateDestDirs = p.CreateAllSrcDirs = p.CreateAllDestDirs = false;
  p.DeleteEmptyDestDirs = true;
  p.Verify = false;
  p.TransferOwner = true;
  p.VerifyErrors = false;
  p.Retry = 1;
  const QStringList expected{
      QStringLiteral("Directory pairs searched: 0"),     QStringLiteral("File pairs examined: 12,345"),
      QStringLiteral("Files copied forward: 3"),         QStringLiteral("Files copied backward: 0"),
      QStringLiteral("File pairs skipped: 0"),           QStringLiteral("Single files deleted: 0"),
      QStringLiteral("Empty directories deleted: 0"),    QStringLiteral("Properties transferred forward: 0"),
      QStringLiteral("Properties transferred backward: 0"), QStringLiteral("Automatic retries: 0"),
      QStringLiteral("Errors: 2"),
  };
  EXPECT_EQ(SummaryRows(run), expected);
  // Flipping those options swaps the sets: the created, compared and unconfirmed rows appear, and
  // the property and retry rows go.
  p.Verify = p.VerifyErrors = p.CreateDestDirs = true;
  p.TransferOwner = false;
  p.Retry = 0;
  const QStringList other = SummaryRows(run);
  EXPECT_TRUE(other.contains(QStringLiteral("Directories created: 0")));
  EXPECT_TRUE(other.contains(QStringLiteral("File pairs compared successfully: 0")));
  EXPECT_TRUE(other.contains(QStringLiteral("Errors not confirmed: 0")));
  EXPECT_FALSE(other.join(u'\n').contains(QStringLiteral("Properties")));
  EXPECT_FALSE(other.join(u'\n').contains(QStringLiteral("retries")));
}

TEST_F(RunProfileTest, ASuccessIsRecordedWithTheLocalStartTimeUnlessUntitled) {
  const std::uint64_t start = FileTimeFromFields(QDate(2026, 12, 13), QTime(1, 30, 15));
  p.Untitled = false;
  p.ProfileFileName = QStringLiteral("/jobs/daily.pel");
  EXPECT_EQ(Run(), kRunSuccess);
  EXPECT_EQ(p.LastSuccessfulRun, start);
  EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, p.ProfileFileName), start);

  // A failed run at a later time must leave both the stored value and the options file at the
  // first start.
  clock.Set(QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
  failAtChecks = true;
  EXPECT_EQ(Run(), kRunErrors);
  EXPECT_EQ(p.LastSuccessfulRun, start);
  EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, p.ProfileFileName), start);

  failAtChecks = false;
  // For an untitled profile the time is set only on the object, so the options file has nothing
  // under the new name and reads 0.
  p.Untitled = true;
  p.ProfileFileName = QStringLiteral("/jobs/new.pel");
  const std::uint64_t later = FileTimeFromFields(QDate(2026, 12, 14), QTime(8, 0));
  EXPECT_EQ(Run(), kRunSuccess);
  EXPECT_EQ(p.LastSuccessfulRun, later);  // kept in the object, not written anywhere
  EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, p.ProfileFileName), 0u);
}

TEST_F(RunProfileTest, RunListsAreEmptyBeforeAndAfterTheRun) {
  p.LeafFolders.Add(QStringLiteral("/stale/"));
  p.PropertyFolders.Add(QStringLiteral("/stale/"));
  bool emptyInRun = false;
  // Replacing OnStep drops the fixture's markers and its failure switch for this test.
  run.OnStep = [&](int step) {
    if (step == 2) emptyInRun = p.LeafFolders.IsEmpty() && p.PropertyFolders.IsEmpty();
    // Something added during the run must be gone once Run() returns.
    if (step == 15) p.LeafDestFolders.Add(QStringLiteral("/found/"));
  };
  EXPECT_EQ(Run(), kRunSuccess);
  EXPECT_TRUE(emptyInRun);
  EXPECT_TRUE(p.LeafDestFolders.IsEmpty());
  EXPECT_TRUE(p.LeafFolders.IsEmpty());
}

}  // namespace
}  // namespace pelmar
