// Whole runs over trees that hold symbolic links: no run ever reads, writes or deletes through a
// link, links are carried as links (compared with what `cp -a` makes of the same tree), and a
// directory swapped for a link between the search and the copy is refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "support/scriptedrunui.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

// What one entry of a tree is, without following links: kind, content or target text, and
// write time (seconds and nanoseconds).
struct cEntryState {
  char kind = '?';  // 'f' file, 'd' directory, 'l' link
  QByteArray data;  // file content or link target
  std::int64_t mtimeNs = 0;
  bool operator==(const cEntryState &) const = default;
};
using cTreeState = std::map<QString, cEntryState>;

// Every entry below `root` (links are not followed). `withDirTimes`: directory write times
// are compared too (they change whenever an entry is added).
cTreeState StateOf(const QString &root, bool withDirTimes = false) {
  cTreeState out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    cEntryState e;
    e.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (S_ISLNK(st.st_mode)) {
      e.kind = 'l';
      char buffer[4096];
      const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
      e.data = QByteArray(buffer, n < 0 ? 0 : int(n));
    } else if (S_ISDIR(st.st_mode)) {
      e.kind = 'd';
      if (!withDirTimes) e.mtimeNs = 0;
    } else {
      e.kind = 'f';
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) e.data = f.readAll();
    }
    out[path.mid(root.size())] = e;
  }
  return out;
}

std::string Describe(const cTreeState &state) {
  std::string out;
  for (const auto &[path, e] : state)
    out += path.toStdString() + " " + e.kind + " " + e.data.left(40).toStdString() + " " + std::to_string(e.mtimeNs) + "\n";
  return out;
}

class LinkRunTest : public test::cTreeRunTest {
 protected:
  LinkRunTest() {
    env.Set(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("xdg")));
    env.Set(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    QDir().mkpath(Outside());
    p.Problem4Message = false;
    p.Retry = 0;
  }
  QString Outside() const { return dir.file(QStringLiteral("outside")); }
  // Files outside the trees, newer than anything in them.
  void FillOutside() {
    WriteAged(Outside() + "/s.txt", "outside s", 10);
    WriteAged(Outside() + "/f.txt", "outside f", 10);
    WriteAged(Outside() + "/target.txt", "outside target", 10);
    WriteAged(Outside() + "/deep/x.txt", "outside x", 10);
  }
  // Makes a link with a fixed time of its own, so that runs compare it the same way every time.
  static void Link(const QString &target, const QString &path, int age = 3600) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
    const std::int64_t when = kNow.addSecs(-age).toSecsSinceEpoch();
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  void Backup() { p.TouchSrc = false, p.TouchDest = true; }
  void Restore() { p.TouchSrc = true, p.TouchDest = false; }
  void Synchronise() { p.TouchSrc = true, p.TouchDest = true; }
};

// The three faults and their relatives: links to directories and files outside, in the source
// and in the destination, for every direction, direct and safe copies, deletions with and
// without the trash. Every byte (and stamp) outside the trees stays as it was.
TEST_F(LinkRunTest, NoRunChangesAnythingOutsideItsTreesThroughALink) {
  struct cCase {
    const char *name;
    std::function<void()> setup;
  };
  const cCase cases[] = {
      {"destination directory link, backup",
       [this] {
         Backup();
         WriteAged(Src() + "/sub/s.txt", "source s", 7200);
         Link(Outside(), Dest() + "/sub");
       }},
      {"destination directory link, backup with orphans deleted",
       [this] {
         Backup();
         p.OrphanModeD2 = 2;
         p.DeleteEmptyDestDirs = true;
         WriteAged(Src() + "/keep.txt", "keep");
         Link(Outside(), Dest() + "/sub");
         Link(Outside() + "/target.txt", Dest() + "/file-link");
       }},
      {"source directory link, synchronisation",
       [this] {
         Synchronise();
         Link(Outside(), Src() + "/linked");
         WriteAged(Dest() + "/linked/f.txt", "dest f", 7200);
         WriteAged(Dest() + "/linked/new.txt", "dest new", 7200);
       }},
      {"source directory link, restore",
       [this] {
         Restore();
         Link(Outside(), Src() + "/linked");
         WriteAged(Dest() + "/linked/f.txt", "dest f", 7200);
       }},
      {"destination file link, direct copy",
       [this] {
         Backup();
         p.SafeCopy = false;
         WriteAged(Src() + "/target.txt", "source newer", 5);
         Link(Outside() + "/target.txt", Dest() + "/target.txt", 7200);
       }},
      {"destination file link, safe copy",
       [this] {
         Backup();
         p.SafeCopy = true;
         WriteAged(Src() + "/target.txt", "source newer", 5);
         Link(Outside() + "/target.txt", Dest() + "/target.txt", 7200);
       }},
      {"source file link, restore over it",
       [this] {
         Restore();
         p.SafeCopy = false;
         Link(Outside() + "/f.txt", Src() + "/f.txt", 7200);
         WriteAged(Dest() + "/f.txt", "dest newer", 5);
       }},
      {"orphan links deleted, with the trash",
       [this] {
         Backup();
         p.OrphanModeD2 = 2;
         p.Recycle = true;
         WriteAged(Src() + "/keep.txt", "keep");
         Link(Outside(), Dest() + "/dir-link");
         Link(Outside() + "/target.txt", Dest() + "/file-link");
       }},
      {"links in a deeper directory, synchronisation with deletions",
       [this] {
         Synchronise();
         p.OrphanModeB = 2;
         WriteAged(Src() + "/a/b/c.txt", "c");
         Link(Outside() + "/deep", Dest() + "/a/b");
         Link(Outside(), Src() + "/a/z");
       }},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(Src()).removeRecursively();
    QDir(Dest()).removeRecursively();
    QDir(Outside()).removeRecursively();
    QDir().mkpath(Src());
    QDir().mkpath(Dest());
    FillOutside();
    p.SetProfileDefaults();
    p.SrcDrive = Src();
    p.DestDrive = Dest();
    p.DestDirectory = QStringLiteral("/");
    p.SearchDirectories.Clear();
    p.SearchDirectories.Add(QStringLiteral("/*"));
    p.CompareFiles.Clear();
    p.CompareFiles.Add(QStringLiteral("*.*"));
    p.ShowPreview = false;
    p.UseUTC = true;
    p.Recycle = false;
    p.Problem4Message = false;
    p.Retry = 0;
    c.setup();
    const cTreeState before = StateOf(Outside(), true);
    RunOnce();
    EXPECT_EQ(StateOf(Outside(), true), before) << Describe(StateOf(Outside(), true)) << Log().toStdString();
  }
}

