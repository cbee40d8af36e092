// The archive wrapper against tools no one here wrote: archives it writes are tested by
// unzip and 7z and compared with the source; archives made by zip, 7z and Python (hostile
// ones too) are read, updated and extracted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "destinations/ziparchive.h"
#include "flushrecorder.h"
#include "log/errordescription.h"
#include "platform/errorcodes.h"
#include "support/sourcewriters.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"
#include "ziptesttools.h"

namespace pelmar {
namespace {

using test::ReadTestFile;
using test::RunPython;
using test::RunTool;
using test::WriteTestFile;

struct cZipArchiveTest : ::testing::Test {
  test::cTestDir dir;
  QString src() const { return dir.file(QStringLiteral("src")); }
  QString zip() const { return dir.file(QStringLiteral("out/backup.zip")); }

  std::unique_ptr<cZipArchive> OpenOrDie(bool create = true, const QString &work = {}) {
    QDir().mkpath(dir.file(QStringLiteral("out")));
    auto a = cZipArchive::Open(zip(), create, work);
    EXPECT_TRUE(a.ok()) << (a.ok() ? "" : a.error().detail.toStdString());
    return a.ok() ? std::move(*a) : nullptr;
  }

  void AddTree(cZipArchive &a, const QStringList &names, const cZipAddSettings &s = {}) {
    for (const QString &n : names) ASSERT_FALSE(a.StageAdd(n, src() + u'/' + n, s)) << n.toStdString();
    std::vector<cZipLeftOut> left;
    ASSERT_FALSE(a.Commit(left));
    EXPECT_TRUE(left.empty());
  }
};

const QStringList kNames = {QStringLiteral("a.txt"), QStringLiteral("sub/b.bin"), QStringLiteral("sub/deep/c.png"),
                            QStringLiteral("Grüße/ñandú €.txt"), QStringLiteral("empty")};

void MakeTree(const QString &root) {
  for (int i = 0; i < kNames.size(); ++i)
    WriteTestFile(root + u'/' + kNames[i], i == 4 ? QByteArray() : test::SampleContent(i, 20000 + i * 5000));
}

TEST_F(cZipArchiveTest, WrittenArchivePassesUnzipAnd7zAndMatchesTheSource) {
  MakeTree(src());
  for (int level : {0, 1, 9}) {
    QFile::remove(zip());
    auto a = OpenOrDie();
    cZipAddSettings s;
    s.Level = level;
    AddTree(*a, kNames, s);
    EXPECT_EQ(a->FileCount(), kNames.size());
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip()}).exitCode, 0) << level;
    EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), zip()}).exitCode, 0) << level;
    const QString out = dir.file(QStringLiteral("x%1").arg(level));
    ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), zip(), QStringLiteral("-d"), out}).exitCode, 0);
    for (const QString &n : kNames) EXPECT_EQ(ReadTestFile(out + u'/' + n), ReadTestFile(src() + u'/' + n)) << n.toStdString();
    // Level 0 stores every file; a .png is stored at every level.
    for (const cZipEntry &e : a->Entries()) {
      if (level == 0 || e.Name.endsWith(QStringLiteral(".png"))) {
        EXPECT_EQ(e.CompressedSize, e.Size) << e.Name.toStdString();
      }
    }
  }
}

TEST_F(cZipArchiveTest, TraditionalEncryptionIsReadByUnzipAnd7zWithThePassword) {
  MakeTree(src());
  auto a = OpenOrDie();
  cZipAddSettings s;
  s.Encryption = eZipEncryption::Traditional;
  s.Password = "s3cret";
  AddTree(*a, kNames, s);
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("s3cret"), zip()}).exitCode, 0);
  EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-ps3cret"), zip()}).exitCode, 0);
  EXPECT_NE(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pwrong"), zip()}).exitCode, 0);
  const cZipEntry &e = a->Entries()[std::size_t(a->Find(QStringLiteral("a.txt")))];
  EXPECT_TRUE(e.Encrypted);
  const QString target = dir.file(QStringLiteral("r/a.txt"));
  QDir().mkpath(dir.file(QStringLiteral("r")));
  EXPECT_FALSE(a->Extract(e, target, "s3cret"));
  EXPECT_EQ(ReadTestFile(target), ReadTestFile(src() + QStringLiteral("/a.txt")));
}

