/*
 * Exercises the copying file handle and path helpers in a scratch directory from test::cTestDir:
 * unique and unnamed temporary files, a kernel copy loop with a buffered fallback, positioned
 * writes, replacing renames and the directory part of a path. Each test builds its own files with
 * WriteFile and checks them byte for byte through ReadAll, so no state passes between tests.
 * Failures are checked by the system code in the returned error, the win:: constants, never by
 * message text.
 */
#include "platform/filecopy.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// A file that cannot be opened yields the fixed text <unreadable>, which differs from any content
// the tests expect, empty content included.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on, so a
// failed open also shows up later as a content mismatch.
void WriteFile(const QString &path, const QByteArray &data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

TEST(FileCopy, UniqueTempFilesAreNewAndDistinct) {
  test::cTestDir dir;
  QString first, second;
  auto a = cFileHandle::CreateUniqueTemp(dir.path(), "Cpy", 0644, first);
  // The trailing slash on the directory must still give a second, distinct name, reported through
  // the out parameter.
  auto b = cFileHandle::CreateUniqueTemp(dir.path() + "/", "Cpy", 0644, second);
  ASSERT_TRUE(a.ok());
  ASSERT_TRUE(b.ok());
  EXPECT_NE(first, second);
  EXPECT_TRUE(QFileInfo(first).fileName().startsWith("Cpy"));
  EXPECT_EQ(QFileInfo(first).path(), dir.path());
  EXPECT_TRUE(QFileInfo::exists(first));
  QString none;
  // A directory that does not exist fails with kFileNotFound and leaves the out name empty.
  auto missing = cFileHandle::CreateUniqueTemp(dir.file("no-such-dir"), "Cpy", 0644, none);
  EXPECT_EQ(missing.error().code, win::kFileNotFound);
  EXPECT_TRUE(none.isEmpty());
}

TEST(FileCopy, UnnamedFileTakesANameButNeverReplacesOne) {
  test::cTestDir dir;
  WriteFile(dir.file("taken"), "someone's file");
  auto file = cFileHandle::CreateUnnamedTemp(dir.path(), 0644);
  // Whether unnamed files exist depends on the file system, so kNotSupported skips the test rather
  // than failing it.
  if (!file && file.error().code == win::kNotSupported) GTEST_SKIP() << "no unnamed files here";
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(*file->WriteAll("new", 3), 3);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains("taken"));
  // Only the earlier file is listed: the written bytes sit in a file with no directory entry until
  // LinkAs gives it one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // nothing visible yet
  // LinkAs refuses a name already in use with kAlreadyExists, and the next line shows the other
  // file's content is untouched.
  EXPECT_EQ(file->LinkAs(dir.file("taken")).code, win::kAlreadyExists);
  EXPECT_EQ(ReadAll(dir.file("taken")), "someone's file");
  ASSERT_TRUE(file->LinkAs(dir.file("free")).ok());
  // The file is closed only after linking, and its content is then read back through the linked
  // name.
  ASSERT_TRUE(file->Close().ok());
  EXPECT_EQ(ReadAll(dir.file("free")), "new");
}

TEST(FileCopy, KernelCopyMovesBytesFromBothPositions) {
  test::cTestDir dir;
  QByteArray data(300000, '\0');
  // The pattern varies from byte to byte, so a shifted offset or a dropped block shows up as a
  // mismatch.
  for (int i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  WriteFile(dir.file("src"), data);
  auto in = cFileHandle::OpenForReading(dir.file("src"));
  auto out = cFileHandle::CreateForWriting(dir.file("dst"), 0644);
  ASSERT_TRUE(in.ok() && out.ok());
  char head[1000];
  // Reading and writing the first 1000 bytes through the handles moves both positions, so
  // KernelCopy has to continue from offset 1000 in each file, not from 0.
  ASSERT_EQ(*in->ReadFull(head, sizeof head), 1000);
  ASSERT_EQ(*out->WriteAll(head, sizeof head), 1000);
  std::int64_t total = 1000;
  for (;;) {
    bool unsupported = false;
    // Each call moves at most 65536 bytes; after the 1000-byte head, 299000 bytes remain, so at
    // least five non-empty calls come before the zero that ends the loop.
    auto n = cFileHandle::KernelCopy(*in, *out, 65536, unsupported);
    ASSERT_TRUE(n.ok());
    if (unsupported) {  // finish through the buffer from the same positions
      char buffer[65536];
      auto r = in->Read(buffer, sizeof buffer);
      ASSERT_TRUE(r.ok());
      if (*r == 0) break;
      ASSERT_EQ(*out->WriteAll(buffer, *r), *r);
      total += *r;
      continue;
    }
    // A zero count means the source is at end of file.
    if (*n == 0) break;
    total += *n;
  }
  ASSERT_TRUE(out->Close().ok());
  // total adds what both paths moved, so it reaches 300000 whichever path carried the bytes.
  EXPECT_EQ(total, data.size());
  EXPECT_EQ(ReadAll(dir.file("dst")), data);
}

TEST(FileCopy, RenameReplacesTheTargetAtOnce) {
  test::cTestDir dir;
  WriteFile(dir.file("new"), "new content");
  WriteFile(dir.file("old"), "old");
  // The target exists, and RenameReplacing overwrites it instead of failing.
  ASSERT_TRUE(RenameReplacing(dir.file("new"), dir.file("old")).ok());
  EXPECT_EQ(ReadAll(dir.file("old")), "new content");
  EXPECT_FALSE(QFileInfo::exists(dir.file("new")));
  // The source is gone after the first rename, so repeating it fails with kFileNotFound.
  EXPECT_EQ(RenameReplacing(dir.file("new"), dir.file("old")).code, win::kFileNotFound);
}

TEST(FileCopy, OpeningFailuresCarryTheSystemCode) {
  test::cTestDir dir;
  EXPECT_EQ(cFileHandle::OpenForReading(dir.file("missing")).error().code, win::kFileNotFound);
  // Opening a directory for reading fails with its own code, kDirectory.
  EXPECT_EQ(cFileHandle::OpenForReading(dir.path()).error().code, win::kDirectory);
  // Creating a file under a parent directory that does not exist also reports kFileNotFound.
  EXPECT_EQ(cFileHandle::CreateForWriting(dir.file("x/y"), 0644).error().code, win::kFileNotFound);
}

TEST(FileCopy, WriteAtPatchesWithoutMovingThePosition) {
  test::cTestDir dir;
  auto out = cFileHandle::CreateForWriting(dir.file("f"), 0644);
  ASSERT_TRUE(out.ok());
  ASSERT_EQ(*out->WriteAll("0123456789", 10), 10);
  // WriteAt overwrites bytes 2 and 3 in place; the next WriteAll continues at offset 10, giving 11
  // bytes, 01ab456789X.
  ASSERT_TRUE(out->WriteAt(2, "ab", 2).ok());
  ASSERT_EQ(*out->WriteAll("X", 1), 1);
  ASSERT_TRUE(out->Flush().ok());
  ASSERT_TRUE(out->Close().ok());
  EXPECT_EQ(ReadAll(dir.file("f")), "01ab456789X");
}

TEST(FileCopy, DirectoryPartKeepsTheSeparator) {
  // The trailing separator is kept, so a file name can be appended directly; a bare name has an
  // empty directory part.
  EXPECT_EQ(DirectoryPartOf("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(DirectoryPartOf("/c.txt"), "/");
  EXPECT_EQ(DirectoryPartOf("c.txt"), "");
}

}  // namespace
}  // namespace pelmar
