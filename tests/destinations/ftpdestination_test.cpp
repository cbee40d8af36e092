// The FTP destination against real servers: pyftpdlib (UTC listing, MFMT) and vsftpd (MDTM
// write form, its own failure texts).
#include "destinations/ftpdestination.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ftpservers.h"
#include "platform/clock.h"
#include "platform/errorcodes.h"
#include "platform/fileopcodes.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"

namespace pelmar {
namespace {

using test::ReadAll;
using test::WriteAll;

// A transfer context whose stop point, recycle switch and trash answer are set by each test. It
// records the last byte count it was told and every path sent to the trash.
class cTestTransfer final : public cTransferContext {
 public:
  bool AfterBlock(std::int64_t bytes, bool) override {
    LastBytes = bytes;
    // Stops once the running byte count passes StopAfter; -1 never stops. With StopAfter 65536,
    // the first call reporting more than 65536 bytes ends the put.
    return StopAfter >= 0 && bytes > StopAfter;
  }
  bool Recycle() const override { return RecycleOn; }
  // The trash is the directory `TrashDir`: the file is moved there, or the move fails with
  // `TrashFailure` (12101) and the file stays.
  std::uint32_t MoveToTrash(const QString &path, cError *reason) override {
    // Every call is recorded, whether or not the move then succeeds.
    Trashed << path;
    if (TrashFailure != 0) {
      if (reason) *reason = cError::failed(0, path, QStringLiteral("the trash is full"));
      return TrashFailure;
    }
    // If the rename into TrashDir fails, the call reports fileop::kStillExistsAfterRecycle.
    return QFile::rename(path, TrashDir + u'/' + QFileInfo(path).fileName()) ? 0 : fileop::kStillExistsAfterRecycle;
  }
  cPendingFlush *DeferredFlush() override { return nullptr; }
  std::int64_t LastBytes = 0;
  std::int64_t StopAfter = -1;
  bool RecycleOn = false;
  QString TrashDir;
  std::uint32_t TrashFailure = 0;
  QStringList Trashed;
};

struct cListed {
  QString Name;
  bool Directory;
  std::int64_t Size;
  std::uint64_t WriteTime;
};

// Copies the listing into plain records sorted by name, so tests can index entries regardless of
// the order the server lists them in.
std::vector<cListed> Listed(const cDirListing &l) {
  std::vector<cListed> out;
  for (const auto &e : l.Entries()) out.push_back({l.NameString(e), e.IsDirectory, e.Info.Size, e.Info.WriteTime});
  std::sort(out.begin(), out.end(), [](const cListed &a, const cListed &b) { return a.Name < b.Name; });
  return out;
}

class FtpDestinationTest : public ::testing::TestWithParam<const char *> {
 protected:
  // Starts the server named by the test parameter and skips the test if that server cannot run.
  // vsftpd serves under /pub/ and pyftpdlib at its root, so RootPath differs between them, while
  // serverRoot is in both cases the server's directory on disk.
  void SetUp() override {
    ASSERT_TRUE(local.isValid());
    if (QString::fromLatin1(GetParam()) == u"pyftpdlib") {
      if (!py.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << py.Error().toStdString();
      serverRoot = py.Root();
      connection = py.Connection();
      settings.RootPath = QStringLiteral("/");
    } else {
      if (!vs.Start()) GTEST_SKIP() << "vsftpd could not start: " << vs.Error().toStdString();
      serverRoot = vs.Root();
      connection = vs.Connection();
      settings.RootPath = QStringLiteral("/pub/");
    }
    settings.ListedStamps = {true, false};
    // The stamps list and its lock are left out of listings.
    // ListingLeavesOutTheStampsListAndUnfinishedUploads shows that a file with the same name
    // inside a subdirectory is still listed.
    settings.HiddenNames = {QStringLiteral("p.pel.ftp"), QStringLiteral("p.pel.ftp.lock")};
  }
  // Builds a destination on a new session from the current settings and logs in. Tests change the
  // settings and call Make again to get a destination that behaves the new way. Refused listing
  // names are collected in refused as directory text followed by the name.
  std::unique_ptr<cFtpDestination> Make() {
    auto d = std::make_unique<cFtpDestination>(std::make_unique<cFtpSession>(connection), settings, clock);
    EXPECT_EQ(d->Session().Login(), 0u) << d->Session().LastFailure().toStdString();
    d->SetRefusedNameHandler([this](const cRelPath &dir, const QString &name) { refused << dir.Text() + name; });
    return d;
  }

  test::cPyFtpServer py;
  test::cVsftpdServer vs;
  QString serverRoot;
  cFtpConnection connection;
  cFtpDestinationSettings settings;
  cSystemClock clock;
  QTemporaryDir local;
  QStringList refused;
  cTestTransfer transfer;
};

// A round trip of a 13-byte file with a fixed stamp. The stamp is checked through MDTM alone,
// through the stamps list alone, and after copying the file back to a local file.
TEST_P(FtpDestinationTest, PutListRetrieveWithExactStamps) {
  auto d = Make();
  const QString source = local.filePath(QStringLiteral("a.txt"));
  WriteAll(source, "first content");
  const std::uint64_t stamp = FileTimeFromFields(QDate(2020, 5, 6), QTime(7, 8, 9));
  ASSERT_FALSE(WriteStamps(source, {0, stamp, stamp}));
  ASSERT_EQ(d->MakeDirectory(cRelPath::Directory(QStringLiteral("docs"))), 0u) << d->Session().LastFailure().toStdString();
  cTransferResult result;
  const cRelPath target = cRelPath::File(QStringLiteral("/docs/"), QStringLiteral("a.txt"));
  ASSERT_EQ(d->Put(source, target, 13, {}, transfer, result), 0u) << d->Session().LastFailure().toStdString();
  EXPECT_EQ(result.BytesRead, 13);
  EXPECT_EQ(ReadAll(serverRoot + QStringLiteral("/docs/a.txt")), "first content");

  // The server keeps the stamp itself (MFMT or the MDTM write form), read back by MDTM alone.
  settings.UseList = false;
  auto fresh = Make();
  cDirListing listing;
  ASSERT_EQ(fresh->List(cRelPath::Directory(QStringLiteral("docs")), listing), 0u);
  auto entries = Listed(listing);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, u"a.txt");
  EXPECT_EQ(entries[0].Size, 13);
  EXPECT_EQ(entries[0].WriteTime, stamp);

