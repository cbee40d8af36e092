/*
 * Checks free-space reading, drive-root probing and path resolution in a scratch directory.
 * ReadFreeSpace returns a byte count with a system code; a path that is absent, empty or a plain
 * file reads as kDriveNotReady. ResolvedPath follows links and dot components and keeps a tail
 * that does not exist, and PathWithin compares whole path components, case-sensitively.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/errorcodes.h"
#include "platform/freespace.h"
#include "platform/resolvedpath.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(FreeSpaceTest, ReadyDriveHasFreeBytesMissingOneIsNotReady) {
  test::cTestDir dir;
  const cFreeSpace ready = ReadFreeSpace(dir.path());
  EXPECT_GE(ready.Bytes, 0);
  EXPECT_EQ(ready.Code, 0u);
  EXPECT_EQ(ProbeDriveRoot(dir.path()), 0u);

  const QString missing = dir.file(QStringLiteral("gone"));
  const cFreeSpace notReady = ReadFreeSpace(missing);
  EXPECT_EQ(notReady.Bytes, kDriveNotReady);
  EXPECT_EQ(notReady.Code, win::kFileNotFound);
  EXPECT_EQ(ProbeDriveRoot(missing), win::kFileNotFound);
  // An empty path is not ready either; only its byte count is checked.
  EXPECT_EQ(ReadFreeSpace(QString()).Bytes, kDriveNotReady);

  // A file is no drive.
  QFile file(dir.file(QStringLiteral("plain")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The plain file exists, yet it is still no drive, so the byte count reads as not ready.
  EXPECT_EQ(ReadFreeSpace(file.fileName()).Bytes, kDriveNotReady);
}

TEST(ResolvedPathTest, LinksAndDotsResolveMissingTailIsKept) {
  test::cTestDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/sub")));
  ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("real")), dir.file(QStringLiteral("link"))));
  const QString real = ResolvedPath(dir.file(QStringLiteral("real")));
  // The trailing slash is dropped from the result.
  EXPECT_EQ(ResolvedPath(dir.file(QStringLiteral("link/sub/"))), real + QStringLiteral("/sub"));
  // "." and "sub/.." collapse first, then the tail new/deeper, which does not exist, is appended
  // to the resolved link target.
  EXPECT_EQ(ResolvedPath(dir.file(QStringLiteral("link/./sub/../new/deeper/"))), real + QStringLiteral("/new/deeper"));
  EXPECT_EQ(ResolvedPath(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(ResolvedPathTest, WithinComparesWholeComponents) {
  struct Row {
    const char *inner, *outer;
    bool within;
  };
  // /ab is not inside /a though it shares the text prefix, a path is within itself, / holds every
  // path, and /A differs from /a.
  const Row rows[] = {
      {"/a/b", "/a", true}, {"/a", "/a", true},    {"/ab", "/a", false},
      {"/a", "/a/b", false}, {"/x", "/", true},   {"/A/b", "/a", false},
  };
  for (const Row &row : rows)
    EXPECT_EQ(PathWithin(QString::fromUtf8(row.inner), QString::fromUtf8(row.outer)), row.within)
        << row.inner << " in " << row.outer;
}

}  // namespace
}  // namespace pelmar
