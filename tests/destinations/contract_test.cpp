// What every cDestination promises, checked on each implementation: the results for "not
// found", the refusals (existing names, non-empty directories, read-only files), and that a put
// file reads back with its content and stamps. A new kind of destination adds itself to the
// list of kinds below.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "destinations/directorytree.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/filestamps.h"
#include "support/memorydestination.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// A context that never stops, has no trash and flushes every copy.
class cPlainContext final : public cTransferContext {
 public:
  // Counts blocks only when stopAfter is set. With stopAfter 0, the first call raises blocks to 1,
  // which is more than 0, so it returns true; StoppedPutLeavesNoFile expects that to end the put
  // with kInterrupted. The default of -1 never returns true.
  bool AfterBlock(std::int64_t, bool) override { return stopAfter >= 0 && ++blocks > stopAfter; }
  bool Recycle() const override { return false; }
  // Answers every trash request with win::kNotSupported, in line with Recycle() returning false.
  std::uint32_t MoveToTrash(const QString &, cError *) override { return win::kNotSupported; }
  cPendingFlush *DeferredFlush() override { return nullptr; }
  int stopAfter = -1;
  int blocks = 0;
};

// One kind of destination under test: a label that also names the test instances, and a factory
// given the root directory's path.
struct cKind {
  const char *name;
  std::function<std::unique_ptr<cDestination>(const QString &root)> make;
};

