#include "engine/search/snapshot.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "engine/run/rundestination.h"
#include "engine/search/comparison.h"
#include "engine/search/search.h"
#include "engine/search/snapshotdraft.h"
#include "platform/errorcodes.h"
#include "platform/filetime.h"
#include "searchtree.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

using test::cFailingLister;
using test::cSearchTree;

const cSnapIdentity kHere{"fs 1", "/src", "fs 2", "/dst/Backup/"};

QStringList WithIdentity(QStringList lines, const cSnapIdentity &id = kHere) {
  return lines << "Made against" << id.SrcFileSystem << id.SrcPath << id.DestFileSystem << id.DestPath;
}

TEST(Snapshot, LookupsAreExactAndTrustedOnlyForTheTreesRecorded) {
  cSnapshot s;
  s.ReadLines(WithIdentity({"1", "/A/", "0", "/B/", "1", "x.txt"}), nullptr, kHere);
  EXPECT_TRUE(s.Trusted());
  EXPECT_TRUE(s.SnapshotHasDestFile("/B/", "x.txt"));
  EXPECT_FALSE(s.SnapshotHasDestFile("/B/", "X.TXT"));  // two names that differ in case are two files
  EXPECT_FALSE(s.SnapshotHasSrcFile("/A/", "x.txt"));
  EXPECT_FALSE(s.SnapshotHasDestFile("/b/", "x.txt"));

  const struct {
    const char *what;
    cSnapIdentity recorded;
  } others[] = {
      {"another destination file system", {"fs 1", "/src", "fs 9", "/dst/Backup/"}},
      {"another destination path", {"fs 1", "/src", "fs 2", "/dst/Other/"}},
      {"another source file system", {"fs 8", "/src", "fs 2", "/dst/Backup/"}},
  };
  for (const auto &o : others) {
    s.ReadLines(WithIdentity({"1", "/A/", "0", "/B/", "1", "x.txt"}, o.recorded), nullptr, kHere);
    EXPECT_FALSE(s.Trusted()) << o.what;
    EXPECT_FALSE(s.SnapshotHasDestFile("/B/", "x.txt")) << o.what;
  }
  // A file that does not say what it was made against is not trusted either.
  s.ReadLines({"1", "/A/", "0", "/B/", "1", "x.txt"}, nullptr, kHere);
  EXPECT_FALSE(s.SnapshotHasDestFile("/B/", "x.txt"));
}

TEST(Snapshot, ReadingToleratesBadCountsAndShortFiles) {
  cSnapshot s;
  s.ReadLines(WithIdentity({"2", "/A/", "2", "a.txt", "", "/B/", "x", "/C/", "1", "c.txt", "/D/", "0"}), nullptr,
              kHere);
  ASSERT_EQ(s.SrcItems().size(), 2u);
  EXPECT_EQ(s.SrcItems()[0].Names, QStringList({"a.txt"}));  // the empty line is not a name
  EXPECT_EQ(s.DestItems()[0].Names, QStringList());           // "x" counts as 0
  EXPECT_EQ(s.SrcItems()[1].Names, QStringList({"c.txt"}));
  EXPECT_TRUE(s.SnapshotHasSrcFile("/C/", "c.txt"));

  s.ReadLines({"3", "/A/", "1", "a.txt"}, nullptr, kHere);
  EXPECT_EQ(s.SrcItems().size(), 1u);
  EXPECT_EQ(s.DestItems().size(), 0u);
  s.ReadLines({"nonsense"}, nullptr, kHere);
  EXPECT_TRUE(s.SrcItems().empty());
  s.ReleaseLookups();
  EXPECT_FALSE(s.Trusted());
}

TEST(Snapshot, LinesListEveryPairWithFilesInCandidateOrder) {
  const auto make = [](int folder, const char *name, const char *ext, bool src, bool dest) {
    cCandidate c;
    c.FolderIndex = folder;
    c.setName(name, ext);
    c.SrcInfo.WriteTime = src ? 1 : 0;
    c.DestInfo.WriteTime = dest ? 1 : 0;
    return c;
  };
  // A name with a line break, and every name of a folder with one on either side, would take
  // two lines: they are left out, and a block left without names is not written.
  const cCandidateList candidates{make(2, "z", ".txt", true, false),  make(0, "b", ".", true, true),
                                  make(0, "x\ny", ".txt", true, true), make(2, "a", ".txt", false, true),
                                  make(2, "cr\r", ".", false, true),   make(0, "a", ".txt", true, false),
                                  make(3, "o", ".txt", true, true),    make(4, "p", ".txt", true, false),
                                  make(0, "\r\n", ".", true, false)};
  const QStringList lines = SnapshotLines(candidates, {"/A/", "/Empty/", "/C/", "/Odd\nDir/", "/D/"},
                                          {"/X/A/", "/X/Empty/", "/X/C/", "/X/Odd\nDir/", "/X/D\r/"}, kHere);
  EXPECT_EQ(lines, WithIdentity({"2", "/A/", "2", "b.", "a.txt", "/X/A/", "1", "b.", "/C/", "1", "z.txt", "/X/C/",
                                 "1", "a.txt"}));
}