  // The stamps list alone gives it too.
  EXPECT_NE(d->Stamps().FindFile(QStringLiteral("/docs/"), QStringLiteral("a.txt")), nullptr);
  settings.UseList = true;
  settings.UseMdtm = false;
  auto listOnly = Make();
  // A stamp that differs from the real one is placed in a destination with MDTM turned off, so the
  // listed write time can only come from the stamps list.
  listOnly->Stamps().Put({QStringLiteral("/docs/"), QString(), QStringLiteral("a.txt"), stamp + 10000000});
  ASSERT_EQ(listOnly->List(cRelPath::Directory(QStringLiteral("docs")), listing), 0u);
  EXPECT_EQ(Listed(listing)[0].WriteTime, stamp + 10000000);

  // Back to a local file, which takes the server file's stamp.
  const QString back = local.filePath(QStringLiteral("back.txt"));
  // back already exists with other content, so Retrieve has to replace it.
  WriteAll(back, "old");
  ASSERT_EQ(fresh->Retrieve(target, back, {}, transfer, result), 0u);
  EXPECT_EQ(ReadAll(back), "first content");
  EXPECT_EQ(ReadWriteTime(back), stamp);
  // A missing remote file fails with kFileNotFound and leaves the earlier download untouched.
  EXPECT_EQ(fresh->Retrieve(cRelPath::File(QStringLiteral("/docs/"), QStringLiteral("none")), back, {}, transfer, result),
            win::kFileNotFound);
  EXPECT_EQ(ReadAll(back), "first content");
}

TEST_P(FtpDestinationTest, DirectoryFailuresAreClassifiedByWhatIsOnTheServer) {
  auto d = Make();
  const cRelPath docs = cRelPath::Directory(QStringLiteral("docs"));
  EXPECT_EQ(d->MakeDirectory(docs), 0u);
  EXPECT_EQ(d->MakeDirectory(docs), win::kAlreadyExists);
  // A real failure: the parent is missing.
  EXPECT_EQ(d->MakeDirectory(cRelPath::Directory(QStringLiteral("no/such"))), kFtpFailure);
  EXPECT_FALSE(d->Session().LastFailure().isEmpty());
  EXPECT_TRUE(d->HasDirectory(docs));
  EXPECT_FALSE(d->HasDirectory(cRelPath::Directory(QStringLiteral("nothere"))));

  // Written straight into the server's directory on disk rather than over FTP, so the destination
  // learns of the file only from the server.
  WriteAll(serverRoot + QStringLiteral("/docs/keep.txt"), "x");
  EXPECT_EQ(d->RemoveEmptyDirectory(docs, false), win::kDirNotEmpty);
  EXPECT_EQ(d->RemoveEmptyDirectory(cRelPath::Directory(QStringLiteral("nothere")), false), win::kPathNotFound);
  cTestTransfer t;
  EXPECT_EQ(d->Remove(cRelPath::File(QStringLiteral("/docs/"), QStringLiteral("keep.txt")), 0, false, t), 0u);
  // Removing the same file a second time is classified as not found.
  EXPECT_EQ(d->Remove(cRelPath::File(QStringLiteral("/docs/"), QStringLiteral("keep.txt")), 0, false, t), win::kFileNotFound);
  EXPECT_EQ(d->RemoveEmptyDirectory(docs, false), 0u);
  EXPECT_FALSE(QFileInfo::exists(serverRoot + QStringLiteral("/docs")));
}

// At the root, the hidden names and the dot-named upload leftover are left out, leaving only
// real.txt and sub. refused stays empty because these names are omitted, not refused.
TEST_P(FtpDestinationTest, ListingLeavesOutTheStampsListAndUnfinishedUploads) {
  WriteAll(serverRoot + QStringLiteral("/p.pel.ftp"), "list");
  WriteAll(serverRoot + QStringLiteral("/p.pel.ftp.lock"), "lock");
  WriteAll(serverRoot + QStringLiteral("/.big.iso.pelmar-upload"), "half");
  WriteAll(serverRoot + QStringLiteral("/real.txt"), "real");
  QDir().mkdir(serverRoot + QStringLiteral("/sub"));
  WriteAll(serverRoot + QStringLiteral("/sub/p.pel.ftp"), "a file of the user");
  auto d = Make();
  cDirListing listing;
  ASSERT_EQ(d->List(cRelPath(), listing), 0u);
  auto entries = Listed(listing);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, u"real.txt");
  EXPECT_EQ(entries[1].Name, u"sub");
  EXPECT_TRUE(entries[1].Directory);
  // sub/p.pel.ftp is the user's own file, so it is listed.
  ASSERT_EQ(d->List(cRelPath::Directory(QStringLiteral("sub")), listing), 0u);
  EXPECT_EQ(Listed(listing).size(), 1u);
  // Listed again: the same entries, not an empty directory.
  ASSERT_EQ(d->List(cRelPath::Directory(QStringLiteral("sub")), listing), 0u);
  EXPECT_EQ(Listed(listing).size(), 1u);
  // A missing directory is reported as kPathNotFound, not as an empty listing.
  EXPECT_EQ(d->List(cRelPath::Directory(QStringLiteral("missing")), listing), win::kPathNotFound);
  EXPECT_TRUE(refused.isEmpty());
}

// A rename onto an existing name is refused and the target is left untouched. A rename to a free
// name moves the stamps-list entry from a.txt to c.txt.
TEST_P(FtpDestinationTest, RenameNeverReplacesAndCarriesTheStamp) {
  auto d = Make();
  WriteAll(serverRoot + QStringLiteral("/a.txt"), "a");
  WriteAll(serverRoot + QStringLiteral("/b.txt"), "b");
  d->Stamps().Put({QStringLiteral("/"), QString(), QStringLiteral("a.txt"), 123456789});
  EXPECT_EQ(d->Rename(cRelPath::FromText(QStringLiteral("a.txt")), cRelPath::FromText(QStringLiteral("b.txt"))),
            win::kAlreadyExists);
  EXPECT_EQ(ReadAll(serverRoot + QStringLiteral("/b.txt")), "b");
  EXPECT_EQ(d->Rename(cRelPath::FromText(QStringLiteral("a.txt")), cRelPath::FromText(QStringLiteral("c.txt"))), 0u);
  EXPECT_EQ(ReadAll(serverRoot + QStringLiteral("/c.txt")), "a");
  ASSERT_NE(d->Stamps().FindFile(QStringLiteral("/"), QStringLiteral("c.txt")), nullptr);
  EXPECT_EQ(d->Stamps().FindFile(QStringLiteral("/"), QStringLiteral("a.txt")), nullptr);
}

// The put stops after 64 KiB of a 3 MiB file. The old server file keeps its content, no partial
// upload remains, and no stamp is recorded.
TEST_P(FtpDestinationTest, InterruptedPutKeepsTheOldServerFile) {
  auto d = Make();
  WriteAll(serverRoot + QStringLiteral("/big.bin"), "old");
  const QString source = local.filePath(QStringLiteral("big.bin"));
  WriteAll(source, QByteArray(3 * 1024 * 1024, 'b'));
  transfer.StopAfter = 65536;
  cTransferResult result;
  EXPECT_EQ(d->Put(source, cRelPath::FromText(QStringLiteral("big.bin")), 3 * 1024 * 1024, {}, transfer, result),
            kFtpInterrupted);
  EXPECT_EQ(ReadAll(serverRoot + QStringLiteral("/big.bin")), "old");
  // Hidden files are counted too, so a dot-named partial upload left behind would show up here.
  EXPECT_EQ(QDir(serverRoot).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
  EXPECT_EQ(d->Stamps().Entries().size(), 0u);
}

// Downloads read back for a comparison live in the given private directory only while read.
TEST_P(FtpDestinationTest, ReadBackCopiesStayInTheTemporaryDirectoryWhileRead) {
  // While the stream is open, its download lives in one subdirectory of temp. Destroying the
  // stream at the end of the inner block must remove that subdirectory.
  QTemporaryDir temp;
  settings.TemporaryDirectory = temp.path();
  auto d = Make();
  WriteAll(serverRoot + QStringLiteral("/v.txt"), "verify me");
  {
    auto stream = d->OpenForReading(cRelPath::FromText(QStringLiteral("v.txt")));
    ASSERT_TRUE(stream);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // 32 bytes is more than the 9-byte content, so ReadFull returns the shorter count.
    char buffer[32] = {};
    const cResult<std::int64_t> read = (*stream)->ReadFull(buffer, sizeof buffer);
    ASSERT_TRUE(read);
    EXPECT_EQ(QByteArray(buffer, int(*read)), "verify me");
  }
  EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

// A copy back from the server replaces the local file only after a complete download, and
// with Recycle the replaced file goes to the trash first; when the trash refuses it, the
// download is dropped and the local file stays as it was.
TEST_P(FtpDestinationTest, RetrieveTrashesTheReplacedLocalFileWithRecycle) {
  auto d = Make();
  WriteAll(serverRoot + QStringLiteral("/r.txt"), "server copy");
  const QString target = local.filePath(QStringLiteral("r.txt"));
  QTemporaryDir trash;
  transfer.TrashDir = trash.path();
  const cRelPath remote = cRelPath::FromText(QStringLiteral("r.txt"));
  // Each case sets recycling, whether a local file exists and how the trash answers. It then
  // checks the return code, the local file, what reached the trash ("<missing>" where nothing
  // should be there) and how many trash calls were made.
  struct cCase {
    const char *what;
    bool recycle;
    bool localExists;
    std::uint32_t trashFailure;
    std::uint32_t expected;
    QByteArray localAfter;
    QByteArray trashAfter;
  } cases[] = {
      {"recycle replaces", true, true, 0, 0, "server copy", "old local"},
      {"recycle, nothing to replace", true, false, 0, 0, "server copy", "<missing>"},
      {"no recycle", false, true, 0, 0, "server copy", "<missing>"},
      {"trash refuses", true, true, fileop::kStillExistsAfterRecycle, fileop::kStillExistsAfterRecycle, "old local",
       "<missing>"},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the target and the trash copy so each case starts from its own state.
    QFile::remove(target);
    QFile::remove(trash.filePath(QStringLiteral("r.txt")));
    if (c.localExists) WriteAll(target, "old local");
    transfer.RecycleOn = c.recycle;
    transfer.TrashFailure = c.trashFailure;
    transfer.Trashed.clear();
    cTransferResult result;
    EXPECT_EQ(d->Retrieve(remote, target, {}, transfer, result), c.expected);
    EXPECT_EQ(ReadAll(target), c.localAfter);
    EXPECT_EQ(ReadAll(trash.filePath(QStringLiteral("r.txt"))), c.trashAfter);
    // The trash is asked only when recycling is on and there is a local file to replace.
    EXPECT_EQ(transfer.Trashed.size(), c.recycle && c.localExists ? 1 : 0);
    // No temporary download is left beside the target.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), QFileInfo::exists(target) ? 1 : 0);
  }
}

// Every test runs against both servers. The instances are named
// Servers/FtpDestinationTest.<test>/0 for pyftpdlib and /1 for vsftpd.
INSTANTIATE_TEST_SUITE_P(Servers, FtpDestinationTest, ::testing::Values("pyftpdlib", "vsftpd"));

}  // namespace
}  // namespace pelmar
