// The clock of a copying phase: elapsed time, rate and remaining time with a hand-driven clock.
#include "platform/progressclock.h"

#include <gtest/gtest.h>

namespace pelmar {
namespace {

constexpr std::int64_t kMB = 1024 * 1024;

struct cClockCase {
  const char *name;
  std::int64_t seconds;     // counted before the figures are read
  std::int64_t moved;       // bytes moved in the phase
  std::int64_t toProcess;   // bytes of the phase
  std::int64_t processed;   // bytes of the finished pairs
  std::int64_t current;     // bytes of the current pair
  const char *elapsed, *rate, *remaining;
};

TEST(ProgressClock, ElapsedRateAndRemainingTime) {
  const cClockCase cases[] = {
      {"half of 100 MB after 20 s", 20, 50 * kMB, 100 * kMB, 50 * kMB, 0, "00:00:20", "2,560.0 kB/sec", "00:00:20"},
      {"the current pair counts as done", 20, 50 * kMB, 100 * kMB, 40 * kMB, 10 * kMB, "00:00:20", "2,560.0 kB/sec",
       "00:00:20"},
      {"no rate before 10 s", 9, 50 * kMB, 100 * kMB, 50 * kMB, 0, "00:00:09", "", ""},
      {"rate from exactly 10 s", 10, 10 * 1024, 20 * 1024, 10 * 1024, 0, "00:00:10", "1.0 kB/sec", "00:00:10"},
      {"nothing moved: no remaining time", 30, 0, 100 * kMB, 0, 0, "00:00:30", "0.0 kB/sec", ""},
      {"9.6 s left round up", 10, 10240, 10240 + 9830, 10240, 0, "00:00:10", "1.0 kB/sec", "00:00:10"},
      {"9.4 s left round down", 10, 10240, 10240 + 9626, 10240, 0, "00:00:10", "1.0 kB/sec", "00:00:09"},
      {"more done than planned reads 0", 20, 100 * kMB, 10 * kMB, 100 * kMB, 0, "00:00:20", "5,120.0 kB/sec",
       "00:00:00"},
      {"no wrap after 24 hours", 25 * 3600 + 61, 90 * 1024, 180 * 1024, 90 * 1024, 0, "25:01:01", "0.0 kB/sec",
       "25:01:01"},
  };
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  for (const cClockCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t now = 1000;
    cProgressClock clock([&now] { return now; });
    clock.Report(c.moved, c.current);
    now += c.seconds * 1000;
    clock.Tick();
    EXPECT_EQ(clock.ElapsedText(), QString::fromLatin1(c.elapsed));
    EXPECT_EQ(clock.RateText(english), QString::fromLatin1(c.rate));
    EXPECT_EQ(clock.RemainingText(c.toProcess, c.processed), QString::fromLatin1(c.remaining));
  }
}

TEST(ProgressClock, TimeSpentWaitingIsNeverCounted) {
  std::int64_t now = 0;
  cProgressClock clock([&now] { return now; });
  now = 4000;
  clock.Tick();
  clock.SetPaused(true);
  now = 60000;  // a question stays open for 56 seconds
  clock.Tick();
  EXPECT_EQ(clock.ElapsedText(), QStringLiteral("00:00:04"));
  clock.SetPaused(false);
  now = 61000;
  clock.Tick();
  EXPECT_EQ(clock.ElapsedText(), QStringLiteral("00:00:05"));
  // A clock that steps back does not take time away.
  now = 50000;
  clock.Tick();
  EXPECT_EQ(clock.ElapsedMs(), 5000);
  // Start begins a new phase.
  clock.Report(100, 10);
  clock.Start();
  EXPECT_EQ(clock.ElapsedMs(), 0);
  EXPECT_EQ(clock.WindowBytes(), 0);
  EXPECT_EQ(clock.CurrentBytes(), 0);
}

TEST(ProgressClock, TimeTextCountsHoursOnAndReadsNegativeAsZero) {
  EXPECT_EQ(cProgressClock::TimeText(0), QStringLiteral("00:00:00"));
  EXPECT_EQ(cProgressClock::TimeText(86399), QStringLiteral("23:59:59"));
  EXPECT_EQ(cProgressClock::TimeText(86400), QStringLiteral("24:00:00"));
  EXPECT_EQ(cProgressClock::TimeText(100 * 3600 + 5), QStringLiteral("100:00:05"));
  EXPECT_EQ(cProgressClock::TimeText(-3), QStringLiteral("00:00:00"));
}

}  // namespace
}  // namespace pelmar
