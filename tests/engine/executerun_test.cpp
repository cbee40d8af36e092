/*
 * Tests ExecuteRun, which drives a cRun through numbered steps and returns a result code. The
 * fixture hooks cRun::OnStep to record each step it reaches and to run any action registered in
 * atStep for that step. A test can therefore cancel, add a candidate, count an error or throw at a
 * chosen point. The checks cover the steps visited, the result given by cancel and error counts,
 * how the key cache is emptied, the preview and save questions, and how command-line switches
 * override the touch settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/runcopies.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/runnableprofile.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

class ExecuteRunTest : public ::testing::Test {
 protected:
  // run is built from p, ui, clock and env before the constructor body fills in the profile, so p
  // is only configured afterwards. dir is declared first, so its path exists when
  // MakeRunnableProfile needs it.
  ExecuteRunTest() : run(p, ui, clock, env) {
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
    test::MakeRunnableProfile(p, dir.path());
    // Records the step before running its action. An action that throws therefore still leaves its
    // step in the list.
    run.OnStep = [this](int step) {
      steps.push_back(step);
      if (auto action = atStep.find(step); action != atStep.end()) action->second();
    };
  }

  std::uint8_t Execute(bool askSave = false) { return ExecuteRun(run, kNoBatchCondition, 0, askSave); }
  bool Visited(int step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
  // In these tests a candidate is what makes the run reach the preview.
  void AddCandidate() {
    cCandidate c;
    c.setName(QStringLiteral("a"), QStringLiteral(".txt"));
    c.setAction(kForward);
    run.Candidates.push_back(c);
  }

  test::cTestDir dir;
  cParameters p;
  test::cScriptedRunUi ui;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  cFixedEnvironment env;
  cRun run;
  std::vector<int> steps;
  std::map<int, std::function<void()>> atStep;
};

// With no candidates the run passes steps 2 to 31 and then 33 and 34, each exactly once. Step 32
// is skipped and no preview is shown.
TEST_F(ExecuteRunTest, VisitsEveryStepOnceInOrder) {
  EXPECT_EQ(Execute(), kRunSuccess);
  std::vector<int> expected;
  for (int step = 2; step <= 31; ++step) expected.push_back(step);
  expected.push_back(33);
  expected.push_back(34);
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(run.NothingToProcess);  // the empty search found nothing
  EXPECT_FALSE(ui.Called(QStringLiteral("ShowPreview")));
}

// Each row builds its own parameters, UI and run so that no state carries over between rows, and
// step 8 sets the flags. Cancel alone gives kRunCanceled, while any error count gives kRunErrors
// even when the run was also canceled.
TEST_F(ExecuteRunTest, ResultFollowsCancelAndErrors) {
  struct Row {
    const char *name;
    bool cancel;
    int errors;
    std::uint8_t result;
  };
  const Row rows[] = {
      {"clean", false, 0, kRunSuccess},
      {"canceled", true, 0, kRunCanceled},
      {"failed check", true, 1, kRunErrors},
      {"errors without cancel", false, 2, kRunErrors},
  };
  for (const Row &row : rows) {
    cParameters params;
    params.SetProfileDefaults();
    test::MakeRunnableProfile(params, dir.path());
    test::cScriptedRunUi scripted;
    cRun r(params, scripted, clock, env);
    r.OnStep = [&](int step) {
      if (step != 8) return;
      r.CancelRun = row.cancel;
      r.ErrorCount += row.errors;
    };
    EXPECT_EQ(ExecuteRun(r, kNoBatchCondition, 0, false), row.result) << row.name;
  }
}

// A cancel at step 8 means no preview is shown and the nothing-found flag stays false. Steps 31
// and 34 still run to close the run.
TEST_F(ExecuteRunTest, CancelSkipsLaterWorkButEndsTheRun) {
  atStep[8] = [this] { run.CancelRun = true; };
  atStep[15] = [this] { AddCandidate(); };
  EXPECT_EQ(Execute(), kRunCanceled);
  EXPECT_FALSE(ui.Called(QStringLiteral("ShowPreview")));
  EXPECT_FALSE(run.NothingToProcess);  // the "nothing found" step did not run either
  EXPECT_TRUE(Visited(31));
  EXPECT_TRUE(Visited(34));
}

// An exception at step 15 counts as one error and jumps past steps 16 to 31 to the closing steps
// 33 and 34. Those closing steps still empty the key cache that step 14 filled.
TEST_F(ExecuteRunTest, UnexpectedFailureEndsWithErrorsAndWipesTheKey) {
  atStep[14] = [this] { p.KeyCache = QByteArray("secret key"); };
  atStep[15] = [] { throw std::runtime_error("disk exploded"); };
  EXPECT_EQ(Execute(), kRunErrors);
  EXPECT_EQ(run.ErrorCount, 1);
  EXPECT_FALSE(Visited(16));
  EXPECT_FALSE(Visited(31));
  EXPECT_TRUE(Visited(33));
  EXPECT_TRUE(Visited(34));
  // Wiped and emptied: a later retrieval outside a run must ask for the key again.
  EXPECT_TRUE(p.KeyCache.isEmpty());
}

// The leftover key is gone by the time step 15 sees the cache, and the key set during the run is
// gone again afterwards.
TEST_F(ExecuteRunTest, KeyIsEmptiedAtTheStartAndWipedAtTheEnd) {
  p.KeyCache = QByteArray("left over");
  QByteArray atSearch;
  atStep[15] = [&] {
    atSearch = p.KeyCache;
    p.KeyCache = QByteArray("run key");
  };
  Execute();
  EXPECT_TRUE(atSearch.isEmpty());
  EXPECT_TRUE(p.KeyCache.isEmpty());
}

// Canceling the preview gives kRunCanceled, and the tray cancel is disabled before the preview and
// enabled again after it. If an error was counted at step 10, the same answer gives kRunErrors
// instead.
TEST_F(ExecuteRunTest, PreviewCancelGivesOneOrTwo) {
  atStep[15] = [this] { AddCandidate(); };
  ui.PreviewAnswer = kAnswerCancel;
  EXPECT_EQ(Execute(), kRunCanceled);
  EXPECT_TRUE(ui.Called(QStringLiteral("ShowPreview")));
  EXPECT_EQ(ui.Calls.filter(QStringLiteral("SetTrayCancelEnabled")),
            QStringList({QStringLiteral("SetTrayCancelEnabled 0"), QStringLiteral("SetTrayCancelEnabled 1")}));

  test::cScriptedRunUi scripted;
  scripted.PreviewAnswer = kAnswerCancel;
  cRun r(p, scripted, clock, env);
  r.OnStep = [&](int step) {
    if (step == 10) r.CountError();
    if (step == 15) r.Candidates.push_back(cCandidate{});
  };
  EXPECT_EQ(ExecuteRun(r, kNoBatchCondition, 0, false), kRunErrors);
}

// With askSave set and the profile modified, the save question comes after the preview; canceling
// it gives kRunCanceled and leaves Modified set. The second run reuses p with the scripted UI's
// default answers and ends with Modified cleared.
TEST_F(ExecuteRunTest, SaveQuestionAfterPreviewWhenTheProgramExits) {
  atStep[15] = [this] { AddCandidate(); };
  p.Modified = true;
  ui.SaveAnswer = kAnswerCancel;
  EXPECT_EQ(Execute(/*askSave=*/true), kRunCanceled);
  EXPECT_TRUE(ui.Called(QStringLiteral("AskSaveChanges")));
  EXPECT_TRUE(p.Modified);

  test::cScriptedRunUi scripted;
  cRun r(p, scripted, clock, env);
  r.OnStep = [&](int step) {
    if (step == 15) r.Candidates.push_back(cCandidate{});
  };
  EXPECT_EQ(ExecuteRun(r, kNoBatchCondition, 0, true), kRunSuccess);
  EXPECT_FALSE(p.Modified);  // answered No: the question is not asked again after the run
}

