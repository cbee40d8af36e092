#include "engine/search/search.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/run/rundestination.h"
#include "engine/search/snapshot.h"
#include "log/log.h"
#include "platform/errorcodes.h"
#include "searchtree.h"
#include "support/fakedriveservices.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

using test::cFailingLister;
using test::cSearchTree;

// The expected candidates in the form of cSearchTree::Found.
std::string L(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *s : items) out << QString::fromUtf8(s);
  out.sort();
  return out.join(u'\n').toStdString();
}

std::string J(const TMyTntStringList &list) { return list.ToStringList().join(u',').toStdString(); }

TEST(Search, RealTreeYieldsExactlyTheExpectedCandidates) {
  cSearchTree t;
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/Makefile");
  t.WriteSrc("/Data/Case.txt");
  t.WriteSrc("/Data/case.txt", "new", 60);
  t.WriteSrc("/Data/.hidden");
  t.WriteSrc("/Data/x.tmp");
  t.WriteSrc("/Data/Sub/b.txt");
  t.WriteSrc("/Data/Sub/Deep/c.txt");
  t.WriteSrc("/Data/Temp/t.txt");
  t.WriteSrc("/Data/Temp/Keep/k.txt");
  ASSERT_TRUE(QFile::link(t.Src() + "/Data", t.Src() + "/Data/loop"));           // a link loop
  ASSERT_TRUE(QFile::link(t.Src() + "/Data/a.txt", t.Src() + "/Data/link.txt"));  // a link to a file
  ASSERT_TRUE(QFile::link(t.Src() + "/nowhere", t.Src() + "/Data/dangling.txt"));
  t.WriteDest("/Backup/case.txt", "old", 7200);
  t.WriteDest("/Backup/a.txt");  // same stamp and size: nothing to do
  t.WriteDest("/Backup/only.txt");
  t.WriteDest("/Backup/DestOnly/d.txt");
  t.P.RunSearchDirectories.Add("/Data/*");
  t.P.RunExcludeDirectories.Add("/Data/Temp/");
  t.P.RunExcludeFiles.Add("*.TMP");
  t.P.OrphanModeD2 = 2;

  SearchAll(t.Run, {});

  EXPECT_FALSE(t.Run.CancelRun);
  EXPECT_EQ(t.P.CommonRoot, "/Data");
  // Links are files of their own kind, never followed: the loop and the dangling link are
  // carried like the link to a file.
  EXPECT_EQ(t.Found(), L({"/Data/Case.txt: F", "/Data/case.txt: F", "/Data/link.txt: F", "/Data/Makefile: F",
                          "/Data/only.txt: D", "/Data/DestOnly/d.txt: D", "/Data/Sub/b.txt: F",
                          "/Data/Sub/Deep/c.txt: F", "/Data/Temp/Keep/k.txt: F", "/Data/loop: F",
                          "/Data/dangling.txt: F"}));
  // Every included directory pair is listed once, with its mapped destination.
  // Source subdirectories first, then those found in the destination only.
  EXPECT_EQ(J(t.P.SrcFolders), "/Data/,/Data/Sub/,/Data/Sub/Deep/,/Data/Temp/Keep/,/Data/DestOnly/");
  EXPECT_EQ(J(t.P.DestFolders), "/Backup/,/Backup/Sub/,/Backup/Sub/Deep/,/Backup/Temp/Keep/,/Backup/DestOnly/");
  EXPECT_EQ(t.Run.Counters.DirPairsSearched, 5);
  // Data: a, Makefile, Case, case, link, loop, dangling, .hidden (examined, then filtered),
  // only; Sub, Deep, Keep, DestOnly: one each.
  EXPECT_EQ(t.Run.Counters.FilePairsExamined, 13);
  for (const cCandidate &c : t.Run.Candidates) {
    if (c.fileName() == "case.txt") {
      EXPECT_EQ(c.SrcInfo.Size, 3);
      EXPECT_EQ(c.DestInfo.Size, 3);
      EXPECT_GT(c.SrcInfo.DateTime(), 45000.0);
      EXPECT_EQ(c.SortDate(), c.SrcInfo.WriteTime);
    }
    if (c.fileName() == "Makefile") {
      EXPECT_EQ(c.Extension(), ".");
    }
    if (c.fileName() == "only.txt") {
      EXPECT_EQ(c.SortDate(), c.DestInfo.WriteTime);
    }
  }
}

