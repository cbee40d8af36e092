/*
 * Exercises WriteFileSafely, cSafeFileWriter and ReadWholeFile against real files in a per-test
 * directory from cTestDir. Small helpers read a file back, write one directly, fetch its
 * permission bits and list a directory including hidden entries. Each test can therefore check
 * both the content and that no temporary is left beside the target. Failure cases check the
 * returned cError's code, path and detail, and that the old file is unchanged byte for byte. The
 * writer test follows the order Open, any number of Write calls, then Commit; a writer destroyed
 * before Commit must leave everything as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "platform/safefile.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Gives "<missing>" rather than an empty array when the file cannot be opened, so a vanished file
// cannot pass for the empty content expected after the third write below.
QByteArray Slurp(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString &path, const QByteArray &data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// The 07777 mask drops the file-type bits and keeps permission, set-id and sticky bits; 0 on
// failure matches none of the modes expected here.
mode_t ModeOf(const QString &path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Hidden and System are included so that a leftover temporary with a leading dot would still be
// listed; NoDotAndDotDot keeps "." and ".." out of the comparison.
QStringList Entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(SafeFile, CreatesAndReplacesWithFullContent) {
  test::cTestDir dir;
  const QString path = dir.file("a.pel");
  ASSERT_TRUE(WriteFileSafely(path, "first", eFileMode::Normal).ok());
  EXPECT_EQ(Slurp(path), "first");
  // Growing from 5 to 300000 bytes and then shrinking to 0 checks that each replacement neither
  // keeps a tail of the old content nor truncates the new.
  const QByteArray big(300000, 'x');
  ASSERT_TRUE(WriteFileSafely(path, big, eFileMode::Normal).ok());
  EXPECT_EQ(Slurp(path), big);
  ASSERT_TRUE(WriteFileSafely(path, QByteArray(), eFileMode::Normal).ok());
  EXPECT_EQ(Slurp(path), QByteArray());
  // After three replacements only the target exists, so none of the writes left its temporary
  // behind.
  EXPECT_EQ(Entries(dir.path()), QStringList{"a.pel"});
}

TEST(SafeFile, PrivateModeIs0600AndNormalKeepsTheOldBits) {
  test::cTestDir dir;
  const QString path = dir.file("secret.pel");
  Put(path, "old");
  // The old file is 0644, yet Private must give exactly 0600; the Normal case below must instead
  // keep the 0640 the file already had.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  ASSERT_TRUE(WriteFileSafely(path, "new", eFileMode::Private).ok());
  EXPECT_EQ(ModeOf(path), mode_t(0600));

  const QString shared = dir.file("shared.txt");
  Put(shared, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
  ASSERT_TRUE(WriteFileSafely(shared, "new", eFileMode::Normal).ok());
  EXPECT_EQ(ModeOf(shared), mode_t(0640));
}

TEST(SafeFile, ReplacesTheTargetOfASymbolicLink) {
  test::cTestDir dir;
  const QString real = dir.file("real.pel");
  const QString link = dir.file("link.pel");
  Put(real, "old");
  // Writing through the link must change real.pel, and link.pel must still be a link afterwards
  // rather than a regular file put in its place.
  ASSERT_TRUE(QFile::link(real, link));
  ASSERT_TRUE(WriteFileSafely(link, "new", eFileMode::Private).ok());
  EXPECT_EQ(Slurp(real), "new");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Each row makes the write fail in another way; the old file must stay byte-identical and no
// temporary file may remain.
TEST(SafeFile, FailedWriteLeavesOldFileAndNoTemporary) {
  struct Row { const char *name; std::uint32_t code; };
  const Row rows[] = {{"read-only directory", win::kAccessDenied},
                      {"target is a directory", win::kDirectory},
                      {"directory missing", win::kFileNotFound},
                      {"parent is a file", win::kPathNotFound}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Rows are told apart by their name. Root is not stopped by directory permissions, so for root
    // the read-only row could not fail and is skipped.
    const bool readOnly = QByteArray(row.name) == "read-only directory";
    if (readOnly && ::geteuid() == 0) continue;  // permissions do not stop root
    test::cTestDir dir;
    const QString sub = dir.file("d");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + "/p.pel";
    // The length 13 is passed so that every byte, including the leading non-ASCII ones, is
    // written; Slurp must later return all 13 unchanged.
    const QByteArray old("\xFF\xFEold content", 13);
    Put(path, old);
    QString target = path;
    if (readOnly) {
      // With 0555 nothing new can be created in sub, so neither a temporary nor the replacement
      // can appear there.
      ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0555), 0);
    } else if (QByteArray(row.name) == "target is a directory") {
      target = sub + "/dir.pel";
      ASSERT_TRUE(QDir().mkpath(target));
    } else if (QByteArray(row.name) == "directory missing") {
      target = sub + "/missing/p.pel";
    } else {
      // path is a regular file, so a name beneath it has a parent that is not a directory; the row
      // expects kPathNotFound.
      target = path + "/inner.pel";
    }
    const cError error = WriteFileSafely(target, "replacement", eFileMode::Private);
    ::chmod(QFile::encodeName(sub).constData(), 0755);
    EXPECT_FALSE(error.ok());
    EXPECT_EQ(error.code, row.code);
    // The error names the target exactly as passed in, not a resolved or temporary path.
    EXPECT_EQ(error.path, target);
    EXPECT_FALSE(error.detail.isEmpty());
    EXPECT_EQ(Slurp(path), old);
    QStringList expected{"p.pel"};
    if (target.endsWith("dir.pel")) expected.prepend("dir.pel");
    EXPECT_EQ(Entries(sub), expected);
    if (target.endsWith("dir.pel")) {
      EXPECT_TRUE(Entries(target).isEmpty());
    }
  }
}

TEST(SafeFile, ReadWholeFileReportsMissingAndDirectory) {
  test::cTestDir dir;
  // The embedded zero byte checks that ReadWholeFile returns all 3 bytes instead of stopping at
  // the zero.
  Put(dir.file("x"), QByteArray("a\0b", 3));
  cResult<QByteArray> ok = ReadWholeFile(dir.file("x"));
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(*ok, QByteArray("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(dir.file("none")).error().code, win::kFileNotFound);
  EXPECT_EQ(ReadWholeFile(dir.path()).error().code, win::kDirectory);
  // A FIFO without a writer is refused at once instead of blocking the reader.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("fifo")).constData(), 0600), 0);
  // Opening a FIFO for reading with no writer would normally block, so kInvalidParameter here also
  // shows that the call returned.
  EXPECT_EQ(ReadWholeFile(dir.file("fifo")).error().code, win::kInvalidParameter);
}


// The writer in pieces gives the file of one WriteFileSafely with the same bytes; a writer given
// up before Commit, or whose target cannot be written, leaves the old file and no temporary.
TEST(SafeFileWriter, PiecesMakeTheWholeFileAndAnUncommittedWriteChangesNothing) {
  test::cTestDir dir;
  const QString path = dir.file("p.pel.lst");
  const QByteArray old("\xFF\xFEold", 5);
  Put(path, old);
  {
    // The writer leaves this scope without Commit; the checks after the block require the old
    // bytes and no extra entry.
    cSafeFileWriter writer;
    ASSERT_TRUE(writer.Open(path, eFileMode::Normal).ok());
    writer.Write("never ");
    writer.Write("committed");
  }
  EXPECT_EQ(Slurp(path), old);
  EXPECT_EQ(Entries(dir.path()), QStringList{"p.pel.lst"});

  QByteArray whole;
  cSafeFileWriter writer;
  ASSERT_TRUE(writer.Open(path, eFileMode::Normal).ok());
  for (int i = 0; i < 40; ++i) {
    // Pieces grow from 7000 to 7039 bytes with letters cycling a to z, so whole is 40 × 7000 + (0
    // + … + 39) = 280780 bytes.
    const QByteArray piece(7000 + i, char('a' + i % 26));
    writer.Write(piece);
    whole += piece;
  }
  ASSERT_TRUE(writer.Commit().ok());
  EXPECT_EQ(Slurp(path), whole);
  EXPECT_EQ(Entries(dir.path()), QStringList{"p.pel.lst"});

  // A file cannot have children, so Open fails with kPathNotFound; Write and Commit must still be
  // callable afterwards, Commit must report failure, and the content committed above must stay.
  const QString inner = path + "/inner.lst";  // its parent is a file
  cSafeFileWriter failing;
  const cError opened = failing.Open(inner, eFileMode::Normal);
  EXPECT_EQ(opened.code, win::kPathNotFound);
  failing.Write("x");
  EXPECT_FALSE(failing.Commit().ok());
  EXPECT_EQ(Slurp(path), whole);
}

}  // namespace
}  // namespace pelmar
