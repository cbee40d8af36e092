// The recent files, the common search path and the effective destination of a run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/environment.h"
#include "support/qtprinters.h"
#include "settings/effectivedestination.h"
#include "settings/parameters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Sunday, 13 December 2026, mid-morning.
const QDateTime kSunday(QDate(2026, 12, 13), QTime(10, 30), QTimeZone::utc());

// AddToRecentFiles keeps the nine slots of OldFiles with the current name in the first one. An
// equal entry is taken out of its old slot, so there are no duplicates. A new name pushes the
// ninth entry out. Names are compared with case, so "/p/5.PEL" counts as new and drops "/p/9.pel",
// while "/p/5.pel" keeps its place.
TEST(RecentFilesTest, CurrentFileMovesToTheFirstSlot) {
  struct cCase {
    const char *name;
    QString current;
    std::array<QString, 9> expected;
  };
  const std::array<QString, 9> start = {"/p/1.pel", "/p/2.pel", "/p/3.pel", "/p/4.pel", "/p/5.pel",
                                        "/p/6.pel", "/p/7.pel", "/p/8.pel", "/p/9.pel"};
  // "slot 9 moves up without a copy" checks that moving the last entry to the front leaves one
  // copy of it and not a second one at the end.
  const cCase cases[] = {
      {"slot 5 moves up",
       "/p/5.pel",
       {"/p/5.pel", "/p/1.pel", "/p/2.pel", "/p/3.pel", "/p/4.pel", "/p/6.pel", "/p/7.pel",
        "/p/8.pel", "/p/9.pel"}},
      {"new path drops slot 9",
       "/p/new.pel",
       {"/p/new.pel", "/p/1.pel", "/p/2.pel", "/p/3.pel", "/p/4.pel", "/p/5.pel", "/p/6.pel",
        "/p/7.pel", "/p/8.pel"}},
      {"slot 1 stays", "/p/1.pel", start},
      {"slot 9 moves up without a copy",
       "/p/9.pel",
       {"/p/9.pel", "/p/1.pel", "/p/2.pel", "/p/3.pel", "/p/4.pel", "/p/5.pel", "/p/6.pel",
        "/p/7.pel", "/p/8.pel"}},
      {"case tells files apart",
       "/p/5.PEL",
       {"/p/5.PEL", "/p/1.pel", "/p/2.pel", "/p/3.pel", "/p/4.pel", "/p/5.pel", "/p/6.pel",
        "/p/7.pel", "/p/8.pel"}},
  };
  // Each case gets a fresh cParameters, so no case starts from the OldFiles left by the one
  // before.
  for (const cCase &c : cases) {
    cParameters p;
    p.OldFiles = start;
    p.CurrentFileName = c.current;
    p.AddToRecentFiles();
    EXPECT_EQ(p.OldFiles, c.expected) << c.name;
  }
}

// Starting from empty slots, each addition shifts the earlier names down by one. After two
// additions the third slot is still empty.
TEST(RecentFilesTest, EmptySlotsFillFromTheTop) {
  cParameters p;
  p.CurrentFileName = QStringLiteral("/p/a.pel");
  p.AddToRecentFiles();
  p.CurrentFileName = QStringLiteral("/p/b.pbf");
  p.AddToRecentFiles();
  EXPECT_EQ(p.OldFiles[0], QStringLiteral("/p/b.pbf"));
  EXPECT_EQ(p.OldFiles[1], QStringLiteral("/p/a.pel"));
  EXPECT_TRUE(p.OldFiles[2].isEmpty());
}