TEST(Snapshot, FileRoundTripAndMissingFile) {
  cSearchTree t;
  cSnapshot s;
  const QString path = t.Dir.file("p.pel.lst");
  EXPECT_EQ(s.ReadSnapshot(path, t.Run, kHere), win::kFileNotFound);
  t.WriteSrc("/Data/a.txt");
  t.P.RunSearchDirectories.Add("/Data/");
  EXPECT_EQ(WriteSnapshot(path, t.Run), 0u);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith(QByteArray("\xFF\xFE" "1\0\r\0\n\0", 8)));
  EXPECT_EQ(s.ReadSnapshot(path, t.Run, CurrentSnapIdentity(t.Run)), 0u);
  EXPECT_TRUE(s.Trusted());
  EXPECT_TRUE(s.SnapshotHasSrcFile("/Data/", "a.txt"));
  EXPECT_FALSE(s.SnapshotHasDestFile("/Backup/", "a.txt"));
  // A canceled write leaves the old file as it was.
  t.Run.CancelRun = true;
  EXPECT_EQ(WriteSnapshot(path, t.Run), win::kRequestAborted);
  t.Run.CancelRun = false;
  EXPECT_EQ(s.ReadSnapshot(path, t.Run, CurrentSnapIdentity(t.Run)), 0u);
  EXPECT_TRUE(s.SnapshotHasSrcFile("/Data/", "a.txt"));
}

TEST(Snapshot, FileNamesOutsideAsciiAndOutOfOrderAreFound) {
  cSearchTree t;
  const QString path = t.Dir.file("p.pel.lst");
  const QString e = QStringLiteral("\u00e9t\u00e9.txt"), smile = QStringLiteral("\U0001F600");
  ASSERT_TRUE(WriteTextFile(path, WithIdentity({"1", "/A/", "3", "b.txt", e, "a.txt", "/B/", "2", smile, "z"},
                                               CurrentSnapIdentity(t.Run)),
                            eFileMode::Normal)
                  .ok());
  cSnapshot s;
  ASSERT_EQ(s.ReadSnapshot(path, t.Run, CurrentSnapIdentity(t.Run)), 0u);
  ASSERT_TRUE(s.Trusted());
  EXPECT_EQ(s.SrcItems()[0].Names, QStringList({"a.txt", "b.txt", e}));  // byte order of UTF-8
  EXPECT_EQ(s.DestItems()[0].Names, QStringList({"z", smile}));
  for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), e})
    EXPECT_TRUE(s.SnapshotHasSrcFile("/A/", name)) << name.toStdString();
  EXPECT_TRUE(s.SnapshotHasDestFile("/B/", smile));
  EXPECT_FALSE(s.SnapshotHasSrcFile("/A/", QStringLiteral("\u00c9t\u00e9.txt")));
}

// A synchronisation with "Look up in snapshot" over real trees. The test carries out the
// actions itself between the runs, as the copy loop would.
class cSyncSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    t.P.RunTouchSrc = true;
    t.P.RunTouchDest = true;
    t.P.OrphanModeB = 5;
    t.P.RunSearchDirectories.Add("/Data/");
    t.P.RunSearchDirectories.Add("/Data/Sub/");
  }

  QString SnapPath() const { return t.Dir.file("sync.pel.lst"); }

  // One run: read the snapshot, search, carry out the actions, write the snapshot. Returns
  // the candidates found.
  std::string RunOnce(cDestination *destination = nullptr) {
    cSnapshot snapshot;
    snapshotCode = snapshot.ReadSnapshot(SnapPath(), t.Run, CurrentSnapIdentity(t.Run));
    t.Run.Candidates.clear();
    cSearchServices services;
    services.Snapshot = &snapshot;
    services.Destination = destination;
    SearchAll(t.Run, services);
    snapshot.ReleaseLookups();
    const std::string found = t.Found();
    for (const cCandidate &c : t.Run.Candidates) Carry(c);
    t.Run.Candidates.clear();
    EXPECT_EQ(WriteSnapshot(SnapPath(), t.Run), 0u);
    return found;
  }

  void Carry(const cCandidate &c) {
    const QString src = t.Src() + t.P.SrcFolders[c.FolderIndex] + c.fileName();
    const QString dest = t.Dest() + t.P.DestFolders[c.FolderIndex] + c.fileName();
    switch (c.action()) {
      case kForward: Copy(src, dest); break;
      case kBackward: Copy(dest, src); break;
      case kDelete:
        QFile::remove(src);
        QFile::remove(dest);
        break;
      default: break;
    }
  }

  static void Copy(const QString &from, const QString &to) {
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to));
    QFile f(to);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime));
  }

  cSearchTree t;
  std::uint32_t snapshotCode = 0;
};