TEST_F(cZipArchiveTest, WrongPasswordNeverReplacesTheTarget) {
  MakeTree(src());
  auto a = OpenOrDie();
  cZipAddSettings s;
  s.Encryption = eZipEncryption::Traditional;
  s.Password = "right";
  AddTree(*a, kNames, s);
  QDir().mkpath(dir.file(QStringLiteral("r")));
  const QString target = dir.file(QStringLiteral("r/a.txt"));
  // Many wrong passwords: about one in 256 passes the check byte, and its data must still be
  // caught by the CRC before it replaces the target.
  int refused = 0;
  for (int i = 0; i < 600; ++i) {
    WriteTestFile(target, "keep me");
    cError e = a->Extract(a->Entries()[std::size_t(a->Find(QStringLiteral("a.txt")))], target, QByteArray("wrong") + QByteArray::number(i));
    ASSERT_TRUE(bool(e)) << i;
    refused += (e.code == 86 || e.code == win::kCrc || e.code == win::kInvalidData) ? 1 : 0;
    ASSERT_EQ(ReadTestFile(target), QByteArray("keep me")) << i;
  }
  EXPECT_EQ(refused, 600);
  EXPECT_EQ(QDir(dir.file(QStringLiteral("r"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// An extraction that replaces a file flushes the new content before the rename, so that a
// crash leaves the old version or the new one, never an empty file under the target's name.
TEST_F(cZipArchiveTest, ExtractionOverAFileFlushesBeforeTheRename) {
  MakeTree(src());
  auto a = OpenOrDie();
  AddTree(*a, {QStringLiteral("a.txt")});
  QDir().mkpath(dir.file(QStringLiteral("r")));
  const QString target = dir.file(QStringLiteral("r/a.txt"));
  WriteTestFile(target, "old version");
  test::cFlushRecorder recorder;
  ASSERT_FALSE(a->Extract(a->Entries()[std::size_t(a->Find(QStringLiteral("a.txt")))], target, {}));
  EXPECT_EQ(ReadTestFile(target), ReadTestFile(src() + QStringLiteral("/a.txt")));
  // Flushed under its temporary name beside the target, that is before it took the target's.
  const QStringList flushed = recorder.Flushed();
  EXPECT_TRUE(std::any_of(flushed.begin(), flushed.end(), [&](const QString &name) {
    return name != QFileInfo(target).canonicalFilePath() &&
           QFileInfo(name).absolutePath() == QFileInfo(target).canonicalPath();
  })) << flushed.join(u' ').toStdString();
}

TEST_F(cZipArchiveTest, Aes256IsReadBy7z) {
  if (!cZipArchive::EncryptionSupported(eZipEncryption::Aes256)) GTEST_SKIP() << "libzip without AES";
  MakeTree(src());
  auto a = OpenOrDie();
  cZipAddSettings s;
  s.Encryption = eZipEncryption::Aes256;
  s.Password = "s3cret";
  AddTree(*a, kNames, s);
  EXPECT_EQ(RunTool(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-ps3cret"), zip()}).exitCode, 0);
  QByteArray data;
  EXPECT_FALSE(a->ReadEntry(a->Entries()[std::size_t(a->Find(QStringLiteral("sub/b.bin")))], "s3cret", data));
  EXPECT_EQ(data, ReadTestFile(src() + QStringLiteral("/sub/b.bin")));

  // A file of under 20 bytes is written without a CRC (its data is checked by the AES
  // authentication code instead): it still reads back, and a wrong password still fails.
  WriteTestFile(src() + QStringLiteral("/tiny.txt"), "tiny");
  ASSERT_FALSE(a->StageAdd(QStringLiteral("tiny.txt"), src() + QStringLiteral("/tiny.txt"), s));
  std::vector<cZipLeftOut> leftOut;
  ASSERT_FALSE(a->Commit(leftOut));
  const cZipEntry &tiny = a->Entries()[std::size_t(a->Find(QStringLiteral("tiny.txt")))];
  EXPECT_FALSE(a->ReadEntry(tiny, "s3cret", data));
  EXPECT_EQ(data, QByteArray("tiny"));
  EXPECT_TRUE(a->ReadEntry(tiny, "wrong", data));
  EXPECT_FALSE(a->Extract(tiny, dir.file(QStringLiteral("tiny.out")), "s3cret"));
  EXPECT_EQ(ReadTestFile(dir.file(QStringLiteral("tiny.out"))), QByteArray("tiny"));
}

TEST_F(cZipArchiveTest, UnreadableSourceIsLeftOutAndTheRestIsWritten) {
  MakeTree(src());
  auto a = OpenOrDie();
  AddTree(*a, {QStringLiteral("a.txt")});
  const QByteArray oldA = ReadTestFile(src() + QStringLiteral("/a.txt"));
  WriteTestFile(src() + QStringLiteral("/a.txt"), "new version that cannot be read");
  for (const QString &n : kNames) ASSERT_FALSE(a->StageAdd(n, src() + u'/' + n, {}));
  // Removed after staging: its read fails while the archive is written. The replaced entry
  // keeps its old content.
  QFile::remove(src() + QStringLiteral("/a.txt"));
  QFile::remove(src() + QStringLiteral("/sub/b.bin"));
  std::vector<cZipLeftOut> left;
  ASSERT_FALSE(a->Commit(left));
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(a->FileCount(), 4);
  EXPECT_EQ(a->Find(QStringLiteral("sub/b.bin")), -1);
  QByteArray data;
  EXPECT_FALSE(a->ReadEntry(a->Entries()[std::size_t(a->Find(QStringLiteral("a.txt")))], {}, data));
  EXPECT_EQ(data, oldA);
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip()}).exitCode, 0);
}

// A source written to while the archive reads it would be stored as a mixture of two
// versions: it is left out with 32, as a local copy of it is refused, its old entry stays, and
// the rest is written.
TEST_F(cZipArchiveTest, SourceWrittenWhileItIsAddedIsLeftOutWithItsOldEntry) {
  MakeTree(src());
  const QString moving = src() + QStringLiteral("/sub/b.bin");
  for (const test::cSourceWriter &writer : test::kSourceWriters) {
    SCOPED_TRACE(writer.name);
    QFile::remove(zip());
    const QByteArray oldEntry = test::SampleContent(2, 30000);
    WriteTestFile(moving, oldEntry);
    auto a = OpenOrDie();
    AddTree(*a, {QStringLiteral("sub/b.bin")});
    WriteTestFile(moving, test::SampleContent(7, 1 << 20));
    ASSERT_FALSE(a->StageAdd(QStringLiteral("sub/b.bin"), moving, {}));
    ASSERT_FALSE(a->StageAdd(QStringLiteral("a.txt"), src() + QStringLiteral("/a.txt"), {}));
    QString reading;
    bool written = false;
    cZipCommitHooks hooks;
    hooks.fileStarted = [&](const QString &entryName, const QString &) { reading = entryName; };
    hooks.fileBytes = [&](std::int64_t) {
      if (written || reading != u"sub/b.bin") return;
      writer.apply(moving);
      written = true;
    };
    a->SetCommitHooks(hooks);
    std::vector<cZipLeftOut> left;
    ASSERT_FALSE(a->Commit(left));
    EXPECT_TRUE(written);
    EXPECT_EQ(left.size(), 1u);
    for (const cZipLeftOut &l : left) {
      EXPECT_EQ(l.EntryName, u"sub/b.bin");
      EXPECT_EQ(l.Code, win::kSharingViolation);
    }
    QByteArray data;
    EXPECT_FALSE(a->ReadEntry(a->Entries()[std::size_t(a->Find(QStringLiteral("sub/b.bin")))], {}, data));
    EXPECT_EQ(data, oldEntry);
    EXPECT_GE(a->Find(QStringLiteral("a.txt")), 0);
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip()}).exitCode, 0);
  }
}

TEST_F(cZipArchiveTest, WorkDirectoryBuildsTheNewArchiveElsewhere) {
  MakeTree(src());
  const QString work = dir.file(QStringLiteral("work"));
  QDir().mkpath(work);
  auto a = OpenOrDie(true, work);
  AddTree(*a, kNames);
  ASSERT_FALSE(a->StageDelete(QStringLiteral("a.txt")));
  std::vector<cZipLeftOut> left;
  ASSERT_FALSE(a->Commit(left));
  EXPECT_EQ(a->FileCount(), kNames.size() - 1);
  EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip()}).exitCode, 0);
  EXPECT_TRUE(QDir(work).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(QDir(dir.file(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
}

TEST_F(cZipArchiveTest, DeletingEveryEntryRemovesTheArchive) {
  MakeTree(src());
  auto a = OpenOrDie();
  AddTree(*a, {QStringLiteral("a.txt"), QStringLiteral("empty")});
  ASSERT_FALSE(a->StageDelete(QStringLiteral("a.txt")));
  ASSERT_FALSE(a->StageDelete(QStringLiteral("empty")));
  std::vector<cZipLeftOut> left;
  bool removed = false;
  ASSERT_FALSE(a->Commit(left, &removed));
  EXPECT_TRUE(removed);
  EXPECT_FALSE(QFileInfo::exists(zip()));
}

TEST_F(cZipArchiveTest, RenameRefusesAnExistingNameAndKeepsTheData) {
  MakeTree(src());
  auto a = OpenOrDie();
  AddTree(*a, {QStringLiteral("a.txt"), QStringLiteral("sub/b.bin")});
  EXPECT_EQ(a->StageRename(QStringLiteral("a.txt"), QStringLiteral("sub/b.bin")).code, owncode::kNameExists);
  EXPECT_EQ(a->StageRename(QStringLiteral("a.txt"), QStringLiteral("../up")).code, 87u);
  ASSERT_FALSE(a->StageRename(QStringLiteral("a.txt"), QStringLiteral("renamed/a2.txt")));
  std::vector<cZipLeftOut> left;
  ASSERT_FALSE(a->Commit(left));
  QByteArray data;
  ASSERT_GE(a->Find(QStringLiteral("renamed/a2.txt")), 0);
  EXPECT_FALSE(a->ReadEntry(a->Entries()[std::size_t(a->Find(QStringLiteral("renamed/a2.txt")))], {}, data));
  EXPECT_EQ(data, ReadTestFile(src() + QStringLiteral("/a.txt")));
}

TEST_F(cZipArchiveTest, ArchivesOfZipAnd7zAreReadUpdatedAndExtracted) {
  MakeTree(src());
  for (const QString &tool : {QStringLiteral("zip"), QStringLiteral("7z")}) {
    QFile::remove(zip());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const test::cToolResult made = tool == u"zip" ? RunTool(tool, {QStringLiteral("-qr"), zip(), QStringLiteral(".")}, src())
                                           : RunTool(tool, {QStringLiteral("a"), QStringLiteral("-tzip"), zip(), QStringLiteral(".")}, src());
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    auto a = OpenOrDie(false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->FileCount(), kNames.size()) << tool.toStdString();
    const int i = a->Find(QStringLiteral("Grüße/ñandú €.txt"));
    ASSERT_GE(i, 0) << tool.toStdString();
    EXPECT_TRUE(a->Entries()[std::size_t(i)].Safe);
    // Update one entry and add one, then extract everything and compare.
    WriteTestFile(src() + QStringLiteral("/a.txt"), "changed by the update " + tool.toUtf8());
    WriteTestFile(src() + QStringLiteral("/new.txt"), "new");
    ASSERT_FALSE(a->StageAdd(QStringLiteral("a.txt"), src() + QStringLiteral("/a.txt"), {}));
    ASSERT_FALSE(a->StageAdd(QStringLiteral("new.txt"), src() + QStringLiteral("/new.txt"), {}));
    std::vector<cZipLeftOut> left;
    ASSERT_FALSE(a->Commit(left));
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), zip()}).exitCode, 0);
    const QString out = dir.file(QStringLiteral("restore-") + tool);
    for (const cZipEntry &e : a->Entries()) {
      if (e.IsDirectory) continue;
      const QString target = out + u'/' + e.Name;
      QDir().mkpath(QFileInfo(target).absolutePath());
      ASSERT_FALSE(a->Extract(e, target, {})) << e.Name.toStdString();
      EXPECT_EQ(ReadTestFile(target), ReadTestFile(src() + u'/' + e.Name)) << e.Name.toStdString();
    }
    QFile::remove(src() + QStringLiteral("/new.txt"));
  }
}

