// Whole backup runs under faults: the process killed during the copy, a destination that
// takes no more bytes, source files that change while they are read, unreadable sources, a
// read-only destination, names that are not UTF-8 and very long paths. Each run ends in the
// file's correct copy or its logged error, never in a partial or wrong file.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <functional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scriptedrunui.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

constexpr std::int64_t kMiB = 1 << 20;

// A ui that kills its own process once the copy reports `killAt` bytes processed.
class cKillingUi : public test::cScriptedRunUi {
 public:
  explicit cKillingUi(std::int64_t killAt) : m_killAt(killAt) {}
  void ProgressBytes(std::int64_t processed, std::int64_t) override {
    if (processed >= m_killAt) ::raise(SIGKILL);
  }

 private:
  std::int64_t m_killAt;
};

// A ui that hands each progress report to a test.
class cHookUi : public test::cScriptedRunUi {
 public:
  std::function<void(std::int64_t)> OnBytes;
  void ProgressBytes(std::int64_t processed, std::int64_t) override {
    if (OnBytes) OnBytes(processed);
  }
};

class CopyRunFaultTest : public test::cTreeRunTest {
 protected:
  CopyRunFaultTest() {
    p.TouchSrc = false;
    p.TouchDest = true;
    p.SizeDifferencesCompare = false;  // old and new copies differ a lot in size here
  }

  static void Write(const QString &path, const QByteArray &content, int age = 3600) { WriteAged(path, content, age); }

