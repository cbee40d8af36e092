// Whole runs whose expanded paths would lead the run out of the profile's source and
// destination drives.
#include <gtest/gtest.h>

#include "support/treerun.h"

namespace pelmar {
namespace {

class RunPathsTest : public test::cTreeRunTest {};

// A restore that deletes source orphans, from a source folder with a file beside it: a search
// directory that climbs out of the source drive, written so or through a variable, is refused
// before anything is touched.
TEST_F(RunPathsTest, SearchDirectoryThatClimbsOutOfTheSourceIsRefused) {
  p.SrcDrive = dir.file("a/src");
  p.DestDrive = dir.file("b/dst");
  p.TouchSrc = true;
  p.TouchDest = false;
  p.OrphanModeS2 = 2;
  env.Set("UP", "..");
  const char *const searches[] = {"/%UP%/*", "/../", "/Data/../../*"};
  for (const char *search : searches) {
    WriteAged(dir.file("a/src/f.txt"), "source");
    WriteAged(dir.file("a/outside.txt"), "not the run's");
    QDir().mkpath(p.DestDrive);
    p.SearchDirectories.Clear();
    p.SearchDirectories.Add(QString::fromUtf8(search));
    EXPECT_EQ(RunOnce(), kRunErrors) << search;
    EXPECT_EQ(errors, 1) << search;
    EXPECT_EQ(Tree(dir.file("a")), QStringList({"/outside.txt=not the run's", "/src/f.txt=source"})) << search;
  }
  EXPECT_EQ(Log().count(QStringLiteral("is not a valid directory name")), 3);
}

// A destination inside the searched tree is refused before the three generations are rotated:
// the folders so named are the user's own and keep their names.
TEST_F(RunPathsTest, OverlapIsRefusedBeforeGenerationsAreRotated) {
  struct Row {
    const char *name;
    std::uint8_t destType;
    const char *destDirectory;
    QStringList files;  // below the source drive
  };
  const Row rows[] = {
      {"directory", kDestDirectory, "/",
       {"/Father/letter.txt=father's", "/Son/letter.txt=son's", "/Grandfather/old.txt=grandfather's"}},
      {"archive", kDestZip, "/Zips/",
       {"/Zips/Backup Son.zip=son's", "/Zips/Backup Father.zip=father's", "/Zips/notes.txt=notes"}},
  };
  for (const Row &row : rows) {
    QDir(Src()).removeRecursively();
    for (const QString &file : row.files) WriteAged(Src() + file.section('=', 0, 0), file.section('=', 1).toUtf8());
    p.DestType = row.destType;
    p.DestDrive = Src();
    p.DestDirectory = QString::fromUtf8(row.destDirectory);
    p.DestZipName = QStringLiteral("Backup.zip");
    p.ZipAddVariation = true;
    p.Variation = kVariationGenerations;
    EXPECT_EQ(RunOnce(), kRunErrors) << row.name;
    QStringList expected = row.files;
    expected.sort();
    EXPECT_EQ(Tree(Src()), expected) << row.name;
  }
  EXPECT_EQ(Log().count(QStringLiteral("Source and destination overlap")), 2);

  // A destination apart from the source still turns its generations at every run.
  QDir(Src()).removeRecursively();
  WriteAged(Src() + "/f.txt", "source");
  p.DestType = kDestDirectory;
  p.DestDrive = Dest();
  p.DestDirectory = QStringLiteral("/");
  for (int run = 0; run < 2; ++run) EXPECT_EQ(RunOnce(), kRunSuccess) << run;
  EXPECT_EQ(Tree(Dest()), QStringList({"/Grandson/f.txt=source", "/Son/f.txt=source"}));
}

}  // namespace
}  // namespace pelmar
