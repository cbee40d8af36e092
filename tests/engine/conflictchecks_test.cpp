/*
 * Exercises the conflict checks that run between the search and the copying. The fixture supplies
 * a parameter set p, a run, a recording ui and the log. Each test fills run.Candidates with Add
 * and calls RunSteps::ConflictLists or RunSteps::ChecksAfterSearch. It then reads the candidates'
 * flags, ErrorCount and CancelRun, the ui's recorded ShowConflictList calls, and the lines
 * ConflictListContent builds for one list. The ui's ConflictAnswer and OnConflictList stand in for
 * the user, so a test can cancel at a list or change the run from inside it.
 */
#include "checkfixture.h"
#include "engine/search/compareoptions.h"
#include "engine/search/conflictchecks.h"
#include "engine/run/runsteps.h"

namespace pelmar {
namespace {

class ConflictChecksTest : public test::CheckFixture {
 protected:
  // Every candidate lies in /Data/ on both sides, so the path checks measure drive, "/Data/" and
  // the file name.
  ConflictChecksTest() {
    p.SrcFolders.Add(QStringLiteral("/Data/"));
    p.DestFolders.Add(QStringLiteral("/Data/"));
  }
  // Appends a candidate with the .txt extension, flagged to go forward unless told otherwise, and
  // returns the stored element so a test can adjust it.
  cCandidate &Add(const QString &name, std::uint16_t flags = kForward) {
    cCandidate c;
    c.setName(name, QStringLiteral(".txt"));
    c.Flags = flags;
    run.Candidates.push_back(c);
    return run.Candidates.back();
  }
};

TEST_F(ConflictChecksTest, TooLongPathsAreFlaggedCountedAndListed) {
  // The source path of "long" is one byte over the limit, its destination path two.
  const QString prefix = p.RunSrcDrive + QStringLiteral("/Data/");
  // The 4 is the length of ".txt", so the source path's UTF-8 length comes to prefix + nameLength
  // + 4 = kMaxPathLength + 1.
  const int nameLength = kMaxPathLength + 1 - int(prefix.toUtf8().size()) - 4;
  Add(QStringLiteral("short"));
  Add(QString(nameLength, QChar(u'n')));
  const QString name = QString(nameLength, QChar(u'n')) + QStringLiteral(".txt");
  RunSteps::ConflictLists(run);
  EXPECT_FALSE(run.Candidates[0].Flags & kPathTooLong);
  EXPECT_TRUE(run.Candidates[1].Flags & kPathTooLong);
  // One error for each side of the one long candidate; the short one adds none.
  EXPECT_EQ(run.ErrorCount, 2);
  EXPECT_TRUE(ui.Called(QStringLiteral("ShowConflictList 0")));
  EXPECT_FALSE(run.CancelRun);
  EXPECT_EQ(LogWith(QStringLiteral("For 2 single files the path plus file name is longer")).size(), 1);
  const cConflictListContent content = ConflictListContent(eConflictList::PathTooLong, run);
  // Each line starts with the path's byte length in brackets: 4096 for the source, 4097 for the
  // destination, both above the 4095 named in the info.
  EXPECT_EQ(content.Lines, QStringList({QStringLiteral("[4096] ") + prefix + name,
                                        QStringLiteral("[4097] ") + p.RunDestDrive + QStringLiteral("/Data/") + name}));
  EXPECT_TRUE(content.Info.contains(QStringLiteral("longer than 4095 characters")));
}

TEST_F(ConflictChecksTest, TooLongPathsCountEvenWithTheListSwitchedOffAndCancelStops) {
  const QString name(kMaxPathLength, QChar(u'x'));
  Add(name);
  Add(name);
  // With the list switched off the check still flags and counts; only the list is not shown.
  p.Problem4Message = false;
  RunSteps::ConflictLists(run);
  EXPECT_EQ(run.ErrorCount, 4);  // two candidates, each too long on both sides
  EXPECT_FALSE(ui.Called(QStringLiteral("ShowConflictList")));

  // Multi-byte names count by their bytes.
  Reset();
  p.SrcFolders.Add(QStringLiteral("/Data/"));
  p.DestType = kDestZip;
  // Each é takes two UTF-8 bytes, so with the limit 4095, 2047 characters give 4094 bytes. The
  // drive, folder and extension push that past the limit, though the same number of characters
  // would not.
  Add(QString(kMaxPathLength / 2, QChar(u'\u00e9')));
  ui.ConflictAnswer = kAnswerCancel;
  RunSteps::ConflictLists(run);
  EXPECT_EQ(run.ErrorCount, 1);  // a Zip destination has no destination path of its own
  EXPECT_TRUE(run.CancelRun);
}

TEST_F(ConflictChecksTest, DoubleModificationsAndSizeDifferences) {
  p.CommonRoot = QStringLiteral("/Data");
  // A double modification is listed whatever the candidate's action; here it is skipped.
  Add(QStringLiteral("both"), kSkip | kDoubleModification);
  Add(QStringLiteral("sizes"), kForward | kSizeDifference);
  RunSteps::ConflictLists(run);
  EXPECT_EQ(ui.Calls.filter(QStringLiteral("ShowConflictList")),
            QStringList({"ShowConflictList 1", "ShowConflictList 2"}));
  // Neither list adds to ErrorCount.
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_EQ(ConflictListContent(eConflictList::DoubleModifications, run).Lines, QStringList({"both.txt"}));
  const cConflictListContent sizes = ConflictListContent(eConflictList::SizeDifferences, run);
  EXPECT_EQ(sizes.Lines, QStringList({"sizes.txt"}));
  EXPECT_TRUE(sizes.Info.contains(QStringLiteral("by more than a factor of 3,")));

  // Switched off: no list; Cancel on the first stops before the second.
  ui.Calls.clear();
  p.DoubleModificationsWarn = false;
  RunSteps::ConflictLists(run);
  EXPECT_EQ(ui.Calls.filter(QStringLiteral("ShowConflictList")), QStringList({"ShowConflictList 2"}));
  ui.Calls.clear();
  p.DoubleModificationsWarn = true;
  // The same answer applies to every list, so the first list shown already cancels and the second
  // never comes.
  ui.ConflictAnswer = kAnswerCancel;
  RunSteps::ConflictLists(run);
  EXPECT_EQ(ui.Calls.filter(QStringLiteral("ShowConflictList")), QStringList({"ShowConflictList 1"}));
  EXPECT_TRUE(run.CancelRun);
}

// The answers given in a list are what the run goes on with: the default action chosen for the
// double modifications replaces the one the comparison applied.
TEST_F(ConflictChecksTest, DefaultActionChosenInTheListIsApplied) {
  p.RunDoubleModificationsDefault = kDefaultForward;
  Add(QStringLiteral("both"), kForward | kDoubleModification);
  Add(QStringLiteral("plain"), kForward);
  ui.OnConflictList = [](eConflictList list, cRun &r) {
    if (list == eConflictList::DoubleModifications) r.P.RunDoubleModificationsDefault = kDefaultSkip;
  };
  // ConflictLists must run first so ResolveDefaultActions sees the default chosen in the list.
  // Only the candidate flagged kDoubleModification takes it; the plain one keeps its forward
  // action.
  RunSteps::ConflictLists(run);
  RunSteps::ResolveDefaultActions(run);
  EXPECT_EQ(run.Candidates[0].action(), kSkip);
  EXPECT_EQ(run.Candidates[1].action(), kForward);
}

// A name the destination cannot store: a lone surrogate has no form in the system's code set.
TEST_F(ConflictChecksTest, UnstorableNamesAreListedExcludedAndRemoved) {
  const QString bad = QStringLiteral("bad") + QChar(0xD800);
  struct cCase {
    const char *what;
    std::uint8_t destType;
    bool message;
    int answer;
    bool exclude;
    bool listShown;
    bool excluded;   // the name went into ExcludeFiles
    int remaining;   // candidates left
    bool cancelled;
    int errors;
  } cases[] = {
      {"zip, OK with exclusion", kDestZip, true, kAnswerOk, true, true, true, 1, false, 1},
      {"ftp, OK without exclusion", kDestFtp, true, kAnswerOk, false, true, false, 1, false, 1},
      {"zip, Cancel", kDestZip, true, kAnswerCancel, true, true, false, 2, true, 1},
      {"zip, report off", kDestZip, false, kAnswerOk, true, false, false, 1, false, 1},
      {"directory", kDestDirectory, true, kAnswerOk, true, false, false, 2, false, 0},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a clean fixture with the exclusions, the modified mark and the run's
    // choice cleared, so no case sees another's result.
    Reset();
    p.SrcFolders.Add(QStringLiteral("/Data/"));
    p.DestType = c.destType;
    p.Problem3Message = c.message;
    p.ExcludeFiles.Clear();
    p.Modified = false;
    run.ExcludeUnstorableNames = false;
    Add(QStringLiteral("plain"));
    Add(bad);
    ui.ConflictAnswer = c.answer;
    // The exclusion can be chosen only when the list is answered with OK.
    ui.OnConflictList = [&c](eConflictList list, cRun &r) {
      if (list == eConflictList::UnstorableNames && c.answer == kAnswerOk) r.ExcludeUnstorableNames = c.exclude;
    };
    // Counted before the check so the difference below covers only this case's lines.
    const int logged = int(LogWith(QStringLiteral("because its path and/or name contains Unicode")).size());
    RunSteps::ChecksAfterSearch(run);
    EXPECT_EQ(ui.Called(QStringLiteral("ShowConflictList 3")), c.listShown);
    // Only an OK with exclusion puts the name into ExcludeFiles, and only that marks the
    // parameters modified.
    EXPECT_EQ(p.ExcludeFiles.Contains(bad + QStringLiteral(".txt")), c.excluded);
    EXPECT_EQ(p.Modified, c.excluded);
    EXPECT_EQ(int(run.Candidates.size()), c.remaining);
    // Whenever a candidate is removed it is the bad one, never the plain one ahead of it.
    EXPECT_EQ(run.Candidates.front().Name(), QStringLiteral("plain"));
    EXPECT_EQ(run.CancelRun, c.cancelled);
    EXPECT_EQ(run.ErrorCount, c.errors);
    EXPECT_EQ(int(LogWith(QStringLiteral("because its path and/or name contains Unicode")).size()) - logged, c.errors);
  }
  // After the loop the run holds the directory case's two candidates; the list names only the
  // unstorable one, by its full source path.
  const cConflictListContent content = ConflictListContent(eConflictList::UnstorableNames, run);
  EXPECT_EQ(content.Lines, QStringList({p.RunSrcDrive + QStringLiteral("/Data/") + bad + QStringLiteral(".txt")}));
}

}  // namespace
}  // namespace pelmar