TEST(Search, HiddenFilesWhenAsked) {
  cSearchTree t;
  t.WriteSrc("/Data/.hidden");
  t.P.RunSearchDirectories.Add("/Data/");
  t.P.Attributes = 2;
  SearchAll(t.Run, {});
  EXPECT_EQ(t.Found(), L({"/Data/.hidden: F"}));
}

TEST(Search, WildcardSearchDirectoriesTakeFilesOnlyFromMatchingDirectories) {
  cSearchTree t;
  t.WriteSrc("/Data/top.txt");
  t.WriteSrc("/Data/Projects/p.txt");
  t.WriteSrc("/Data/Projects/Inner/i.txt");
  t.WriteSrc("/Data/x/Program/q.txt");
  t.WriteSrc("/Data/Other/o.txt");
  t.WriteSrc("/Data/Other/Logs/l.txt");
  t.WriteSrc("/Data/MyLogs/m.txt");
  t.P.RunSearchDirectories.Add("/Data/Pro*");
  t.P.RunSearchDirectories.Add("/Data/?Logs?");
  SearchAll(t.Run, {});
  // Both patterns search the tree below /Data/, each taking the files of every directory that
  // matches some search directory; the first search judges them all, so each file appears once.
  EXPECT_EQ(t.Found(), L({"/Data/Other/Logs/l.txt: F", "/Data/Projects/Inner/i.txt: F", "/Data/Projects/p.txt: F",
                          "/Data/x/Program/q.txt: F"}));
  EXPECT_EQ(J(t.P.SrcFolders), "/Data/Other/Logs/,/Data/Projects/,/Data/Projects/Inner/,/Data/x/Program/");
}

// A directory that two search directories cover is judged once, where the search first comes
// to it: each file pair is one candidate, so nothing is copied or deleted twice. The directory
// keeps the place of its first visit among the folders, and a later visit still searches the
// tree below it ("/Data/Sub/" before "/Data/Sub/*").
TEST(Search, DirectoryCoveredByTwoSearchDirectoriesIsJudgedOnce) {
  const std::string deep = L({"/Data/Sub/b.txt: F", "/Data/Sub/orphan.txt: D", "/Data/Sub/Deep/c.txt: F"});
  const std::string all =
      L({"/Data/a.txt: F", "/Data/Sub/b.txt: F", "/Data/Sub/orphan.txt: D", "/Data/Sub/Deep/c.txt: F"});
  const struct {
    std::vector<const char *> searchDirs;
    std::string found;
    const char *srcFolders;
  } cases[] = {
      {{"/Data/*", "/Data/Sub/"}, all, "/Data/,/Data/Sub/,/Data/Sub/Deep/"},
      {{"/Data/Sub/*", "/Data/Sub/"}, deep, "/Data/Sub/,/Data/Sub/Deep/"},
      {{"/Data/*", "/Data/Sub/*"}, all, "/Data/,/Data/Sub/,/Data/Sub/Deep/"},
      {{"/Data/*", "/Data/S*"}, all, "/Data/,/Data/Sub/,/Data/Sub/Deep/"},
      {{"/Data/S*", "/Data/Sub/"}, deep, "/Data/Sub/,/Data/Sub/Deep/"},
  };
  for (const auto &c : cases) {
    cSearchTree t;
    t.WriteSrc("/Data/a.txt");
    t.WriteSrc("/Data/Sub/b.txt");
    t.WriteSrc("/Data/Sub/Deep/c.txt");
    t.WriteDest("/Backup/Data/Sub/orphan.txt");
    t.P.ShortenPaths = 0;
    t.P.OrphanModeD2 = 2;
    for (const char *dir : c.searchDirs) t.P.RunSearchDirectories.Add(QString::fromUtf8(dir));
    SearchAll(t.Run, {});
    const std::string label = J(t.P.RunSearchDirectories);
    EXPECT_EQ(t.Found(), c.found) << label;
    EXPECT_EQ(J(t.P.SrcFolders), c.srcFolders) << label;
    EXPECT_EQ(J(t.P.DestFolders), QString::fromUtf8(c.srcFolders).replace("/Data/", "/Backup/Data/").toStdString())
        << label;
    EXPECT_EQ(t.Run.Counters.DirPairsSearched, t.P.SrcFolders.Count()) << label;
  }
}