// CommonSearchPath expands each entry through the callback first. It then returns the longest
// directory shared by all entries, compared by whole components and with case, without a trailing
// slash. "/Data/Pro1/" and "/Data/Pro2/" share the text "/Data/Pro" but only the directory
// "/Data". A trailing "*" counts as its directory. A result that would be only the root is
// returned as an empty string, as is the result for no entries.
TEST(CommonSearchPathTest, LongestSharedDirectory) {
  struct cCase {
    const char *name;
    QStringList entries;
    QString expected;
  };
  const cCase cases[] = {
      {"two siblings", {"/Data/Projects/A/", "/Data/Projects/B/"}, "/Data/Projects"},
      {"single entry", {"/Data/"}, "/Data"},
      {"no entries", {}, ""},
      {"common text inside a name", {"/Data/Pro1/", "/Data/Pro2/"}, "/Data"},
      {"with subdirectories", {"/Data/Photos/*", "/Data/Photos/2024/"}, "/Data/Photos"},
      {"only the root", {"/"}, ""},
      {"nothing shared but the root", {"/a/", "/b/"}, ""},
      {"nested entries", {"/Data/", "/Data/Sub/"}, "/Data"},
      {"case tells directories apart", {"/data/x/", "/Data/y/"}, ""},
      {"variables expanded", {"%HOME%/Docs/", "/home/anna/Mail/"}, "/home/anna"},
  };
  const auto expand = [](const QString &text) {
    QString expanded = text;
    return expanded.replace(QStringLiteral("%HOME%"), QStringLiteral("/home/anna"));
  };
  // A fresh cParameters per case, because AddStrings adds to SearchDirectories and entries would
  // otherwise pile up across cases.
  for (const cCase &c : cases) {
    cParameters p;
    p.SearchDirectories.AddStrings(c.entries);
    EXPECT_EQ(p.CommonSearchPath(expand), c.expected) << c.name;
  }
}

// P reads the time and the environment through pointers to the fixture's Clock and Env. Those
// members are declared before P, so they are built before it and outlive it. The run destination
// is "/Backup/" on "/media/usb", and the archive name is "Docs.zip".
class EffectiveDestinationTest : public ::testing::Test {
 protected:
  EffectiveDestinationTest() {
    P.Clock = &Clock;
    P.Env = &Env;
    P.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    P.RunDestDrive = QStringLiteral("/media/usb");
    P.RunDestDirectory = QStringLiteral("/Backup/");
    P.RunDestZipName = QStringLiteral("Docs.zip");
  }
  cFixedClock Clock{kSunday};
  cFixedEnvironment Env;
  cParameters P;
};

TEST_F(EffectiveDestinationTest, EveryVariation) {
  struct cCase {
    const char *name;
    std::uint8_t variation;
    std::uint8_t destType;
    bool zipAddVariation;
    double dateOffset;
    QString longDateFormat;
    QString userName;  // USERNAME
    QString user;      // USER
    QString zipName;
    QString expectedDir;
    QString expectedZip;
  };
  const cCase cases[] = {
      {"fixed", 0, kDestDirectory, true, 0, "", "", "", "Docs.zip", "/Backup/", "Docs.zip"},
      {"fixed Zip", 0, kDestZip, true, 0, "", "", "", "Docs.zip", "/Backup/", "Docs.zip"},
      {"long date", 1, kDestDirectory, true, 0, "", "", "", "Docs.zip",
       "/Backup/Sunday, December 13, 2026/", "Docs.zip"},
      {"long date with / and :", 1, kDestDirectory, true, 0, "d/M/yyyy: dddd", "", "", "Docs.zip",
       "/Backup/13122026 Sunday/", "Docs.zip"},
      {"long date with the other breakers", 1, kDestDirectory, true, 0,
       "'<*?|>'dddd'\\\"'", "", "", "Docs.zip", "/Backup/Sunday/", "Docs.zip"},
      {"weekday", 2, kDestDirectory, true, 0, "", "", "", "Docs.zip", "/Backup/Sunday/",
       "Docs.zip"},
      {"weekday yesterday", 2, kDestDirectory, true, 1, "", "", "", "Docs.zip",
       "/Backup/Saturday/", "Docs.zip"},
      {"odd day", 3, kDestDirectory, true, 0, "", "", "", "Docs.zip", "/Backup/Odd/", "Docs.zip"},
      {"even day yesterday", 3, kDestDirectory, true, 1, "", "", "", "Docs.zip", "/Backup/Even/",
       "Docs.zip"},
      {"user name", 5, kDestDirectory, true, 0, "", "anna", "root", "Docs.zip", "/Backup/anna/",
       "Docs.zip"},
      {"user from USER", 5, kDestDirectory, true, 0, "", "", "bob", "Docs.zip", "/Backup/bob/",
       "Docs.zip"},
      {"unknown user", 5, kDestDirectory, true, 0, "", "", "", "Docs.zip",
       "/Backup/Unknown user/", "Docs.zip"},
      {"Zip name takes the variation", 2, kDestZip, true, 0, "", "", "", "Docs.zip", "/Backup/",
       "Docs Sunday.zip"},
      {"Zip name with two dots", 3, kDestZip, true, 0, "", "", "", "my.backup.zip", "/Backup/",
       "my.backup Odd.zip"},
      {"Zip name without extension", 5, kDestZip, true, 0, "", "anna", "", "Docs", "/Backup/",
       "Docs anna"},
      {"Zip with a directory variation", 2, kDestZip, false, 0, "", "", "", "Docs.zip",
       "/Backup/Sunday/", "Docs.zip"},
      {"directory ignores ZipAddVariation", 3, kDestDirectory, true, 0, "", "", "", "Docs.zip",
       "/Backup/Odd/", "Docs.zip"},
      {"generations over FTP", 4, kDestFtp, true, 0, "", "", "", "", "/Backup/Grandson/", ""},
  };
  // P and Env are shared across cases, so every field a case depends on is set on each pass.
  // USERNAME and USER are set even when empty, so the previous case's values cannot leak in.
  for (const cCase &c : cases) {
    P.Variation = c.variation;
    P.DestType = c.destType;
    P.ZipAddVariation = c.zipAddVariation;
    P.DateOffset = c.dateOffset;
    P.LongDateFormat = c.longDateFormat;
    Env.Set(QStringLiteral("USERNAME"), c.userName);
    Env.Set(QStringLiteral("USER"), c.user);
    P.RunDestZipName = c.zipName;
    P.ComputeEffectiveDestination();
    EXPECT_EQ(P.EffectiveDestDir, c.expectedDir) << c.name;
    EXPECT_EQ(P.EffectiveZipName, c.expectedZip) << c.name;
  }
}

// Clock.Set changes the fixture clock that P reads through its pointer. At half past midnight on
// Monday an offset of one day lands on Sunday, and an offset of zero stays on Monday.
TEST_F(EffectiveDestinationTest, DateOffsetCountsBackFromTheClock) {
  P.Variation = kVariationWeekday;
  Clock.Set(QDateTime(QDate(2026, 12, 14), QTime(0, 30), QTimeZone::utc()));  // Monday night
  P.DateOffset = 1;
  P.ComputeEffectiveDestination();
  EXPECT_EQ(P.EffectiveDestDir, QStringLiteral("/Backup/Sunday/"));
  P.DateOffset = 0;
  P.ComputeEffectiveDestination();
  EXPECT_EQ(P.EffectiveDestDir, QStringLiteral("/Backup/Monday/"));
}

// Returns "<missing>" when the file cannot be opened. A list of earlier contents can then record
// that nothing was there, alongside real markers.
QString ReadMarker(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

// An ASSERT failing in this void helper ends only the helper. The calling test goes on, with the
// failure recorded.
void WriteMarker(const QString &path, const QString &text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(text.toUtf8());
}

// Each run rotates the generation directories and then writes a marker into "Grandson". Rotation
// moves each generation one step older, and the former oldest comes back as the new Grandson. That
// is why run 4 finds run1's marker there, and why no Grandfather remains at the end.
TEST_F(EffectiveDestinationTest, ThreeGenerationsOfDirectoriesOverFourRuns) {
  test::cTestDir dir;
  P.RunDestDrive = dir.path();
  P.RunDestDirectory = QStringLiteral("/gen/");
  P.Variation = kVariationGenerations;
  P.DestType = kDestDirectory;
  const QString base = dir.path() + QStringLiteral("/gen/");
  QStringList seenInGrandson;
  for (int run = 1; run <= 4; ++run) {
    P.RotateDestinationGenerations();
    P.ComputeEffectiveDestination();
    ASSERT_EQ(P.EffectiveDestDir, QStringLiteral("/gen/Grandson/"));
    // After rotation no Grandson exists on the first three runs, so the directory is created here
    // before it is listed.
    const QString target = joinDrive(P.RunDestDrive, P.EffectiveDestDir);
    ASSERT_TRUE(QDir().mkpath(target));
    // Records which files the target already held before this run writes its own marker.
    seenInGrandson.append(QDir(target).entryList(QDir::Files).join(QLatin1Char(',')));
    WriteMarker(target + QStringLiteral("run%1").arg(run), QString::number(run));
  }
  // The first run found an empty destination; the fourth wrote into the former "Father".
  EXPECT_EQ(seenInGrandson, (QStringList{"", "", "", "run1"}));
  EXPECT_EQ(QDir(base + QStringLiteral("Grandson")).entryList(QDir::Files),
            (QStringList{"run1", "run4"}));
  EXPECT_EQ(QDir(base + QStringLiteral("Son")).entryList(QDir::Files), QStringList{"run3"});
  EXPECT_EQ(QDir(base + QStringLiteral("Father")).entryList(QDir::Files), QStringList{"run2"});
  EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("Grandfather")));
}

// The same rotation for archives. With RunDestDirectory "/" and ZipAddVariation set, the
// generation word goes into the archive name. Each run therefore writes "Docs Grandson.zip", and
// rotation renames the archive files themselves.
TEST_F(EffectiveDestinationTest, ThreeGenerationsOfArchivesOverFourRuns) {
  test::cTestDir dir;
  P.RunDestDrive = dir.path();
  P.RunDestDirectory = QStringLiteral("/");
  P.RunDestZipName = QStringLiteral("Docs.zip");
  P.Variation = kVariationGenerations;
  P.DestType = kDestZip;
  P.ZipAddVariation = true;
  const QString base = dir.path() + QLatin1Char('/');
  QStringList before;
  for (int run = 1; run <= 4; ++run) {
    P.RotateDestinationGenerations();
    P.ComputeEffectiveDestination();
    ASSERT_EQ(P.EffectiveDestDir, QStringLiteral("/"));
    ASSERT_EQ(P.EffectiveZipName, QStringLiteral("Docs Grandson.zip"));
    before.append(ReadMarker(base + P.EffectiveZipName));
    WriteMarker(base + P.EffectiveZipName, QStringLiteral("run%1").arg(run));
  }
  EXPECT_EQ(before, (QStringList{"<missing>", "<missing>", "<missing>", "run1"}));
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Docs Grandson.zip")), QStringLiteral("run4"));
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Docs Son.zip")), QStringLiteral("run3"));
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Docs Father.zip")), QStringLiteral("run2"));
  EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("Docs Grandfather.zip")));
}

// Rotation skips any rename whose target already exists, and leaves that target untouched. The
// return value counts the renames that were done.
TEST(GenerationRotationTest, RenameOntoAnExistingTargetIsSkipped) {
  test::cTestDir dir;
  const QString base = dir.path() + QLatin1Char('/');
  for (const char *word : {"Grandfather", "Father", "Son"}) {
    ASSERT_TRUE(QDir().mkpath(base + QLatin1String(word)));
    WriteMarker(base + QLatin1String(word) + QStringLiteral("/marker"), QLatin1String(word));
  }
  // Father cannot become Grandfather, which exists; Son cannot become Father then either.
  EXPECT_EQ(RotateGenerations(base, {}, {}), 1);  // only Grandfather -> Grandson
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Grandson/marker")), QStringLiteral("Grandfather"));
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Father/marker")), QStringLiteral("Father"));
  EXPECT_EQ(ReadMarker(base + QStringLiteral("Son/marker")), QStringLiteral("Son"));
}

// Backslash, slash, colon, asterisk, question mark, double quote, angle brackets and the bar are
// removed. Blanks are kept.
TEST(VariationTextTest, NameBreakersAreRemoved) {
  EXPECT_EQ(WithoutNameBreakers(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j k")),
            QStringLiteral("abcdefghij k"));
}

}  // namespace
}  // namespace pelmar
