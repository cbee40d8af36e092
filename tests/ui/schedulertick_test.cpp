// The scheduler's minute bookkeeping under an injected clock: late ticks, midnight, month ends,
// daylight-saving changes, a clock set back, a machine waking up, busy minutes.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "settings/scheduleword.h"
#include "ui/shell/schedulertick.h"

using namespace pelmar;

namespace {

// These are the same day bits as in the schedule word, Monday in bit 30 to Sunday in bit 24. At
// gives the minute of the day, so At(10, 0) is 600.
constexpr std::int32_t kMon = 1 << 30, kTue = 1 << 29, kWed = 1 << 28, kThu = 1 << 27, kFri = 1 << 26,
                       kSat = 1 << 25, kSun = 1 << 24;
constexpr std::int32_t kEveryDay = kMon | kTue | kWed | kThu | kFri | kSat | kSun;
constexpr std::int32_t At(int h, int m) { return h * 60 + m; }

// One explicit tick: an absolute local time or "+N" seconds after the tick before it, and whether
// a run is still going.
struct cTickAt {
  QString Local;  // "yyyy-MM-dd HH:mm:ss" in the case's zone; "+N" is N seconds after the last tick
  bool Busy = false;
};

// A table row holds a zone, a schedule, the first tick, a run of evenly stepped ticks, any
// explicit ticks, and the runs expected in the order they start.
struct cCase {
  const char *Name;
  const char *Zone;
  QList<std::int32_t> Schedule;
  QString First;           // first tick, local
  int Step = 0;            // then ticks every Step seconds (0: only the explicit ticks)
  int Count = 0;           // how many stepped ticks
  QList<cTickAt> Ticks;    // explicit ticks after the stepped ones
  QStringList Expected;    // local minutes "yyyy-MM-dd HH:mm" of the runs, in order
};

// The text is read without a zone and the zone is set afterwards, so the same wall-clock time is
// read in the case's zone rather than the machine's.
QDateTime Local(const QString &text, const QTimeZone &zone) {
  QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  t.setTimeZone(zone);
  return t;
}

// Feeds one cSchedulerTick the first tick, then Count ticks Step seconds apart, then the explicit
// ticks. Each run is recorded by the day and minute the decision names, which for a late tick is
// the minute passed over, not the tick's own.
QStringList Simulate(const cCase &c) {
  const QTimeZone zone(QByteArray(c.Zone));
  cSchedulerTick tick;
  QStringList runs;
  auto once = [&](const QDateTime &now, bool busy) {
    const auto d = tick.Tick(now, c.Schedule, busy);
    // A negative Entry means the tick starts no run.
    if (d.Entry >= 0)
      runs << d.Day.toString(QStringLiteral("yyyy-MM-dd ")) +
                  QTime(d.MinuteOfDay / 60, d.MinuteOfDay % 60).toString(QStringLiteral("HH:mm"));
  };
  QDateTime now = Local(c.First, zone);
  once(now, false);
  for (int i = 0; i < c.Count; ++i) {
    now = now.addSecs(c.Step);  // real seconds: across a daylight-saving change the wall clock jumps
    once(now, false);
  }
  for (const cTickAt &t : c.Ticks) {
    // A tick starting with '+' is relative to the one before. Any other tick is an absolute local
    // time, which may lie before the previous one.
    now = t.Local.startsWith(u'+') ? now.addSecs(t.Local.mid(1).toInt()) : Local(t.Local, zone);
    once(now, t.Busy);
  }
  return runs;
}

}  // namespace

