#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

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

// Resident pages of `path` in [from, to) and their number, by mincore over a mapping that
// touches none of them.
std::pair<int, int> ResidentPages(const QString &path, std::int64_t from, std::int64_t to) {
  const long page = ::sysconf(_SC_PAGESIZE);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {-1, 0};
  void *map = ::mmap(nullptr, size_t(to), PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return {-1, 0};
  std::vector<unsigned char> resident(size_t((to + page - 1) / page));
  const bool ok = ::mincore(map, size_t(to), resident.data()) == 0;
  ::munmap(map, size_t(to));
  if (!ok) return {-1, 0};
  int count = 0;
  for (std::int64_t p = from / page; p < std::int64_t(resident.size()); ++p) count += resident[size_t(p)] & 1;
  return {count, int(resident.size() - from / page)};
}

// Puts what was written of `path` on the disk, as the write-back does in its own time.
void WriteBack(const QString &path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::fsync(fd);
  ::close(fd);
}

TEST(AppendFile, ALongFileLetsGoOfTheStepsWrittenBackAndStaysWhole) {
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("long.log"));
  constexpr std::int64_t step = cAppendFile::kReleaseStep;
  {
    // Some file systems (a memory file system among them) keep every page whatever is asked.
    const QString control = dir.file(QStringLiteral("control"));
    QFile file(control);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(65536, 'c'));
    file.flush();
    ::fsync(file.handle());
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    if (ResidentPages(control, 0, 65536).first != 0) GTEST_SKIP() << "the test folder's file system keeps its pages";
  }
  QByteArray expected;
  {
    cAppendFile file;
    ASSERT_FALSE(file.Open(path, cAppendFile::eOpenMode::Replace));
    QByteArray piece(65536 - 2, '\0');  // not a divisor of the step: the steps end inside pieces
    for (int i = 0; expected.size() < 3 * step + 5000; ++i) {
      for (qsizetype k = 0; k < piece.size(); ++k) piece[k] = char('a' + (i + k) % 26);
      ASSERT_FALSE(file.Write(piece));
      expected += piece;
      // Each step is on the disk before the next one is complete.
      if (expected.size() / step != (expected.size() - piece.size()) / step) WriteBack(path);
    }
    const auto [early, earlyPages] = ResidentPages(path, 0, step);
    ASSERT_GE(early, 0);
    EXPECT_EQ(early, 0) << "the first step, long written back, is still in memory";
    const auto [late, latePages] = ResidentPages(path, 3 * step, expected.size());
    EXPECT_EQ(late, latePages) << "the newest part, not handed on yet, was dropped";

    // Taking back into the part let go and writing again goes on from there.
    ASSERT_FALSE(file.Truncate(step / 2 + 1));
    expected.truncate(step / 2 + 1);
    ASSERT_FALSE(file.Write(QByteArray(2 * step, 'z')));
    expected += QByteArray(2 * step, 'z');
  }
  EXPECT_EQ(Content(path), expected);
}

}  // namespace
}  // namespace pelmar
