/*
 * Tests MoveToTrash, HomeTrashDirectory and MountTopOf, which use the freedesktop trash layout: a
 * files folder, and an info folder with one .trashinfo record per trashed item. The fixture passes
 * a cFixedEnvironment whose XDG_DATA_HOME points to a folder in the test directory that does not
 * yet exist. The real user's trash is therefore never touched, and the creation of the trash
 * folders is exercised. Records are read back line by line to check the percent-encoded path and
 * the deletion time. A forked child in its own mount namespace covers a file on another file
 * system.
 */
#include "platform/trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  // An empty array on failure; tests that expect content fail on it.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

class Trash : public ::testing::Test {
 protected:
  // The data home does not exist yet: trashing must create it.
  Trash() : env({{"XDG_DATA_HOME", dir.file("data/home")}, {"HOME", dir.file("nohome")}}) {}
  QString TrashDir() const { return dir.file("data/home/Trash"); }
  test::cTestDir dir;
  cFixedEnvironment env;
};

TEST_F(Trash, MovesTheFileAndWritesAValidRecord) {
  ASSERT_TRUE(QDir().mkpath(dir.file("work/a b")));
  const QString path = dir.file("work/a b/report 100%.txt");
  WriteFile(path, "content");
  // One second earlier, because the recorded DeletionDate has only whole seconds and may be
  // rounded down.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

  ASSERT_TRUE(MoveToTrash(path, env).ok());

  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(ReadAll(TrashDir() + "/files/report 100%.txt"), "content");
  const QString info = QString::fromUtf8(ReadAll(TrashDir() + "/info/report 100%.txt.trashinfo"));
  const QStringList lines = info.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << info.toStdString();
  EXPECT_EQ(lines[0], "[Trash Info]");
  // '/' is kept unencoded, while a space becomes %20 and '%' becomes %25, so "a b/report 100%.txt"
  // turns into "a%20b/report%20100%25.txt".
  EXPECT_EQ(lines[1], "Path=" + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
  EXPECT_TRUE(lines[1].contains("a%20b/report%20100%25.txt")) << lines[1].toStdString();
  QRegularExpressionMatch m =
      QRegularExpression("^DeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)$").match(lines[2]);
  ASSERT_TRUE(m.hasMatch()) << lines[2].toStdString();
  const QDateTime deleted = QDateTime::fromString(m.captured(1), Qt::ISODate);
  EXPECT_GE(deleted, before);
  EXPECT_LE(deleted, QDateTime::currentDateTime().addSecs(1));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(TrashDir()).constData(), &st), 0);
  // The trash folder that was created must be private to the user: 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Trash, SameNameTwiceGetsANewName) {
  const QString path = dir.file("same.txt");
  WriteFile(path, "first");
  ASSERT_TRUE(MoveToTrash(path, env).ok());
  WriteFile(path, "second");
  auto moved = MoveToTrash(path, env);
  ASSERT_TRUE(moved.ok());
  // The second item gets ".2" after its whole name, extension included, and its record follows the
  // new name.
  EXPECT_EQ(*moved, TrashDir() + "/files/same.txt.2");
  EXPECT_EQ(ReadAll(TrashDir() + "/files/same.txt"), "first");
  EXPECT_EQ(ReadAll(*moved), "second");
  EXPECT_TRUE(QFileInfo::exists(TrashDir() + "/info/same.txt.2.trashinfo"));
}

TEST_F(Trash, MissingFileFailsWithItsCode) {
  EXPECT_EQ(MoveToTrash(dir.file("missing"), env).error().code, win::kFileNotFound);
}

TEST_F(Trash, FileThatCannotBeMovedStillExists) {
  // The trash's "info" is a file, so no record can be written and the file must stay.
  ASSERT_TRUE(QDir().mkpath(TrashDir() + "/files"));
  // With "info" a regular file no record can be written, so the call fails with kPathNotFound and
  // the file stays where it was.
  WriteFile(TrashDir() + "/info", "not a directory");
  const QString path = dir.file("keep.txt");
  WriteFile(path, "keep");
  auto moved = MoveToTrash(path, env);
  EXPECT_EQ(moved.error().code, win::kPathNotFound);
  EXPECT_EQ(ReadAll(path), "keep");
}