  // Runs `body` in a forked child and returns its wait status. The child leaves through _exit
  // with the run's result, so nothing of the test process runs twice.
  template <typename Body>
  static int InChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

QByteArray Pattern(char seed, std::int64_t size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(seed + (i / 4093) % 23);
  return bytes;
}

TEST_F(CopyRunFaultTest, KilledBackupLeavesOldOrNewFilesAndTheNextRunFinishes) {
  const QStringList names = {"/a.bin", "/b.bin", "/sub/c.bin"};
  QList<QByteArray> fresh, old;
  for (int i = 0; i < names.size(); ++i) {
    fresh << Pattern(char('a' + i), 3 * kMiB + 1000 * i);
    old << Pattern(char('A' + i), kMiB / 2 + i);
    Write(Src() + names[i], fresh[i], 60);
  }
  // Points across the three files: before the first block, inside files, on file borders.
  for (const std::int64_t killAt : {std::int64_t(1), kMiB, 2 * kMiB + 1, 3 * kMiB, 4 * kMiB, 6 * kMiB + 500,
                                    7 * kMiB, 9 * kMiB}) {
    SCOPED_TRACE(killAt);
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
    Write(Dest() + names[0], old[0], 7200);  // an older copy to be replaced
    Write(Dest() + names[2], old[2], 7200);  // b.bin is new in the destination

    const int status = InChild([&] {
      cKillingUi ui(killAt);
      return int(RunOnce(ui));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    for (int i = 0; i < names.size(); ++i) {
      EXPECT_EQ(Read(Src() + names[i]), fresh[i]);  // the source is untouched
      const QByteArray now = Read(Dest() + names[i]);
      const QByteArray before = i == 1 ? QByteArray("<missing>") : old[i];
      EXPECT_TRUE(now == before || now == fresh[i]) << names[i].toStdString() << " has " << now.size() << " bytes";
    }
    for (const QString &name : Names(Dest())) EXPECT_TRUE(names.contains(name)) << name.toStdString();

    ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(Read(Dest() + names[i]), fresh[i]) << names[i].toStdString();
    EXPECT_EQ(Names(Dest()), QStringList({"/a.bin", "/b.bin", "/sub/c.bin"}));
  }
}

TEST_F(CopyRunFaultTest, FullDestinationFailsTheFileAndKeepsTheOthers) {
  // A file-size limit stands in for a full device: writes past it fail with "file too large"
  // as they do with "no space" on a full one, in the middle of the copy.
  Write(Src() + "/1-small", "first");
  Write(Src() + "/2-big", Pattern('x', 3 * kMiB));
  Write(Src() + "/3-small", "third");
  Write(Src() + "/4-new-big", Pattern('y', 3 * kMiB));
  Write(Dest() + "/2-big", "old big", 7200);

  const int status = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kMiB + 4096, kMiB + 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
    return int(RunOnce());
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), int(kRunErrors)) << Log().toStdString();
  EXPECT_EQ(Read(Dest() + "/1-small"), "first");
  EXPECT_EQ(Read(Dest() + "/3-small"), "third");
  EXPECT_EQ(Read(Dest() + "/2-big"), "old big");  // the old copy stays whole
  EXPECT_FALSE(QFileInfo::exists(Dest() + "/4-new-big"));  // no partial file
  EXPECT_EQ(Names(Dest()), QStringList({"/1-small", "/2-big", "/3-small"}));
  EXPECT_TRUE(Log().contains(Src() + "/4-new-big")) << Log().toStdString();
}

// What happens to the source after the first block of its copy.
struct cChange {
  const char *name;
  void (*apply)(const QString &path);
};

TEST_F(CopyRunFaultTest, SourceChangingDuringTheCopyEndsInOneWholeVersionOrAnError) {
  const cChange changes[] = {
      {"grows", [](const QString &path) {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write(Pattern('g', kMiB + 17));
       }},
      {"shrinks", [](const QString &path) { ASSERT_TRUE(QFile::resize(path, 100)); }},
      {"is rewritten", [](const QString &path) {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("changed at the start");
       }},
      {"vanishes", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }},
  };
  const QByteArray original = Pattern('m', 4 * kMiB);
  for (const cChange &change : changes) {
    SCOPED_TRACE(change.name);
    for (const QString &root : {Src(), Dest()}) {
      QDir(root).removeRecursively();
      QDir().mkpath(root);
    }
    const QString path = Src() + "/moving.bin";
    Write(path, original);
    Write(Src() + "/steady.txt", "steady");
    cHookUi ui;
    bool done = false;
    ui.OnBytes = [&](std::int64_t processed) {
      // Past the first block of the big file (the small one holds only a few bytes).
      if (done || processed < kMiB) return;
      done = true;
      change.apply(path);
    };
    const std::uint8_t result = RunOnce(ui);
    EXPECT_TRUE(done);
    EXPECT_EQ(Read(Dest() + "/steady.txt"), "steady");
    const QByteArray copy = Read(Dest() + "/moving.bin");
    if (QFileInfo::exists(path)) {
      // Either the file's error (and no copy), or a copy of one whole version of it.
      if (copy == "<missing>") {
        EXPECT_EQ(result, kRunErrors);
        EXPECT_TRUE(Log().contains(path)) << Log().toStdString();
      } else {
        EXPECT_EQ(copy, Read(path));
      }
    } else {
      EXPECT_EQ(result, kRunSuccess) << Log().toStdString();
      EXPECT_EQ(copy, original);  // the open file keeps its content
    }
    EXPECT_EQ(Names(Dest()), QStringList({"/moving.bin", "/steady.txt"}).mid(copy == "<missing>" ? 1 : 0));
    // The next run brings the copy in line with what the source holds now.
    ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
    if (QFileInfo::exists(path)) {
      EXPECT_EQ(Read(Dest() + "/moving.bin"), Read(path));
    }
  }
}

