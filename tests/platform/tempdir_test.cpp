/*
 * Tests the per-user temporary root and per-instance directories that cTempDirs keeps under a
 * given system temporary folder. Prepare makes or checks <folder>/PelmarTemp-<euid> with mode 0700
 * and refuses a link, a plain file or a directory owned by another user. GetInstanceTempDir then
 * gives a private Dir… subdirectory and, when asked, makes it again after it vanished.
 * CleanInstanceTempDir empties it, and CleanAtExit removes it together with stale leftovers and
 * the root once it is empty. Each fixture plants links to an outside folder to show that removal
 * does not follow them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "platform/tempdir.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// lstat reports a link's own mode, not that of its target; -1 on failure differs from every mode.
int Mode(const QString &path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void WriteFile(const QString &path, const QByteArray &bytes = "data") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// QFileInfo::isDir follows links, so links are excluded to count only real directories.
bool IsDir(const QString &path) {
  const QFileInfo info(path);
  return info.isDir() && !info.isSymLink();
}

// A system temporary folder of the test's own, and a folder outside it that planted links
// point to; whatever happens, the outside folder and its file must survive.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(SystemTemp()));
    ASSERT_TRUE(QDir().mkpath(Outside()));
    WriteFile(Outside() + QStringLiteral("/precious.txt"));
  }
  QString SystemTemp() const { return dir.file(QStringLiteral("tmp")); }
  // The root name ends in the effective user id, which keeps the roots of different users apart
  // under one system folder.
  QString Root() const { return SystemTemp() + QStringLiteral("/PelmarTemp-") + QString::number(::geteuid()); }
  QString Outside() const { return dir.file(QStringLiteral("outside")); }
  void ExpectOutsideIntact() const {
    EXPECT_TRUE(QFileInfo::exists(Outside() + QStringLiteral("/precious.txt")));
  }

  test::cTestDir dir;
};

TEST(SystemTempFolder, TakesAbsoluteTmpdirElseTmp) {
  // A trailing slash is dropped; a relative TMPDIR such as "tmp" is ignored in favour of /tmp, as
  // is a missing one.
  EXPECT_EQ(SystemTempFolder(cFixedEnvironment({{QStringLiteral("TMPDIR"), QStringLiteral("/var/tmp/")}})),
            QStringLiteral("/var/tmp"));
  EXPECT_EQ(SystemTempFolder(cFixedEnvironment({{QStringLiteral("TMPDIR"), QStringLiteral("tmp")}})),
            QStringLiteral("/tmp"));
  EXPECT_EQ(SystemTempFolder(cFixedEnvironment()), QStringLiteral("/tmp"));
}

TEST_F(TempDirTest, PrepareMakesPrivateRootAndInstanceDirectory) {
  cTempDirs temp(SystemTemp());
  ASSERT_TRUE(temp.Prepare().ok());
  // TempRoot carries a trailing '/', which Root() does not.
  EXPECT_EQ(temp.TempRoot(), Root() + u'/');
  EXPECT_EQ(Mode(Root()), 0700);
  const auto instance = temp.GetInstanceTempDir(false);
  ASSERT_TRUE(instance.ok());
  EXPECT_TRUE(instance->startsWith(Root() + QStringLiteral("/Dir")));
  EXPECT_TRUE(instance->endsWith(u'/'));
  EXPECT_TRUE(IsDir(*instance));
  EXPECT_EQ(Mode(*instance), 0700);
}

TEST_F(TempDirTest, RootOfOursWithLooseModeIsRepaired) {
  ASSERT_TRUE(QDir().mkpath(Root()));
  // The root belongs to the test's user but is 0777; PrepareTempRoot tightens it to 0700 instead
  // of refusing it.
  ASSERT_EQ(::chmod(QFile::encodeName(Root()).constData(), 0777), 0);
  ASSERT_TRUE(PrepareTempRoot(SystemTemp()).ok());
  EXPECT_EQ(Mode(Root()), 0700);
}

TEST_F(TempDirTest, RootThatIsALinkOrAFileIsRefused) {
  ASSERT_EQ(::chmod(QFile::encodeName(Outside()).constData(), 0755), 0);
  ASSERT_TRUE(QFile::link(Outside(), Root()));
  cTempDirs temp(SystemTemp());
  const cError error = temp.Prepare();
  EXPECT_EQ(error.code, win::kCantResolveFilename);
  EXPECT_EQ(Mode(Outside()), 0755);  // the link's target was neither repaired nor used
  EXPECT_EQ(QDir(Outside()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  // After a failed Prepare no instance directory is given, and even asking to create one returns
  // the same kCantResolveFilename.
  EXPECT_FALSE(temp.GetInstanceTempDir(false).ok());
  EXPECT_EQ(temp.GetInstanceTempDir(true).error().code, win::kCantResolveFilename);

  // QFile::remove deletes the link itself, not its target; a regular file then put in its place
  // gives kPathNotFound.
  ASSERT_TRUE(QFile::remove(Root()));
  WriteFile(Root());
  EXPECT_EQ(PrepareTempRoot(SystemTemp()).error().code, win::kPathNotFound);
  ExpectOutsideIntact();
}

TEST_F(TempDirTest, RootOwnedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a directory to another user needs root";
  ASSERT_TRUE(QDir().mkpath(Root()));
  ASSERT_EQ(::chmod(QFile::encodeName(Root()).constData(), 0700), 0);
  ASSERT_EQ(::chown(QFile::encodeName(Root()).constData(), 65534, 65534), 0);  // nobody
  cTempDirs temp(SystemTemp());
  EXPECT_EQ(temp.Prepare().code, win::kAccessDenied);
  EXPECT_EQ(QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  // Two days ahead the root would count as stale by age, yet another user's directory must
  // survive.
  temp.CleanAtExit(QDateTime::currentDateTime().addDays(2));
  EXPECT_TRUE(IsDir(Root()));  // another user's directory is not cleaned either
}

TEST_F(TempDirTest, CleaningTheInstanceNeverFollowsALinkInside) {
  cTempDirs temp(SystemTemp());
  ASSERT_TRUE(temp.Prepare().ok());
  const QString instance = *temp.GetInstanceTempDir(false);
  // A nested tree, a link to a directory and a link to a file; cleaning must delete the links
  // themselves and leave their targets.
  ASSERT_TRUE(QDir().mkpath(instance + QStringLiteral("sub/deeper")));
  WriteFile(instance + QStringLiteral("sub/deeper/file.zip"));
  WriteFile(instance + QStringLiteral("top.tmp"));
  ASSERT_TRUE(QFile::link(Outside(), instance + QStringLiteral("sub/dirlink")));
  ASSERT_TRUE(QFile::link(Outside() + QStringLiteral("/precious.txt"), instance + QStringLiteral("filelink")));

  ASSERT_TRUE(temp.CleanInstanceTempDir().ok());
  EXPECT_TRUE(IsDir(instance));
  EXPECT_EQ(QDir(instance).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
  ExpectOutsideIntact();

  ASSERT_TRUE(QFile::link(Outside(), instance + QStringLiteral("dirlink")));
  // With the current time CleanAtExit removes the instance directory together with the link
  // planted in it, and then the root, which is left empty.
  temp.CleanAtExit(QDateTime::currentDateTime());
  EXPECT_FALSE(QFileInfo::exists(instance));
  EXPECT_FALSE(QFileInfo::exists(Root()));  // the root was left empty and went too
  ExpectOutsideIntact();
}

TEST_F(TempDirTest, RemoveTreeRefusesALinkAsTheTreeItself) {
  const QString link = dir.file(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(Outside(), link));
  // A link passed as the tree to remove is refused; a path that does not exist counts as success,
  // since there is nothing to remove.
  EXPECT_EQ(RemoveTreeNoFollow(link, false).code, win::kCantResolveFilename);
  ExpectOutsideIntact();
  EXPECT_TRUE(RemoveTreeNoFollow(dir.file(QStringLiteral("does-not-exist")), false).ok());
}

TEST_F(TempDirTest, VanishedInstanceDirectoryIsMadeAgainOnlyWhenAsked) {
  cTempDirs temp(SystemTemp());
  ASSERT_TRUE(temp.Prepare().ok());
  const QString instance = *temp.GetInstanceTempDir(false);
  // The whole root is removed behind the object's back.
  ASSERT_TRUE(QDir(Root()).removeRecursively());

  const auto missing = temp.GetInstanceTempDir(false);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, win::kFileNotFound);
  // With true both the root and the same instance name are made again, each with 0700.
  const auto again = temp.GetInstanceTempDir(true);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, instance);
  EXPECT_EQ(Mode(Root()), 0700);
  EXPECT_EQ(Mode(instance), 0700);

  // a link planted under the instance name is not taken for the directory
  ASSERT_TRUE(QDir(instance).removeRecursively());
  // chopped(1) drops the trailing '/', so the link sits exactly at the instance name; the next
  // call must choose a new name rather than use the link.
  ASSERT_TRUE(QFile::link(Outside(), instance.chopped(1)));
  const auto fresh = temp.GetInstanceTempDir(true);
  ASSERT_TRUE(fresh.ok());
  EXPECT_NE(*fresh, instance);
  EXPECT_TRUE(IsDir(*fresh));
  ExpectOutsideIntact();
}

TEST_F(TempDirTest, ExitKeepsOtherRunningInstancesAndYoungDirectories) {
  // Both objects share one root, and each gets its own Dir… entry.
  cTempDirs first(SystemTemp());
  cTempDirs second(SystemTemp());
  ASSERT_TRUE(first.Prepare().ok());
  ASSERT_TRUE(second.Prepare().ok());
  const QString firstDir = *first.GetInstanceTempDir(false);
  const QString secondDir = *second.GetInstanceTempDir(false);
  EXPECT_NE(firstDir, secondDir);
  // A directory with the Dir prefix that no running cTempDirs owns, holding a file and a link to
  // the outside folder.
  const QString leftOver = Root() + QStringLiteral("/DirLeftOver");  // of an instance that died
  ASSERT_TRUE(QDir().mkpath(leftOver + QStringLiteral("/sub")));
  WriteFile(leftOver + QStringLiteral("/sub/f"));
  ASSERT_TRUE(QFile::link(Outside(), leftOver + QStringLiteral("/link")));
  WriteFile(Root() + QStringLiteral("/loose-file"));

  // today the left-over directory is young and stays
  second.CleanAtExit(QDateTime::currentDateTime());
  EXPECT_FALSE(QFileInfo::exists(secondDir));
  EXPECT_TRUE(IsDir(leftOver));
  EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/loose-file")));

  // two days later it is stale, but the first instance still runs and keeps its directory
  cTempDirs third(SystemTemp());
  ASSERT_TRUE(third.Prepare().ok());
  // third's clock is two days ahead, so the leftover is stale and removed without following its
  // link; first has not ended, so its directory and the root remain.
  third.CleanAtExit(QDateTime::currentDateTime().addDays(2));
  EXPECT_FALSE(QFileInfo::exists(leftOver));
  EXPECT_TRUE(IsDir(firstDir));
  EXPECT_TRUE(IsDir(Root()));
  ExpectOutsideIntact();

  // When the last instance ends, the root is empty and is removed.
  first.CleanAtExit(QDateTime::currentDateTime());
  EXPECT_FALSE(QFileInfo::exists(Root()));
}

}  // namespace
}  // namespace pelmar