std::string Lines(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *s : items) out << s;
  out.sort();
  return out.join(u'\n').toStdString();
}

TEST_F(cSyncSequence, DecidesForwardBackwardAndDeleteAsTheSnapshotSays) {
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/b.txt");
  t.WriteSrc("/Data/Sub/s.txt");
  t.WriteDest("/Backup/c.txt");
  // First run: no snapshot yet, every orphan is new.
  EXPECT_EQ(RunOnce(), Lines({"/Data/a.txt: F", "/Data/b.txt: F", "/Data/c.txt: B", "/Data/Sub/s.txt: F"}));
  EXPECT_EQ(snapshotCode, win::kFileNotFound);

  // Second run: deleted a and s in the source, c in the destination; new d in the source, new e
  // and a changed b in the destination.
  QFile::remove(t.Src() + "/Data/a.txt");
  QFile::remove(t.Src() + "/Data/Sub/s.txt");
  QFile::remove(t.Dest() + "/Backup/c.txt");
  t.WriteSrc("/Data/d.txt");
  t.WriteDest("/Backup/e.txt");
  t.WriteDest("/Backup/b.txt", "changed", 60);
  EXPECT_EQ(RunOnce(), Lines({"/Data/a.txt: D", "/Data/b.txt: B", "/Data/c.txt: D", "/Data/d.txt: F",
                              "/Data/e.txt: B", "/Data/Sub/s.txt: D"}));
  EXPECT_EQ(snapshotCode, 0u);
  EXPECT_FALSE(QFile::exists(t.Dest() + "/Backup/a.txt"));
  EXPECT_FALSE(QFile::exists(t.Src() + "/Data/c.txt"));

  // Third run: b changed in the source, d deleted in the destination, f new in the source.
  t.WriteSrc("/Data/b.txt", "again", 30);
  QFile::remove(t.Dest() + "/Backup/d.txt");
  t.WriteSrc("/Data/f.txt");
  EXPECT_EQ(RunOnce(), Lines({"/Data/b.txt: F", "/Data/d.txt: D", "/Data/f.txt: F"}));
  EXPECT_FALSE(QFile::exists(t.Src() + "/Data/d.txt"));

  // Both sides agree now.
  EXPECT_EQ(RunOnce(), "");
}

// A file deleted on one side and changed on the other since the last successful run is both
// sides' change: the deletion is held back as a double modification, whose default decides
// (here Skip), and the changed file comes back to the other side on the next run.
TEST_F(cSyncSequence, FileDeletedOnOneSideAndChangedOnTheOtherSinceTheLastRunIsKept) {
  t.WriteSrc("/Data/edited-in-source.txt");
  t.WriteSrc("/Data/edited-in-destination.txt");
  t.WriteSrc("/Data/unchanged.txt");
  RunOnce();
  const QDateTime lastRun = cSearchTree::kNow.addSecs(-1800).toLocalTime();
  t.P.LastSuccessfulRun = FileTimeFromFields(lastRun.date(), lastRun.time());
  t.P.RunDoubleModificationsDefault = 2;  // Skip

  QFile::remove(t.Dest() + "/Backup/edited-in-source.txt");
  t.WriteSrc("/Data/edited-in-source.txt", "new in source", 60);
  QFile::remove(t.Src() + "/Data/edited-in-destination.txt");
  t.WriteDest("/Backup/edited-in-destination.txt", "new in destination", 60);
  QFile::remove(t.Dest() + "/Backup/unchanged.txt");

  cSnapshot snapshot;
  ASSERT_EQ(snapshot.ReadSnapshot(SnapPath(), t.Run, CurrentSnapIdentity(t.Run)), 0u);
  t.Run.Candidates.clear();
  cSearchServices services;
  services.Snapshot = &snapshot;
  SearchAll(t.Run, services);
  snapshot.ReleaseLookups();
  QStringList flagged;
  for (const cCandidate &c : t.Run.Candidates)
    if (c.Flags & kDoubleModification) flagged << c.fileName();
  flagged.sort();
  EXPECT_EQ(flagged.join(u' ').toStdString(), "edited-in-destination.txt edited-in-source.txt");
  ResolveDefaults(t.Run);
  EXPECT_EQ(t.Found(), Lines({"/Data/edited-in-destination.txt: S", "/Data/edited-in-source.txt: S",
                              "/Data/unchanged.txt: D"}));
  for (const cCandidate &c : t.Run.Candidates) Carry(c);
  t.Run.Candidates.clear();
  ASSERT_EQ(WriteSnapshot(SnapPath(), t.Run), 0u);

  // The next run copies each changed file back to the side where it was deleted.
  EXPECT_EQ(RunOnce(), Lines({"/Data/edited-in-destination.txt: B", "/Data/edited-in-source.txt: F"}));
  EXPECT_TRUE(QFile::exists(t.Dest() + "/Backup/edited-in-source.txt"));
  EXPECT_TRUE(QFile::exists(t.Src() + "/Data/edited-in-destination.txt"));
  EXPECT_FALSE(QFile::exists(t.Src() + "/Data/unchanged.txt"));
}

TEST_F(cSyncSequence, EmptiedDestinationOnAnotherFileSystemDeletesNothing) {
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/b.txt");
  RunOnce();
  // The destination is now another, empty file system: the snapshot records another identity.
  QFile::remove(t.Dest() + "/Backup/a.txt");
  QFile::remove(t.Dest() + "/Backup/b.txt");
  cSnapshot recorded;
  ASSERT_EQ(recorded.ReadSnapshot(SnapPath(), t.Run, CurrentSnapIdentity(t.Run)), 0u);
  ASSERT_TRUE(recorded.Trusted());
  QFile f(SnapPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(f.readAll().constData() + 2));
  f.close();
  text.replace(recorded.Identity.DestFileSystem, "fsid 00000000:00000001 type 1");
  QFile out(SnapPath());
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write("\xFF\xFE", 2);
  out.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  out.close();

  EXPECT_EQ(RunOnce(), Lines({"/Data/a.txt: F", "/Data/b.txt: F"}));
  EXPECT_TRUE(QFile::exists(t.Src() + "/Data/a.txt"));
  EXPECT_TRUE(QFile::exists(t.Dest() + "/Backup/a.txt"));
}

TEST_F(cSyncSequence, PairWhoseOtherSideCannotBeListedDeletesNothing) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/Sub/s.txt");
  RunOnce();
  // The destination's Sub cannot be read now: s.txt looks like a source orphan that the
  // snapshot knows in the destination, yet it is neither deleted nor copied over whatever the
  // destination holds. In the readable pair the snapshot still decides.
  QFile::remove(t.Dest() + "/Backup/a.txt");
  cFailingLister lister(t.Dest(), "/Backup/Sub/");
  EXPECT_EQ(RunOnce(&lister), Lines({"/Data/a.txt: D"}));
  EXPECT_TRUE(QFile::exists(t.Src() + "/Data/Sub/s.txt"));
}

TEST_F(cSyncSequence, TreeBelowAnUnreadableDirectoryDeletesNothing) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/Sub/Deep/s.txt");
  t.WriteDest("/Backup/Sub/d.txt");
  RunOnce();
  // The destination's top directory cannot be read: its subdirectories are unknown, so Sub
  // and Deep are searched on the source side only and their files look like orphans that
  // the snapshot knows in the destination. Nothing in that tree is acted on.
  cFailingLister lister(t.Dest(), "/Backup/");
  EXPECT_EQ(RunOnce(&lister), "");
  EXPECT_TRUE(QFile::exists(t.Src() + "/Data/Sub/Deep/s.txt"));
  EXPECT_TRUE(QFile::exists(t.Src() + "/Data/Sub/d.txt"));
}


// A name with a line break in it, or a folder with one in its path, does not make the
// snapshot's lines unreadable: the rest of the snapshot still decides, here the deletion of a
// file in the same directory and of one in a directory searched after it. The odd file itself
// is left out of the snapshot, so it is treated as never seen: deleted from the source, it is
// copied back, never deleted. Each odd path is tried in a synchronisation of its own.
TEST_F(cSyncSequence, OddNamesKeepTheSnapshotReadable) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  for (const char *odd : {"x\ny.txt", "carriage\rreturn.txt", "trailing\r", "\nleading.txt", "\r\n",
                          "Odd\nDir/f.txt", "Dir\r/Deep/g.txt"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(odd)));
    const QString rel = "/Data/" + QString::fromUtf8(odd);
    QFile::remove(SnapPath());
    QDir(t.Src()).removeRecursively();
    QDir(t.Dest()).removeRecursively();
    t.WriteSrc("/Data/a.txt");
    t.WriteSrc("/Data/Sub/s.txt");
    t.WriteSrc(rel);
    RunOnce();
    ASSERT_TRUE(QFile::exists(t.Dest() + "/Backup/" + QString::fromUtf8(odd)));
    QFile::remove(t.Src() + "/Data/a.txt");
    QFile::remove(t.Dest() + "/Backup/Sub/s.txt");
    QFile::remove(t.Src() + rel);
    const std::string oddBack = (rel + ": B").toStdString();
    EXPECT_EQ(RunOnce(), Lines({"/Data/a.txt: D", "/Data/Sub/s.txt: D", oddBack.c_str()}));
    EXPECT_EQ(snapshotCode, 0u);
    EXPECT_FALSE(QFile::exists(t.Dest() + "/Backup/a.txt"));
    EXPECT_FALSE(QFile::exists(t.Src() + "/Data/Sub/s.txt"));
    EXPECT_TRUE(QFile::exists(t.Src() + rel));
  }
}

// The snapshot written from the search's draft against the one written by searching the trees
// again, byte for byte, after a run whose actions were carried out except for `failing` (as if
// those copies or deletions had failed). Returns whether the draft could give the file.
class cDraftedSync : public cSyncSequence {
 protected:
  bool RunAndCompare(const QStringList &failing = {}) {
    cSnapshot snapshot;
    snapshot.ReadSnapshot(SnapPath(), t.Run, CurrentSnapIdentity(t.Run));
    t.Run.Candidates.clear();
    cSnapshotDraft draft;
    cSearchServices services;
    services.Snapshot = &snapshot;
    services.Draft = &draft;
    SearchAll(t.Run, services);
    snapshot.ReleaseLookups();
    for (const cCandidate &c : t.Run.Candidates)
      if (!failing.contains(t.P.SrcFolders[c.FolderIndex] + c.fileName())) Carry(c);
    QByteArray drafted;
    const bool used = draft.Encode(t.Run, RunSource(t.Run), RunDestination(t.Run), CurrentSnapIdentity(t.Run), drafted);
    t.Run.Candidates.clear();
    EXPECT_EQ(WriteSnapshotBySearch(SnapPath(), t.Run), 0u);
    QFile f(SnapPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray searched = f.readAll();
    if (used) {
      // The text first, which shows a difference readably; then the bytes.
      EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(drafted.constData()), drafted.size() / 2),
                QString::fromUtf16(reinterpret_cast<const char16_t *>(searched.constData()), searched.size() / 2));
      EXPECT_EQ(drafted, searched);
    }
    return used;
  }
};

TEST_F(cDraftedSync, DraftGivesTheFileOfTheSearchAfterChangesDeletionsExclusionsAndFailures) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  t.P.RunExcludeFiles.Add("*.tmp");
  t.P.RunEnforceFiles.Add("*.log");
  t.P.RunExcludeDirectories.Add("/Data/Skipped/");
  for (const char *rel : {"/Data/b.txt", "/Data/a.txt", "/Data/Makefile", "/Data/dot.", "/Data/.hidden",
                          "/Data/x.tmp", "/Data/run.log", "/Data/Sub/s.txt", "/Data/Sub/Deep/d.txt",
                          "/Data/New/n.txt", "/Data/Skipped/k.txt", "/Data/\xC3\xA9t\xC3\xA9.txt"})
    t.WriteSrc(QString::fromUtf8(rel));
  for (const char *rel : {"/Backup/c.txt", "/Backup/Sub/z.txt", "/Backup/y.tmp"}) t.WriteDest(rel);
  // First run: no snapshot; every orphan is copied, but one copy each way fails.
  EXPECT_TRUE(RunAndCompare({"/Data/a.txt", "/Data/c.txt"}));

  // Second run: changes on both sides, deletions the snapshot turns into deletions, and a
  // deletion and a copy that fail.
  t.WriteSrc("/Data/b.txt", "changed", 60);
  t.WriteDest("/Backup/Sub/s.txt", "changed too", 30);
  QFile::remove(t.Src() + "/Data/Makefile");
  QFile::remove(t.Dest() + "/Backup/Sub/Deep/d.txt");
  QFile::remove(t.Src() + "/Data/New/n.txt");
  t.WriteSrc("/Data/Sub/Deep/e.txt");
  t.WriteDest("/Backup/New/m.txt");
  EXPECT_TRUE(RunAndCompare({"/Data/Sub/Deep/d.txt", "/Data/Sub/Deep/e.txt"}));

  // Both sides as the last run left them.
  EXPECT_TRUE(RunAndCompare());
}

