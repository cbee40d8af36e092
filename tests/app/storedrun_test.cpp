// Runs of pelmar6-cli against a directory destination whose files are stored compressed and/or
// encrypted: backups, a second run after changes, restores into an empty directory compared
// byte for byte and stamp for stamp with the source, and keys that are wrong or missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "destinations/keymaterial.h"
#include "destinations/storedheader.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/textcodec.h"
#include "support/cliprocess.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

constexpr const char *kKey = "correct horse battery staple";

using cRunOutcome = test::cCliOutcome;

// One file of a tree as compared: size, SHA-1 and last-write time in milliseconds.
struct cFileFacts {
  qint64 size = 0;
  QByteArray sha1;
  qint64 writeMs = 0;
  bool operator==(const cFileFacts &) const = default;
};

std::map<QString, cFileFacts> FactsOf(const QString &root) {
  std::map<QString, cFileFacts> facts;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  const QDir base(root);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    facts[base.relativeFilePath(path)] = {file.size(), hash.result().toHex(),
                                          file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()};
  }
  return facts;
}

QString Describe(const std::map<QString, cFileFacts> &facts) {
  QString text;
  for (const auto &[name, f] : facts)
    text += QStringLiteral("%1 %2 %3 %4\n").arg(name).arg(f.size).arg(QString::fromLatin1(f.sha1)).arg(f.writeMs);
  return text;
}

std::uint64_t InodeOf(const QString &path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? std::uint64_t(st.st_ino) : 0;
}

QByteArray Pattern(qint64 size, std::uint32_t seed) {
  QByteArray data(size, Qt::Uninitialized);
  std::uint32_t x = 2463534242u + seed;
  for (qint64 i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    data[i] = char(x);
  }
  return data;
}

class StoredRunTest : public ::testing::Test {
 protected:
  StoredRunTest() {
    for (const char *sub : {"home", "config", "tmp", "jobs"}) QDir().mkpath(dir.file(QString::fromLatin1(sub)));
  }