// With MonitorPulse every directory pair asks whether both drives are still there; a drive
// that went away ends the search at the next pair with DRIVEDEAD.
TEST(Search, MonitorPulseChecksTheDrivesForEveryPair) {
  for (const bool pulse : {false, true}) {
    cSearchTree t;
    test::cFakeDriveServices drives;
    t.Run.Drives = &drives;
    t.WriteSrc("/Data/a.txt");
    t.WriteSrc("/Data/Sub/b.txt");
    t.P.RunSearchDirectories.Add("/Data/*");
    t.P.MonitorPulse = pulse;
    SearchAll(t.Run, {});
    EXPECT_EQ(drives.Calls.count("IsDriveAlive " + t.Src()), pulse ? 2 : 0) << pulse;
    EXPECT_EQ(drives.Calls.count("IsDriveAlive " + t.Dest()), pulse ? 2 : 0) << pulse;

    drives.DeadDrives[t.Dest()] = 21;  // the device is not ready
    t.Run.Candidates.clear();
    SearchAll(t.Run, {});
    EXPECT_EQ(t.Run.CancelRun, pulse);
    EXPECT_EQ(t.Run.Candidates.empty(), pulse) << "the search stops at the first pair";
    EXPECT_EQ(t.Run.ErrorCount, pulse ? 1 : 0);
  }
}

// Directories are listed ahead on a second thread: a search stopped in the middle stops at
// once, judges nothing of the directories listed ahead, and leaves no work behind.
TEST(Search, AStopInTheMiddleJudgesNothingListedAhead) {
  struct cDyingDrives : test::cFakeDriveServices {
    int aliveFor = 0;
    std::uint32_t IsDriveAlive(const QString &drive) override {
      return --aliveFor < 0 ? 21 : cFakeDriveServices::IsDriveAlive(drive);
    }
  };
  cSearchTree t;
  for (int d = 0; d < 12; ++d) {
    const QString dir = QStringLiteral("/Data/D%1/").arg(d, 2, 10, QChar(u'0'));
    t.WriteSrc(dir + "a.txt");
    t.WriteSrc(dir + "Sub/b.txt");
    t.WriteDest(QStringLiteral("/Backup/D%1/Only/c.txt").arg(d, 2, 10, QChar(u'0')));
  }
  t.P.RunSearchDirectories.Add("/Data/*");
  t.P.MonitorPulse = true;
  t.P.OrphanModeD2 = 2;
  cDyingDrives drives;
  t.Run.Drives = &drives;
  drives.aliveFor = 2 * 5;  // two drives a pair: five pairs pass
  SearchAll(t.Run, {});
  EXPECT_TRUE(t.Run.CancelRun);
  // Depth first, source subdirectories before those of the destination only; the sixth pair is
  // entered and stopped before it is judged.
  EXPECT_EQ(J(t.P.SrcFolders), "/Data/,/Data/D00/,/Data/D00/Sub/,/Data/D00/Only/,/Data/D01/,/Data/D01/Sub/");
  EXPECT_EQ(t.Found(), L({"/Data/D00/a.txt: F", "/Data/D00/Sub/b.txt: F", "/Data/D00/Only/c.txt: D",
                          "/Data/D01/a.txt: F"}));
}

