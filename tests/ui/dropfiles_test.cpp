// Files and folders dropped on the main window.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "ui/shell/dropfiles.h"

namespace pelmar {
namespace {

// "/media/usb" is a mount point; everything else lies on "/".
QString DriveOf(const QString &path) {
  // Everything under /media/usb/ belongs to that mount; any other path gives /.
  return path.startsWith(QStringLiteral("/media/usb/")) ? QStringLiteral("/media/usb") : QStringLiteral("/");
}

cParameters Profile() {
  cParameters p;
  p.SetProfileDefaults();
  // Cleared so that the compare list holds only what a drop adds.
  p.CompareFiles.Clear();
  return p;
}

TEST(DropFiles, OnAProfile) {
  struct cCase {
    const char *path;
    bool directory, shift, ctrl;
    const char *search, *excludeDirs, *compare, *excludeFiles;
  } cases[] = {
      {"/media/usb/Data/Photos", true, false, false, "/Data/Photos/*", "", "", ""},
      {"/media/usb/Data/Photos", true, true, false, "/Data/Photos/", "", "", ""},
      {"/media/usb/Data/Photos", true, false, true, "", "/Data/Photos/*", "", ""},
      {"/home/anna/Music", true, false, false, "/home/anna/Music/*", "", "", ""},
      {"/home/anna/report.TXT", false, false, false, "", "", "*.TXT", ""},
      {"/home/anna/report.TXT", false, true, true, "", "", "", "report.TXT"},
      {"/home/anna/Makefile", false, false, false, "", "", "*", ""},
      {"/home/anna/archive.tar.gz", false, false, false, "", "", "*.gz", ""},
  };
  for (const cCase &c : cases) {
    cParameters p = Profile();
    const eDropTarget target =
        ApplyDrop(p, {{QString::fromUtf8(c.path), c.directory}}, c.shift, c.ctrl, DriveOf);
    EXPECT_EQ(target, eDropTarget::Source);
    EXPECT_TRUE(p.Modified);
    EXPECT_EQ(p.SearchDirectories.ToStringList().join(u'|'), QString::fromUtf8(c.search)) << c.path;
    EXPECT_EQ(p.ExcludeDirectories.ToStringList().join(u'|'), QString::fromUtf8(c.excludeDirs)) << c.path;
    EXPECT_EQ(p.CompareFiles.ToStringList().join(u'|'), QString::fromUtf8(c.compare)) << c.path;
    EXPECT_EQ(p.ExcludeFiles.ToStringList().join(u'|'), QString::fromUtf8(c.excludeFiles)) << c.path;
  }
}

TEST(DropFiles, TheSameFolderTwiceIsAddedOnce) {
  cParameters p = Profile();
  const cDroppedPath folder{QStringLiteral("/media/usb/Data/Photos"), true};
  // The list holds the folder once. The later Shift drop of the same folder adds nothing either,
  // since it counts as the same entry.
  ApplyDrop(p, {folder, folder}, false, false, DriveOf);
  // Also with Shift: the list holds the folder with "*" already.
  ApplyDrop(p, {folder}, true, false, DriveOf);
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{QStringLiteral("/Data/Photos/*")});
}

TEST(DropFiles, OnABatchFileOnlyProfilesCount) {
  cParameters p;
  p.SetBatchDefaults();
  // Only daily.pel is taken. The folder, the text file and X.PEL with its upper-case extension add
  // nothing.
  const eDropTarget target = ApplyDrop(p,
                                       {{QStringLiteral("/media/usb/jobs/X.PEL"), false},
                                        {QStringLiteral("/media/usb/jobs/daily.pel"), false},
                                        {QStringLiteral("/home/anna/jobs"), true},
                                        {QStringLiteral("/home/anna/notes.txt"), false}},
                                       false, false, DriveOf);
  EXPECT_EQ(target, eDropTarget::Profiles);
  const cBatchProfiles &profiles = p.BatchParameters.Profiles;
  ASSERT_EQ(profiles.Count(), 1);
  // The profile is stored in three parts: its drive, its directory relative to that drive, and its
  // file name.
  EXPECT_EQ(profiles.Drives[0], QStringLiteral("/media/usb"));
  EXPECT_EQ(profiles.Directories[0], QStringLiteral("/jobs/"));
  EXPECT_EQ(profiles.FileNames[0], QStringLiteral("daily.pel"));
  EXPECT_EQ(profiles.FileNames.Objects(0), 0);
  EXPECT_TRUE(p.Modified);
}

// A long path is taken whole; one the system cannot use is left out, never cut into the name of
// another folder (which the search would take as an empty one).
TEST(DropFiles, PathsAreNeverCut) {
  // deep has a 300-character folder name; tooLong is one path of over 4,000 characters.
  const QString deep = QStringLiteral("/home/anna/") + QString(300, u'd') + QStringLiteral("/Photos");
  const QString tooLong = QStringLiteral("/home/anna/") + QString(4090, u'x');
  cParameters p = Profile();
  // The deep folder is added whole. The over-long folder and the file below it add nothing to
  // either list.
  ApplyDrop(p, {{deep, true}, {tooLong, true}, {tooLong + QStringLiteral("/a.txt"), false}}, false, false, DriveOf);
  EXPECT_EQ(p.SearchDirectories.ToStringList(), QStringList{deep + QStringLiteral("/*")});
  EXPECT_TRUE(p.CompareFiles.ToStringList().isEmpty());

  cParameters batch;
  batch.SetBatchDefaults();
  // In a batch, the deep directory is likewise stored uncut, with a trailing slash.
  ApplyDrop(batch, {{deep + QStringLiteral("/daily.pel"), false}}, false, false, DriveOf);
  ASSERT_EQ(batch.BatchParameters.Profiles.Count(), 1);
  EXPECT_EQ(batch.BatchParameters.Profiles.Directories[0], deep + QStringLiteral("/"));
}

TEST(DropFiles, WithoutAFileNothingIsAdded) {
  cParameters p;  // FileKind 0: a failed read
  p.FileKind = kFileUnknown;
  const int before = p.CompareFiles.Count();
  // With an unknown file kind the drop has no target and adds nothing, yet the parameters are
  // still marked as modified.
  EXPECT_EQ(ApplyDrop(p, {{QStringLiteral("/home/a.txt"), false}}, false, false, DriveOf), eDropTarget::Nothing);
  EXPECT_EQ(p.CompareFiles.Count(), before);
  EXPECT_TRUE(p.Modified);
}

TEST(DropFiles, RelativeDirectory) {
  // On the root drive the whole path is the directory, and the drive itself gives /.
  EXPECT_EQ(RelativeDirectory(QStringLiteral("/home/anna"), QStringLiteral("/")), QStringLiteral("/home/anna/"));
  EXPECT_EQ(RelativeDirectory(QStringLiteral("/media/usb/a"), QStringLiteral("/media/usb")), QStringLiteral("/a/"));
  EXPECT_EQ(RelativeDirectory(QStringLiteral("/media/usb"), QStringLiteral("/media/usb")), QStringLiteral("/"));
}

}  // namespace
}  // namespace pelmar