TEST_F(LinkRunTest, ALinkAgainstADirectoryOrAFileIsALoggedConflictAndBothStay) {
  Synchronise();
  FillOutside();
  Link(Outside(), Src() + "/linked");
  WriteAged(Dest() + "/linked/f.txt", "dest f", 7200);
  WriteAged(Src() + "/plain.txt", "source plain", 60);
  Link("elsewhere", Dest() + "/plain.txt", 7200);
  const cTreeState src = StateOf(Src()), dest = StateOf(Dest());
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(StateOf(Src()), src);
  EXPECT_EQ(StateOf(Dest()), dest);
  const QString log = Log();
  EXPECT_TRUE(log.contains(QStringLiteral("Conflict: \"%1/linked\" is a symbolic link and \"%2/linked/\" is not")
                               .arg(Src(), Dest())))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Conflict: \"%1/plain.txt\" is a symbolic link and \"%2/plain.txt\" is not")
                               .arg(Dest(), Src())))
      << log.toStdString();
}

// A directory of the destination is replaced by a link to a directory outside after the search
// has planned copies into it (and, the other way round, a directory of the source by a link to
// a directory outside with files of the same names): the copy is refused with a logged error.
TEST_F(LinkRunTest, ADirectorySwappedForALinkBetweenSearchAndCopyIsRefused) {
  for (const bool safe : {true, false}) {
    for (const bool swapSource : {false, true}) {
      SCOPED_TRACE(std::string(safe ? "safe" : "direct") + (swapSource ? ", source swapped" : ", destination swapped"));
      QDir(Src()).removeRecursively();
      QDir(Dest()).removeRecursively();
      QDir(Outside()).removeRecursively();
      QDir(dir.file("moved")).removeRecursively();
      WriteAged(Src() + "/dir/x.txt", "source x", 60);
      WriteAged(Dest() + "/dir/x.txt", "dest x", 7200);
      WriteAged(Outside() + "/x.txt", "outside x", 10);
      Backup();
      p.SafeCopy = safe;
      const cTreeState outside = StateOf(Outside(), true);
      test::cScriptedRunUi ui;
      cRun run(p, ui, clock, env);
      const QString swapped = (swapSource ? Src() : Dest()) + "/dir";
      run.OnStep = [&](int step) {
        if (step != 25) return;  // after the search and the preview, before the processing
        ASSERT_TRUE(QDir().rename(swapped, dir.file("moved")));
        ASSERT_EQ(::symlink(QFile::encodeName(Outside()).constData(), QFile::encodeName(swapped).constData()), 0);
      };
      EXPECT_EQ(ExecuteRun(run, kNoBatchCondition, 0, false), kRunErrors);
      EXPECT_EQ(StateOf(Outside(), true), outside);
      const QString log = Log();
      EXPECT_TRUE(log.contains(QStringLiteral("ERROR copying:"))) << log.toStdString();
      EXPECT_EQ(run.Counters.FilesCopiedForward, 0);
      // Nothing from outside reached the destination either.
      if (swapSource) {
        EXPECT_EQ(Read(dir.file("dst/dir/x.txt")), QByteArray("dest x"));
      }
      QFile::remove(swapped);
    }
  }
}

// A tree with relative and absolute links, a dangling link, a link loop and a link to a
// directory inside: backed up, restored and synchronised as links, like `cp -a` copies them.
TEST_F(LinkRunTest, LinksAreCarriedAsLinksLikeCpArchiveCopiesThem) {
  FillOutside();
  WriteAged(Src() + "/a.txt", "alpha");
  WriteAged(Src() + "/sub/b.txt", "beta");
  Link("../a.txt", Src() + "/sub/relative");
  Link(Outside() + "/target.txt", Src() + "/absolute");
  Link("missing/nowhere", Src() + "/dangling");
  Link("loop2", Src() + "/loop1");
  Link("loop1", Src() + "/loop2");
  Link("sub", Src() + "/dir-link");
  Link(Outside(), Src() + "/sub/outside-dir");
  const QString reference = dir.file(QStringLiteral("reference"));
  QProcess cp;
  cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), Src(), reference});
  ASSERT_TRUE(cp.waitForFinished(60000));
  ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
  const cTreeState expected = StateOf(reference);
  ASSERT_EQ(expected.at("/loop1").kind, 'l');
  const cTreeState outside = StateOf(Outside(), true);

  Backup();
  p.Verify = true;
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(StateOf(Dest()), expected) << Describe(StateOf(Dest()));
  EXPECT_EQ(counters.FilesVerified, counters.FilesCopiedForward);
  EXPECT_FALSE(Log().contains(QStringLiteral("ERROR"))) << Log().toStdString();
  ASSERT_EQ(RunOnce(), kRunSuccess);
  EXPECT_EQ(counters.FilesCopiedForward, 0) << "equal links are not copied again";

  // Restore into an emptied source.
  QDir(Src()).removeRecursively();
  QDir().mkpath(Src());
  Restore();
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(StateOf(Src()), expected) << Describe(StateOf(Src()));

  // Synchronise: a link retargeted in the destination, a new link in the source.
  Synchronise();
  QFile::remove(Dest() + "/dangling");
  Link("still/missing", Dest() + "/dangling", 60);
  Link("a.txt", Src() + "/new-link", 30);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(StateOf(Src()), StateOf(Dest())) << Describe(StateOf(Src())) << Describe(StateOf(Dest()));
  EXPECT_EQ(StateOf(Src()).at("/dangling").data, QByteArray("still/missing"));
  EXPECT_EQ(StateOf(Dest()).at("/new-link").data, QByteArray("a.txt"));
  EXPECT_EQ(StateOf(Outside(), true), outside);
}

// An orphan link is deleted as a link, directly or into the trash; its target stays.
TEST_F(LinkRunTest, OrphanLinksAreDeletedAsLinks) {
  for (const bool recycle : {false, true}) {
    SCOPED_TRACE(recycle ? "to the trash" : "directly");
    QDir(Dest()).removeRecursively();
    QDir(dir.file("xdg")).removeRecursively();
    FillOutside();
    WriteAged(Src() + "/keep.txt", "keep");
    Link(Outside(), Dest() + "/dir-link");
    Link(Outside() + "/target.txt", Dest() + "/file-link");
    const cTreeState outside = StateOf(Outside(), true);
    Backup();
    p.OrphanModeD2 = 2;
    p.Recycle = recycle;
    ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
    EXPECT_EQ(counters.FilesDeleted, 2);
    EXPECT_FALSE(QFileInfo(Dest() + "/dir-link").isSymLink());
    EXPECT_FALSE(QFileInfo(Dest() + "/file-link").isSymLink());
    EXPECT_EQ(StateOf(Outside(), true), outside);
    if (recycle) {
      const cTreeState trash = StateOf(dir.file("xdg/Trash/files"));
      ASSERT_EQ(trash.count("/dir-link"), 1u) << Describe(trash);
      EXPECT_EQ(trash.at("/dir-link").kind, 'l');
      EXPECT_EQ(trash.at("/file-link").data, (Outside() + "/target.txt").toUtf8());
    }
  }
}

// Destinations that store files transformed cannot hold links: each is left out with a line.
TEST_F(LinkRunTest, LinksAndSpecialFilesPassedOverAreLoggedOnce) {
  WriteAged(Src() + "/a.txt", "alpha");
  Link("a.txt", Src() + "/link");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Src() + "/pipe").constData(), 0600), 0);
  Backup();
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  QString log = Log();
  EXPECT_EQ(log.count(QStringLiteral("\"%1/pipe\" passed over").arg(Src())), 1) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("left out")));
  EXPECT_EQ(StateOf(Dest()).at("/link").kind, 'l');

  QDir(Dest()).removeRecursively();
  QDir().mkpath(Dest());
  QFile::remove(p.LogParameters.FileName);
  p.DirZlib = true;
  RunOnce();
  log = Log();
  EXPECT_EQ(log.count(QStringLiteral("Symbolic link \"%1/link\" left out").arg(Src())), 1) << log.toStdString();
  EXPECT_FALSE(QFileInfo(Dest() + "/link").isSymLink());
  EXPECT_FALSE(QFileInfo::exists(Dest() + "/link"));
}

}  // namespace
}  // namespace pelmar