// A file on another file system goes to that file system's own trash. The other file system is
// a tmpfs mounted in a private mount namespace of a child process, so nothing outside the test
// directory is touched; without the right to mount the test is skipped.
TEST_F(Trash, FileOnAnotherFileSystemGoesToItsTopTrash) {
  const QString mountPoint = dir.file("mnt");
  ASSERT_TRUE(QDir().mkdir(mountPoint));
  const QByteArray mnt = QFile::encodeName(mountPoint);
  // The child does the mount work, so the new namespace never affects the test process. Each
  // failing step exits with its own code from 10 to 15, and 77 means the mount could not be set
  // up.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Making "/" private and recursive keeps the tmpfs mount from reaching the parent's namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mnt.constData(), "tmpfs", 0, "size=1m") != 0)
      _exit(77);
    const QString file = mountPoint + "/sub/x.txt";
    QDir().mkpath(mountPoint + "/sub");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1) _exit(10);
    f.close();
    const QString uid = QString::number(getuid());
    // The trash at the top of the other file system is named .Trash-<uid>.
    const QString top = mountPoint + "/.Trash-" + uid;
    if (MountTopOf(file) != mountPoint) _exit(11);
    if (!MoveToTrash(file, env).ok()) _exit(12);
    if (!QFileInfo::exists(top + "/files/x.txt")) _exit(13);
    QFile info(top + "/info/x.txt.trashinfo");
    // On that file system the record holds a path relative to the mount top, "sub/x.txt", not an
    // absolute one.
    if (!info.open(QIODevice::ReadOnly) || !info.readAll().contains("\nPath=sub/x.txt\n")) _exit(14);
    if (QFileInfo::exists(TrashDir())) _exit(15);  // the home trash stays untouched
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no right to mount a private tmpfs here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed, see the exit codes in the test";
}

TEST(TrashLocation, HomeTrashFollowsTheDataHome) {
  EXPECT_EQ(HomeTrashDirectory(cFixedEnvironment({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})), "/d/Trash");
  // A relative XDG_DATA_HOME is ignored, giving HOME/.local/share/Trash, the same result as when
  // it is unset.
  EXPECT_EQ(HomeTrashDirectory(cFixedEnvironment({{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}})),
            "/h/.local/share/Trash");
  EXPECT_EQ(HomeTrashDirectory(cFixedEnvironment({{"HOME", "/h"}})), "/h/.local/share/Trash");
}

TEST(TrashLocation, MountTopIsWhereTheDeviceChanges) {
  test::cTestDir dir;
  struct stat tmp {}, root {}, proc {};
  ASSERT_EQ(stat(QFile::encodeName(dir.path()).constData(), &tmp), 0);
  ASSERT_EQ(stat("/", &root), 0);
  // "/" is its own mount top, and a path that does not exist gives an empty string.
  EXPECT_EQ(MountTopOf("/"), "/");
  EXPECT_EQ(MountTopOf("/no/such/path"), "");
  // /proc is checked only when it is on a different device from "/".
  if (stat("/proc/self", &proc) == 0 && proc.st_dev != root.st_dev) {
    EXPECT_EQ(MountTopOf("/proc/self/status"), "/proc");
  }
  // For the test directory the top must be a prefix of its path on the same device.
  const QString top = MountTopOf(dir.path());
  ASSERT_FALSE(top.isEmpty());
  EXPECT_TRUE(dir.path().startsWith(top));
  struct stat topSt {};
  ASSERT_EQ(stat(QFile::encodeName(top).constData(), &topSt), 0);
  EXPECT_EQ(topSt.st_dev, tmp.st_dev);
}

}  // namespace
}  // namespace pelmar
