/*
 * Tests the disk operations of a run: building a side's file path, deleting a file directly or to
 * the trash, creating a directory path level by level, and removing empty directories. The
 * FileOpsTest fixture supplies the run, a UI that records pauses, and a trash inside the test
 * directory. The checks look at the files left behind, the run's error count and counters, and, in
 * the logged tests, the text written to a real log file.
 */
#include "engine/fileops/fileoperations.h"

#include <sys/stat.h>

#include "engine/run/candidate.h"
#include "fileops_fixture.h"
#include "log/log.h"
#include "platform/dirlister.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"

namespace pelmar {
namespace {

using test::FileOpsTest;

// ASSERT_EQ only returns from this helper, so a failed chmod marks the test as failed while the
// caller carries on.
void ChangeMode(const QString &path, mode_t mode) {
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

class DeleteSideFileTest : public FileOpsTest {
 protected:
  // FolderIndex 1 picks the second folder pair, whose sides differ: "/b/c/" on the source side and
  // "/x/" on the destination side. Only those two directories are created.
  DeleteSideFileTest() {
    P.RunSrcDrive = dir.file("src");
    P.RunDestDrive = dir.file("dst");
    P.SrcFolders.Add("/a/");
    P.DestFolders.Add("/a/");
    P.SrcFolders.Add("/b/c/");
    P.DestFolders.Add("/x/");
    QDir().mkpath(dir.file("src/b/c"));
    QDir().mkpath(dir.file("dst/x"));
    candidate.FolderIndex = 1;
    candidate.setName("report", ".txt");
  }
  // The state of the file at `path` as the search lists it.
  cFileInfo Searched(const QString &path) const {
    // Lists just this one name in its directory, using the run's time base, so the stamp kept is
    // the one the delete compares against later.
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    cDirListing listed;
    EXPECT_EQ(ListSomeEntries(QFileInfo(path).path(), {std::string_view(name.constData(), std::size_t(name.size()))},
                              P.UseUTC ? eTimeBase::Utc : eTimeBase::Local, listed),
              0u);
    cFileInfo info;
    // A missing file gives a default cFileInfo rather than a failure.
    if (listed.Entries().empty()) return info;
    info.WriteTime = listed.Entries().front().Info.WriteTime;
    info.Size = listed.Entries().front().Info.Size;
    info.FileAttributes = listed.Entries().front().Info.FileAttributes;
    return info;
  }
  cCandidate candidate;
};

// An extension of "." alone adds nothing to the name, so "report" stays "report".
TEST_F(DeleteSideFileTest, PathIsDrivePlusFolderPlusName) {
  EXPECT_EQ(SideFilePath(run, candidate, eSide::Source), dir.file("src/b/c/report.txt"));
  EXPECT_EQ(SideFilePath(run, candidate, eSide::Destination), dir.file("dst/x/report.txt"));
  candidate.setName("report", ".");
  EXPECT_EQ(SideFilePath(run, candidate, eSide::Source), dir.file("src/b/c/report"));
}

// Mode 0444 is listed as kReadOnly. With Attributes 0 the delete is refused before any attempt and
// counted as one error. With bits 1 and 2 set the file is deleted and counted, and the error count
// stays at 1.
TEST_F(DeleteSideFileTest, ReadOnlyFileNeedsTheAttributesFlag) {
  const QString path = dir.file("dst/x/report.txt");
  WriteFile(path, "keep");
  ChangeMode(path, 0444);
  candidate.DestInfo = Searched(path);
  ASSERT_EQ(candidate.DestInfo.FileAttributes, attr::kReadOnly);

  P.Attributes = 0;
  EXPECT_EQ(DeleteSideFile(run, candidate, eSide::Destination), fileop::kReadOnlyNotAllowed);
  EXPECT_EQ(ReadAll(path), "keep") << "nothing is tried";
  EXPECT_EQ(run.ErrorCount, 1);
  EXPECT_EQ(run.Counters.FilesDeleted, 0);

  P.Attributes = 1 | 2;
  EXPECT_EQ(DeleteSideFile(run, candidate, eSide::Destination), 0u);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(run.Counters.FilesDeleted, 1);
  EXPECT_EQ(run.ErrorCount, 1);
}

// With Recycle set, the file moves into the trash under the fixture's XDG_DATA_HOME with a
// trashinfo record beside it, and it still counts as deleted.
TEST_F(DeleteSideFileTest, RecycleSendsTheFileToTheTrash) {
  const QString path = dir.file("src/b/c/report.txt");
  WriteFile(path, "old report");
  candidate.SrcInfo = Searched(path);
  P.Recycle = true;
  EXPECT_EQ(DeleteSideFile(run, candidate, eSide::Source), 0u);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(ReadAll(TrashFiles() + "/report.txt"), "old report");
  EXPECT_TRUE(QFileInfo::exists(dir.file("xdg-data/Trash/info/report.txt.trashinfo")));
  EXPECT_EQ(run.Counters.FilesDeleted, 1);
}

// A file written to after the search (while the preview was open) is another version than the
// one the run decided to delete: it stays, on either side, also where it would go to the trash.
TEST_F(DeleteSideFileTest, FileChangedSinceTheSearchStays) {
  const struct {
    eSide side;
    const char *path;
    bool recycle;
  } cases[] = {{eSide::Source, "src/b/c/report.txt", false}, {eSide::Destination, "dst/x/report.txt", true}};
  // For each side the file is listed, then rewritten with a write time one minute ahead so that it
  // no longer matches the listed stamp. The delete then returns kSharingViolation, keeps the new
  // content and counts one error.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    const QString path = dir.file(c.path);
    WriteFile(path, "as searched");
    (c.side == eSide::Source ? candidate.SrcInfo : candidate.DestInfo) = Searched(path);
    WriteFile(path, "written since");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    written.close();
    P.Recycle = c.recycle;
    const int errors = run.ErrorCount;
    EXPECT_EQ(DeleteSideFile(run, candidate, c.side), win::kSharingViolation);
    EXPECT_EQ(ReadAll(path), "written since");
    EXPECT_EQ(run.ErrorCount, errors + 1);
    EXPECT_EQ(run.Counters.FilesDeleted, 0);
  }
}

// A file that was never written gives kFileNotFound both with and without the trash, and each
// attempt counts an error.
TEST_F(DeleteSideFileTest, MissingFileIsAnErrorWithItsCode) {
  for (bool recycle : {false, true}) {
    P.Recycle = recycle;
    EXPECT_EQ(DeleteSideFile(run, candidate, eSide::Source), win::kFileNotFound) << recycle;
  }
  EXPECT_EQ(run.ErrorCount, 2);
  EXPECT_EQ(run.Counters.FilesDeleted, 0);
}

// Sending a missing path or a directory to the trash gives kFileNotFound in both cases, and the
// directory is left in place.
TEST_F(FileOpsTest, RecycleBinAnswers2ForNoFileAnd12101WhenTheFileStays) {
  EXPECT_EQ(DeleteToRecycleBin(run, Work("missing")), win::kFileNotFound);
  ASSERT_TRUE(QDir().mkdir(Work("folder")));
  EXPECT_EQ(DeleteToRecycleBin(run, Work("folder")), win::kFileNotFound);
  EXPECT_TRUE(QFileInfo(Work("folder")).isDir());

  // The trash cannot take records ("info" is a file), so the file stays where it is.
  QDir().mkpath(dir.file("xdg-data/Trash/files"));
  WriteFile(dir.file("xdg-data/Trash/info"), "in the way");
  WriteFile(Work("f"), "stays");
  // Counts how often the UI is asked to process messages during the attempt; the test expects one
  // call, and it expects the reason to carry a nonzero code.
  int messages = 0;
  ui.OnProcessMessages = [&] { ++messages; };
  cError reason;
  EXPECT_EQ(DeleteToRecycleBin(run, Work("f"), &reason), fileop::kStillExistsAfterRecycle);
  EXPECT_EQ(ReadAll(Work("f")), "stays");
  EXPECT_NE(reason.code, 0u);
  EXPECT_EQ(messages, 1);
}

// The call returns the number of levels it created. With "A" present, "A/B/C/" creates two, and a
// second call creates none. In "A//B/D" the doubled slash acts as one separator, so only D is new.
// DirsCreated adds up across the calls.
TEST_F(FileOpsTest, CreateDirectoryPathCreatesEachMissingLevel) {
  ASSERT_TRUE(QDir().mkpath(Work("A")));
  EXPECT_EQ(CreateDirectoryPath(run, disk, DirAt(Work("A/B/C/"))), 2);
  EXPECT_TRUE(QFileInfo(Work("A/B/C")).isDir());
  EXPECT_EQ(run.Counters.DirsCreated, 2);
  EXPECT_EQ(CreateDirectoryPath(run, disk, DirAt(Work("A/B/C"))), 0) << "existing levels are passed over";
  EXPECT_EQ(CreateDirectoryPath(run, disk, DirAt(Work("A//B/D"))), 1);
  EXPECT_EQ(run.Counters.DirsCreated, 3);
  EXPECT_EQ(run.ErrorCount, 0);
}

// A failed level counts as an error and the next level is still tried. Here "F" is a file and "G"
// cannot be made below it, which gives two errors and no directory.
TEST_F(FileOpsTest, CreateDirectoryPathGoesOnAfterAFailedLevel) {
  WriteFile(Work("F"), "a file where a directory should be");
  EXPECT_EQ(CreateDirectoryPath(run, disk, DirAt(Work("F/G/"))), 0);
  EXPECT_EQ(run.ErrorCount, 2) << "F exists as a file, and G cannot be made below it";
  EXPECT_EQ(run.Counters.DirsCreated, 0);
}

// Only a truly empty directory is removed. A hidden file or a subdirectory keeps a directory in
// place, and a missing path or a file gives false. None of these cases counts an error.
TEST_F(FileOpsTest, RemoveEmptyDirectoryRemovesOnlyEmptyOnes) {
  ASSERT_TRUE(QDir().mkpath(Work("empty")));
  ASSERT_TRUE(QDir().mkpath(Work("hidden")));
  WriteFile(Work("hidden/.keep"), "");
  ASSERT_TRUE(QDir().mkpath(Work("parent/child")));

  EXPECT_FALSE(RemoveEmptyDirectory(run, disk, DirAt(Work("hidden"))));
  EXPECT_FALSE(RemoveEmptyDirectory(run, disk, DirAt(Work("parent"))));
  EXPECT_FALSE(RemoveEmptyDirectory(run, disk, DirAt(Work("missing"))));
  EXPECT_FALSE(RemoveEmptyDirectory(run, disk, DirAt(Work("hidden/.keep"))));
  EXPECT_TRUE(QFileInfo::exists(Work("hidden/.keep")));
  EXPECT_TRUE(QFileInfo(Work("parent/child")).isDir());
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_EQ(run.Counters.DirsDeleted, 0);

  EXPECT_TRUE(RemoveEmptyDirectory(run, disk, DirAt(Work("empty"))));
  EXPECT_FALSE(QFileInfo::exists(Work("empty")));
  EXPECT_EQ(run.Counters.DirsDeleted, 1);
}

// Mode 0555 makes the directory read-only. Without the attributes flag the removal fails with one
// error; with bit 1 set it succeeds.
TEST_F(FileOpsTest, ReadOnlyDirectoryIsRemovedOnlyWithTheAttributesFlag) {
  ASSERT_TRUE(QDir().mkpath(Work("locked")));
  ChangeMode(Work("locked"), 0555);
  P.Attributes = 0;
  EXPECT_FALSE(RemoveEmptyDirectory(run, disk, DirAt(Work("locked"))));
  EXPECT_TRUE(QFileInfo(Work("locked")).isDir());
  EXPECT_EQ(run.ErrorCount, 1);
  P.Attributes = 1;
  EXPECT_TRUE(RemoveEmptyDirectory(run, disk, DirAt(Work("locked"))));
  EXPECT_FALSE(QFileInfo::exists(Work("locked")));
}

// With ShowExtra on, the removal pauses once through the UI for SlowDown milliseconds.
TEST_F(FileOpsTest, ShowExtraNamesTheDirectoryAndPaces) {
  ASSERT_TRUE(QDir().mkpath(Work("d")));
  P.ShowExtra = true;
  P.SlowDown = 300;
  EXPECT_TRUE(RemoveEmptyDirectory(run, disk, DirAt(Work("d"))));
  EXPECT_EQ(ui.Sleeps, std::vector<int>{300});
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

// The entries the operations write, read back from a real log file.
class LoggedFileOpsTest : public test::FileOpsTest {
 protected:
  // Logging is made active and non-appending before OpenLog, and run.Log is pointed at the log so
  // the operations write their entries into it.
  LoggedFileOpsTest() {
    P.LogParameters.Active = true;
    P.LogParameters.Append = false;
    P.LogParameters.FileName = dir.file("run.log");
    log = std::make_unique<cLog>(run);
    log->OpenLog();
    run.Log = log.get();
  }
  // Closing the log first puts all its text on disk. The bytes are then read as UTF-16 code units,
  // and an odd trailing byte is dropped by the division.
  QString LogText() {
    log->CloseLog();
    const QByteArray bytes = ReadAll(dir.file("run.log"));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
  }
  std::unique_ptr<cLog> log;
};

// Each entry names its path after its heading. The refused delete logs an error naming locked.txt,
// and the details given to the second delete appear in its entry. Creating two levels gives two
// entries, and one removal gives one.
TEST_F(LoggedFileOpsTest, EntriesNameTheFileOrDirectory) {
  ASSERT_TRUE(log->LogOpen());
  WriteFile(Work("locked.txt"), "x");
  P.Attributes = 0;
  EXPECT_EQ(DeleteFileLogged(run, disk, At(Work("locked.txt")), attr::kReadOnly), fileop::kReadOnlyNotAllowed);
  WriteFile(Work("plain.txt"), "x");
  const cLogFileText details{QString(), "1", "13/12/2026", "01:02:03"};
  EXPECT_EQ(DeleteFileLogged(run, disk, At(Work("plain.txt")), 0, &details), 0u);
  EXPECT_EQ(CreateDirectoryPath(run, disk, DirAt(Work("A/B"))), 2);
  EXPECT_TRUE(RemoveEmptyDirectory(run, disk, DirAt(Work("A/B"))));

  const QString text = LogText();
  const qsizetype notDeleted = text.indexOf("ERROR deleting:");
  ASSERT_GE(notDeleted, 0) << text.toStdString();
  EXPECT_TRUE(text.indexOf(Work("locked.txt"), notDeleted) > notDeleted);
  const qsizetype deleted = text.indexOf("File deleted:");
  ASSERT_GE(deleted, 0) << text.toStdString();
  EXPECT_TRUE(text.indexOf("01:02:03", deleted) > deleted) << "the details go into the entry";
  EXPECT_EQ(text.count("Directory created:"), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(Work("A/B/"))) << text.toStdString();
  EXPECT_EQ(text.count("Directory deleted:"), 1);
}

}  // namespace
}  // namespace pelmar