// From 09:59:00, 24 ticks of 10 seconds reach 10:03:00, and six of them fall in 10:00, yet it runs
// once. Ticks 61 seconds apart from 09:59:59 land at 10:01:00, 10:02:01 and 10:03:02: the first
// covers both 10:00 and 10:01 but starts only one run, and the next starts the other. In the busy
// case, 10:00 runs at 10:00:05 and 10:01 falls inside busy ticks at 10:00:35 and 10:01:05; the
// free ticks after that do not run it.
TEST(SchedulerTick, RunsEachScheduledMinuteOnceWhateverTheClockDoes) {
  // 2026-01-05 is a Monday.
  const std::int32_t mon10 = kMon | At(10, 0);
  // In Berlin on 2026-03-29 the clock skips from 02:00 to 03:00. Ten ticks of 30 seconds from
  // 01:58 cover five real minutes, and the 02:30 entry still runs once. On 2026-10-25 the hour
  // from 02:00 repeats: 300 ticks of 30 seconds cover 2.5 hours and pass 02:30 twice, for one run.
  // Setting the clock back to 2026-01-04, a Sunday, lets an every-day entry run again. Hours
  // jumped over, by the clock or by waking, are not made up.
  const QList<cCase> cases = {
      {"every tick inside the minute starts one run", "UTC", {mon10}, "2026-01-05 09:59:00", 10, 24, {},
       {"2026-01-05 10:00"}},
      {"another day starts nothing", "UTC", {mon10}, "2026-01-06 09:59:00", 10, 24, {}, {}},
      {"an entry switched off never runs", "UTC", {std::int32_t(kScheduleOff | std::uint32_t(mon10))},
       "2026-01-05 09:59:00", 10, 24, {}, {}},
      {"two equal entries start one run", "UTC", {mon10, mon10}, "2026-01-05 09:59:55", 10, 10, {},
       {"2026-01-05 10:00"}},
      {"a late tick still examines the minute it passed over", "UTC", {mon10}, "2026-01-05 09:59:50", 0, 0,
       {{"2026-01-05 10:01:30"}}, {"2026-01-05 10:00"}},
      {"ticks sixty seconds apart that drift never skip a minute", "UTC", {mon10, kMon | At(10, 1)},
       "2026-01-05 09:59:59", 0, 0, {{"+61"}, {"+61"}, {"+61"}}, {"2026-01-05 10:00", "2026-01-05 10:01"}},
      {"a late tick over two entries starts one run, the next tick the other", "UTC",
       {mon10, kMon | At(10, 1)}, "2026-01-05 09:59:50", 0, 0, {{"2026-01-05 10:01:10"}, {"+10"}},
       {"2026-01-05 10:00", "2026-01-05 10:01"}},
      {"a run still going at the next entry's minute passes it over", "UTC", {mon10, kMon | At(10, 1)},
       "2026-01-05 10:00:05", 0, 0, {{"+30", true}, {"+30", true}, {"+30"}, {"+30"}}, {"2026-01-05 10:00"}},
      {"across midnight", "UTC", {kTue | At(0, 0), kMon | At(23, 59)}, "2026-01-05 23:58:30", 30, 6, {},
       {"2026-01-05 23:59", "2026-01-06 00:00"}},
      {"a late tick across midnight examines both days", "UTC", {kTue | At(0, 0)}, "2026-01-05 23:59:40", 0, 0,
       {{"2026-01-06 00:01:05"}}, {"2026-01-06 00:00"}},
      {"month end: 31 January (Saturday) to 1 February (Sunday)", "UTC", {kSun | At(0, 0), kSat | At(23, 59)},
       "2026-01-31 23:58:50", 20, 9, {}, {"2026-01-31 23:59", "2026-02-01 00:00"}},
      {"leap day", "UTC", {kTue | At(12, 0)}, "2028-02-29 11:59:30", 20, 6, {}, {"2028-02-29 12:00"}},
      {"the hour skipped when summer time begins is examined once", "Europe/Berlin", {kSun | At(2, 30)},
       "2026-03-29 01:58:00", 30, 10, {}, {"2026-03-29 02:30"}},
      {"the hour repeated when summer time ends runs once", "Europe/Berlin", {kSun | At(2, 30)},
       "2026-10-25 01:50:00", 30, 300, {}, {"2026-10-25 02:30"}},
      {"the clock set back a little does not repeat a run", "UTC", {mon10}, "2026-01-05 10:00:10", 0, 0,
       {{"2026-01-05 09:55:00"}, {"+60"}, {"+60"}, {"+60"}, {"+60"}, {"+60"}, {"+60"}}, {"2026-01-05 10:00"}},
      {"the clock set back by a day counts anew", "UTC", {kEveryDay | At(10, 0)}, "2026-01-05 10:00:10", 0, 0,
       {{"2026-01-04 09:59:50"}, {"+20"}}, {"2026-01-05 10:00", "2026-01-04 10:00"}},
      {"waking after hours asleep does not make up missed times", "UTC", {mon10}, "2026-01-05 08:00:00", 0, 0,
       {{"2026-01-05 13:00:05"}, {"+10"}}, {}},
      {"waking in the scheduled minute runs it", "UTC", {kMon | At(13, 0)}, "2026-01-05 08:00:00", 0, 0,
       {{"2026-01-05 13:00:05"}, {"+10"}}, {"2026-01-05 13:00"}},
      {"the clock jumping ahead does not make up the hours between", "UTC", {mon10}, "2026-01-05 09:00:00", 0, 0,
       {{"2026-01-05 11:00:00"}}, {}},
      {"a busy minute is not made up", "UTC", {mon10}, "2026-01-05 09:59:50", 0, 0,
       {{"2026-01-05 10:00:10", true}, {"2026-01-05 10:00:40"}, {"2026-01-05 10:01:10"}}, {}},
      {"busy before, free within the minute", "UTC", {mon10}, "2026-01-05 09:59:30", 0, 0,
       {{"2026-01-05 09:59:50", true}, {"2026-01-05 10:00:10"}}, {"2026-01-05 10:00"}},
  };
  // Simulate builds a fresh cSchedulerTick for each case, and the message names the case that
  // failed.
  for (const cCase &c : cases) EXPECT_EQ(Simulate(c), c.Expected) << c.Name;
}

// ResetAt at 10:00:05 marks 10:00 as examined, so a tick at 10:00:15 starts nothing. At 10:01:05
// the 10:01 entry, index 0, runs.
TEST(SchedulerTick, ResetTreatsTheCurrentMinuteAsExamined) {
  cSchedulerTick tick;
  const QDateTime at = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 5), QTimeZone::utc());
  tick.ResetAt(at);
  EXPECT_EQ(tick.Tick(at.addSecs(10), {kMon | At(10, 0)}, false).Entry, -1);
  EXPECT_EQ(tick.Tick(at.addSecs(60), {kMon | At(10, 1)}, false).Entry, 0);
}

