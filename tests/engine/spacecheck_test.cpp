/*
 * Checks the checks that run before processing: the warning when a large share of the found files
 * would be deleted, and whether each side has enough free space for its copies.
 * ComputeSpaceRequirement sums sizes per action, and ApplySpaceRequirement turns those sums into
 * space left per side, pooled when both sides are one volume. A shortage asks the user and stops
 * the run on No; a free space of -1 is never asked about. The fixture answers free-space queries
 * through an in-memory destination whose successive answers each test sets.
 */
#include <stdexcept>

#include "checkfixture.h"
#include "engine/run/runsteps.h"
#include "engine/checks/spacecheck.h"
#include "support/memorydestination.h"

namespace pelmar {
namespace {

// A negative size leaves that side's info unset, as for a file that exists on one side only.
cCandidate Pair(std::uint16_t flags, std::int64_t srcSize, std::int64_t destSize) {
  cCandidate c;
  c.setFileName(QStringLiteral("f"));
  c.Flags = flags;
  if (srcSize >= 0) c.SrcInfo = {1, srcSize, 0};
  if (destSize >= 0) c.DestInfo = {1, destSize, 0};
  return c;
}

// The destination tells its free space through cDestination::FreeSpace: an in-memory one on a
// local drive, whose answers the tests set.
class SpaceCheckTest : public test::CheckFixture {
 protected:
  SpaceCheckTest() {
    store->OnLocalDrive = true;
    // The destination shares the fixture's store, so answers set on store reach the run's
    // destination.
    run.MakeDestination = [this](cRun &) -> std::unique_ptr<cDestination> {
      return std::make_unique<test::cMemoryDestination>(store, eTimeBase::Utc);
    };
  }
  std::shared_ptr<test::cMemoryStore> store = std::make_shared<test::cMemoryStore>();
};

TEST_F(SpaceCheckTest, DeletionShare) {
  struct Row {
    int candidates, deletions;
    bool asked;
  };
  // With threshold 30 and a minimum of 10 files: 3 of 10 reaches 30 percent and asks; 3 of 9 has
  // too few files; 2 of 10 is only 20 percent; an empty list asks nothing.
  const Row rows[] = {{10, 3, true}, {9, 3, false}, {10, 2, false}, {0, 0, false}};
  for (const Row &row : rows) {
    Reset();
    p.Percentage = true;
    p.PercentageThreshold = 30;
    p.PercentageCount = row.candidates == 0 ? 0 : 10;
    for (int i = 0; i < row.candidates; ++i) run.Candidates.push_back(Pair(i < row.deletions ? kDelete : kForward, 1, 1));
    // Answering No cancels the run without counting an error.
    ui.AnswerFor[QStringLiteral("PERCENTAGE")] = kAnswerNo;
    RunSteps::ChecksBeforeProcessing(run);
    EXPECT_EQ(Reports(), row.asked ? QStringList({"PERCENTAGE"}) : QStringList()) << row.candidates;
    EXPECT_EQ(run.CancelRun, row.asked);
    EXPECT_EQ(run.ErrorCount, 0);  // not an error
  }
  EXPECT_EQ(LogWith(QStringLiteral("30 percent of 10 files found are to be deleted")).size(), 1);
}

TEST_F(SpaceCheckTest, RequirementSumsEachActionAndOverflowFails) {
  const cCandidateList candidates = {
      Pair(kForward | kCopyContent, 100, 30), Pair(kForward, 50, -1),       Pair(kSkip, 5, 5),
      Pair(kDelete, 7, 11),                   Pair(kBackward | kCopyContent, 20, 90),
  };
  const cSpaceRequirement need = ComputeSpaceRequirement(candidates);
  EXPECT_EQ(need.TotalForward, 2);
  EXPECT_EQ(need.TotalSkip, 1);
  EXPECT_EQ(need.TotalDelete, 1);
  EXPECT_EQ(need.TotalBackward, 1);
  // Only candidates with kCopyContent count as bytes to process: 100 forward and 90 backward.
  EXPECT_EQ(need.BytesToProcess, 100 + 90);
  // A forward copy needs source size minus the size it replaces (100 - 30 = 70), and a new file
  // needs its full size (50). A backward copy needs 90 - 20 = 70 in the source. A deletion frees
  // its size on each side.
  EXPECT_EQ(need.DestNeed, 70 + 50);
  EXPECT_EQ(need.SrcNeed, 70);
  EXPECT_EQ(need.SrcFreed, 7);
  EXPECT_EQ(need.DestFreed, 11);

  cParameters params;
  params.SrcFreeSpace = 1000;
  params.DestFreeSpace = 500;
  ApplySpaceRequirement(params, need, false);
  EXPECT_EQ(params.SrcSpaceLeft, 1000 + 7 - 70);
  EXPECT_EQ(params.DestSpaceLeft, 500 + 11 - 120);
  // On one volume both sides draw on the source free space alone: 1000 + 7 + 11 - 70 - 120 = 828.
  // The destination free space of 500 is not used.
  ApplySpaceRequirement(params, need, true);
  EXPECT_EQ(params.SrcSpaceLeft, 1000 + 7 + 11 - 70 - 120);
  EXPECT_EQ(params.DestSpaceLeft, params.SrcSpaceLeft);

  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  // Sums that pass the int64 maximum throw instead of wrapping.
  EXPECT_THROW(ComputeSpaceRequirement({Pair(kForward | kCopyContent, huge, -1), Pair(kForward | kCopyContent, 1, -1)}),
               std::overflow_error);
  EXPECT_THROW(ComputeSpaceRequirement({Pair(kBackward, -1, huge), Pair(kDelete, huge, 0), Pair(kBackward, 0, huge)}),
               std::overflow_error);
}

TEST_F(SpaceCheckTest, ShortageAsksPerSideYesRereadsOtherwiseStops) {
  p.Percentage = false;
  const std::int64_t mb = 1024 * 1024;
  run.Candidates.push_back(Pair(kForward | kCopyContent, 3 * mb, -1));
  p.SrcFreeSpace = 10 * mb;
  // The answers come one per query: 1 MB free against 3 MB needed lacks 2 MB, and after Yes the
  // second answer, 5 MB, is read.
  store->FreeSpaceAnswers = {mb, 5 * mb};  // lacks 2 MB, then 5 MB free
  ui.AnswerFor[QStringLiteral("NOTENOUGHSPACE")] = kAnswerYes;
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_EQ(Reports(), QStringList({"NOTENOUGHSPACE"}));
  EXPECT_FALSE(run.CancelRun);
  EXPECT_EQ(p.DestFreeSpace, 5 * mb);  // read again
  EXPECT_EQ(LogWith(QStringLiteral("Drive ") + p.RunDestDrive + QStringLiteral(" lacks 2.000 MB")).size(), 1);
  EXPECT_EQ(p.TotalForward, 1);

  // No stops the run without counting an error; an unknown free space is not asked about.
  Reset();
  p.Percentage = false;
  // 1536 MB plus 512 bytes against 0 free is logged as 1,536.000 MB, rounded to three decimals.
  run.Candidates.push_back(Pair(kBackward, -1, 1536 * mb + 512));
  p.SrcFreeSpace = 0;
  ui.AnswerFor[QStringLiteral("NOTENOUGHSPACE")] = kAnswerNo;
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_EQ(LogWith(QStringLiteral(" lacks 1,536.000 MB")).size(), 1);
  Reset();
  p.Percentage = false;
  run.Candidates.push_back(Pair(kBackward, -1, 5 * mb));
  // -1 marks an unknown free space, so no dialog appears.
  p.SrcFreeSpace = -1;
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_TRUE(ui.Dialogs.empty());
  // Nor is a destination that cannot tell its free space (a server).
  Reset();
  p.Percentage = false;
  run.Candidates.push_back(Pair(kForward | kCopyContent, 3 * mb, -1));
  p.SrcFreeSpace = 10 * mb;
  store->FreeSpaceAnswers = {-1};
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_TRUE(ui.Dialogs.empty());
  EXPECT_FALSE(run.CancelRun);
}

TEST_F(SpaceCheckTest, OneVolumeIsOnePool) {
  p.Percentage = false;
  const std::int64_t mb = 1024 * 1024;
  drives.Volumes[p.RunSrcDrive] = QStringLiteral("disk1");
  drives.Volumes[p.RunDestDrive] = QStringLiteral("disk1");
  // Deleting 4 MB in the source makes room for copying 3 MB to the destination.
  run.Candidates.push_back(Pair(kDelete, 4 * mb, -1));
  run.Candidates.push_back(Pair(kForward, 3 * mb, -1));
  p.SrcFreeSpace = mb;
  // Pooled: 1 MB free + 4 MB freed - 3 MB needed leaves 2 MB.
  store->FreeSpaceAnswers = {mb};
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_TRUE(ui.Dialogs.empty());
  EXPECT_EQ(p.DestSpaceLeft, 2 * mb);
  // On separate volumes the destination lacks 2 MB.
  drives.Volumes.clear();
  // The same candidates, now on separate volumes: the 4 MB freed by deleting in the source no
  // longer helps the destination.
  RunSteps::ChecksBeforeProcessing(run);
  EXPECT_EQ(Reports(), QStringList({"NOTENOUGHSPACE"}));
}

}  // namespace
}  // namespace pelmar
