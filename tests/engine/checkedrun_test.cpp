// Whole runs through ExecuteRun that a failing check stops.
#include <functional>

#include "checkfixture.h"
#include "engine/run/executerun.h"
#include "support/runnableprofile.h"

namespace pelmar {
namespace {

class CheckedRunTest : public test::CheckFixture {
 protected:
  // A run of a profile that passes every check, with `change` applied to it, answering
  // DRIVENOTREADY and PERCENTAGE with No. The run's entries go to the fixture's log.
  std::uint8_t Run(const std::function<void()> &change, const std::function<void()> &atConflicts = {}) {
    Reset();
    test::MakeRunnableProfile(p, dir.path());
    if (change) change();
    p.RunSrcDrive = p.SrcDrive;
    p.RunDestDrive = p.DestDrive;
    p.RunDestDirectory = p.DestDirectory;
    p.RunSearchDirectories = p.SearchDirectories;
    p.RunCompareFiles = p.CompareFiles;
    // A run that opens its own log writes it elsewhere; the checks' entries come here.
    p.LogParameters.FileName = dir.file(QStringLiteral("own.log"));
    run.OnStep = [&](int step) {
      if (step == 3) test::AttachLog(run.Log, log);
      if (step == 17 && atConflicts) atConflicts();
    };
    ui.AnswerFor[QStringLiteral("DRIVENOTREADY")] = kAnswerNo;
    ui.AnswerFor[QStringLiteral("PERCENTAGE")] = kAnswerNo;
    return ExecuteRun(run, 255, 0, false);
  }
};

TEST_F(CheckedRunTest, FailingChecksStopTheRunWithErrors) {
  struct Row {
    const char *key;
    std::function<void()> change;
    QString logText;
  };
  const std::vector<Row> rows = {
      {"NOTHINGTODO", [&] { p.SearchDirectories.Clear(); }, QStringLiteral("ERROR: Nothing to do")},
      {"IDENTICAL", [&] { p.ShortenPaths = 0, p.DestDrive = p.SrcDrive; },
       QStringLiteral("ERROR: Source and destination are identical")},
      {"OVERLAP", [&] { p.DestDrive = p.SrcDrive, p.DestDirectory = QStringLiteral("/Backup/"); },
       QStringLiteral("ERROR: Source and destination overlap")},
      // A destination directory that came out as the source drive's root (an unset variable,
      // say), with a search directory below it: the root's own files would be orphans.
      {"OVERLAP",
       [&] {
         p.DestDrive = p.SrcDrive, p.DestDirectory = QStringLiteral("/"), p.ShortenPaths = 1;
         p.SearchDirectories.Clear();
         p.SearchDirectories.Add(QStringLiteral("/Data/"));
       },
       QStringLiteral("ERROR: Source and destination overlap")},
      {"DRIVENOTREADY", [&] { p.SrcDrive = dir.file(QStringLiteral("unplugged")); },
       QStringLiteral(" not ready: ")},
  };
  for (const Row &row : rows) {
    const qsizetype before = LogWith(row.logText).size();
    EXPECT_EQ(Run(row.change), kRunErrors) << row.key;
    EXPECT_TRUE(run.CancelRun) << row.key;
    EXPECT_EQ(run.ErrorCount, 1) << row.key;
    EXPECT_EQ(Reports(), QStringList({QString::fromLatin1(row.key)})) << row.key;
    EXPECT_EQ(LogWith(row.logText).size(), before + 1) << row.key;
    EXPECT_FALSE(ui.Called(QStringLiteral("ShowPreview"))) << row.key;
  }
}

TEST_F(CheckedRunTest, DeletionShareDeclinedCancelsWithoutAnError) {
  const auto deletions = [&] {
    for (int i = 0; i < 2; ++i) {
      cCandidate c;
      c.setName(QStringLiteral("old%1").arg(i), QStringLiteral(".txt"));
      c.Flags = kDelete;
      c.DestInfo = {1, 10, 0};
      run.Candidates.push_back(c);
    }
    p.SrcFolders.Add(QStringLiteral("/"));
    p.DestFolders.Add(QStringLiteral("/"));
  };
  const std::uint8_t result = Run(
      [&] {
        p.TouchSrc = true;
        p.PercentageCount = 1;
        p.PercentageThreshold = 50;
      },
      deletions);
  EXPECT_EQ(result, kRunCanceled);  // declining is not counted as an error
  EXPECT_TRUE(run.CancelRun);
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_EQ(Reports(), QStringList({"PERCENTAGE"}));
  EXPECT_EQ(LogWith(QStringLiteral("100 percent of 2 files found are to be deleted")).size(), 1);
  EXPECT_FALSE(ui.Called(QStringLiteral("ShowPreview")));
}

TEST_F(CheckedRunTest, PassingChecksLetTheRunEndCleanAndEjectWhenAsked) {
  EXPECT_EQ(Run([&] { p.DiskEject = true; }), kRunSuccess);
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_TRUE(drives.Calls.contains(QStringLiteral("EjectDrive ") + dir.file(QStringLiteral("dest"))));
}

}  // namespace
}  // namespace pelmar
