// The save question and the close test: what is asked, and that unsaved edits survive every
// way the saving can fail.
#include <gtest/gtest.h>

#include "engine/run/runui.h"
#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "ui/shell/fileguard.h"

namespace pelmar {
namespace {

// Records every hook call in order in `calls`, and each refusal reason or withdrawal in `reasons`,
// so the tests can check what was asked and why a close was refused. The hooks are passed in the
// order ask, save, save as, refuse with a reason, withdraw.
struct cGuardFixture {
  cParameters p;
  // Defaults to yes and a working save, so the close tests below pass the save question unless a
  // case changes them.
  int answer = kAnswerYes;
  bool saveWorks = true;
  QStringList calls;
  QStringList reasons;
  cFileGuard guard{p, cFileGuardHooks{
                          [this](const QString &question) {
                            calls << QStringLiteral("Ask ") + question;
                            return answer;
                          },
                          [this] {
                            calls << QStringLiteral("Save");
                            return saveWorks;
                          },
                          [this] {
                            calls << QStringLiteral("SaveAs");
                            return saveWorks;
                          },
                          [this](const QString &reason) { reasons << reason; },
                          [this] { reasons << QStringLiteral("withdrawn"); }}};
};

// Each case gives the file's state, the user's answer and the save outcome. It expects the result
// and the joined call trace. An empty trace means nothing was asked.
TEST(FileGuard, AskSaveChanges) {
  struct cCase {
    bool modified, untitled;
    int answer;
    bool saveWorks;
    bool expected;
    const char *calls;
  } cases[] = {
      {false, false, kAnswerYes, true, true, ""},  // nothing to ask
      {true, false, kAnswerNo, true, true, "Ask Save changes to /p/daily.pel?"},
      {true, false, kAnswerCancel, true, false, "Ask Save changes to /p/daily.pel?"},
      {true, false, kAnswerYes, true, true, "Ask Save changes to /p/daily.pel?|Save"},
      // A failed save must not let New, Open or Exit discard the edits.
      {true, false, kAnswerYes, false, false, "Ask Save changes to /p/daily.pel?|Save"},
      {true, true, kAnswerYes, true, true, "Ask Save changes?|SaveAs"},
      // "Save as" cancelled: the same.
      {true, true, kAnswerYes, false, false, "Ask Save changes?|SaveAs"},
      {true, true, kAnswerNo, true, true, "Ask Save changes?"},
  };
  // A fresh fixture per case keeps `calls` from carrying over between cases.
  for (const cCase &c : cases) {
    cGuardFixture f;
    f.p.Modified = c.modified;
    f.p.Untitled = c.untitled;
    // A titled file's question names its path, while an untitled one asks plainly and uses SaveAs
    // instead of Save.
    f.p.CurrentFileName = c.untitled ? QStringLiteral("<untitled>.pel") : QStringLiteral("/p/daily.pel");
    f.answer = c.answer;
    f.saveWorks = c.saveWorks;
    EXPECT_EQ(f.guard.AskSaveChanges(), c.expected) << c.calls;
    EXPECT_EQ(f.calls.join(QLatin1Char('|')), QString::fromUtf8(c.calls));
  }
}

TEST(FileGuard, CloseTestRefusesWithoutAskingWhileBusy) {
  struct cCase {
    bool run;
    int dialogs;
    const char *reason;
  } cases[] = {{true, 0, "A run is being executed."}, {false, 1, "A configuration window is open."},
               {true, 2, "A run is being executed."}};
  // The third case has both a run and two dialogs open, and only the run reason is reported.
  for (const cCase &c : cases) {
    cGuardFixture f;
    f.p.Modified = true;
    cCloseState state;
    state.RunInProgress = c.run;
    state.OpenDialogCount = c.dialogs;
    // The file is modified, but the save question must not appear while a run or a dialog blocks
    // the close.
    EXPECT_FALSE(f.guard.CloseTest(false, state));
    EXPECT_TRUE(f.calls.isEmpty()) << "no save question while busy";
    EXPECT_EQ(f.reasons, QStringList{QString::fromUtf8(c.reason)});
    // The reentry flag must be cleared again even when the close is refused.
    EXPECT_FALSE(state.CloseTestRunning);
  }
}

TEST(FileGuard, CloseTestFollowsTheSaveQuestion) {
  for (int answer : {kAnswerYes, kAnswerNo, kAnswerCancel}) {
    cGuardFixture f;
    f.p.Modified = true;
    f.p.Untitled = false;
    f.p.CurrentFileName = QStringLiteral("/p/daily.pel");
    f.answer = answer;
    cCloseState state;
    const bool allowed = f.guard.CloseTest(false, state);
    // Yes (with a working save) and No both let the close go on, and only Cancel refuses. The last
    // reason shows whether the refusal was withdrawn.
    EXPECT_EQ(allowed, answer != kAnswerCancel) << answer;
    EXPECT_EQ(f.reasons.last(), allowed ? QStringLiteral("withdrawn")
                                        : QStringLiteral("Wants to know if changes are to be saved."));
  }
}

TEST(FileGuard, ShutdownWithAutoHookAsksForTheRunOnce) {
  cGuardFixture f;
  f.p.FileKind = kFileProfile;
  f.p.AutoHook = true;
  cCloseState state;
  // The first shutdown query is refused and moves HookState from 0 to 1, so the run is asked for
  // only once.
  EXPECT_FALSE(f.guard.CloseTest(true, state));
  EXPECT_EQ(state.HookState, 1);
  EXPECT_EQ(f.reasons.last(), QStringLiteral("An automatic run on shutdown wants to start."));
  // The run on shutdown has started: the next query lets the system go on.
  state.HookState = 2;
  // The same state is reused. A HookState of 2 means the run has started, so the query passes.
  EXPECT_TRUE(f.guard.CloseTest(true, state));
  // An ordinary close never asks for the run.
  cGuardFixture g;
  g.p.FileKind = kFileProfile;
  g.p.AutoHook = true;
  cCloseState ordinary;
  // With shutdown false, the auto hook plays no part, and HookState stays 0.
  EXPECT_TRUE(g.guard.CloseTest(false, ordinary));
  EXPECT_EQ(ordinary.HookState, 0);
}

TEST(FileGuard, BatchFileUsesItsOwnAutoHook) {
  cGuardFixture f;
  f.p.FileKind = kFileBatch;
  f.p.AutoHook = true;  // the profile's: not the open file's
  cCloseState state;
  // The profile's AutoHook is ignored for a batch file, so the shutdown is allowed.
  EXPECT_TRUE(f.guard.CloseTest(true, state));
  f.p.BatchParameters.AutoHook = true;
  // Only the batch's own AutoHook makes the shutdown wait for the run.
  EXPECT_FALSE(f.guard.CloseTest(true, state));
}

}  // namespace
}  // namespace pelmar