TEST(ScheduleWord, DayBitsAndMatching) {
  // Qt counts Monday 1 .. Sunday 7; Monday is bit 30, Sunday bit 24.
  for (int day = 1; day <= 7; ++day) EXPECT_EQ(ScheduleDayBit(day), 1u << (31 - day)) << day;
  // Numbers outside 1 to 7 give no bit.
  EXPECT_EQ(ScheduleDayBit(0), 0u);
  EXPECT_EQ(ScheduleDayBit(8), 0u);
  // The schedule holds a new entry at 7:00, a switched-off Saturday 9:00 entry, and an active
  // Saturday-and-Sunday 9:00 entry.
  const QList<std::int32_t> schedule = {kNewScheduleEntry | At(7, 0), std::int32_t(kScheduleOff) | kSat | At(9, 0),
                                        kSat | kSun | At(9, 0)};
  // MatchingEntry returns the index of the entry that matches the day and minute. 2026-01-05 is a
  // Monday and the new entry matches it. 2026-01-10, a Saturday, finds nothing at 7:00, so the new
  // entry's days leave Saturday out.
  EXPECT_EQ(MatchingEntry(schedule, QDate(2026, 1, 5), At(7, 0)), 0);   // Monday
  EXPECT_EQ(MatchingEntry(schedule, QDate(2026, 1, 10), At(7, 0)), -1);  // Saturday
  EXPECT_EQ(MatchingEntry(schedule, QDate(2026, 1, 10), At(9, 0)), 2);   // the switched-off one passed over
  // HasActiveEntry needs at least one entry that is switched on; a list with only switched-off
  // entries, or an empty list, has none.
  EXPECT_TRUE(HasActiveEntry(schedule));
  EXPECT_FALSE(HasActiveEntry({std::int32_t(kScheduleOff) | kMon}));
  EXPECT_FALSE(HasActiveEntry({}));
}

TEST(ScheduleWord, SortingFillingAndCalendarExpressions) {
  QList<std::int32_t> schedule;
  // InsertSorted returns the row it used. Tuesday 8:00 goes before Monday 10:00, and Wednesday
  // 10:00, tied with Monday, goes after it.
  EXPECT_EQ(InsertSorted(schedule, kMon | At(10, 0)), 0);
  EXPECT_EQ(InsertSorted(schedule, kTue | At(8, 0)), 0);
  EXPECT_EQ(InsertSorted(schedule, kWed | At(10, 0)), 2);  // ties keep the order they were added
  EXPECT_EQ(schedule, (QList<std::int32_t>{kTue | At(8, 0), kMon | At(10, 0), kWed | At(10, 0)}));

  // Every 120 minutes from 480 to 1080, both ends included, gives six words. Each is switched on
  // and carries exactly the days passed.
  const QList<std::int32_t> filled = FillEntries(120, At(8, 0), At(18, 0), std::uint32_t(kMon | kFri));
  QList<int> minutes;
  for (std::int32_t w : filled) {
    minutes << ScheduleMinute(w);
    EXPECT_TRUE(ScheduleOn(w));
    EXPECT_EQ(ScheduleDays(w), std::uint32_t(kMon | kFri));
  }
  EXPECT_EQ(minutes, (QList<int>{480, 600, 720, 840, 960, 1080}));
  // An interval of 0, or a start after the end, gives nothing. A one-minute step over 23:58 to
  // 23:59 gives both minutes.
  EXPECT_TRUE(FillEntries(0, 0, 100, kScheduleDayMask).isEmpty());
  EXPECT_TRUE(FillEntries(60, At(18, 0), At(8, 0), kScheduleDayMask).isEmpty());
  EXPECT_EQ(FillEntries(1, At(23, 58), At(23, 59), kScheduleDayMask).size(), 2);

  // Of the five words, the duplicate Monday-and-Wednesday 7:05 entries give one expression, and
  // the switched-off entry and the one with no days give none. Each expression names the days,
  // then the time with seconds.
  EXPECT_EQ(CalendarExpressions({kMon | kWed | At(7, 5), kMon | kWed | At(7, 5), kSun | At(23, 59),
                                 std::int32_t(kScheduleOff) | kMon | At(1, 0), At(2, 0)}),
            (QStringList{"Mon,Wed *-*-* 07:05:00", "Sun *-*-* 23:59:00"}));
  // A minute of 1500 reads back as 60, that is 1500 - 1440. The day bits stay as they were, and
  // all of kNewScheduleEntry's bits read back as days.
  EXPECT_EQ(ScheduleMinute(WithScheduleMinute(kNewScheduleEntry, 1500)), 60);
  EXPECT_EQ(ScheduleDays(WithScheduleMinute(kNewScheduleEntry, 1500)), std::uint32_t(kNewScheduleEntry));
}