TEST_F(CopyRunFaultTest, NamesThatAreNotUtf8AreReportedAndVeryLongPathsCopied) {
  // A name in Latin-1 is not valid UTF-8: no decoded form of it reaches the file, so the run
  // logs an error for it; it must neither stop the run nor turn up under a mangled name.
  const QByteArray oddName = QFile::encodeName(Src()) + "/caf\xe9-\xff.txt";
  {
    FILE *raw = std::fopen(oddName.constData(), "wb");
    ASSERT_NE(raw, nullptr);
    std::fputs("latin-1 name", raw);
    std::fclose(raw);
  }
  QString deep = Src();
  for (int i = 0; i < 40; ++i) deep += "/" + QString(60, QChar('a' + i % 26));  // ~2,400 characters
  Write(deep + "/leaf.txt", "deep");
  const QString longName = Src() + "/" + QString(255, QChar('n'));
  Write(longName, "longest name");

  ASSERT_EQ(RunOnce(), kRunErrors) << Log().toStdString();
  EXPECT_TRUE(Log().contains(QRegularExpression(QStringLiteral(
      R"(ERROR: Cannot process "[^"]*/caf\\xe9-\\xff\.txt *" because its name is not valid UTF-8)"))))
      << Log().toStdString();
  EXPECT_EQ(Read(Dest() + deep.mid(Src().size()) + "/leaf.txt"), "deep");
  EXPECT_EQ(Read(Dest() + longName.mid(Src().size())), "longest name");
  QStringList names = Names(Dest());
  names.removeAll(deep.mid(Src().size()) + "/leaf.txt");
  names.removeAll(longName.mid(Src().size()));
  EXPECT_TRUE(names.isEmpty()) << names.join(' ').toStdString();
  // The temporary directory is removed through decoded names, which cannot reach this one.
  ::unlink(oddName.constData());
}

// Drops the child to the unprivileged user "nobody": root reads and writes through any
// permission bits, so unreadable and read-only cases need an ordinary user.
bool BecomeNobody() {
  const passwd *nobody = ::getpwnam("nobody");
  return nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

TEST_F(CopyRunFaultTest, UnreadableSourcesAndReadOnlyDestinationAreLoggedErrors) {
  if (!::getpwnam("nobody")) GTEST_SKIP() << "no user nobody to drop to";
  Write(Src() + "/open.txt", "open");
  Write(Src() + "/secret.txt", "secret");
  Write(Src() + "/closed/inner.txt", "inner");
  Write(Src() + "/ro/new.txt", "new");
  QDir().mkpath(Dest() + "/ro");
  Write(Dest() + "/ro/kept.txt", "kept");
  // Everything belongs to nobody except what should be out of its reach.
  const QByteArray all = QFile::encodeName(dir.path());
  const passwd *nobody = ::getpwnam("nobody");
  for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();)
    ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chown(all.constData(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chown(QFile::encodeName(Src() + "/secret.txt").constData(), 0, 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Src() + "/secret.txt").constData(), 0600), 0);
  ASSERT_EQ(::chown(QFile::encodeName(Src() + "/closed").constData(), 0, 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Src() + "/closed").constData(), 0700), 0);
  ASSERT_EQ(::chown(QFile::encodeName(Dest() + "/ro").constData(), 0, 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Dest() + "/ro").constData(), 0755), 0);

  // The test directory's parents must be passable for nobody.
  const int reach = InChild([&] {
    return BecomeNobody() && ::access(all.constData(), R_OK | W_OK | X_OK) == 0 ? 0 : 1;
  });
  if (!WIFEXITED(reach) || WEXITSTATUS(reach) != 0) GTEST_SKIP() << "the test directory is out of reach for nobody";

  const int status = InChild([&] { return BecomeNobody() ? int(RunOnce()) : 98; });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), int(kRunErrors)) << Log().toStdString();
  EXPECT_EQ(Read(Dest() + "/open.txt"), "open");
  EXPECT_FALSE(QFileInfo::exists(Dest() + "/secret.txt"));
  EXPECT_FALSE(QFileInfo::exists(Dest() + "/closed/inner.txt"));
  EXPECT_FALSE(QFileInfo::exists(Dest() + "/ro/new.txt"));
  EXPECT_EQ(Names(Dest()), QStringList({"/open.txt", "/ro/kept.txt"}));
  const QString log = Log();
  EXPECT_TRUE(log.contains(Src() + "/secret.txt")) << log.toStdString();
  EXPECT_TRUE(log.contains(Dest() + "/ro/new.txt") || log.contains(Src() + "/ro/new.txt")) << log.toStdString();
}

}  // namespace
}  // namespace pelmar
