// The size the search takes for a compressed stored file: the one in its header, or an error
// for a header that cannot be trusted.
#include <gtest/gtest.h>

#include <limits>

#include "destinations/storedheader.h"
#include "engine/destinations/storedsize.h"
#include "engine/fileops_fixture.h"

namespace pelmar {
namespace {

using StoredSizeTest = test::FileOpsTest;

// A damaged header with a negative size is an error of the search, never a size: -1 would
// leave the pair out without a word, another negative size would be compared with the source's.
TEST_F(StoredSizeTest, HeaderWithANegativeSizeIsAnErrorNotASize) {
  struct {
    std::int64_t header;
    std::int64_t size;  // what the search takes; -1: the error
  } const cases[] = {
      {0, 0},
      {123456, 123456},
      {std::int64_t(1) << 40, std::int64_t(1) << 40},
      {-1, -1},
      {-5, -1},
      {std::numeric_limits<std::int64_t>::min(), -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.header);
    WriteFile(Work("stored"), EncodeStoredHeader(c.header) + "body");
    const int errorsBefore = run.ErrorCount;
    ui.Calls.clear();
    EXPECT_EQ(StoredSizeForSearch(run, Work("stored")), c.size);
    const bool failed = c.size == -1;
    EXPECT_EQ(run.ErrorCount - errorsBefore, failed ? 1 : 0);
    EXPECT_EQ(ui.Calls.join(u'\n').contains(QStringLiteral("DIRZLIBFAILED")), failed) << ui.Calls.join(u'\n').toStdString();
  }
}

}  // namespace
}  // namespace pelmar