// The switch applied is chosen by precedence, not by its position on the command line: "/sync" and
// "/backup" both win over "/restore". Matching ignores case but needs the leading slash. "/backup"
// turns off touching the source and "/restore" turns off touching the destination.
TEST(TouchOverride, FirstSwitchInPrecedenceWins) {
  struct Row {
    QStringList commandLine;
    QString applied;
    bool src, dest;
  };
  const Row rows[] = {
      {{}, {}, true, true},
      {{QStringLiteral("/backup")}, QStringLiteral("/backup"), false, true},
      {{QStringLiteral("/restore")}, QStringLiteral("/restore"), true, false},
      {{QStringLiteral("/restore"), QStringLiteral("/sync")}, QStringLiteral("/sync"), true, true},
      {{QStringLiteral("/restore"), QStringLiteral("/backup")}, QStringLiteral("/backup"), false, true},
      {{QStringLiteral("/BACKUP")}, QStringLiteral("/backup"), false, true},
      {{QStringLiteral("backup")}, {}, true, true},
  };
  for (const Row &row : rows) {
    cParameters p;
    p.SetProfileDefaults();
    p.TouchSrc = p.TouchDest = true;
    // Fills the run copies that ApplyTouchOverride then changes, so it must come first; the
    // override touches only those copies and never TouchSrc or TouchDest.
    TakeRunCopies(p);
    EXPECT_EQ(ApplyTouchOverride(p, row.commandLine), row.applied) << row.commandLine.join(' ').toStdString();
    EXPECT_EQ(p.RunTouchSrc, row.src);
    EXPECT_EQ(p.RunTouchDest, row.dest);
    EXPECT_TRUE(p.TouchSrc);  // the profile itself is not changed
  }
}

}  // namespace
}  // namespace pelmar
