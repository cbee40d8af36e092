/*
 * Tests reading and writing file attribute bits derived from Unix mode bits and names, plus the
 * directory helpers, on a temporary folder. GetFileAttributes reports read-only when the owner
 * write bit is missing, hidden for a leading dot, and directory for folders. SetFileAttributes
 * sets read-only by removing every write bit and clears it by giving back only the owner's. The
 * directory helpers are checked for creation, for emptiness that counts hidden files, for refusing
 * to remove a non-empty folder, and for the codes given on missing paths.
 */
#include "platform/fileattributes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/directories.h"
#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// The file is created empty and its mode is then set with chmod, so the umask cannot change the
// bits under test.
void MakeFile(const QString &path, mode_t mode) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

TEST(FileAttributes, ReadFromModeAndName) {
  struct Case {
    const char *name;
    mode_t mode;
    bool directory;
    std::uint32_t expected;
  } cases[] = {
      {"plain.txt", 0644, false, 0},
      {"locked.txt", 0444, false, attr::kReadOnly},
      {"group-writable-only", 0464, false, attr::kReadOnly},
      {".hidden", 0600, false, attr::kHidden},
      {"folder", 0755, true, attr::kDirectory},
      {".config", 0555, true, attr::kDirectory | attr::kHidden | attr::kReadOnly},
  };
  test::cTestDir dir;
  // Every case creates its own name in one shared folder, so the names must all differ.
  for (const auto &c : cases) {
    const QString path = dir.file(c.name);
    if (c.directory) {
      ASSERT_TRUE(QDir().mkdir(path));
      // mkdir is also subject to the umask, hence the explicit chmod.
      ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
    } else {
      MakeFile(path, c.mode);
    }
    auto got = GetFileAttributes(path);
    ASSERT_TRUE(got.ok()) << c.name;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
  EXPECT_EQ(GetFileAttributes(dir.file("missing")).error().code, win::kFileNotFound);
}

TEST(FileAttributes, SettingReadOnlyRemovesEveryWriteBitAndClearingGivesOwnerWrite) {
  test::cTestDir dir;
  const QString path = dir.file("f");
  MakeFile(path, 0666);
  // kArchive is passed but not read back: only kReadOnly is expected afterwards.
  ASSERT_TRUE(SetFileAttributes(path, attr::kReadOnly | attr::kArchive).ok());
  EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
  EXPECT_EQ(*GetFileAttributes(path), attr::kReadOnly);
  ASSERT_TRUE(SetFileAttributes(path, 0).ok());
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
  // 0666 minus every write bit is 0444; clearing read-only adds only the owner write bit, giving
  // 0644.
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "only the owner gets the write bit back";
  EXPECT_EQ(SetFileAttributes(dir.file("missing"), 0).code, win::kFileNotFound);
}

TEST(Directories, ExistenceAndEmptiness) {
  test::cTestDir dir;
  const QString sub = dir.file("sub");
  EXPECT_FALSE(IsExistingDirectory(sub));
  ASSERT_TRUE(CreateDirectory(sub).ok());
  // Creating a folder that already exists gives kAlreadyExists, not success.
  EXPECT_EQ(CreateDirectory(sub).code, win::kAlreadyExists);
  EXPECT_TRUE(IsExistingDirectory(sub));
  EXPECT_FALSE(IsExistingFile(sub));
  EXPECT_TRUE(IsDirectoryEmpty(sub));
  MakeFile(sub + "/.hidden", 0644);
  EXPECT_TRUE(IsExistingFile(sub + "/.hidden"));
  EXPECT_FALSE(IsDirectoryEmpty(sub)) << "a hidden file makes the directory non-empty";
  EXPECT_EQ(RemoveDirectory(sub).code, win::kDirNotEmpty);
  ASSERT_TRUE(RemoveFile(sub + "/.hidden").ok());
  EXPECT_EQ(RemoveFile(sub + "/.hidden").code, win::kFileNotFound);
  EXPECT_TRUE(RemoveDirectory(sub).ok());
  EXPECT_FALSE(IsExistingDirectory(sub));
  // After removal the folder cannot be listed, and IsDirectoryEmpty reports true in that case.
  EXPECT_TRUE(IsDirectoryEmpty(sub)) << "a listing that cannot be made counts as empty";
  // An empty path is never an existing file.
  EXPECT_FALSE(IsExistingFile(QString()));
}

}  // namespace
}  // namespace pelmar