  // Everything the program writes in `out`. The console never waits for a key: a run that
  // hangs fails the test.
  cRunOutcome Run(const QStringList &arguments) {
    test::cCliOptions options;
    options.environment = test::CliEnvironment({{QStringLiteral("HOME"), dir.file(QStringLiteral("home"))},
                                                {QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config"))},
                                                {QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp"))}});
    options.mergeOutput = true;
    return test::RunCli(QStringList{QStringLiteral("run")} + arguments, options);
  }

  void Write(const QString &relative, const QByteArray &content, int hoursAgo = 5) {
    const QString path = dir.file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
    ASSERT_TRUE(file.flush());  // a later flush would set the write time again
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 * hoursAgo).addMSecs(123),
                                 QFileDevice::FileModificationTime));
  }

  // A profile from `source` to `destination` (directories below the test directory) with the
  // stored-file settings of `zlib` and `aes`, the key in the profile, verification on.
  QString Profile(const QString &name, const QString &source, const QString &destination, bool zlib, bool aes,
                  const std::function<void(cParameters &)> &setup = {}) {
    cParameters p;
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
    QDir().mkpath(dir.file(source));
    QDir().mkpath(dir.file(destination));
    p.SrcDrive = dir.file(source);
    p.DestDrive = dir.file(destination);
    p.DestDirectory = QStringLiteral("/");
    p.DestType = kDestDirectory;
    p.SearchDirectories.Clear();
    p.SearchDirectories.Add(QStringLiteral("/*"));
    p.TouchSrc = false;
    p.TouchDest = true;
    p.ShowPreview = false;
    p.ShowSummary = 2;
    p.Event1Sound = p.Event2Sound = false;
    p.Verify = true;
    p.DirZlib = zlib;
    p.DirZlibCompression = 1;
    p.DirAes = aes;
    p.DirAesStrength = 2;
    p.DirAesStorage = 0;
    p.DirAesKey = QString::fromLatin1(kKey) + QStringLiteral("-0123");
    p.DirAesEject = false;
    p.LogParameters.FileName = dir.file(name + QStringLiteral(".log"));
    if (setup) setup(p);
    const QString path = dir.file(QStringLiteral("jobs/") + name + QStringLiteral(".pel"));
    EXPECT_TRUE(WriteFile(p, path, nullptr));
    return path;
  }

  QString LogOf(const QString &name) {
    QFile file(dir.file(name + QStringLiteral(".log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodeLines(file.readAll()).join(u'\n');
  }

  test::cTestDir dir;
};

struct cCombination {
  const char *name;
  bool zlib, aes;
};
const cCombination kCombinations[] = {{"zlib", true, false}, {"aes", false, true}, {"both", true, true}};

TEST_F(StoredRunTest, BackupSecondRunAndRestoreKeepEveryByteAndStamp) {
  for (const cCombination &c : kCombinations) {
    SCOPED_TRACE(c.name);
    const QString root = QString::fromLatin1(c.name);
    const QString src = root + "/src", dest = root + "/dest";
    Write(src + "/Data/zero.bin", {});
    Write(src + "/Data/five.bin", "12345");
    Write(src + "/Data/fifteen.bin", QByteArray(15, 'f'));
    Write(src + "/Data/sixteen.bin", Pattern(16, 1));
    Write(src + "/Data/seventeen.bin", Pattern(17, 2));
    Write(src + "/Data/Sub/mebibyte.bin", Pattern(1 << 20, 3) + QByteArray(1 << 19, 'r'));
    Write(src + "/Data/Sub/keep.txt", "unchanged");

    const QString backup = Profile(root + "-backup", src, dest, c.zlib, c.aes);
    cRunOutcome outcome = Run({backup, QStringLiteral("--yes")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << LogOf(root + "-backup").toStdString();
    const QString log = LogOf(root + "-backup");
    EXPECT_EQ(log.count(QStringLiteral("cannot be checked because no key hash is locked")), c.aes ? 1 : 0);
    EXPECT_FALSE(log.contains(QStringLiteral("ERROR"))) << log.toStdString();

    // The stored files: the same names; a header with the plain size when compressed; the
    // plain length and other bytes when only encrypted.
    const auto plain = FactsOf(dir.file(src));
    const auto stored = FactsOf(dir.file(dest));
    ASSERT_EQ(stored.size(), plain.size()) << Describe(stored).toStdString();
    for (const auto &[name, facts] : plain) {
      const QString storedPath = dir.file(dest + "/" + name);
      ASSERT_TRUE(stored.count(name)) << name.toStdString();
      EXPECT_EQ(stored.at(name).writeMs, facts.writeMs) << name.toStdString();
      if (c.zlib) {
        EXPECT_EQ(ReadUncompressedSize(storedPath), facts.size) << name.toStdString();
      } else {
        EXPECT_EQ(stored.at(name).size, facts.size) << name.toStdString();
      }
      if (facts.size > 0 || c.zlib) {
        EXPECT_NE(stored.at(name).sha1, facts.sha1) << name.toStdString();
      }
    }

    // A second run: the unchanged files compare equal by their plain sizes and stay as they are;
    // a changed file is stored again.
    const std::uint64_t keptInode = InodeOf(dir.file(dest + "/Data/Sub/keep.txt"));
    const std::uint64_t changedInode = InodeOf(dir.file(dest + "/Data/five.bin"));
    Write(src + "/Data/five.bin", "654321", 1);
    QFile::remove(dir.file(src + "/Data/fifteen.bin"));
    outcome = Run({backup, QStringLiteral("--yes")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_EQ(InodeOf(dir.file(dest + "/Data/Sub/keep.txt")), keptInode);
    EXPECT_NE(InodeOf(dir.file(dest + "/Data/five.bin")), changedInode);

    // Restore into an empty directory: every byte and stamp as in the source (the deleted file
    // comes back from the destination as it was stored).
    const QString restore = Profile(root + "-restore", root + "/restored", dest, c.zlib, c.aes);
    outcome = Run({restore, QStringLiteral("/restore"), QStringLiteral("--yes")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << LogOf(root + "-restore").toStdString();
    auto expected = FactsOf(dir.file(src));
    expected["Data/fifteen.bin"] = plain.at("Data/fifteen.bin");
    const auto restored = FactsOf(dir.file(root + "/restored"));
    EXPECT_TRUE(restored == expected) << "restored:\n"
                                      << Describe(restored).toStdString() << "source:\n"
                                      << Describe(expected).toStdString();
  }
}

TEST_F(StoredRunTest, WrongOrMissingKeyStopsBeforeAnythingIsWrittenOrDeleted) {
  const QString good = QString::fromLatin1(kKey) + QStringLiteral("-0123");
  const std::uint64_t lockedHash = KeyHash(good, 256);
  Write("src/Data/a.txt", "alpha");
  Write("src/Data/b.txt", Pattern(5000, 4));
  const QString backup = Profile("backup", "src", "dest", true, true, [&](cParameters &p) { p.DirAesHash = lockedHash; });
  ASSERT_EQ(Run({backup, QStringLiteral("--yes")}).exitCode, 0);
  const auto stored = FactsOf(dir.file("dest"));
  ASSERT_EQ(stored.size(), 2u);

  struct {
    const char *what;
    std::function<void(cParameters &)> setup;
  } const cases[] = {
      {"wrong key with a locked hash", [&](cParameters &p) { p.DirAesHash = lockedHash, p.DirAesKey = "X" + good; }},
      {"short key, nobody to type one", [&](cParameters &p) { p.DirAesKey = QStringLiteral("short"); }},
      {"key to be typed", [&](cParameters &p) { p.DirAesStorage = 2; }},
      {"binary key file missing", [&](cParameters &p) {
         p.DirAesStorage = 1, p.DirAesBinary = true, p.DirAesFileName = dir.file("missing.key");
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A restore into a directory holding a newer file that a restore would overwrite and an
    // orphan that it would delete.
    QDir(dir.file("victim")).removeRecursively();
    Write("victim/Data/a.txt", "local", 30);
    Write("victim/Data/orphan.txt", "local orphan");
    const auto before = FactsOf(dir.file("victim"));
    const QString restore = Profile("restore", "victim", "dest", true, true, [&](cParameters &p) {
      c.setup(p);
      p.OrphanModeS2 = 2;  // delete orphans in the source
    });
    const cRunOutcome outcome = Run({restore, QStringLiteral("/restore"), QStringLiteral("--yes")});
    EXPECT_NE(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_TRUE(FactsOf(dir.file("victim")) == before) << Describe(FactsOf(dir.file("victim"))).toStdString();
    EXPECT_TRUE(FactsOf(dir.file("dest")) == stored);
  }
}

TEST_F(StoredRunTest, KeyFileAndAPlainFileInTheDestination) {
  // A key from a text key file with line breaks; a plain file put into the destination by hand
  // is reported and left alone.
  Write("src/Data/a.txt", "alpha");
  Write("src/Data/plain.txt", "plain source");
  Write("keys/key.txt", "0123456789abcdef\r\n0123456789abcdef\r\n");
  Write("dest/Data/plain.txt", "not stored by us", 1);
  const QString backup = Profile("backup", "src", "dest", true, true, [&](cParameters &p) {
    p.DirAesStorage = 1;
    p.DirAesFileName = dir.file("keys/key.txt");
  });
  const cRunOutcome outcome = Run({backup, QStringLiteral("--yes")});
  const QString log = LogOf("backup");
  EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("plain\\.txt *\" is ignored; it was not compressed by Pelmar"))))
      << log.toStdString();
  EXPECT_EQ(ReadUncompressedSize(dir.file("dest/Data/a.txt")), 5);
  QFile plain(dir.file("dest/Data/plain.txt"));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  EXPECT_EQ(plain.readAll(), QByteArray("not stored by us"));
  EXPECT_EQ(outcome.exitCode, 2) << outcome.out.toStdString();
}

TEST_F(StoredRunTest, ACorruptStoredFileNeverReplacesTheFileItWouldRestore) {
  Write("src/Data/a.txt", Pattern(100000, 6));
  const QString backup = Profile("backup", "src", "dest", true, true);
  ASSERT_EQ(Run({backup, QStringLiteral("--yes")}).exitCode, 0);
  // The stored file is damaged in the middle of its stream; the copy to restore over is older.
  {
    QFile stored(dir.file("dest/Data/a.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stored.seek(5000));
    ASSERT_EQ(stored.write("damage"), 6);
  }
  Write("victim/Data/a.txt", Pattern(100000, 7), 30);  // the same size: no size difference to skip
  const auto before = FactsOf(dir.file("victim"));
  // Even without the safe copy a restore goes through a temporary file.
  const QString restore = Profile("restore", "victim", "dest", true, true, [](cParameters &p) { p.SafeCopy = false; });
  const cRunOutcome outcome = Run({restore, QStringLiteral("/restore"), QStringLiteral("--yes")});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.out.toStdString();
  EXPECT_TRUE(FactsOf(dir.file("victim")) == before) << Describe(FactsOf(dir.file("victim"))).toStdString();
  EXPECT_TRUE(LogOf("restore").contains(QStringLiteral("Decompression failed - "))) << LogOf("restore").toStdString();
}

// Writes and reads more than 4 GiB (the restore is not sparse and is synced to the device): it
// takes minutes on a busy disk, beyond the time limit of the test command, so it runs only when
// PELMAR_LARGE_TESTS is set.
TEST_F(StoredRunTest, SparseFileOverFourGiBCompressedAndEncrypted) {
  if (qEnvironmentVariableIsEmpty("PELMAR_LARGE_TESTS")) GTEST_SKIP() << "set PELMAR_LARGE_TESTS=1 to run";
  const qint64 size = (qint64(1) << 32) + 17;
  {
    Write("src/Data/big.bin", "head");
    QFile big(dir.file("src/Data/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.seek(size - 4));
    ASSERT_EQ(big.write("tail"), 4);
    big.close();
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-7200), QFileDevice::FileModificationTime));
  }
  const auto source = FactsOf(dir.file("src"));
  const QString backup = Profile("backup", "src", "dest", true, true, [](cParameters &p) { p.Verify = false; });
  cRunOutcome outcome = Run({backup, QStringLiteral("--yes")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
  const QString stored = dir.file("dest/Data/big.bin");
  EXPECT_EQ(ReadUncompressedSize(stored), size);
  QFile storedFile(stored);
  ASSERT_TRUE(storedFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(storedFile.read(10).toHex(), EncodeStoredHeader(size).toHex());
  EXPECT_LT(storedFile.size(), qint64(64) << 20);

  const QString restore = Profile("restore", "restored", "dest", true, true, [](cParameters &p) { p.Verify = false; });
  outcome = Run({restore, QStringLiteral("/restore"), QStringLiteral("--yes")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
  EXPECT_TRUE(FactsOf(dir.file("restored")) == source) << Describe(FactsOf(dir.file("restored"))).toStdString();
  QFile::remove(dir.file("restored/Data/big.bin"));
}

}  // namespace
}  // namespace pelmar
