#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/appendfile.h"
#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

QByteArray Content(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AppendFile, AppendKeepsReplaceEmptiesAndWritesGoToTheEnd) {
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("a.log"));
  {
    cAppendFile file;
    ASSERT_FALSE(file.Open(path, cAppendFile::eOpenMode::Append));  // created when missing
    EXPECT_EQ(file.SizeAtOpen(), 0);
    ASSERT_FALSE(file.Write("one"));
  }
  {
    cAppendFile file;
    ASSERT_FALSE(file.Open(path, cAppendFile::eOpenMode::Append));
    EXPECT_EQ(file.SizeAtOpen(), 3);
    EXPECT_EQ(file.Head(2), QByteArray("on"));
    ASSERT_FALSE(file.Write("two"));
    EXPECT_EQ(file.Size(), 6);
    ASSERT_FALSE(file.Truncate(4));
    ASSERT_FALSE(file.Write("!"));
  }
  EXPECT_EQ(Content(path), QByteArray("onet!"));
  {
    cAppendFile file;
    ASSERT_FALSE(file.Open(path, cAppendFile::eOpenMode::Replace));
    EXPECT_EQ(file.SizeAtOpen(), 0);
    ASSERT_FALSE(file.Write("new"));
  }
  EXPECT_EQ(Content(path), QByteArray("new"));
}

TEST(AppendFile, RefusesDirectoriesAndFilesInUse) {
  test::cTestDir dir;
  cAppendFile file;
  cError error = file.Open(dir.path(), cAppendFile::eOpenMode::Append);
  EXPECT_EQ(error.code, win::kDirectory);
  EXPECT_FALSE(file.IsOpen());

  const QString path = dir.file(QStringLiteral("busy.log"));
  cAppendFile first;
  ASSERT_FALSE(first.Open(path, cAppendFile::eOpenMode::Append));
  ASSERT_FALSE(first.Write("kept"));
  cAppendFile second;
  error = second.Open(path, cAppendFile::eOpenMode::Replace);
  EXPECT_EQ(error.code, win::kSharingViolation);
  EXPECT_EQ(Content(path), QByteArray("kept"));  // the refused opening emptied nothing
  first.Close();
  EXPECT_FALSE(second.Open(path, cAppendFile::eOpenMode::Append));
}

TEST(AppendFile, CreatesEveryMissingFolderLevel) {
  test::cTestDir dir;
  const QString deep = dir.file(QStringLiteral("a/b/c/"));
  EXPECT_FALSE(CreateDirectoryLevels(deep));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_FALSE(CreateDirectoryLevels(deep));  // an existing folder is fine
  QFile blocker(dir.file(QStringLiteral("a/file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_TRUE(CreateDirectoryLevels(dir.file(QStringLiteral("a/file/sub"))));
  EXPECT_TRUE(CreateDirectoryLevels(dir.file(QStringLiteral("a/file"))));
}

}  // namespace
}  // namespace pelmar
