// The preview's rules without a window: rows and filters, categories and cycling, folders,
// totals, the selection's enable rules, copy texts, renames with their conflicts, merging two
// single-side pairs, and the expand/reduce-source table.
#include <gtest/gtest.h>

#include <QMap>

#include "engine/preview/categories.h"
#include "engine/preview/previewmodel.h"
#include "engine/preview/previewrename.h"
#include "engine/preview/previewtexts.h"
#include "engine/preview/sourcechange.h"
#include "engine/run/run.h"
#include "engine/search/sortgroup.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/fakedriveservices.h"
#include "support/scriptedrunui.h"

namespace pelmar {
namespace {

// Tests for the preview, built on one cRun whose parameters, clock, drive services and run UI live
// in the fixture. Pair builds a synthetic candidate; Fill sets out a fixed list of six; Regroup
// sorts and groups it. Each test builds a cPreviewModel over that run and then checks three
// things: the listed rows, the totals written back into the parameters, and the candidates' flags.
// Building the model computes the totals, so each test reads them only after constructing it. The
// rename tests go through cMemorySides, which keeps both sides in a map and records every rename
// attempt, failed ones included.
constexpr std::uint64_t kDay = 864000000000ULL;
constexpr std::uint64_t kOld = 133000000000000000ULL;  // 2022
// One day after kOld, so every two-sided pair from Pair is newer in the source. kDay is 24 × 3600
// × 10,000,000, so stamps count 100-nanosecond ticks.
constexpr std::uint64_t kNew = kOld + kDay;

// One pair: `sides` "SD" both, "S" source only, "D" destination only.
cCandidate Pair(int folder, const char *name, const char *ext, const char *sides, std::uint16_t flags,
                std::int64_t srcSize = 10, std::int64_t destSize = 10) {
  // Only the sides named in `sides` receive a stamp and size; the other side is left as cCandidate
  // constructs it.
  cCandidate c;
  c.FolderIndex = folder;
  c.setName(QString::fromUtf8(name), QString::fromUtf8(ext));
  c.Flags = flags;
  const QString s = QString::fromUtf8(sides);
  // The source always gets the newer stamp and the destination the older. This is why
  // ForwardOrBackward yields Forward for an untouched two-sided pair.
  if (s.contains(u'S')) c.SrcInfo = {kNew, srcSize, 0};
  if (s.contains(u'D')) c.DestInfo = {kOld, destSize, 0};
  c.SortByDest = !s.contains(u'S');  // as the search sorts a pair without a source
  return c;
}

// Every test uses this fixture. Folder indices passed to Pair are positions in SrcFolders and
// DestFolders: 0 is /Data/, 1 is /Data/Sub/ and 2 is /Other/.
class PreviewTest : public ::testing::Test {
 protected:
  // Free space is 100 MB on the source but only 1 MB on the destination, so the standard list
  // overdraws the destination in the space test.
  PreviewTest() {
    p.SetProfileDefaults();
    p.Clock = &clock;
    p.Locale = QLocale::c();
    p.RunSrcDrive = QStringLiteral("/src");
    p.RunDestDrive = QStringLiteral("/dest");
    p.SrcFolders.Add(QStringLiteral("/Data/"));
    p.SrcFolders.Add(QStringLiteral("/Data/Sub/"));
    p.SrcFolders.Add(QStringLiteral("/Other/"));
    p.DestFolders.Add(QStringLiteral("/B/Data/"));
    p.DestFolders.Add(QStringLiteral("/B/Data/Sub/"));
    p.DestFolders.Add(QStringLiteral("/B/Other/"));
    p.SrcFreeSpace = 100 * 1024 * 1024;
    p.DestFreeSpace = 1024 * 1024;
    p.RunSortMode = kSortPath;
    // RereadFreeSpace answers from drives.FreeSpace, keyed by RunSrcDrive and RunDestDrive.
    run.Drives = &drives;
  }

  // The standard list: three directories, every category and mark.
  void Fill() {
    // Each category and mark appears here. Sizes are chosen for the totals: a.txt grows from 1 MB
    // to 3 MB, c.doc frees 5000 bytes, d.txt copies 2048 bytes back.
    run.Candidates = {
        Pair(0, "a", ".txt", "SD", kForward | kCopyContent, 3 * 1024 * 1024, 1024 * 1024),
        Pair(0, "b", ".txt", "S", kForward | kCopyContent, 1024),
        Pair(0, "c", ".doc", "SD", kDelete | kSizeDifference, 100, 5000),
        Pair(1, "d", ".txt", "D", kBackward | kCopyContent, 0, 2048),
        Pair(1, "e", ".bin", "SD", kSkip | kDoubleModification),
        Pair(2, "f", ".txt", "SD", kDelete, 7, 7),
    };
    // Groups are derived from the candidate list. Any test that pushes pairs must therefore call
    // Regroup before building a model.
    Regroup();
  }
  void Regroup() {
    // Sorting comes first so that grouping sees the candidates in RunSortMode's order.
    SortCandidates(run.Candidates, p.SrcFolders.ToStringList(), p.RunSortMode, p.RunReverseOrder, p.Locale);
    run.Groups = BuildGroups(run.Candidates, p.SrcFolders.ToStringList(), {}, p.RunSortMode, true, p.Locale);
  }
  // Linear search by file name, returning -1 when absent. Sorting and merging move candidates, so
  // tests look names up again after each change.
  int Index(const char *fileName) const {
    for (std::size_t i = 0; i < run.Candidates.size(); ++i)
      if (run.Candidates[i].fileName() == QString::fromUtf8(fileName)) return int(i);
    return -1;
  }
  // The rows as text: "[caption]" for folder rows, file names for file rows.
  QStringList RowTexts(const cPreviewModel &model) const {
    // Rows() mixes candidate indices with encoded folder rows; IsFolderRow tells them apart and
    // GroupOfFolderRow decodes the group.
    QStringList out;
    for (const std::int32_t row : model.Rows())
      out << (IsFolderRow(row) ? u'[' + run.Groups[std::size_t(GroupOfFolderRow(row))].Caption + u']'
                               : run.Candidates[std::size_t(row)].fileName());
    return out;
  }

  cParameters p;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  cFixedEnvironment env;
  test::cScriptedRunUi ui;
  test::cFakeDriveServices drives;
  // cRun takes p, ui, clock and env by reference. Members are constructed in declaration order, so
  // those must be declared above run.
  cRun run{p, ui, clock, env};
};

TEST_F(PreviewTest, FiltersListPassingRowsAndAlwaysTheFolders) {
  struct Row {
    const char *name;
    cPreviewFilter filter;
    QStringList rows;
  } rows[] = {
      {"none", {}, {"[... /Data/]", "a.txt", "b.txt", "c.doc", "[... /Data/Sub/]", "d.txt", "e.bin", "[... /Other/]", "f.txt"}},
      {"delete", {0, kDelete}, {"[... /Data/]", "c.doc", "[... /Data/Sub/]", "[... /Other/]", "f.txt"}},
      // Both kinds of filter at once: a Delete pair with a size difference only.
      {"delete+size", {kSizeDifference, kDelete}, {"[... /Data/]", "c.doc", "[... /Data/Sub/]", "[... /Other/]"}},
      {"two marks", {kSizeDifference | kDoubleModification, 0}, {"[... /Data/]", "c.doc", "[... /Data/Sub/]", "e.bin", "[... /Other/]"}},
      {"two categories", {0, kForward | kBackward}, {"[... /Data/]", "a.txt", "b.txt", "[... /Data/Sub/]", "d.txt", "[... /Other/]"}},
      {"path too long", {kPathTooLong, 0}, {"[... /Data/]", "[... /Data/Sub/]", "[... /Other/]"}},
  };
  // The filter's first field holds marks, the second categories. Several bits in one field pass a
  // pair having any of them, while both fields together must both pass: "delete+size" keeps c.doc
  // but drops f.txt. Folder rows are listed even when empty.
  Fill();
  cPreviewModel model(run, false);
  for (const Row &row : rows) {
    // SetFilter rebuilds the rows at once, unlike SetCategory below.
    model.SetFilter(row.filter);
    EXPECT_EQ(RowTexts(model), row.rows) << row.name;
    // The working values carry the filter for the rest of the run.
    EXPECT_EQ(cPreviewFilter::FromRun(p), row.filter) << row.name;
  }
}

TEST_F(PreviewTest, CategoryRulesAndCycles) {
  struct Row {
    const char *sides;
    std::uint16_t start;
    std::vector<std::uint16_t> cycle;  // the categories after each click
  } rows[] = {
      {"SD", kForward, {kSkip, kDelete, kBackward, kForward}},
      {"S", kForward, {kSkip, kDelete, kForward, kSkip}},   // Backward is passed over
      {"D", kSkip, {kDelete, kBackward, kSkip, kDelete}},   // Forward is passed over
  };
  for (const Row &row : rows) {
    // The extra flags are added so each click can be checked for leaving every non-category bit
    // alone.
    cCandidate c = Pair(0, "x", ".y", row.sides, std::uint16_t(row.start | kCopyContent | kSizeDifference));
    for (const std::uint16_t expected : row.cycle) {
      // NextCategory only proposes the next category; setAction writes it into the action bits.
      c.setAction(NextCategory(c));
      EXPECT_EQ(c.action(), expected) << row.sides;
      EXPECT_EQ(c.Flags & ~kActionMask, kCopyContent | kSizeDifference) << "other flags stay";
    }
  }
  cCandidate destOnly = Pair(0, "x", ".y", "D", kSkip);
  // A category that needs a missing side is refused: SetCategory returns false and the action
  // stays.
  EXPECT_FALSE(SetCategory(destOnly, kForward));
  EXPECT_EQ(destOnly.action(), kSkip);
  cCandidate srcOnly = Pair(0, "x", ".y", "S", kSkip);
  EXPECT_FALSE(SetCategory(srcOnly, kBackward));
  EXPECT_TRUE(SetCategory(srcOnly, kDelete));
  // Forward or Backward, respectively: by the stamps.
  cCandidate newerDest = Pair(0, "x", ".y", "SD", kSkip);
  // Swapping the stamps makes the destination newer, so ForwardOrBackward turns to Backward.
  std::swap(newerDest.SrcInfo.WriteTime, newerDest.DestInfo.WriteTime);
  EXPECT_EQ(ForwardOrBackward(newerDest), kBackward);
  EXPECT_EQ(ForwardOrBackward(Pair(0, "x", ".y", "SD", kSkip)), kForward);
}

TEST_F(PreviewTest, SettingACategoryOnAFolderReachesFilteredPairsAndRecountsTotals) {
  Fill();
  cPreviewModel model(run, false);
  // Forward counts a.txt and b.txt, Delete counts c.doc and f.txt. Bytes to process are what each
  // copy reads: 3 MB from a's source, 1024 from b, and 2048 from d's destination going backward.
  EXPECT_EQ(p.TotalForward, 2);
  EXPECT_EQ(p.TotalDelete, 2);
  EXPECT_EQ(p.BytesToProcess, 3 * 1024 * 1024 + 1024 + 2048);
  // Only Delete rows listed; the folder row of /Data/ still carries all three of its pairs.
  model.SetFilter({0, kDelete});
  const int folder = model.PositionOf(FolderRow(0));
  ASSERT_EQ(RowTexts(model)[folder], "[... /Data/]");
  // The folder row covers all three pairs of /Data/, including a.txt and b.txt hidden by the
  // filter, so three pairs change.
  EXPECT_EQ(model.SetCategory({model.RowAt(folder)}, kSkip), 3);
  EXPECT_EQ(run.Groups[0].CountSkip, 3);
  EXPECT_EQ(p.TotalForward, 0);
  // Skip now holds a.txt, b.txt, c.doc and the already skipped e.bin; only d.txt's 2048 bytes
  // remain to copy.
  EXPECT_EQ(p.TotalSkip, 4);
  EXPECT_EQ(p.BytesToProcess, 2048);
  // A refused change leaves the pair: Forward on the destination-only pair and a real change.
  const int d = Index("d.txt"), e = Index("e.bin");
  // The count returned covers only accepted changes: d.txt has no source and refuses Forward,
  // while e.bin takes it.
  EXPECT_EQ(model.SetCategory({d, e}, kForward), 1);
  EXPECT_EQ(run.Candidates[std::size_t(d)].action(), kBackward);
  EXPECT_EQ(run.Candidates[std::size_t(e)].action(), kForward);
  // The rows were not rebuilt by the change: a pair that no longer passes stays until then.
  EXPECT_EQ(RowTexts(model).count("c.doc"), 1);
  model.RebuildRows();
  EXPECT_EQ(RowTexts(model).count("c.doc"), 0);
}

TEST_F(PreviewTest, SpaceLeftFollowsTheChangesOnBothSides) {
  Fill();
  cPreviewModel model(run, false);
  // a.txt replaces 1 MB with 3 MB, b.txt adds 1 KB, c.doc and f.txt free 5000 + 7 bytes.
  EXPECT_EQ(p.DestSpaceLeft, 1024 * 1024 - (2 * 1024 * 1024 + 1024) + 5000 + 7);
  EXPECT_EQ(SpaceLeftText(p.DestSpaceLeft, p.DestFreeSpace, p.Locale), "0.996 MB lacking");
  EXPECT_EQ(SpaceLeftText(p.SrcSpaceLeft, p.SrcFreeSpace, p.Locale), "99.998 MB remain");
  // A negative free space gives no text.
  EXPECT_EQ(SpaceLeftText(5, -1, p.Locale), "");
  model.SetCategory({Index("a.txt")}, kSkip);
  // Without a.txt: 1,048,576 − 1024 + 5007 = 1,052,559 bytes, which is 1.004 MB. The transfer
  // shrinks to 1024 + 2048 = 3072 bytes, shown as 0.003 MB.
  EXPECT_EQ(SpaceLeftText(p.DestSpaceLeft, p.DestFreeSpace, p.Locale), "1.004 MB remain");
  EXPECT_EQ(TransferText(p.BytesToProcess, p.Locale), "0.003 MB Transfer");
  // One volume: both sides draw on the source's free space.
  cPreviewModel shared(run, true);
  EXPECT_EQ(p.SrcSpaceLeft, p.DestSpaceLeft);
  drives.FreeSpace[QStringLiteral("/dest")] = {2 * 1024 * 1024, 0};
  drives.FreeSpace[QStringLiteral("/src")] = {1024 * 1024, 0};
  // The model rereads both drives' free space into the parameters.
  model.RereadFreeSpace();
  EXPECT_EQ(p.DestFreeSpace, 2 * 1024 * 1024);
  EXPECT_EQ(p.SrcFreeSpace, 1024 * 1024);
}

// The comparison gives pairs it means to delete no CopyContent. Sent forward or backward in the
// preview they must copy their content (and count it in the transfer), or the run would only set
// the properties: of an older file it leaves in place, or of a file that does not exist. Only a
// pair whose two files are alike (equal stamps and sizes) transfers its properties alone.
TEST_F(PreviewTest, APairSentForwardOrBackwardCopiesItsContentUnlessItsFilesAreAlike) {
  struct Row {
    const char *name;
    bool cycle;  // a click in the margin instead of a button
    std::uint16_t category;
    bool content;
    std::int64_t bytes;
  } rows[] = {
      {"both.tmp", false, kForward, true, 100},
      {"both.tmp", false, kBackward, true, 5000},
      {"both.tmp", true, kBackward, true, 5000},  // Delete cycles to Backward
      {"source.tmp", false, kForward, true, 300},
      {"destination.tmp", false, kBackward, true, 700},
      {"found.txt", false, kForward, true, 40},  // a pair a rename found on disk: listed as Skip
      {"alike.txt", false, kBackward, false, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.cycle ? " cycled" : ""));
    // The list is replaced in each row, so every row starts from Delete or Skip pairs with nothing
    // to copy.
    cCandidate alike = Pair(0, "alike", ".txt", "SD", kForward | kPropertiesDiffer, 20, 20);
    // Equal stamps plus equal sizes make this the only pair that may go without content.
    alike.DestInfo.WriteTime = alike.SrcInfo.WriteTime;
    run.Candidates = {
        Pair(0, "both", ".tmp", "SD", kDelete | kSizeDifference, 100, 5000),
        Pair(0, "source", ".tmp", "S", kDelete, 300),
        Pair(0, "destination", ".tmp", "D", kDelete, 0, 700),
        Pair(0, "found", ".txt", "S", kSkip, 40),
        alike,
    };
    Regroup();
    cPreviewModel model(run, false);
    const int index = Index(row.name);
    // A two-sided Delete pair cycles to Backward, per the cycle table in CategoryRulesAndCycles.
    if (row.cycle)
      EXPECT_TRUE(model.Cycle(model.PositionOf(index)));
    else
      EXPECT_EQ(model.SetCategory({index}, row.category), 1);
    const cCandidate &c = run.Candidates[std::size_t(index)];
    EXPECT_EQ(c.action(), row.category);
    EXPECT_EQ((c.Flags & kCopyContent) != 0, row.content);
    // Backward counts the destination's size, Forward the source's: 5000 against 100 for both.tmp.
    EXPECT_EQ(p.BytesToProcess, row.bytes);
  }
}

TEST_F(PreviewTest, CyclingAFolderRowOpensAndClosesOnlyItsRows) {
  Fill();
  cPreviewModel model(run, false);
  const int sub = model.PositionOf(FolderRow(1));
  // Cycling a folder row toggles its Open state: the first click hides d.txt and e.bin, the second
  // brings the nine rows back.
  EXPECT_TRUE(model.Cycle(sub));
  EXPECT_EQ(RowTexts(model), QStringList({"[... /Data/]", "a.txt", "b.txt", "c.doc", "[... /Data/Sub/]", "[... /Other/]", "f.txt"}));
  EXPECT_TRUE(model.Cycle(sub));
  EXPECT_EQ(RowTexts(model).size(), 9);
  // A file row cycles its category; the counts follow.
  const int f = model.PositionOf(Index("f.txt"));
  // f.txt has both sides, so Delete cycles on to Backward and the group count follows.
  EXPECT_TRUE(model.Cycle(f));
  EXPECT_EQ(model.CandidateAt(f)->action(), kBackward);
  EXPECT_EQ(run.Groups[2].CountBackward, 1);
}

TEST_F(PreviewTest, OpeningAndClosingFoldersByScope) {
  Fill();
  cPreviewModel model(run, false);
  struct Row {
    const char *name;
    int selectedGroup;
    eFolderScope scope;
    std::vector<bool> open;  // of /Data/, /Data/Sub/, /Other/ after closing
  } rows[] = {
      {"folder", 0, eFolderScope::Folder, {false, true, true}},
      {"with subdirectories", 0, eFolderScope::WithSubdirectories, {false, false, true}},
      {"path", 1, eFolderScope::Path, {false, false, true}},
      {"all", 2, eFolderScope::All, {false, false, false}},
  };
  for (const Row &row : rows) {
    // Every folder is reopened first, so each row starts from the same state.
    model.OpenFolders({}, eFolderScope::All, true);
    // The return value is a row position; the test expects the row found there to be a folder row.
    const int first = model.OpenFolders({FolderRow(row.selectedGroup)}, row.scope, false);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(run.Groups[std::size_t(g)].Open, row.open[std::size_t(g)]) << row.name << g;
    EXPECT_TRUE(IsFolderRow(model.RowAt(first))) << row.name;
  }
  // A file row stands for its folder.
  model.OpenFolders({}, eFolderScope::All, true);
  // e.bin lies in /Data/Sub/, so closing by Folder closes group 1.
  model.OpenFolders({Index("e.bin")}, eFolderScope::Folder, false);
  EXPECT_FALSE(run.Groups[1].Open);
  // Not sorted by path, "with subdirectories" acts as the folder alone.
  model.SetSortMode(kSortType);
  model.OpenFolders({}, eFolderScope::All, true);
  // Under kSortType the closed count is 1, so the subdirectory scope reaches nothing beyond the
  // selected folder.
  model.OpenFolders({FolderRow(0)}, eFolderScope::WithSubdirectories, false);
  int closed = 0;
  for (const cFolder &g : run.Groups) closed += !g.Open;
  EXPECT_EQ(closed, 1);
}

TEST_F(PreviewTest, SortingRebuildsGroupsAndKeepsTheFilter) {
  Fill();
  cPreviewModel model(run, false);
  model.SetFilter({0, kForward});
  // SetSortMode reports whether the mode changed; the same mode again returns false.
  EXPECT_TRUE(model.SetSortMode(kSortCategory));
  EXPECT_FALSE(model.SetSortMode(kSortCategory));
  // Under the Forward filter only a.txt and b.txt pass, but all four category folders still show,
  // in the order Forward, Skip, Delete, Backward.
  EXPECT_EQ(RowTexts(model), QStringList({"[Forward]", "a.txt", "b.txt", "[Skip]", "[Delete]", "[Backward]"}));
  EXPECT_TRUE(model.SetReverseOrder(true));
  // Reversing flips both the folder order and the files within a folder, so Forward is now group
  // 3.
  EXPECT_EQ(RowTexts(model), QStringList({"[Backward]", "[Delete]", "[Skip]", "[Forward]", "b.txt", "a.txt"}));
  EXPECT_EQ(run.Groups[3].CountForward, 2);
  EXPECT_EQ(p.RunSortMode, kSortCategory);
  EXPECT_TRUE(p.RunReverseOrder);
}

TEST_F(PreviewTest, EnableRulesOfTheSelection) {
  Fill();
  p.ProgrammParameters.CompareA = QStringLiteral("meld");
  p.RunSortMode = kSortName;
  // g.txt and b.txt are the single-side pairs of one directory that the "like" renames need; h.txt
  // matches b.txt from another directory.
  run.Candidates.push_back(Pair(0, "g", ".txt", "D", kBackward));  // beside b.txt (source only) in /Data/
  run.Candidates.push_back(Pair(2, "h", ".txt", "D", kBackward));  // in /Other/
  Regroup();
  cPreviewModel model(run, false);
  const int a = Index("a.txt"), b = Index("b.txt"), g = Index("g.txt"), h = Index("h.txt"), f = Index("f.txt");
  // The context is taken after CompareA is set, and the per-row variations below are copies of it.
  const cEnableContext context = model.EnableContext();
  struct Row {
    const char *name;
    cPreviewRowList selection;
    bool renameBoth, renameLike, compareExternally, compareInternally, openSource, openDestination, copyNames;
  } rows[] = {
      {"nothing", {}, false, false, false, false, false, false, false},
      {"pair with both", {a}, true, false, true, false, true, true, true},
      {"equal sizes", {f}, true, false, true, true, true, true, true},
      {"source only", {b}, true, false, false, false, true, false, true},
      {"source and destination only, one directory", {b, g}, false, true, true, false, true, true, true},
      // Two single-side files in different directories: the "like" renames stay disabled.
      {"different directories", {b, h}, false, false, true, false, true, true, true},
      {"two pairs with both", {a, f}, false, false, false, false, true, true, true},
      {"a folder row", {FolderRow(0)}, false, false, false, false, false, false, false},
  };
  for (const Row &row : rows) {
    const cPreviewEnables e = ComputeEnables(model.Summarize(row.selection), context);
    EXPECT_EQ(e.RenameBoth, row.renameBoth) << row.name;
    EXPECT_EQ(e.RenameSourceLikeDestination, row.renameLike) << row.name;
    EXPECT_EQ(e.RenameDestinationLikeSource, row.renameLike) << row.name;
    EXPECT_EQ(e.CompareExternally, row.compareExternally) << row.name;
    EXPECT_EQ(e.CompareInternally, row.compareInternally) << row.name;
    EXPECT_EQ(e.OpenSource, row.openSource) << row.name;
    EXPECT_EQ(e.OpenDestination, row.openDestination) << row.name;
    EXPECT_EQ(e.CopyNames, row.copyNames) << row.name;
    EXPECT_EQ(e.Category, !row.selection.empty()) << row.name;
    EXPECT_FALSE(e.FolderTree) << row.name << ": sorted by name";
  }
  // Sorted by path, a folder row reaches the directory commands; a Zip destination renames
  // only source-only pairs and has no "like" renames; no compare program, no external compare.
  cSelectionSummary folder = model.Summarize({FolderRow(0)});
  folder.SortMode = kSortPath;
  EXPECT_TRUE(ComputeEnables(folder, context).FolderTree);
  EXPECT_TRUE(ComputeEnables(folder, context).CopyPaths);
  EXPECT_FALSE(ComputeEnables(folder, context).CopyNames);
  cEnableContext zip = context;
  zip.ZipDestination = true;
  // With a Zip destination only b.txt, a source-only pair, may be renamed.
  EXPECT_FALSE(ComputeEnables(model.Summarize({a}), zip).RenameBoth);
  EXPECT_TRUE(ComputeEnables(model.Summarize({b}), zip).RenameBoth);
  EXPECT_FALSE(ComputeEnables(model.Summarize({b, g}), zip).RenameSourceLikeDestination);
  cEnableContext noProgram = context;
  noProgram.CompareProgramSet = false;
  EXPECT_FALSE(ComputeEnables(model.Summarize({a}), noProgram).CompareExternally);
  cEnableContext comparing = context;
  comparing.Comparing = true;
  EXPECT_FALSE(ComputeEnables(model.Summarize({a}), comparing).CompareExternally);
  // During a compare the external command is off, while the internal one stays on for f.txt.
  EXPECT_TRUE(ComputeEnables(model.Summarize({f}), comparing).CompareInternally);
}

TEST_F(PreviewTest, CopyNamesTexts) {
  Fill();
  cPreviewModel model(run, false);
  const cPreviewRowList three{Index("a.txt"), Index("b.txt"), Index("f.txt")};
  // Lines are joined by "\r\n" with no trailing separator.
  EXPECT_EQ(model.CopyNamesText(three, eCopyNames::Names), "a.txt\r\nb.txt\r\nf.txt");
  // Full paths join the run's drive, the folder and the name, source first.
  EXPECT_EQ(model.CopyNamesText({Index("f.txt")}, eCopyNames::PathsAndNames), "/src/Other/f.txt\r\n/dest/B/Other/f.txt");
  EXPECT_EQ(model.CopyNamesText({FolderRow(1)}, eCopyNames::Paths), "/src/Data/Sub/\r\n/dest/B/Data/Sub/");
  // A folder row has no file name, so Names yields empty text.
  EXPECT_EQ(model.CopyNamesText({FolderRow(1)}, eCopyNames::Names), "");
}

// Sides in memory: files and directories by "side:dir name", renames recorded; a failure can
// be set for one side.
class cMemorySides final : public cPreviewSides {
 public:
  // Keys come from Key; a missing key reads as no entry.
  QMap<QString, eEntry> Entries;
  // The value is the error code Rename returns for that attempt.
  QMap<QString, std::uint32_t> FailRename;  // "S" or "D" (first attempt), "S2" (the second on S)
  QStringList Renames;
  static QString Key(ePreviewSide side, const QString &dir, const QString &name) {
    return (side == ePreviewSide::Source ? QStringLiteral("S:") : QStringLiteral("D:")) + dir + name;
  }
  // Any file found reports the old stamp and 99 bytes.
  eEntry Lookup(ePreviewSide side, const QString &dir, const QString &name, cFileInfo *info) override {
    const eEntry e = Entries.value(Key(side, dir, name), eEntry::None);
    if (e == eEntry::File && info) *info = {kOld, 99, 0};
    return e;
  }
  std::uint32_t Rename(ePreviewSide side, const QString &dir, const QString &from, const QString &to) override {
    const QString s = side == ePreviewSide::Source ? QStringLiteral("S") : QStringLiteral("D");
    // The attempt number counts earlier renames recorded on this side, so a second source rename
    // looks up "S2".
    const int attempt = int(Renames.filter(s + u' ').size()) + 1;
    Renames << s + u' ' + dir + from + QStringLiteral(" -> ") + to;
    const QString failKey = attempt == 1 ? s : s + QString::number(attempt);
    // A failing rename is still recorded but leaves Entries unchanged.
    if (FailRename.contains(failKey)) return FailRename.value(failKey);
    Entries.remove(Key(side, dir, from));
    Entries.insert(Key(side, dir, to), eEntry::File);
    return 0;
  }
};

TEST_F(PreviewTest, RenameConflicts) {
  Fill();
  run.Candidates.push_back(Pair(0, "g", ".txt", "D", kBackward));
  Regroup();
  cPreviewModel model(run, false);
  struct Row {
    const char *name;
    const char *pair;
    const char *typed;
    eRenameVerdict verdict;
    const char *message;  // a part of the message
    bool added;
  } rows[] = {
      {"bad name", "a.txt", "a*b", eRenameVerdict::BadName, "", false},
      {"unchanged", "a.txt", "/some/dir/a.txt", eRenameVerdict::Unchanged, "", false},
      {"pair of both sides", "b.txt", "f.txt", eRenameVerdict::Go, "", false},  // f.txt is in another directory
      {"listed pair", "b.txt", "a.txt", eRenameVerdict::Stop, "There already is a file pair", false},
      {"listed on the other side", "b.txt", "g.txt", eRenameVerdict::Stop, "in the destination.\r\rYou can rename the file in the source", false},
      {"listed on the same side", "a.txt", "g.txt", eRenameVerdict::Stop, "There already is a file\r\r  /dest/B/Data/g.txt\r\rin the destination.\r\rIt is highlighted now.", false},
      {"directory on its own side", "a.txt", "dir", eRenameVerdict::Stop, "is already in use in the source for a directory.", false},
      {"directory on the other side", "b.txt", "ddir", eRenameVerdict::Ask, "There is a directory\r\r  /dest/B/Data/ddir\r\rin the destination.", false},
      {"unlisted file", "a.txt", "new.txt", eRenameVerdict::Stop, "This file was not listed in the preview but is now.", true},
  };
  for (const Row &row : rows) {
    cMemorySides sides;
    // Each row gets fresh sides holding a source directory, a destination directory and the
    // unlisted file.
    sides.Entries[cMemorySides::Key(ePreviewSide::Source, "/Data/", "dir")] = cPreviewSides::eEntry::Directory;
    sides.Entries[cMemorySides::Key(ePreviewSide::Destination, "/B/Data/", "ddir")] = cPreviewSides::eEntry::Directory;
    sides.Entries[cMemorySides::Key(ePreviewSide::Source, "/Data/", "new.txt")] = cPreviewSides::eEntry::File;
    const std::size_t before = run.Candidates.size();
    const cRenameCheck check = CheckRename(model, Index(row.pair), QString::fromUtf8(row.typed), sides);
    EXPECT_EQ(check.Verdict, row.verdict) << row.name;
    EXPECT_TRUE(check.Message.contains(QString::fromUtf8(row.message))) << row.name << ": " << check.Message.toStdString();
    EXPECT_EQ(check.PairAdded, row.added) << row.name;
    EXPECT_EQ(run.Candidates.size(), before + (row.added ? 1 : 0)) << row.name;
    // Stops about a listed file highlight two rows, the pair being renamed coming first.
    if (row.verdict == eRenameVerdict::Stop && !check.Message.contains("directory")) {
      ASSERT_EQ(check.Highlight.size(), 2u) << row.name;
      EXPECT_EQ(check.Highlight[0], Index(row.pair)) << row.name;
    }
    // CheckRename only looks entries up; any Rename call would show in Renames.
    EXPECT_TRUE(sides.Renames.isEmpty()) << row.name << ": a check renames nothing";
  }
  const int added = Index("new.txt");
  ASSERT_GE(added, 0);
  EXPECT_EQ(run.Candidates[std::size_t(added)].action(), kSkip);
  EXPECT_TRUE(run.Candidates[std::size_t(added)].SrcInfo.exists());
  EXPECT_FALSE(run.Candidates[std::size_t(added)].DestInfo.exists());
}

TEST_F(PreviewTest, RenameGoesSourceFirstAndUndoesAHalfDoneRename) {
  struct Row {
    const char *name;
    QMap<QString, std::uint32_t> fail;
    std::uint32_t code;
    bool undoFailed;
    QStringList renames;
    QStringList listed;  // file names of /Data/ after it
  } rows[] = {
      {"both sides", {}, 0, false, {"S /Data/a.txt -> z.txt", "D /B/Data/a.txt -> z.txt"}, {"b.txt", "c.doc", "z.txt"}},
      {"source fails", {{"S", 5}}, 5, false, {"S /Data/a.txt -> z.txt"}, {"a.txt", "b.txt", "c.doc"}},
      {"destination fails, undone", {{"D", 12104}}, 12104, false,
       {"S /Data/a.txt -> z.txt", "D /B/Data/a.txt -> z.txt", "S /Data/z.txt -> a.txt"}, {"a.txt", "b.txt", "c.doc"}},
      // The undo fails too: the list shows the two files apart, the report names both.
      {"undo fails", {{"D", 5}, {"S2", 13}}, 5, true,
       {"S /Data/a.txt -> z.txt", "D /B/Data/a.txt -> z.txt", "S /Data/z.txt -> a.txt"}, {"a.txt", "b.txt", "c.doc", "z.txt"}},
  };
  for (const Row &row : rows) {
    Fill();
    cPreviewModel model(run, false);
    cMemorySides sides;
    sides.FailRename = row.fail;
    const cRenameResult result = RenamePair(model, Index("a.txt"), QStringLiteral("z.txt"), sides);
    EXPECT_EQ(result.Code, row.code) << row.name;
    EXPECT_EQ(result.UndoFailed, row.undoFailed) << row.name;
    EXPECT_EQ(sides.Renames, row.renames) << row.name;
    QStringList listed;
    for (const cCandidate &c : run.Candidates)
      if (c.FolderIndex == 0) listed << c.fileName();
    EXPECT_EQ(listed, row.listed) << row.name;
    if (row.code == 0) {
      EXPECT_EQ(run.Candidates[std::size_t(result.Index)].fileName(), "z.txt");
    }
    if (row.undoFailed) {
      EXPECT_TRUE(result.Detail.contains("/src/Data/z.txt")) << result.Detail.toStdString();
      EXPECT_TRUE(result.Detail.contains("/dest/B/Data/a.txt")) << result.Detail.toStdString();
      // After a failed undo the pair is split: a.txt keeps only its destination file, z.txt only
      // its source.
      EXPECT_FALSE(run.Candidates[std::size_t(Index("a.txt"))].SrcInfo.exists());
      EXPECT_FALSE(run.Candidates[std::size_t(Index("z.txt"))].DestInfo.exists());
    }
  }
}

TEST_F(PreviewTest, RenameLikeMergesTheTwoPairs) {
  struct Row {
    const char *name;
    bool sourceLikeDestination;
    std::int64_t srcSize;
    std::uint64_t srcTime;
    std::uint16_t marks;
    const char *rename;
  } rows[] = {
      {"source like destination, same stamps and size", true, 10, kOld, 0, "S /Data/b.txt -> g.txt"},
      {"destination like source, size differs", false, 11, kOld, kSizeDifference, "D /B/Data/g.txt -> b.txt"},
      {"factor rule", true, 100, kNew, kSizeDifference, "S /Data/b.txt -> g.txt"},
      {"after the last run", true, 10, kNew + 2 * kDay, kDoubleModification, "S /Data/b.txt -> g.txt"},
  };
  for (const Row &row : rows) {
    Fill();
    // Set between kNew and the last row's source stamp of kNew plus two days.
    p.LastSuccessfulRun = kNew + kDay;
    run.Candidates.push_back(Pair(0, "g", ".txt", "D", kBackward));
    Regroup();
    cCandidate &b = run.Candidates[std::size_t(Index("b.txt"))];
    b.SrcInfo = {row.srcTime, row.srcSize, 0};
    cPreviewModel model(run, false);
    cMemorySides sides;
    const std::size_t before = run.Candidates.size();
    // The fourth argument picks which side is renamed: true renames the source to the
    // destination's name.
    const cRenameResult result = RenameLike(model, Index("b.txt"), Index("g.txt"), row.sourceLikeDestination, sides);
    ASSERT_EQ(result.Code, 0u) << row.name;
    EXPECT_EQ(sides.Renames, QStringList{row.rename}) << row.name;
    // The two single-side pairs become one, so the list shrinks by one.
    EXPECT_EQ(run.Candidates.size(), before - 1) << row.name;
    const cCandidate &merged = run.Candidates[std::size_t(result.Index)];
    EXPECT_EQ(merged.fileName(), row.sourceLikeDestination ? "g.txt" : "b.txt") << row.name;
    EXPECT_TRUE(merged.SrcInfo.exists() && merged.DestInfo.exists()) << row.name;
    // The merged pair is listed as Skip with CopyContent, plus whatever mark its stamps and sizes
    // earn.
    EXPECT_EQ(merged.Flags, kSkip | kCopyContent | row.marks) << row.name;
    EXPECT_EQ(IdenticalStampsAndSizes(run, merged), row.marks == 0) << row.name;
  }
}

TEST_F(PreviewTest, ExpandAndReduceTheSource) {
  Fill();
  p.SearchDirectories.Clear();
  p.SearchDirectories.Add(QStringLiteral("/Data/"));
  p.ExcludeFiles.Clear();
  // Cleared so the test can see which source changes mark the parameters modified.
  p.Modified = false;
  cPreviewModel model(run, false);
  QStringList asked;
  eSourceAnswer answer = eSourceAnswer::Yes;
  // The lambda records every question, tagging those that cover several items, and answers with
  // whatever `answer` holds at the time.
  auto ask = [&](const QString &question, bool several) {
    asked << question + (several ? QStringLiteral(" [all]") : QString());
    return answer;
  };
  // A directory that is listed already: nothing added, nothing asked.
  cSourceChangeOutcome o =
      ApplySourceChange(model, {true, eSourceList::SearchDirectories, false}, {Index("a.txt")}, ask);
  // /Data/ is already searched, so nothing is added, nobody is asked, and Modified stays false.
  EXPECT_EQ(o.Changed, 0);
  EXPECT_EQ(o.CountText, "0 directories added.");
  EXPECT_EQ(o.ListTitle, "Current list of directories to be searched:");
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(p.Modified);
  // Excluding /Data/ with subdirectories sets every pair below it to Skip.
  o = ApplySourceChange(model, {true, eSourceList::ExcludeDirectories, true}, {Index("a.txt")}, ask);
  EXPECT_EQ(o.CountText, "1 directory added.");
  EXPECT_TRUE(p.ExcludeDirectories.Contains(QStringLiteral("/Data/*")));
  EXPECT_EQ(asked, QStringList{"Do you want to set all files in the directory\r\r  /Data/\r\rand all of its subdirectories to Skip?"});
  EXPECT_TRUE(p.Modified);
  for (const char *name : {"a.txt", "b.txt", "c.doc", "d.txt", "e.bin"})
    EXPECT_EQ(run.Candidates[std::size_t(Index(name))].action(), kSkip) << name;
  // f.txt lies in /Other/, outside the excluded directory.
  EXPECT_EQ(run.Candidates[std::size_t(Index("f.txt"))].action(), kDelete);
  // Removing it again: Forward or Backward, respectively (d.txt has only its destination file).
  asked.clear();
  // b.txt stands for its directory. On removal, pairs return to ForwardOrBackward: a.txt's source
  // is newer, and d.txt has only a destination.
  o = ApplySourceChange(model, {false, eSourceList::ExcludeDirectories, true}, {Index("b.txt")}, ask);
  EXPECT_EQ(o.CountText, "1 directory removed.");
  EXPECT_EQ(run.Candidates[std::size_t(Index("a.txt"))].action(), kForward);
  EXPECT_EQ(run.Candidates[std::size_t(Index("d.txt"))].action(), kBackward);
  // Two file types at once: All answers the rest; No answers none.
  asked.clear();
  answer = eSourceAnswer::All;
  // Three selections give two extensions, .txt and .doc. The single All answer also covers the
  // second question, and every .txt pair becomes Delete, including d.txt and f.txt.
  o = ApplySourceChange(model, {true, eSourceList::DeleteFiles, true}, {Index("a.txt"), Index("c.doc"), Index("b.txt")}, ask);
  EXPECT_EQ(o.CountText, "2 file types added.");
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith("extension\r\r  .txt\r\rto Delete? [all]")) << asked[0].toStdString();
  for (const char *name : {"a.txt", "b.txt", "c.doc", "d.txt", "f.txt"})
    EXPECT_EQ(run.Candidates[std::size_t(Index(name))].action(), kDelete) << name;
  answer = eSourceAnswer::No;
  o = ApplySourceChange(model, {true, eSourceList::ExcludeFiles, false}, {Index("e.bin")}, ask);
  EXPECT_EQ(o.CountText, "1 file added.");
  EXPECT_TRUE(p.ExcludeFiles.Contains(QStringLiteral("e.bin")));
  // No still adds the entry to the list but changes no category; e.bin keeps the Forward set when
  // the exclusion was removed.
  EXPECT_EQ(run.Candidates[std::size_t(Index("e.bin"))].action(), kForward);  // No gives nothing
  // Enforce: Forward where a source file exists, otherwise Skip (or Delete with EnforceBackward).
  answer = eSourceAnswer::Yes;
  asked.clear();
  // EnforceBackward turns a pair without a source file to Delete instead of Skip; d.txt stands for
  // the .txt type here.
  p.EnforceBackward = true;
  ApplySourceChange(model, {true, eSourceList::EnforceFiles, true}, {Index("d.txt")}, ask);
  EXPECT_TRUE(asked[0].endsWith("to Forward or Delete, respectively?")) << asked[0].toStdString();
  EXPECT_EQ(run.Candidates[std::size_t(Index("a.txt"))].action(), kForward);
  EXPECT_EQ(run.Candidates[std::size_t(Index("d.txt"))].action(), kDelete);
}

}  // namespace
}  // namespace pelmar
