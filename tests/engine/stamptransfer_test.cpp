#include "engine/fileops/stamptransfer.h"

#include <cstdlib>
#include <ctime>

#include "engine/run/candidate.h"
#include "fileops_fixture.h"
#include "platform/errorcodes.h"
#include "platform/filestamps.h"

namespace pelmar {
namespace {

using test::FileOpsTest;

// 2023-07-01 12:00:00.5 UTC and a moment ten seconds later, as file times.
constexpr std::uint64_t kNoonUtc = 133326864005000000ULL;
constexpr std::uint64_t kLater = kNoonUtc + 100000000ULL;

TEST_F(FileOpsTest, StampsFallBackToTheRecordedWriteTime) {
  WriteFile(Work("t"), "copy");
  cFileInfo recorded;
  recorded.WriteTime = kLater;
  P.UseUTC = true;
  // The giving file is gone, so its stamps cannot be read: four attempts with growing pauses,
  // then the recorded time.
  const cStampsResult r = TransferStamps(run, disk, At(Work("gone")), disk, At(Work("t")), recorded);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(ReadStamps(Work("t"))->LastWrite, kLater);
  EXPECT_EQ(ui.Sleeps, (std::vector<int>{1000, 2000, 3000}));
}

TEST_F(FileOpsTest, StampsFailWithTheLastCodeWhenNothingWorks) {
  cFileInfo recorded;
  recorded.WriteTime = kLater;
  const cStampsResult r = TransferStamps(run, disk, At(Work("gone")), disk, At(Work("also-gone")), recorded);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Code, win::kFileNotFound);
  EXPECT_EQ(ui.Sleeps, (std::vector<int>{1000, 2000, 3000, 1000, 2000, 3000}));
}

TEST_F(FileOpsTest, DirectoryStampsAreCopied) {
  ASSERT_TRUE(QDir().mkpath(Work("a")));
  ASSERT_TRUE(QDir().mkpath(Work("b")));
  ASSERT_TRUE(WriteStamps(Work("a"), {0, kNoonUtc, kLater}).ok());
  EXPECT_EQ(TransferDirectoryStamps(disk, DirAt(Work("a")), disk, DirAt(Work("b"))), 0u);
  EXPECT_EQ(ReadStamps(Work("b"))->LastWrite, kLater);
  EXPECT_EQ(TransferDirectoryStamps(disk, DirAt(Work("missing")), disk, DirAt(Work("b"))), win::kFileNotFound);
}

}  // namespace
}  // namespace pelmar
