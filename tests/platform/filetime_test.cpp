#include "platform/filetime.h"

#include <gtest/gtest.h>

#include "support/scopedzone.h"

namespace pelmar {
namespace {

std::uint64_t Utc(int year, int month, int day, int hour, int minute) {
  return FileTimeFromFields(QDate(year, month, day), QTime(hour, minute));
}

// The converter must give what the time-by-time conversion gives, on the days a zone changes
// its offset as on the others, and in zones whose offsets are not whole hours.
TEST(LocalTimeConverter, AgreesWithTheTimeByTimeConversionAroundEveryChange) {
  struct Case {
    const char *zone;
    std::uint64_t from;  // UTC; every 7 minutes over three days
  } cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2024, 3, 30, 0, 0)},   // summer time begins 31 Mar
      {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2024, 10, 26, 0, 0)},  // and ends 27 Oct
      {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", Utc(2024, 4, 5, 0, 0)},  // half-hour shift
      {"Europe/Berlin", Utc(1980, 4, 5, 0, 0)},
      {"UTC0", Utc(2024, 6, 1, 0, 0)},
  };
  for (const Case &c : cases) {
    const test::cScopedZone zone(c.zone);
    cLocalTimeConverter converter;
    const std::uint64_t step = 7 * 60 * std::uint64_t(kFileTimeTicksPerSecond);
    int shifted = 0;
    for (std::uint64_t t = c.from; t < c.from + 3 * std::uint64_t(kFileTimeTicksPerDay); t += step) {
      const std::uint64_t expected = FileTimeUtcToLocal(t);
      ASSERT_EQ(converter.ToLocal(t), expected) << c.zone << " at " << t;
      if (expected != t) ++shifted;
    }
    if (std::string(c.zone) != "UTC0") {
      EXPECT_GT(shifted, 0) << c.zone;
    }
  }
}

TEST(LocalTimeConverter, KeepsNoFileAsNoFile) {
  const test::cScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  cLocalTimeConverter converter;
  EXPECT_EQ(converter.ToLocal(0), 0u);
  EXPECT_EQ(converter.ToLocal(Utc(2024, 1, 1, 12, 0)), Utc(2024, 1, 1, 13, 0));
}

// A local time goes back to UTC by the zone's rules at that moment (summer and winter), with
// the ticks below a second kept; no file stays no file.
TEST(LocalTimeConverter, LocalTimesGoBackToUtc) {
  const test::cScopedZone zone("Europe/Berlin");
  const std::uint64_t hour = 3600 * std::uint64_t(kFileTimeTicksPerSecond);
  const std::uint64_t summerNoon = Utc(2023, 7, 1, 12, 0) + 5000000;  // and half a second
  EXPECT_EQ(FileTimeLocalToUtc(summerNoon + 2 * hour), summerNoon);
  EXPECT_EQ(FileTimeLocalToUtc(Utc(2024, 1, 1, 13, 0)), Utc(2024, 1, 1, 12, 0));
  EXPECT_EQ(FileTimeLocalToUtc(0), 0u);
}

}  // namespace
}  // namespace pelmar