// Each test gets a fresh temporary directory. Inside it are a "root" subdirectory, a destination
// made on that root by the kind's factory, and local.txt with "content" beside root rather than
// inside it.
class DestinationContract : public ::testing::TestWithParam<cKind> {
 protected:
  DestinationContract() {
    // The root exists before the factory runs, so a kind that works on disk finds it in place.
    QDir().mkpath(Root());
    destination = GetParam().make(Root());
    // Seven bytes, which matches the size 7 that Put passes.
    WriteLocal("local.txt", "content");
  }
  QString Root() const { return dir.file(QStringLiteral("root")); }
  QString Local(const QString &name) const { return dir.file(name); }
  void WriteLocal(const QString &name, const QByteArray &bytes) {
    QFile f(Local(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Puts local.txt at rel with its known size of 7 and default options, and returns only the
  // status code; the transfer result is dropped.
  std::uint32_t Put(const QString &rel) {
    cTransferResult result;
    return destination->Put(Local("local.txt"), cRelPath::FromText(rel), 7, cTransferOptions{}, context, result);
  }
  // Reads up to 1024 bytes of rel back. If the open fails, it returns the error code in angle
  // brackets, such as "<2>" in StoppedPutLeavesNoFile, so tests compare a plain QByteArray whether
  // or not the file exists.
  QByteArray ReadBack(const QString &rel) {
    auto stream = destination->OpenForReading(cRelPath::FromText(rel));
    if (!stream) return "<" + QByteArray::number(stream.error().code) + ">";
    QByteArray out(1024, 0);
    // ReadFull reports how many bytes it read, and only that prefix of the zero-filled buffer is
    // returned.
    auto n = (*stream)->ReadFull(out.data(), out.size());
    return n ? out.left(*n) : QByteArray("<read failed>");
  }

  test::cTestDir dir;
  cPlainContext context;
  std::unique_ptr<cDestination> destination;
};

// Every operation on a missing path must report not found. List may answer either kFileNotFound or
// kPathNotFound, but it must leave the listing empty.
TEST_P(DestinationContract, NotFoundIsTwoOrThree) {
  cDirListing listing;
  EXPECT_TRUE(destination->List(cRelPath::Directory("/missing/"), listing) == win::kFileNotFound ||
              destination->List(cRelPath::Directory("/missing/"), listing) == win::kPathNotFound);
  EXPECT_TRUE(listing.Entries().empty());
  EXPECT_FALSE(destination->HasDirectory(cRelPath::Directory("/missing/")));
  EXPECT_EQ(destination->Remove(cRelPath::FromText("/missing.txt"), 0, false, context), win::kFileNotFound);
  const auto stream = destination->OpenForReading(cRelPath::FromText("/missing.txt"));
  ASSERT_FALSE(stream);
  EXPECT_EQ(stream.error().code, win::kFileNotFound);
  EXPECT_EQ(destination->Rename(cRelPath::FromText("/missing.txt"), cRelPath::FromText("/b.txt")), win::kFileNotFound);
  cTransferResult result;
  EXPECT_EQ(destination->Retrieve(cRelPath::FromText("/missing.txt"), Local("back.txt"), {}, context, result),
            win::kFileNotFound);
  EXPECT_EQ(destination->RemoveEmptyDirectory(cRelPath::Directory("/missing/"), true), win::kPathNotFound);
  EXPECT_EQ(Put("/missing/a.txt"), fileop::kSafeTargetDirMissing) << "a safe put into a missing directory";
}

// Stamps local.txt, puts it into a new directory, and then checks the content, the listing entry,
// the size and the last-write stamp. A destination that reports StampsSet false from Put gets the
// stamps through SetStamps before the stamp checks.
TEST_P(DestinationContract, PutFileReadsBackListedWithStamps) {
  constexpr std::uint64_t kWritten = 133326864000000000ULL;  // 2023-07-01 12:00 UTC
  ASSERT_TRUE(WriteStamps(Local("local.txt"), {0, kWritten, kWritten}).ok());
  ASSERT_EQ(destination->MakeDirectory(cRelPath::Directory("/d/")), 0u);
  cTransferResult result;
  ASSERT_EQ(destination->Put(Local("local.txt"), cRelPath::FromText("/d/a.txt"), 7, {}, context, result), 0u);
  EXPECT_EQ(result.BytesRead, 7);
  EXPECT_EQ(ReadBack("/d/a.txt"), "content");
  cDirListing listing;
  ASSERT_EQ(destination->List(cRelPath::Directory("/d/"), listing), 0u);
  ASSERT_EQ(listing.Entries().size(), 1u);
  EXPECT_EQ(listing.NameString(listing.Entries()[0]), "a.txt");
  EXPECT_EQ(listing.Entries()[0].Info.Size, 7);
  if (!result.StampsSet) {
    EXPECT_EQ(destination->SetStamps(cRelPath::FromText("/d/a.txt"), {0, kWritten, kWritten}), 0u);
  }
  EXPECT_EQ(listing.Entries()[0].Info.WriteTime, kWritten);
  EXPECT_EQ(destination->ReadStamps(cRelPath::FromText("/d/a.txt"))->LastWrite, kWritten);

  // Back to a local file: the same content and stamps.
  cTransferResult back;
  ASSERT_EQ(destination->Retrieve(cRelPath::FromText("/d/a.txt"), Local("back.txt"), {}, context, back), 0u);
  QFile f(Local("back.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "content");
  // The local write time is checked only when Retrieve reports that it set the stamps.
  if (back.StampsSet) {
    EXPECT_EQ(ReadStamps(Local("back.txt"))->LastWrite, kWritten);
  }
}

// Each refused call returns its code and leaves files and directories as they were. This is
// checked by reading them back and by the successful operations at the end.
TEST_P(DestinationContract, RefusalsLeaveEverythingAsItWas) {
  ASSERT_EQ(Put("/a.txt"), 0u);
  ASSERT_EQ(Put("/b.txt"), 0u);
  EXPECT_EQ(destination->Rename(cRelPath::FromText("/a.txt"), cRelPath::FromText("/b.txt")), win::kAlreadyExists);
  EXPECT_EQ(ReadBack("/a.txt"), "content");
  // Removing with attr::kReadOnly given is refused with kReadOnlyNotAllowed, and the file can
  // still be read afterwards.
  EXPECT_EQ(destination->Remove(cRelPath::FromText("/a.txt"), attr::kReadOnly, false, context),
            fileop::kReadOnlyNotAllowed);
  EXPECT_EQ(ReadBack("/a.txt"), "content");

  ASSERT_EQ(destination->MakeDirectory(cRelPath::Directory("/d/")), 0u);
  EXPECT_EQ(destination->MakeDirectory(cRelPath::Directory("/d/")), win::kAlreadyExists);
  // The parent /x/ does not exist, and it is not created along the way.
  EXPECT_EQ(destination->MakeDirectory(cRelPath::Directory("/x/y/")), win::kPathNotFound);
  ASSERT_EQ(Put("/d/in.txt"), 0u);
  // A directory holding a file is refused even with the flag set to true.
  EXPECT_EQ(destination->RemoveEmptyDirectory(cRelPath::Directory("/d/"), true), win::kDirNotEmpty);

  // After the refusals, the same objects still accept normal work: a rename to a free name,
  // removing the file, and then removing the emptied directory.
  EXPECT_EQ(destination->Rename(cRelPath::FromText("/a.txt"), cRelPath::FromText("/c.txt")), 0u);
  EXPECT_EQ(ReadBack("/c.txt"), "content");
  EXPECT_EQ(destination->Remove(cRelPath::FromText("/d/in.txt"), 0, false, context), 0u);
  EXPECT_EQ(destination->RemoveEmptyDirectory(cRelPath::Directory("/d/"), true), 0u);
  EXPECT_FALSE(destination->HasDirectory(cRelPath::Directory("/d/")));
}

// A 4 MiB source is copied in 16-byte blocks with stopAfter 0, so the put stops after its first
// block, long before the end. The destination must then leave nothing at /big.bin, so ReadBack
// returns the error code.
TEST_P(DestinationContract, StoppedPutLeavesNoFile) {
  WriteLocal("big.bin", QByteArray(4 << 20, 'x'));
  context.stopAfter = 0;
  cTransferOptions options;
  // The automatic buffer is turned off so that the 16-byte size applies.
  options.BufferAuto = false;
  options.BufferSize = 16;
  cTransferResult result;
  EXPECT_EQ(destination->Put(Local("big.bin"), cRelPath::FromText("/big.bin"), 4 << 20, options, context, result),
            fileop::kInterrupted);
  EXPECT_EQ(ReadBack("/big.bin"), "<2>");
}

// Runs every contract test once for each kind. The last argument names the instances after
// cKind::name, for example Kinds/DestinationContract.NotFoundIsTwoOrThree/Memory.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DestinationContract,
    ::testing::Values(cKind{"Directory",
                            [](const QString &root) -> std::unique_ptr<cDestination> {
                              return std::make_unique<cDirectoryTree>(root, eTimeBase::Utc);
                            }},
                      cKind{"Memory",
                            [](const QString &) -> std::unique_ptr<cDestination> {
                              // Each test gets its own empty memory store, so nothing carries over
                              // between tests; the root path goes unused.
                              return std::make_unique<test::cMemoryDestination>(
                                  std::make_shared<test::cMemoryStore>(), eTimeBase::Utc);
                            }}),
    [](const ::testing::TestParamInfo<cKind> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmar
