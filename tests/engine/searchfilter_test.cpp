/*
 * Checks the per-pair filters of a search, each given a source and a destination cFileInfo, where
 * a default-built cFileInfo stands for a missing side. Covers age, size, attribute and stamp-range
 * tests, and ComputeLimits, which turns a profile's age mode and size settings into the age
 * threshold and byte limits the filters read.
 */
#include "engine/search/searchfilter.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Midnight of 2024-06-01 as a file time; the age cases sit one tick on either side of it.
const std::uint64_t kDay = FileTimeFromFields(QDate(2024, 6, 1));

// Size defaults to 10 and attributes to none, so a case names only what it varies.
cFileInfo File(std::uint64_t writeTime, std::int64_t size = 10, std::uint32_t attributes = 0) {
  cFileInfo info;
  info.WriteTime = writeTime;
  info.Size = size;
  info.FileAttributes = attributes;
  return info;
}

// In "since" mode one side at or after the threshold is enough, but an old destination alone is
// not. In "before" mode every present side must be strictly earlier, and a missing side counts as
// before.
TEST(PairFilter, Age) {
  struct Case {
    const char *what;
    bool before;
    cFileInfo src, dest;
    bool passes;
  } cases[] = {
      {"since: source new", false, File(kDay + 1), File(kDay - 1), true},
      {"since: at the limit", false, File(kDay), cFileInfo{}, true},
      {"since: both old", false, File(kDay - 1), File(kDay - 2), false},
      {"since: only an old destination", false, cFileInfo{}, File(kDay - 1), false},
      {"before: both old", true, File(kDay - 1), File(kDay - 2), true},
      {"before: one new", true, File(kDay - 1), File(kDay), false},
      {"before: missing side counts as before", true, cFileInfo{}, File(kDay - 1), true},
  };
  for (const Case &c : cases) {
    cPairFilter f;
    f.AgeThreshold = kDay;
    f.AgeBefore = c.before;
    EXPECT_EQ(PassesAge(f, c.src, c.dest), c.passes) << c.what;
  }
  // With the filter left as constructed, "since" passes a file stamped 1 and "before" rejects it.
  cPairFilter none;
  EXPECT_TRUE(PassesAge(none, File(1), cFileInfo{}));
  none.AgeBefore = true;
  EXPECT_FALSE(PassesAge(none, File(1), cFileInfo{}));
}

TEST(PairFilter, SizeAndAttributes) {
  cPairFilter f;
  f.SizeMode = true;
  f.SizeFrom = 10;
  f.SizeTo = 20;
  // The range is inclusive at both ends (10 and 20 pass). A missing side is ignored, but either
  // present side outside the range fails the pair, as 15 with 9 shows.
  EXPECT_TRUE(PassesSize(f, File(kDay, 10), cFileInfo{}));
  EXPECT_FALSE(PassesSize(f, File(kDay, 21), cFileInfo{}));
  EXPECT_TRUE(PassesSize(f, cFileInfo{}, File(kDay, 20)));
  EXPECT_FALSE(PassesSize(f, File(kDay, 15), File(kDay, 9)));
  EXPECT_TRUE(PassesSize(f, File(kDay, 15), File(kDay, 16)));
  f.SizeMode = false;
  EXPECT_TRUE(PassesSize(f, File(kDay, 1000), cFileInfo{}));

  // By default a hidden or system file on either side fails the pair, while read-only passes;
  // setting Attributes to 6 lets both through.
  EXPECT_FALSE(PassesAttributes(f, File(kDay, 1, kAttrHidden), cFileInfo{}));
  EXPECT_FALSE(PassesAttributes(f, File(kDay), File(kDay, 1, kAttrSystem)));
  EXPECT_TRUE(PassesAttributes(f, File(kDay, 1, kAttrReadOnly), cFileInfo{}));
  f.Attributes = 6;
  EXPECT_TRUE(PassesAttributes(f, File(kDay, 1, kAttrHidden), File(kDay, 1, kAttrSystem)));
}

TEST(PairFilter, StampRange) {
  // 0 is accepted; 1980-01-02 through 2100-12-31 pass, while the days just outside and a value
  // with the top bit set fail.
  EXPECT_TRUE(StampInRange(0));
  EXPECT_TRUE(StampInRange(FileTimeFromFields(QDate(1980, 1, 2))));
  EXPECT_TRUE(StampInRange(FileTimeFromFields(QDate(2100, 12, 31))));
  EXPECT_FALSE(StampInRange(FileTimeFromFields(QDate(1979, 12, 31))));
  EXPECT_FALSE(StampInRange(FileTimeFromFields(QDate(2101, 1, 2))));
  EXPECT_FALSE(StampInRange(0x8000000000000000ULL));
}

TEST(ComputeLimits, AgeModesAndSizeUnits) {
  cParameters p;
  // The table gives: mode 0 has no threshold, and modes 1 and 5 both give midnight on 2024-06-07,
  // with 5 filtering before it. Mode 2 takes the AbsoluteAge date and mode 3 takes
  // LastSuccessfulRun unchanged.
  cFixedClock clock(QDateTime(QDate(2024, 6, 10), QTime(15, 30)));
  struct Case {
    std::uint8_t mode;
    std::uint64_t threshold;
    bool before;
  } cases[] = {
      {0, 0, false},
      {1, FileTimeFromFields(QDate(2024, 6, 7)), false},
      {5, FileTimeFromFields(QDate(2024, 6, 7)), true},
      {2, FileTimeFromFields(QDate(2024, 1, 1)), false},
      {3, 123456789, false},
  };
  for (const Case &c : cases) {
    p.AgeMode = c.mode;
    p.RelativeAge = 2;
    p.DateOffset = 1;
    p.AbsoluteAge = DayNumber(QDate(2024, 1, 1));
    p.LastSuccessfulRun = 123456789;
    ComputeLimits(p, clock);
    EXPECT_EQ(p.AgeThreshold, c.threshold) << int(c.mode);
    EXPECT_EQ(p.AgeBefore, c.before) << int(c.mode);
  }
  p.SizeMode = true;
  p.Size1Value = 3;
  p.Size1Unit = 1;
  p.Size2Value = 2;
  // An out-of-range unit is treated as megabytes, so 2 becomes 2 * 1024 * 1024, while unit 1 makes
  // 3 into 3 * 1024.
  p.Size2Unit = 9;  // out of range: megabytes
  ComputeLimits(p, clock);
  EXPECT_EQ(p.SizeFrom, 3 * 1024);
  EXPECT_EQ(p.SizeTo, 2 * 1024 * 1024);
  p.Size2Unit = 4;
  p.Size2Value = 999;
  ComputeLimits(p, clock);
  // Unit 4 scales by 2^40, and 999 << 40 still fits the 64-bit limit.
  EXPECT_EQ(p.SizeTo, 999LL << 40);
}

}  // namespace
}  // namespace pelmar
