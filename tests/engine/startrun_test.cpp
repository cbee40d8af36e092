#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/startrun.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/filetime.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

class cShiftUi : public test::cScriptedRunUi {
 public:
  bool Shift = false;
  // What the window does when the question is answered (its Save command, say).
  std::function<int(cParameters &)> Save;
  bool ShiftHeld() override { return Shift; }
  int AskSaveChanges(cParameters &p) override {
    const int answer = cScriptedRunUi::AskSaveChanges(p);
    return Save ? Save(p) : answer;
  }
};

struct cEntry {
  QString name;  // file name in the test directory, without ".pel"
  std::int32_t condition = kContinueAlways;
};

// Batch runs over profile files on disk. Which profile fails, and how, is decided by its name:
// a profile in `failing` counts an error in its checks, one in `canceling` is stopped there.
class StartRunTest : public ::testing::Test {
 protected:
  StartRunTest() : run(p, ui, clock, env), processes(ui.Calls, false) {
    run.OnStep = [this](int step) {
      if (step != 8) return;
      // The run values of the profile just read, as the expansion step gives them.
      test::MakeRunnableProfile(p, dir.path());
      const QString name = QFileInfo(p.ProfileFileName).completeBaseName();
      ran << name;
      if (failing.contains(name)) run.CountError();
      if (failing.contains(name) || canceling.contains(name)) run.CancelRun = true;
      seen[name] = p;
    };
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
  }

  QString WriteProfile(const QString &name, const std::function<void(cParameters &)> &setup = {}) {
    cParameters profile;
    profile.SetProfileDefaults();
    test::MakeRunnableProfile(profile, dir.path());
    profile.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    profile.ShowPreview = false;
    profile.ShowSummary = 2;
    profile.Event1Sound = profile.Event2Sound = false;
    if (setup) setup(profile);
    const QString path = dir.file(name + QStringLiteral(".pel"));
    EXPECT_TRUE(WriteFile(profile, path, nullptr));
    return path;
  }

  // Writes the batch file and opens it in `p`.
  void OpenBatch(const QList<cEntry> &entries, const std::function<void(cBatchParameters &)> &setup = {}) {
    cParameters batch;
    batch.SetBatchDefaults();
    for (const cEntry &entry : entries) {
      batch.BatchParameters.Profiles.Drives.Add(dir.path());
      batch.BatchParameters.Profiles.Directories.Add(QStringLiteral("/"));
      batch.BatchParameters.Profiles.FileNames.Add(entry.name + QStringLiteral(".pel"), entry.condition);
    }
    if (setup) setup(batch.BatchParameters);
    batchPath = dir.file(QStringLiteral("chain.pbf"));
    ASSERT_TRUE(WriteFile(batch, batchPath, nullptr));
    ASSERT_TRUE(ReadFile(p, batchPath, nullptr));
  }

  cStartOutcome Start() { return StartRun(run, services, kStartByScheduler); }

  test::cTestDir dir;
  cParameters p;
  cShiftUi ui;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(2, 0), Qt::UTC)};
  cFixedEnvironment env;
  cRun run;
  test::cRecordingProcessStarter processes;
  test::cFakeSession session;
  cDispatchServices services{cRunServices{processes}, session, {}, {}};
  QString batchPath;
  QSet<QString> failing, canceling;
  QStringList ran;
  std::map<QString, cParameters> seen;  // the settings each profile ran with
};

TEST_F(StartRunTest, ContinueConditionsDecideWhetherTheChainGoesOn) {
  struct Row {
    const char *name;
    std::int32_t conditionA, conditionB;
    QSet<QString> failing;
    QStringList ran;
    std::uint8_t result;
  };
  const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
  const Row rows[] = {
      {"on success, A succeeds", kContinueOnSuccess, kContinueAlways, {}, {a, b, c}, kRunSuccess},
      {"on success, A fails", kContinueOnSuccess, kContinueAlways, {a}, {a}, kRunErrors},
      {"on failure, A fails", kContinueOnFailure, kContinueAlways, {a}, {a, b, c}, kRunErrors},
      {"on failure, A succeeds", kContinueOnFailure, kContinueAlways, {}, {a}, kRunSuccess},
      {"always, A fails", kContinueAlways, kContinueAlways, {a}, {a, b, c}, kRunErrors},
      {"always, then on success, B fails", kContinueAlways, kContinueOnSuccess, {b}, {a, b}, kRunErrors},
      {"always, then on failure, B fails", kContinueAlways, kContinueOnFailure, {b}, {a, b, c}, kRunErrors},
  };
  for (const QString &name : {a, b, c}) WriteProfile(name);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    OpenBatch({{a, row.conditionA}, {b, row.conditionB}, {c, kContinueAlways}});
    failing = row.failing;
    ran.clear();
    ui.Calls.clear();
    const cStartOutcome outcome = Start();
    EXPECT_TRUE(outcome.Ran);
    EXPECT_EQ(ran, row.ran);
    EXPECT_EQ(outcome.Result, row.result);
    // A run that failed a check and was followed by another entry asks whether to go on.
    EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog BATCHCANCELED")),
              row.failing.isEmpty() || ran.last() == *row.failing.begin() ? 0 : 1);
  }
}

TEST_F(StartRunTest, AnUnreadableEntryIsSkippedAndDoesNotCountAsFailure) {
  WriteProfile(QStringLiteral("a"));
  WriteProfile(QStringLiteral("c"));
  OpenBatch({{QStringLiteral("a")}, {QStringLiteral("missing")}, {QStringLiteral("c")}});
  const cStartOutcome outcome = Start();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
  EXPECT_EQ(outcome.Result, kRunSuccess);
  EXPECT_EQ(ui.CountCalls(QStringLiteral("TimedError Error reading")), 1);
  // The batch's last successful run is the time the batch started, written under its name.
  const std::uint64_t start = FileTimeFromFields(QDate(2026, 12, 13), QTime(2, 0));
  EXPECT_EQ(p.LastSuccessfulRun, start);
  for (const char *name : {"chain.pbf", "a.pel", "c.pel"})
    EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, dir.file(QString::fromLatin1(name))), start) << name;

  // With "continue on success" an unreadable entry ends the chain.
  ran.clear();
  OpenBatch({{QStringLiteral("missing"), kContinueOnSuccess}, {QStringLiteral("a")}});
  EXPECT_EQ(Start().Result, kRunSuccess);
  EXPECT_TRUE(ran.isEmpty());
}

TEST_F(StartRunTest, ABatchFileListedAsAnEntryRunsNothingAndLeavesTheOpenBatchAlone) {
  WriteProfile(QStringLiteral("a"));
  WriteProfile(QStringLiteral("b"));
  // Another batch file, under a profile's name (as the editor stores names).
  cParameters other;
  other.SetBatchDefaults();
  other.BatchParameters.Profiles.Drives.Add(dir.path());
  other.BatchParameters.Profiles.Directories.Add(QStringLiteral("/"));
  other.BatchParameters.Profiles.FileNames.Add(QStringLiteral("b.pel"), kContinueOnFailure);
  other.BatchParameters.AutoShutdown = 1;
  const QString otherPath = dir.file(QStringLiteral("other.pel"));
  ASSERT_TRUE(WriteFile(other, otherPath, nullptr));

  OpenBatch({{QStringLiteral("a")}, {QStringLiteral("other")}, {QStringLiteral("b")}},
            [](cBatchParameters &b) { b.ShowSummary = 1; });
  const cBatchParameters before = p.BatchParameters;
  const cStartOutcome outcome = Start();
  // Neither the profile read before it nor any default profile runs in its place.
  EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(ui.CountCalls(QStringLiteral("TimedError Error reading")), 1);
  EXPECT_EQ(outcome.Result, kRunSuccess);
  // The open batch keeps its entries, settings and names, and its wishes count.
  EXPECT_EQ(p.BatchParameters.Profiles.FileNames, before.Profiles.FileNames);
  EXPECT_EQ(p.BatchParameters.Profiles.Drives, before.Profiles.Drives);
  EXPECT_EQ(p.BatchParameters.ShowSummary, 1);
  EXPECT_EQ(p.BatchParameters.AutoShutdown, 0);
  EXPECT_TRUE(session.Actions.empty());
  EXPECT_EQ(p.FileKind, kFileBatch);
  EXPECT_EQ(p.BatchFileName, batchPath);
  EXPECT_EQ(p.CurrentFileName, batchPath);
  EXPECT_EQ(p.ProgrammParameters.LastFile, batchPath);
  EXPECT_NE(ReadLastSuccessfulRunOf(p.OptionsFile, batchPath), 0u);
  EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, otherPath), 0u);

  // With "continue on success" it ends the chain like any entry that cannot be read.
  ran.clear();
  OpenBatch({{QStringLiteral("other"), kContinueOnSuccess}, {QStringLiteral("a")}});
  Start();
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_EQ(p.BatchParameters.Profiles.Count(), 2);
}

TEST_F(StartRunTest, AProfileSavedDuringTheBatchLeavesTheBatchTheOpenFile) {
  WriteProfile(QStringLiteral("a"), [](cParameters &profile) { profile.ShowPreview = true; });
  WriteProfile(QStringLiteral("b"));
  QFile source(dir.file(QStringLiteral("src/new.txt")));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.write("new");
  source.close();
  // The preview changes the profile; the save question that follows is answered by saving it,
  // as the window's Save command does (to CurrentFileName, which the run points at the profile).
  ui.OnPreview = [](cRun &r) {
    r.P.Verify = true;
    r.P.Modified = true;
  };
  ui.Save = [](cParameters &profile) {
    EXPECT_TRUE(WriteFile(profile, profile.CurrentFileName, nullptr));
    return kAnswerYes;
  };
  OpenBatch({{QStringLiteral("a")}, {QStringLiteral("b")}});
  const cStartOutcome outcome = Start();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(outcome.Result, kRunSuccess);
  EXPECT_EQ(ui.CountCalls(QStringLiteral("AskSaveChanges")), 1);
  // The profile was saved where it came from.
  cParameters saved;
  ASSERT_TRUE(ReadFile(saved, dir.file(QStringLiteral("a.pel")), nullptr));
  EXPECT_TRUE(saved.Verify);
  // The later entry still ran from the batch, and the batch is the open (and last) file.
  EXPECT_EQ(seen.at(QStringLiteral("b")).BatchFileName, batchPath);
  EXPECT_EQ(p.BatchFileName, batchPath);
  EXPECT_EQ(p.CurrentFileName, batchPath);
  EXPECT_EQ(p.ProgrammParameters.LastFile, batchPath);
  EXPECT_NE(ReadLastSuccessfulRunOf(p.OptionsFile, batchPath), 0u);
}

TEST_F(StartRunTest, NoLastSuccessfulRunForTheBatchAfterAFailure) {
  WriteProfile(QStringLiteral("a"));
  WriteProfile(QStringLiteral("b"));
  OpenBatch({{QStringLiteral("a")}, {QStringLiteral("b")}});
  p.LastSuccessfulRun = 5;
  failing = {QStringLiteral("b")};
  EXPECT_EQ(Start().Result, kRunErrors);
  EXPECT_EQ(p.LastSuccessfulRun, 5u);  // the batch's own, although profile a's was read
  EXPECT_EQ(ReadLastSuccessfulRunOf(p.OptionsFile, batchPath), 0u);
  EXPECT_NE(ReadLastSuccessfulRunOf(p.OptionsFile, dir.file(QStringLiteral("a.pel"))), 0u);
}

TEST_F(StartRunTest, AnEmptyBatchIsReportedAndNothingRuns) {
  OpenBatch({}, [](cBatchParameters &b) {
    b.AutoShutdown = 1;
    b.AutoExit = true;
  });
  const cStartOutcome outcome = Start();
  EXPECT_FALSE(outcome.Ran);
  EXPECT_FALSE(outcome.ExitWished);
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog BATCHEMPTY")), 1);
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_TRUE(session.Actions.empty());
}

TEST_F(StartRunTest, ACanceledRunAsksWhetherToCancelTheBatch) {
  for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) WriteProfile(name);
  canceling = {QStringLiteral("a")};

  OpenBatch({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
  ui.AnswerFor[QStringLiteral("BATCHCANCELED")] = kAnswerYes;
  cStartOutcome outcome = Start();
  EXPECT_EQ(ran, QStringList{QStringLiteral("a")});
  EXPECT_EQ(outcome.Result, kRunCanceled);
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog BATCHCANCELED")), 1);

  ran.clear();
  ui.Calls.clear();
  ui.AnswerFor[QStringLiteral("BATCHCANCELED")] = kAnswerNo;
  outcome = Start();
  // The question is asked once; the runs after it start with CancelRun clear.
  EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(ui.CountCalls(QStringLiteral("MessageDialog BATCHCANCELED")), 1);
  EXPECT_EQ(outcome.Result, kRunErrors);  // not every entry succeeded
}

TEST_F(StartRunTest, BatchOverridesChecksAndProblemReportsButNotTheRest) {
  WriteProfile(QStringLiteral("a"), [](cParameters &profile) {
    profile.ShowPreview = true;
    profile.ShowSummary = 2;
    profile.Problem1Message = profile.Problem2Sound = profile.Problem4Message = true;
    profile.Problem3Beep = true;
    profile.Problem3File = QStringLiteral("/sounds/own.wav");
  });
  OpenBatch({{QStringLiteral("a")}}, [](cBatchParameters &b) {
    b.OverrideChecks = true;
    b.ShowPreview = false;
    b.ShowSummary = 1;
    b.OverrideProblems = true;
    b.Problem1Message = b.Problem2Sound = b.Problem4Message = false;
  });
  Start();
  ASSERT_EQ(ran, QStringList{QStringLiteral("a")});
  const cParameters &inRun = seen.at(QStringLiteral("a"));
  EXPECT_FALSE(inRun.ShowPreview);
  EXPECT_EQ(inRun.ShowSummary, 1);
  EXPECT_FALSE(inRun.Problem1Message);
  EXPECT_FALSE(inRun.Problem2Sound);
  EXPECT_FALSE(inRun.Problem4Message);
  EXPECT_TRUE(inRun.Problem1Sound);  // the batch's own value, true
  EXPECT_TRUE(inRun.Problem3Beep);   // beep and sound file stay the profile's
  EXPECT_EQ(inRun.Problem3File, QStringLiteral("/sounds/own.wav"));
  EXPECT_TRUE(inRun.BatchRunning);

  // Without the overrides the profile keeps its own.
  ran.clear();
  OpenBatch({{QStringLiteral("a")}});
  Start();
  EXPECT_TRUE(seen.at(QStringLiteral("a")).ShowPreview);
  EXPECT_TRUE(seen.at(QStringLiteral("a")).Problem1Message);
}

TEST_F(StartRunTest, TheBatchStaysTheOpenFile) {
  WriteProfile(QStringLiteral("a"), [](cParameters &profile) { profile.Verify = true; });
  OpenBatch({{QStringLiteral("a")}}, [](cBatchParameters &b) { b.ShowSummary = 1; });
  p.Modified = true;
  Start();
  EXPECT_EQ(p.FileKind, kFileBatch);
  EXPECT_EQ(p.CurrentFileName, batchPath);
  EXPECT_EQ(p.BatchFileName, batchPath);
  EXPECT_FALSE(p.Untitled);
  EXPECT_TRUE(p.Modified);
  EXPECT_FALSE(p.Converted);
  EXPECT_FALSE(p.BatchRunning);
  EXPECT_EQ(p.BatchParameters.Profiles.Count(), 1);
  EXPECT_EQ(p.BatchParameters.ShowSummary, 1);
  EXPECT_TRUE(p.Verify);  // the last profile read stays
}

TEST_F(StartRunTest, AProfileRunsOnceOutsideABatch) {
  const QString path = WriteProfile(QStringLiteral("single"));
  ASSERT_TRUE(ReadFile(p, path, nullptr));
  failing = {QStringLiteral("single")};
  const cStartOutcome outcome = Start();
  EXPECT_TRUE(outcome.Ran);
  EXPECT_EQ(outcome.Result, kRunErrors);
  EXPECT_EQ(ran, QStringList{QStringLiteral("single")});
  EXPECT_FALSE(ui.Called(QStringLiteral("MessageDialog BATCH")));
  EXPECT_EQ(p.FileKind, kFileProfile);
}

TEST_F(StartRunTest, ExitAndShutdownWishesUnlessShiftIsHeld) {
  struct Row {
    std::int32_t autoShutdown;
    bool autoExit;
    bool shift;
    std::vector<std::uint32_t> actions;
    bool exitWished;
  };
  const Row rows[] = {
      {0, false, false, {}, false},
      {1, false, false, {kExitShutDown}, false},
      {2, true, false, {kExitLogOff}, true},
      {3, false, false, {kExitRestart}, false},
      {1, true, true, {}, false},
  };
  const QString path = WriteProfile(QStringLiteral("single"));
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << "AutoShutdown " << row.autoShutdown << " shift " << row.shift);
    ASSERT_TRUE(ReadFile(p, path, nullptr));
    p.AutoShutdown = row.autoShutdown;
    p.AutoExit = row.autoExit;
    ui.Shift = row.shift;
    session.Actions.clear();
    const cStartOutcome outcome = Start();
    EXPECT_EQ(session.Actions, row.actions);
    EXPECT_EQ(outcome.ExitWished, row.exitWished);
  }
  // A batch file's own wishes count, not those of the profiles it runs.
  OpenBatch({{QStringLiteral("single")}}, [](cBatchParameters &b) { b.AutoShutdown = 3; });
  ui.Shift = false;
  session.Actions.clear();
  Start();
  EXPECT_EQ(session.Actions, std::vector<std::uint32_t>{kExitRestart});
}

TEST_F(StartRunTest, AModifiedFileThatWishesToExitAsksToSaveFirst) {
  const QString path = WriteProfile(QStringLiteral("single"));
  struct Row {
    int answer;
    bool ran;
  };
  for (const Row row : {Row{kAnswerCancel, false}, Row{kAnswerNo, true}}) {
    ASSERT_TRUE(ReadFile(p, path, nullptr));
    p.AutoExit = true;
    p.Modified = true;
    ui.SaveAnswer = row.answer;
    ui.Calls.clear();
    ran.clear();
    const cStartOutcome outcome = Start();
    EXPECT_EQ(ui.CountCalls(QStringLiteral("AskSaveChanges")), 1);
    EXPECT_EQ(outcome.Ran, row.ran);
    EXPECT_EQ(ran.size(), row.ran ? 1 : 0);
    EXPECT_EQ(p.Modified, !row.ran);  // declining to save still clears it
    EXPECT_EQ(outcome.ExitWished, row.ran);
  }
}

}  // namespace
}  // namespace pelmar