TEST_F(cDraftedSync, DraftOverSeveralPiecesGivesTheFileOfTheSearch) {
  // Long names fill the draft's 64 KiB pieces several times over, so folders start and end in
  // the middle of a piece and a folder's names run on from one piece into the next.
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  const QString stem(200, u'n');
  QStringList failing;
  for (int i = 0; i < 700; ++i) {
    const QString folder = i < 300 ? "/Data/" : i < 650 ? "/Data/Long/" : "/Data/Short/";
    const QString name = QStringLiteral("%1%2.txt").arg(stem).arg(699 - i, 3, 10, QChar(u'0'));
    if (i % 3 == 0)
      t.WriteDest("/Backup" + folder.mid(5) + name);
    else
      t.WriteSrc(folder + name);
    if (i % 50 == 7) failing << folder + name;
  }
  EXPECT_TRUE(RunAndCompare(failing));
  EXPECT_TRUE(RunAndCompare());
}

TEST_F(cDraftedSync, DraftLeavesOutNamesWithLineBreaksAsTheSearchDoes) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  for (const char *rel : {"/Data/a.txt", "/Data/x\ny.txt", "/Data/Sub/trailing\r", "/Data/Sub/s.txt",
                          "/Data/Odd\nDir/o.txt", "/Data/Odd\nDir/Deep/p.txt", "/Data/Z\r/z.txt"})
    t.WriteSrc(QString::fromUtf8(rel));
  for (const char *rel : {"/Backup/\rdest.txt", "/Backup/Sub/b.txt"}) t.WriteDest(QString::fromUtf8(rel));
  EXPECT_TRUE(RunAndCompare({"/Data/Sub/trailing\r"}));

  // Deletions on both sides, of odd names and of ordinary ones beside them.
  QFile::remove(t.Src() + QString::fromUtf8("/Data/x\ny.txt"));
  QFile::remove(t.Dest() + "/Backup/Sub/s.txt");
  QFile::remove(t.Dest() + QString::fromUtf8("/Backup/Odd\nDir/o.txt"));
  EXPECT_TRUE(RunAndCompare());

  // The file both wrote is trusted and still decides for the ordinary names.
  cSnapshot s;
  ASSERT_EQ(s.ReadSnapshot(SnapPath(), t.Run, CurrentSnapIdentity(t.Run)), 0u);
  EXPECT_TRUE(s.Trusted());
  EXPECT_TRUE(s.SnapshotHasSrcFile("/Data/", "a.txt"));
  EXPECT_TRUE(s.SnapshotHasSrcFile("/Data/Sub/", "b.txt"));
  for (const cSnapItem &item : s.SrcItems()) {
    EXPECT_FALSE(HoldsLineBreak(item.Directory)) << item.Directory.toStdString();
    for (const QString &name : item.Names) EXPECT_FALSE(HoldsLineBreak(name)) << name.toStdString();
  }
}

TEST_F(cDraftedSync, DraftGivesWayWhereASourceDirectoryAppears) {
  t.P.RunSearchDirectories.Clear();
  t.P.RunSearchDirectories.Add("/Data/*");
  t.WriteSrc("/Data/a.txt");
  t.WriteDest("/Backup/Only/o.txt");  // copied backward: the source gains the directory Only
  EXPECT_FALSE(RunAndCompare());
  // A draft that the preview gave up (a rename) is not used either.
  cSnapshotDraft draft;
  draft.Begin(t.Run);
  draft.Invalidate();
  QByteArray bytes;
  EXPECT_FALSE(draft.Encode(t.Run, RunSource(t.Run), RunDestination(t.Run), CurrentSnapIdentity(t.Run), bytes));
}

}  // namespace
}  // namespace pelmar