TEST(Search, ExclusionOfATree) {
  cSearchTree t;
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/Temp/t.txt");
  t.WriteSrc("/Data/Temp/Keep/k.txt");
  t.P.RunSearchDirectories.Add("/Data/*");
  t.P.RunExcludeDirectories.Add("/Data/Temp/*");
  SearchAll(t.Run, {});
  EXPECT_EQ(t.Found(), L({"/Data/a.txt: F"}));
}

TEST(Search, SpecificationListsByTouchMode) {
  struct Case {
    bool touchSrc, touchDest;
    std::string found;
  } cases[] = {
      {false, true, L({"/Data/e.doc: F", "/Data/c.txt: F"})},
      {true, true, L({"/Data/d.bak: D", "/Data/e.doc: F", "/Data/c.txt: F"})},
      {true, false, L({})},
  };
  for (const Case &c : cases) {
    cSearchTree t;
    t.WriteSrc("/Data/c.txt");
    t.WriteSrc("/Data/d.bak");
    t.WriteSrc("/Data/e.doc");
    t.WriteDest("/Backup/e.doc", "x", 60);  // newer in the destination, enforced anyway
    t.P.RunSearchDirectories.Add("/Data/");
    t.P.RunCompareFiles.Clear();
    t.P.RunCompareFiles.Add("*.txt");
    t.P.RunEnforceFiles.Add("*.doc");
    t.P.RunDeleteFiles.Add("*.bak");
    t.P.RunTouchSrc = c.touchSrc;
    t.P.RunTouchDest = c.touchDest;
    t.P.OrphanModeS2 = 1;
    SearchAll(t.Run, {});
    EXPECT_EQ(t.Found(), c.found) << c.touchSrc << c.touchDest;
  }
}

