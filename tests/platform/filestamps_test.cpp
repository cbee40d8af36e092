/*
 * Checks the reading and writing of file time stamps held as counts of 100-nanosecond ticks: round
 * trips that keep the ticks below a second, zero meaning leave that time unchanged, directories,
 * paths that do not exist and the Unix epoch. Stamps are passed as a three-value list whose first
 * value is always 0 here; the reads name the second LastAccess and the third LastWrite.
 * ReadWriteTime is checked alongside ReadStamps and gives 0 for a directory or an absent path.
 */
#include "platform/filestamps.h"

#include <QFile>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

void WriteFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// 2021-03-04 05:06:07.1234567 UTC and 1999-12-31 23:59:59.0000001 UTC as file times.
constexpr std::uint64_t kWrite = 132593079671234567ULL;
constexpr std::uint64_t kAccess = 125911583990000001ULL;

TEST(FileStamps, WriteThenReadKeepsHundredNanoseconds) {
  test::cTestDir dir;
  const QString path = dir.file("a.txt");
  WriteFile(path, "abc");
  // Exact equality on both values shows the ticks below a second survive the round trip without
  // rounding.
  ASSERT_TRUE(WriteStamps(path, {0, kAccess, kWrite}).ok());
  auto read = ReadStamps(path);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->LastWrite, kWrite);
  EXPECT_EQ(read->LastAccess, kAccess);
  EXPECT_EQ(ReadWriteTime(path), kWrite);
}

TEST(FileStamps, ZeroLeavesThatTimeAlone) {
  test::cTestDir dir;
  const QString path = dir.file("a.txt");
  WriteFile(path, "abc");
  ASSERT_TRUE(WriteStamps(path, {0, kAccess, kWrite}).ok());
  // A zero access time leaves kAccess as it was, while the write time moves by 10 ticks, one
  // microsecond.
  ASSERT_TRUE(WriteStamps(path, {0, 0, kWrite + 10}).ok());
  auto read = ReadStamps(path);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->LastAccess, kAccess);
  EXPECT_EQ(read->LastWrite, kWrite + 10);
}

TEST(FileStamps, DirectoriesTakeStampsToo) {
  test::cTestDir dir;
  const QString sub = dir.file("sub");
  ASSERT_TRUE(QDir().mkdir(sub));
  ASSERT_TRUE(WriteStamps(sub, {0, kAccess, kWrite}).ok());
  // A directory stores and reads back its stamps like a file, yet ReadWriteTime still gives 0 for
  // it.
  EXPECT_EQ(ReadStamps(sub)->LastWrite, kWrite);
  EXPECT_EQ(ReadWriteTime(sub), 0u) << "a directory has no write time for the run";
}

TEST(FileStamps, MissingPathFailsWithFileNotFound) {
  test::cTestDir dir;
  const QString path = dir.file("missing");
  // Read and write fail alike; ReadWriteTime has no error value to return and gives 0.
  EXPECT_EQ(ReadStamps(path).error().code, win::kFileNotFound);
  EXPECT_EQ(WriteStamps(path, {0, kAccess, kWrite}).code, win::kFileNotFound);
  EXPECT_EQ(ReadWriteTime(path), 0u);
}

TEST(FileStamps, UnixEpochMapsToItsFileTime) {
  test::cTestDir dir;
  const QString path = dir.file("epoch");
  WriteFile(path, "");
  constexpr std::uint64_t kEpoch = 116444736000000000ULL;  // 1970-01-01 00:00 UTC
  ASSERT_TRUE(WriteStamps(path, {0, kEpoch, kEpoch + 1}).ok());
  // kEpoch + 1 is one tick, 100 ns, past the epoch; QFileInfo counts in milliseconds and shows 0,
  // while ReadWriteTime keeps the extra tick.
  EXPECT_EQ(QFileInfo(path).lastModified().toMSecsSinceEpoch(), 0);
  EXPECT_EQ(ReadWriteTime(path), kEpoch + 1);
}

}  // namespace
}  // namespace pelmar
