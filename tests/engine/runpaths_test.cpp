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

}  // namespace
}  // namespace pelmar