// Hostile archives made with Python's zipfile.
TEST_F(cZipArchiveTest, HostileArchivesGiveErrorsAndWriteNothingOutside) {
  const QString make = QStringLiteral(R"(
import sys, zipfile, zlib
path, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, 'w') as z:
    z.writestr('good.txt', b'good')
    if kind == 'climb':
        for n in ['../escape.txt', '/abs.txt', 'a/../../escape2.txt', '..\\win.txt']:
            z.writestr(zipfile.ZipInfo(n), b'evil')
    if kind == 'control':
        z.writestr(zipfile.ZipInfo('ctl\x01\u00fc.txt'), b'evil')
    if kind == 'dup':
        import warnings; warnings.simplefilter('ignore')
        z.writestr('good.txt', b'second')
if kind == 'truncated':
    data = open(path, 'rb').read()
    open(path, 'wb').write(data[:-10])
if kind == 'crc':
    data = bytearray(open(path, 'rb').read())
    i = data.find(b'good', 38)
    data[i] ^= 1
    open(path, 'wb').write(bytes(data))
)");
  const QString target = dir.file(QStringLiteral("t/inner"));
  QDir().mkpath(target);
  for (const char *kind : {"climb", "control", "dup", "truncated", "crc"}) {
    QFile::remove(zip());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    ASSERT_EQ(RunPython(make, {zip(), QString::fromLatin1(kind)}).exitCode, 0) << kind;
    auto opened = cZipArchive::Open(zip(), false);
    // A truncated directory is refused when the archive is opened; libzip's consistency check
    // may refuse repeated names and names with control characters there too.
    const bool mayRefuse = QByteArray(kind) == "dup" || QByteArray(kind) == "control";
    if (QByteArray(kind) == "truncated" || (mayRefuse && !opened.ok())) {
      ASSERT_FALSE(opened.ok());
      EXPECT_EQ(opened.error().code, win::kInvalidData);
      continue;
    }
    ASSERT_TRUE(opened.ok()) << kind;
    int extracted = 0;
    for (const cZipEntry &e : (*opened)->Entries()) {
      const QString to = target + u'/' + QString::number(extracted) + QStringLiteral(".out");
      cError r = (*opened)->Extract(e, to, {});
      if (!r) ++extracted;
      if (QByteArray(kind) == "crc") {
        EXPECT_EQ(r.code, win::kCrc);
      }
      if (!e.Safe || e.Duplicate) {
        EXPECT_EQ(r.code, 87u) << e.Name.toStdString();
      }
      // Reading back for a comparison refuses the same entries and checks the CRC as well.
      auto stream = (*opened)->OpenEntry(e, {});
      if (!e.Safe || e.Duplicate) {
        EXPECT_FALSE(stream.ok()) << e.Name.toStdString();
      } else {
        ASSERT_TRUE(stream.ok()) << kind;
        char buffer[64];
        auto n = (*stream)->ReadFull(buffer, sizeof buffer);
        EXPECT_EQ(n.ok() ? 0u : n.error().code, QByteArray(kind) == "crc" ? win::kCrc : 0u) << kind;
      }
    }
    EXPECT_EQ(extracted, QByteArray(kind) == "crc" ? 0 : 1) << kind;
  }
  // Nothing appeared beside or above the target directory.
  EXPECT_EQ(QDir(dir.file(QStringLiteral("t"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"inner"});
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("escape.txt"))));
}