TEST(Search, InvalidStampIsReportedAndPassedOver) {
  struct Case {
    int answer;
    bool excluded, canceled;
  } cases[] = {{kAnswerYes, true, false}, {kAnswerNo, false, false}, {kAnswerCancel, false, true}};
  for (const Case &c : cases) {
    cSearchTree t;
    t.WriteSrc("/Data/good.txt");
    t.WriteSrc("/Data/old.txt");
    QFile f(t.Src() + "/Data/old.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(1975, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
    f.close();
    t.P.RunSearchDirectories.Add("/Data/");
    t.Ui.AnswerFor["INVALIDSTAMP1"] = c.answer;
    SearchAll(t.Run, {});
    EXPECT_EQ(t.Ui.CountCalls("MessageDialog INVALIDSTAMP1"), 1);
    EXPECT_EQ(t.Run.ErrorCount, 1);
    EXPECT_EQ(t.P.ExcludeFiles.Contains("old.txt"), c.excluded);
    EXPECT_EQ(t.P.Modified, c.excluded);
    EXPECT_EQ(t.Run.CancelRun, c.canceled);
    EXPECT_EQ(t.Found().find("old.txt"), std::string::npos);
  }
}

TEST(Search, ShortenPathsThatDoNotFitCancelTheRun) {
  cSearchTree t;
  t.WriteSrc("/Data/a.txt");
  t.P.RunSearchDirectories.Add("/Data/");
  t.P.ShortenPaths = 2;
  t.P.PathOffset = "/Other";
  SearchAll(t.Run, {});
  EXPECT_TRUE(t.Run.CancelRun);
  EXPECT_EQ(t.Run.ErrorCount, 1);
  EXPECT_TRUE(t.Ui.Called("MessageDialog SHORTENPATHSWRONG"));
  EXPECT_TRUE(t.Run.Candidates.empty());
}

TEST(Search, MissingSourceDirectoryMakesDestinationOrphans) {
  cSearchTree t;
  t.WriteDest("/Backup/gone.txt");
  t.P.RunSearchDirectories.Add("/Data/");
  t.P.OrphanModeD2 = 2;
  SearchAll(t.Run, {});
  EXPECT_EQ(t.Found(), L({"/Data/gone.txt: D"}));
  EXPECT_EQ(t.Ui.CountCalls("MessageDialog"), 0);
}

TEST(Search, AgeAndSizeFilters) {
  cSearchTree t;
  t.WriteSrc("/Data/old.txt", "0123456789", 10 * 86400);
  t.WriteSrc("/Data/new.txt", "01234", 3600);
  t.WriteSrc("/Data/big.txt", QByteArray(3000, 'x'), 3600);
  t.P.RunSearchDirectories.Add("/Data/");
  t.P.AgeMode = 1;
  t.P.RelativeAge = 2;
  t.P.SizeMode = true;
  t.P.Size1Value = 0;
  t.P.Size1Unit = 0;
  t.P.Size2Value = 2;
  t.P.Size2Unit = 1;
  ComputeLimits(t.P, t.Clock);
  SearchAll(t.Run, {});
  EXPECT_EQ(t.Found(), L({"/Data/new.txt: F"}));
}

TEST(SplitFileName, KeysAreDistinctForEveryName) {
  struct Case {
    const char *disk, *name, *ext;
  } cases[] = {{"a.txt", "a", ".txt"}, {"README", "README", "."}, {"file.", "file.", "."},
               {".bashrc", "", ".bashrc"}, {"a.b.c", "a.b", ".c"}};
  for (const Case &c : cases) {
    QString name, ext;
    SplitFileName(c.disk, name, ext);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ext, c.ext);
    cCandidate cand;
    cand.setName(name, ext);
    EXPECT_EQ(cand.fileName(), c.disk);
    EXPECT_EQ(SnapshotName(c.disk), name + ext);
  }
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

TEST(Search, NamesThatAreNotUtf8AreLeftOutAndCountedUnlessExcluded) {
  cSearchTree t;
  t.WriteSrc("/Data/good.txt");
  const std::string data = (t.Src() + "/Data/").toStdString();
  { std::ofstream(data + "bad\xff.txt") << "x"; }
  { std::ofstream(data + "skipped\xff.tmp") << "x"; }  // excluded: no error
  ASSERT_EQ(::mkdir((data + "dir\xe9").c_str(), 0755), 0);
  t.P.RunSearchDirectories.Add("/Data/*");
  t.P.RunExcludeFiles.Add("*.tmp");
  SearchAll(t.Run, {});
  EXPECT_EQ(t.Found(), "/Data/good.txt: F");
  EXPECT_EQ(t.Run.ErrorCount, 2);  // the file and the directory that cannot be searched
  // The temporary directory is removed through decoded names, which cannot reach these.
  ::unlink((data + "bad\xff.txt").c_str());
  ::unlink((data + "skipped\xff.tmp").c_str());
  ::rmdir((data + "dir\xe9").c_str());
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

TEST(Search, WritesItsLogEntries) {
  cSearchTree t;
  t.WriteSrc("/Data/a.txt");
  t.WriteSrc("/Data/old.txt");
  QFile f(t.Src() + "/Data/old.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(1975, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
  f.close();
  t.P.RunSearchDirectories.Add("/Data/");
  t.P.LogParameters.Search = true;
  t.P.LogParameters.Append = false;
  t.P.LogParameters.FileName = t.Dir.file("run.log");
  t.P.Clock = &t.Clock;
  t.Ui.AnswerFor["INVALIDSTAMP1"] = kAnswerNo;
  {
    cLog log(t.Run);
    log.OpenLog();
    t.Run.Log = &log;
    SearchAll(t.Run, {});
    log.CloseLog();
    t.Run.Log = nullptr;
  }
  const cResult<QStringList> lines = ReadTextFile(t.P.LogParameters.CurrentLogFile);
  ASSERT_TRUE(lines.ok());
  const QString text = lines->join('\n');
  EXPECT_TRUE(text.contains("Searching in " + t.Src() + "/Data/ and " + t.Dest() + "/Backup/")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\"[^\"]*/Data/old.txt *\" has an invalid date-time stamp: "
                                               "1975-01-01 00:00:00")))
      << text.toStdString();
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

// A directory that cannot be listed is not an empty one: the files of the other side in it and
// below it are no orphans to delete, and the failure is counted as an error of the run.
TEST(Search, UnlistableDirectoryDeletesNothingOnTheOtherSideAndCountsAnError) {
  struct Case {
    const char *name;
    bool touchSrc, touchDest;
    bool failSource;      // else the destination fails
    const char *failing;  // the relative directory on the failing side
  };
  const Case cases[] = {
      {"backup, source subdirectory", false, true, true, "/Data/Sub/"},
      {"backup, source top directory", false, true, true, "/Data/"},
      {"synchronisation, destination subdirectory", true, true, false, "/Backup/Sub/"},
      {"synchronisation, source subdirectory", true, true, true, "/Data/Sub/"},
      {"restore, destination subdirectory", true, false, false, "/Backup/Sub/"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cSearchTree t;
    t.WriteSrc("/Data/a.txt");
    t.WriteSrc("/Data/Sub/s.txt");
    t.WriteSrc("/Data/Sub/Deep/d.txt");
    t.WriteDest("/Backup/a.txt");
    t.WriteDest("/Backup/Sub/s.txt");
    t.WriteDest("/Backup/Sub/Deep/d.txt");
    t.P.RunTouchSrc = c.touchSrc;
    t.P.RunTouchDest = c.touchDest;
    t.P.OrphanModeB = t.P.OrphanModeD2 = t.P.OrphanModeS2 = 2;  // delete orphans
    t.P.RunSearchDirectories.Add("/Data/*");
    cFailingLister failingDest(t.Dest(), c.failing);
    cSearchServices services;
    if (c.failSource) t.Run.Source = std::make_unique<cFailingLister>(t.Src(), c.failing);
    else services.Destination = &failingDest;
    SearchAll(t.Run, services);
    EXPECT_FALSE(QString::fromStdString(t.Found()).contains(": D")) << t.Found();
    EXPECT_GE(t.Run.ErrorCount, 1);
  }
}


// A source entry that the search leaves out (a link the destination cannot hold, a pipe) is no
// missing file: the destination's file of the same name is not copied back over it.
TEST(Search, EntryLeftOutInTheSourceIsNotOverwrittenFromTheDestination) {
  struct Case {
    const char *name;
    int orphanModeB;  // of a synchronisation; -1: a restore that copies orphans backward
  };
  const Case cases[] = {{"synchronisation copying orphans", 4}, {"synchronisation copying orphans backward", 3},
                        {"restore copying orphans backward", -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cSearchTree t;
    t.WriteSrc("/Data/a.txt");
    ASSERT_TRUE(QFile::link(t.Src() + "/Data/a.txt", t.Src() + "/Data/link.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.Src() + "/Data/pipe.txt").constData(), 0600), 0);
    t.WriteDest("/Backup/a.txt");
    t.WriteDest("/Backup/link.txt", "the file before it became a link");
    t.WriteDest("/Backup/pipe.txt", "the file before it became a pipe");
    t.P.RunTouchSrc = true;
    t.P.RunTouchDest = c.orphanModeB >= 0;
    t.P.OrphanModeB = std::max(c.orphanModeB, 0);
    t.P.OrphanModeS1 = 3;
    t.P.RunSearchDirectories.Add("/Data/");
    cStoredForm compressed;
    compressed.Compressed = true;  // a store that holds no links
    cDirectoryTree destination(t.Dest(), eTimeBase::Utc, compressed);
    cSearchServices services;
    services.Destination = &destination;
    SearchAll(t.Run, services);
    EXPECT_EQ(t.Found(), "") << t.Found();
  }
}

}  // namespace
}  // namespace pelmar
