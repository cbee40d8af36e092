/*
 * Covers the run steps around the search: reading and writing the snapshot file, searching,
 * grouping and preparing the preview. Each test uses a temporary source tree with one file,
 * /Data/a.txt. The snapshot file sits beside the profile, with ".lst" appended to the profile file
 * name.
 */
#include <gtest/gtest.h>

#include "engine/run/runsteps.h"
#include "engine/search/snapshot.h"
#include "searchtree.h"

namespace pelmar {
namespace {

using test::cSearchTree;

class SearchSteps : public ::testing::Test {
 protected:
  // Touching both sides, orphan mode 5 and a titled profile make the snapshot steps act; the
  // untitled test switches the last one back off.
  SearchSteps() {
    t.P.RunTouchSrc = true;
    t.P.RunTouchDest = true;
    t.P.OrphanModeB = 5;
    t.P.ProfileFileName = t.Dir.file("docs.pel");
    t.P.Untitled = false;
    t.P.RunSearchDirectories.Add("/Data/");
    t.WriteSrc("/Data/a.txt");
  }
  QString Lst() const { return t.P.ProfileFileName + ".lst"; }

  cSearchTree t;
};

TEST_F(SearchSteps, UntitledProfileNeitherReadsNorWritesASnapshot) {
  t.P.Untitled = true;
  RunSteps::ReadSnapshotStep(t.Run);
  RunSteps::Search(t.Run);
  RunSteps::WriteSnapshotStep(t.Run);
  EXPECT_FALSE(t.Ui.Called("InfoOpen Reading snapshot"));
  EXPECT_FALSE(t.Ui.Called("InfoOpen Writing snapshot"));
  EXPECT_FALSE(QFile::exists(Lst()));
  EXPECT_EQ(t.Run.Candidates.size(), 1u);
}

TEST_F(SearchSteps, FirstRunWritesTheSnapshotEvenWithNothingToProcess) {
  RunSteps::ReadSnapshotStep(t.Run);
  EXPECT_TRUE(t.Ui.Called("InfoOpen Reading snapshot"));
  EXPECT_TRUE(t.Run.SnapshotMissing);
  // The snapshot was missing when it was read, so the write step still writes the file although
  // there is nothing to process.
  t.Run.NothingToProcess = true;
  RunSteps::WriteSnapshotStep(t.Run);
  ASSERT_TRUE(QFile::exists(Lst()));

  // Next run: the snapshot is read; with nothing to process it is not written again.
  cRun next(t.P, t.Ui, t.Clock, t.Env);
  RunSteps::ReadSnapshotStep(next);
  EXPECT_FALSE(next.SnapshotMissing);
  // Removing the file first shows whether the next write step creates it again.
  ASSERT_TRUE(QFile::remove(Lst()));
  next.NothingToProcess = true;
  RunSteps::WriteSnapshotStep(next);
  EXPECT_FALSE(QFile::exists(Lst()));
  next.NothingToProcess = false;
  RunSteps::WriteSnapshotStep(next);
  EXPECT_TRUE(QFile::exists(Lst()));
}

TEST_F(SearchSteps, SearchSortsAndGroups) {
  t.WriteSrc("/Data/b.txt", "bigger file");
  t.P.RunSortMode = 3;  // size, larger first
  t.P.PreviewParameters.OpenFolders = false;
  RunSteps::Search(t.Run);
  ASSERT_EQ(t.Run.Candidates.size(), 2u);
  // b.txt holds 11 bytes and a.txt holds 1, so b sorts first.
  EXPECT_EQ(t.Run.Candidates[0].Name(), "b");
  RunSteps::BuildGroupsStep(t.Run);
  RunSteps::BeforePreview(t.Run);
  ASSERT_EQ(t.Run.Groups.size(), 2u);
  EXPECT_EQ(t.Run.Groups[0].CountForward, 1);
  // With OpenFolders off, the groups that BeforePreview prepares start closed.
  EXPECT_FALSE(t.Run.Groups[0].Open);
}

}  // namespace
}  // namespace pelmar