TEST_F(cZipArchiveTest, MissingOrDamagedArchiveIsAnErrorNotAnEmptyArchive) {
  auto missing = cZipArchive::Open(zip(), false);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, win::kFileNotFound);
  WriteTestFile(zip(), "this is not a zip archive at all, only text");
  for (bool create : {false, true}) {
    auto damaged = cZipArchive::Open(zip(), create);
    ASSERT_FALSE(damaged.ok()) << create;
    EXPECT_EQ(damaged.error().code, win::kInvalidData);
  }
}

// File size limit with sparse files: the largest allowed size is accepted, one byte more is
// refused before anything is read.
TEST_F(cZipArchiveTest, FileSizeLimit) {
  struct Case {
    std::int64_t size;
    bool accepted;
  } cases[] = {{kZipMaxFileSize, true}, {kZipMaxFileSize + 1, false}, {std::int64_t(1) << 32, false}};
  auto a = OpenOrDie();
  for (const Case &c : cases) {
    const QString path = dir.file(QStringLiteral("sparse"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(c.size));
    f.close();
    cError e = a->StageAdd(QStringLiteral("big"), path, {});
    EXPECT_EQ(!e, c.accepted) << c.size;
    if (!c.accepted) {
      EXPECT_EQ(e.code, owncode::kZipFileTooLarge);
    }
  }
  a->Discard();
}

// The archive size limit: new data that could push the archive past it is left out before
// the archive is written (checked with sparse files, so nothing large is read).
TEST_F(cZipArchiveTest, ArchiveSizeLimitLeavesOutTheLastNewFiles) {
  auto a = OpenOrDie();
  const std::int64_t sizes[] = {1000, 3000000000, 2000000000};
  for (int i = 0; i < 3; ++i) {
    const QString path = dir.file(QStringLiteral("s%1").arg(i));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(sizes[i]));
    f.close();
    ASSERT_FALSE(a->StageAdd(QStringLiteral("s%1").arg(i), path, {}));
  }
  // The limit check comes first and leaves out the last new file; the other large one is
  // removed so that the write itself stays small (it is left out as unreadable).
  std::vector<cZipLeftOut> left;
  QFile::remove(dir.file(QStringLiteral("s1")));
  ASSERT_FALSE(a->Commit(left));
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].EntryName, QStringLiteral("s2"));
  EXPECT_EQ(left[0].Code, owncode::kZipArchiveTooLarge);
  EXPECT_EQ(left[1].EntryName, QStringLiteral("s1"));  // unreadable
  EXPECT_EQ(a->FileCount(), 1);
}

}  // namespace
}  // namespace pelmar
