/*
 * Checks the comparison that turns a pair of source and destination files into a candidate with an
 * action and conflict flags. Every stamp is an offset in seconds from one fixed instant, so each
 * row reads as a time difference. CompareStamps is checked first, for the tolerance, the ignored
 * hours and stamps outside the file-time range. Its sign then chooses DecideNewer or DecideOlder,
 * as in DecideCase, with a fake context that answers the snapshot and security questions. Enforced
 * and deleted pairs go through their own deciders, and ResolveDefaults replaces the actions of
 * conflicting candidates with the configured defaults.
 */
#include "engine/search/comparison.h"

#include <gtest/gtest.h>

#include "destinations/ftpstamprules.h"
#include "engine/search/searchfilter.h"
#include "platform/filetime.h"
#include "support/scopedzone.h"

namespace pelmar {
namespace {

// Converts second offsets into file-time ticks; rows with a 1e-7 second offset rely on one tick
// being 100 ns.
constexpr std::int64_t kSecond = kFileTimeTicksPerSecond;
// Every stamp is built relative to this instant, so negative offsets of a few hundred seconds stay
// well above 0, the stamp of a missing file.
const std::uint64_t kBase = FileTimeFromFields(QDate(2024, 6, 1), QTime(12, 0));

// Adds in signed arithmetic before converting back, so a negative offset lands below kBase instead
// of wrapping. The cast to int64 truncates any fraction of a tick toward zero.
std::uint64_t At(double seconds) { return std::uint64_t(std::int64_t(kBase) + std::int64_t(seconds * kSecond)); }

// Defaults of 100 bytes and no attributes let rows set only the field they vary.
cFileInfo File(std::uint64_t writeTime, std::int64_t size = 100, std::uint32_t attributes = 0) {
  cFileInfo info;
  info.WriteTime = writeTime;
  info.Size = size;
  info.FileAttributes = attributes;
  return info;
}

// Answers with fixed flags whatever the place. SecurityCalls counts how often the security
// comparison is asked, which the properties case reads back.
class cFakeContext : public cDecisionContext {
 public:
  bool HasDest = false, HasSrc = false, SecurityDiff = false;
  int SecurityCalls = 0;
  bool SnapshotHasDestFile(const cPairPlace &) override { return HasDest; }
  bool SnapshotHasSrcFile(const cPairPlace &) override { return HasSrc; }
  bool SecurityDiffers(const cPairPlace &) override {
    ++SecurityCalls;
    return SecurityDiff;
  }
};

// The fake context ignores the place, so these values only have to form a valid pair of folders
// and a name.
const cPairPlace kPlace{QStringLiteral("/A/"), QStringLiteral("/B/A/"), QStringLiteral("x.txt")};

TEST(CompareStamps, ToleranceHoursAndTruncation) {
  struct Case {
    int t, h;
    double diff;  // source minus destination, seconds
    int expected;
  } cases[] = {
      {2, 1, 2.9, 0},     {2, 1, -2.9, 0},     {2, 1, 3.0, 1},     {2, 1, -3.0, -1},
      {2, 1, 3600, 0},    {2, 1, 3602.5, 0},   {2, 1, -3602.5, 0}, {2, 1, 3603, 1},
      {2, 1, 3598, 0},    {2, 1, 3597, 1},     {2, 1, 7200, 1},    {2, 2, 7200, 0},
      {0, 1, 0.5, 0},     {0, 1, -0.5, 0},     {0, 1, 1, 1},       {0, 1, -1, -1},
      {0, 0, 3600, 1},    {2, 0, 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CompareStamps(At(c.diff), kBase, c.t, c.h), c.expected) << c.t << " " << c.h << " " << c.diff;
  // Two zero stamps do not compare as equal, and a real stamp against 0 counts as newer.
  EXPECT_EQ(CompareStamps(0, 0, 2, 1), 1);
  EXPECT_EQ(CompareStamps(kBase, 0, 2, 1), 1);
}

// A file whose time lies outside what a file time holds still exists: its stamp must not be
// the 0 that stands for "no file" (it would be taken for an orphan, and deleted or copied over),
// nor wrap round into the years the comparison accepts. It is out of range, so the search
// reports it and leaves the pair alone, and it sorts on its own side of every accepted stamp.
TEST(CompareStamps, StampsOfFilesBeyondTheFileTimeRange) {
  // The Unix second at which file time starts, so kUnix1601 - 300 years lies before anything a
  // file time can hold.
  constexpr std::int64_t kUnix1601 = -kFileTimeUnixOffsetSeconds;
  // The whole seconds a 64-bit tick count spans. Adding them to now gives a time that would fall
  // back near now if it were wrapped into 64 bits.
  constexpr std::int64_t kWrapSeconds = std::int64_t(~std::uint64_t(0) / std::uint64_t(kFileTimeTicksPerSecond));
  const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
  // A zone east of UTC for this scope, so converting the largest stamp to local time pushes it
  // further past the end of the range.
  const test::cScopedZone east("JST-9");
  // Used only by the local-time row, which runs under the zone set above.
  cLocalTimeConverter local;
  struct Case {
    const char *what;
    std::uint64_t stamp;
    int versusNow;  // CompareStamps(stamp, now)
  } cases[] = {
      {"year 1300", FileTimeFromUnix(kUnix1601 - 300LL * 365 * 86400, 0), -1},
      {"the first second of 1601", FileTimeFromUnix(kUnix1601, 0), -1},
      {"50 ns into 1601", FileTimeFromUnix(kUnix1601, 50), -1},
      {"one file-time range after 2026", FileTimeFromUnix(now.toSecsSinceEpoch() + kWrapSeconds, 0), 1},
      {"the last representable second", FileTimeFromUnix(INT64_MAX - kFileTimeUnixOffsetSeconds, 999999999), 1},
      {"the last representable second, local time east of UTC", local.ToLocal(FileTimeFromUnix(INT64_MAX, 0)), 1},
      {"listed in the year 1500", ListedStampToUtc(QDate(1500, 3, 1), QTime(10, 0), now, {true, false}), -1},
      {"listed in the year 1500, server time", ListedStampToUtc(QDate(1500, 3, 1), QTime(10, 0), now, {true, true}),
       -1},
  };
  // The reference stamp each row is ordered against, with tolerance 2 and one ignored hour.
  const std::uint64_t nowStamp = FileTimeFromUnix(now.toSecsSinceEpoch(), 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A nonzero stamp keeps the file from being taken for a missing one. StampInRange and the sign
    // then check that it is reported and sorted on the right side.
    EXPECT_NE(c.stamp, 0u);
    EXPECT_FALSE(StampInRange(c.stamp));
    EXPECT_EQ(CompareStamps(c.stamp, nowStamp, 2, 1), c.versusNow);
  }
}

// Options maps these to the touch flags: a backup touches only the destination, a restore only the
// source, and a synchronisation both.
enum eTouch { kBackup, kSync, kRestore };
// Which side holds a file, or which side's copy is newer; a newer copy is 100 s ahead of the
// other.
enum eSide { kSrcOnly, kDestOnly, kSrcNewer, kDestNewer };

// Starts from a default profile's options with a directory destination that carries properties,
// then sets only the two touch flags.
cCompareOptions Options(eTouch touch) {
  cDestinationFeatures directory;
  directory.CarriesProperties = true;
  cCompareOptions o = CompareOptionsFrom(cParameters(), directory);
  o.RunTouchSrc = touch != kBackup;
  o.RunTouchDest = touch != kRestore;
  return o;
}

// The mode is cast straight to eOrphanMode. listSkip decides whether skipped pairs are still
// listed, and action is compared only when candidate is true.
struct cOrphanCase {
  eTouch touch;
  eSide side;
  std::uint8_t mode;  // the stored value written into the orphan setting the touch mode and side use
  bool snapshotKnows;
  bool listSkip;
  bool candidate;
  std::uint16_t action;
};

// Runs one row the way the search does: it stores the mode in the setting for that touch mode and
// side, builds the pair, and sends cmp >= 0 to DecideNewer and cmp < 0 to DecideOlder.
cDecision DecideCase(const cOrphanCase &c) {
  cCompareOptions o = Options(c.touch);
  o.ListSkip = c.listSkip;
  const bool srcSideOrphan = c.side == kSrcOnly || c.side == kSrcNewer;
  const eOrphanMode mode = eOrphanMode(c.mode);
  // In a backup, source-side orphans use D1 and destination-side orphans use D2. A restore mirrors
  // this, with S2 for the source side and S1 for the destination side.
  if (c.touch == kBackup) (srcSideOrphan ? o.OrphanModeD1 : o.OrphanModeD2) = mode;
  if (c.touch == kSync) o.OrphanModeB = mode;
  if (c.touch == kRestore) (srcSideOrphan ? o.OrphanModeS2 : o.OrphanModeS1) = mode;
  cFakeContext ctx;
  // Sets both snapshot answers, so mode 5 rows see the missing file as known from the last run.
  ctx.HasDest = ctx.HasSrc = c.snapshotKnows;
  // A missing side is an empty cFileInfo. The older side of a newer pair sits 100 s back, well
  // past the tolerance.
  const cFileInfo src = c.side == kDestOnly ? cFileInfo{} : File(c.side == kDestNewer ? At(-100) : At(0));
  const cFileInfo dest = c.side == kSrcOnly ? cFileInfo{} : File(c.side == kSrcNewer ? At(-100) : At(0));
  const int cmp = CompareStamps(src.WriteTime, dest.WriteTime, o);
  return cmp >= 0 ? DecideNewer(o, ctx, kPlace, false, cmp, src, dest) : DecideOlder(o, ctx, kPlace, cmp, src, dest);
}

// Rows with mode 1 and listSkip false yield no candidate, so skips appear only when listed. A
// backup whose destination copy is newer yields none in mode 0, and a restore whose source copy is
// newer yields none in mode 3.
TEST(Decide, EveryOrphanModeInEveryTouchMode) {
  const cOrphanCase cases[] = {
      // Backup: orphans in the source (OrphanModeD1), in the destination (OrphanModeD2).
      {kBackup, kSrcOnly, 0, false, true, true, kForward},
      {kBackup, kSrcOnly, 1, false, true, true, kSkip},
      {kBackup, kSrcOnly, 1, false, false, false, 0},
      {kBackup, kSrcOnly, 6, false, true, true, kForward},
      {kBackup, kDestOnly, 1, false, true, true, kSkip},
      {kBackup, kDestOnly, 1, false, false, false, 0},
      {kBackup, kDestOnly, 2, false, true, true, kDelete},
      {kBackup, kSrcNewer, 0, false, true, true, kForward},
      {kBackup, kSrcNewer, 6, false, true, true, kSkip},
      {kBackup, kSrcNewer, 6, false, false, false, 0},
      {kBackup, kDestNewer, 0, false, true, false, 0},
      // Synchronisation (OrphanModeB for both sides).
      {kSync, kSrcOnly, 0, false, true, true, kForward},
      {kSync, kSrcOnly, 1, false, true, true, kSkip},
      {kSync, kSrcOnly, 2, false, true, true, kDelete},
      {kSync, kSrcOnly, 3, false, true, true, kForward},
      {kSync, kSrcOnly, 4, false, true, true, kForward},
      {kSync, kSrcOnly, 5, false, true, true, kForward},
      {kSync, kSrcOnly, 5, true, true, true, kDelete},
      {kSync, kSrcOnly, 6, false, true, true, kForward},
      {kSync, kDestOnly, 0, false, true, true, kBackward},
      {kSync, kDestOnly, 1, false, true, true, kSkip},
      {kSync, kDestOnly, 1, false, false, false, 0},
      {kSync, kDestOnly, 2, false, true, true, kDelete},
      {kSync, kDestOnly, 3, false, true, true, kBackward},
      {kSync, kDestOnly, 4, false, true, true, kBackward},
      {kSync, kDestOnly, 5, false, true, true, kBackward},
      {kSync, kDestOnly, 5, true, true, true, kDelete},
      {kSync, kDestOnly, 6, false, true, true, kBackward},
      {kSync, kSrcNewer, 4, false, true, true, kForward},
      {kSync, kSrcNewer, 5, true, true, true, kForward},
      {kSync, kSrcNewer, 6, false, true, true, kSkip},
      {kSync, kDestNewer, 4, false, true, true, kBackward},
      {kSync, kDestNewer, 6, false, true, true, kSkip},
      {kSync, kDestNewer, 6, false, false, false, 0},
      // Restore: orphans in the destination (OrphanModeS1), in the source (OrphanModeS2).
      {kRestore, kDestOnly, 1, false, true, true, kSkip},
      {kRestore, kDestOnly, 3, false, true, true, kBackward},
      {kRestore, kDestOnly, 6, false, true, true, kBackward},
      {kRestore, kSrcOnly, 1, false, true, true, kSkip},
      {kRestore, kSrcOnly, 1, false, false, false, 0},
      {kRestore, kSrcOnly, 2, false, true, true, kDelete},
      {kRestore, kDestNewer, 3, false, true, true, kBackward},
      {kRestore, kDestNewer, 6, false, true, true, kSkip},
      {kRestore, kSrcNewer, 3, false, true, false, 0},
  };
  for (const cOrphanCase &c : cases) {
    const cDecision d = DecideCase(c);
    // The stream output names the row that failed, since the table has no description field.
    EXPECT_EQ(d.IsCandidate, c.candidate) << "touch " << c.touch << " side " << c.side << " mode " << int(c.mode);
    if (c.candidate) {
      EXPECT_EQ(d.Flags & kActionMask, c.action) << "touch " << c.touch << " side " << c.side << " mode " << int(c.mode);
    }
  }
}

// A synchronisation's decision for pairs whose stamps lie at the edges of the tolerance (two
// seconds and one summer-time hour unless a row says otherwise), with sizes and the last
// successful run. The destination is written at 0; a stamp of -3.0000001 is 100 ns past the
// tolerance, so the whole seconds between the two stamps decide.
TEST(Decide, SynchronisationAtTheEdgesOfTheTolerance) {
  // One file-time tick in seconds, the smallest step past the tolerance.
  constexpr double kTick = 1e-7;
  // A sentinel offset that no row uses as a real run time; it is turned into LastSuccessfulRun 0.
  constexpr double kNoRun = 1e9;  // a row without a last successful run
  // Pairs beyond the tolerance copy content in their direction; pairs within it stay kForward
  // without being candidates.
  constexpr std::uint16_t kF = kForward | kCopyContent, kB = kBackward | kCopyContent;
  struct Case {
    const char *what;
    double srcAt;  // seconds from the destination's stamp
    std::int64_t srcSize, destSize;
    double lastRunAt = kNoRun;
    std::int32_t t = 2, h = 1;
    cDecision expected;
  } cases[] = {
      {"just inside the tolerance, newer", 3 - kTick, 100, 100, kNoRun, 2, 1, {false, kForward}},
      {"just inside the tolerance, older", -3 + kTick, 100, 100, kNoRun, 2, 1, {false, kForward}},
      {"just past the tolerance, newer", 3, 100, 100, kNoRun, 2, 1, {true, kF}},
      {"just past the tolerance, older", -3, 100, 100, kNoRun, 2, 1, {true, kB}},
      {"one summer-time hour ahead", 3600, 100, 100, kNoRun, 2, 1, {false, kForward}},
      {"one hour and the tolerance behind", -3603 + kTick, 100, 100, kNoRun, 2, 1, {false, kForward}},
      {"just past the hour's tolerance, newer", 3603, 100, 100, kNoRun, 2, 1, {true, kF}},
      {"just past the hour's tolerance, older", -3603, 100, 100, kNoRun, 2, 1, {true, kB}},
      {"an hour without summer time ignored", -3600, 100, 100, kNoRun, 2, 0, {true, kB}},
      {"no tolerance, under a second", 1 - kTick, 100, 100, kNoRun, 0, 0, {false, kForward}},
      {"no tolerance, one second older", -1, 100, 100, kNoRun, 0, 0, {true, kB}},
      {"a negative tolerance is none, newer", 2, 100, 100, kNoRun, -5, 0, {true, kF}},
      {"a negative tolerance is none, equal", 0, 100, 100, kNoRun, -5, 0, {false, kForward}},
      {"equal stamps, destination bigger", 0, 100, 101, kNoRun, 2, 1, {true, kF | kSizeDifference}},
      {"within the tolerance, source older and smaller", -2.5, 100, 101, kNoRun, 2, 1,
       {true, kF | kSizeDifference}},
      {"destination changed at the last run's start", 10, 100, 100, 0, 2, 1, {true, kF | kDoubleModification}},
      {"destination changed just before the last run", 10, 100, 100, kTick, 2, 1, {true, kF}},
      {"source changed at the last run's start", -10, 100, 100, -10, 2, 1, {true, kB | kDoubleModification}},
      {"source unchanged since the last run", -10, 100, 100, -10 + kTick, 2, 1, {true, kB}},
      {"both changed, equal within the tolerance", -1, 100, 100, -5, 2, 1, {false, kForward | kDoubleModification}},
  };
  // The context is shared by all rows and answers no to every snapshot and security question.
  cFakeContext ctx;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cCompareOptions o = Options(kSync);
    o.TimeDifference = c.t;
    o.IgnoreDST = c.h;
    // A LastSuccessfulRun of 0 stands for no last run, so no double modification can be flagged.
    o.LastSuccessfulRun = c.lastRunAt == kNoRun ? 0 : At(c.lastRunAt);
    const cFileInfo src = File(At(c.srcAt), c.srcSize), dest = File(At(0), c.destSize);
    // Rows whose source is 3 - kTick away compare equal, and a source of exactly 3 s compares
    // unequal, as in the tolerance table.
    const int cmp = CompareStamps(src.WriteTime, dest.WriteTime, o);
    EXPECT_EQ(cmp >= 0 ? DecideNewer(o, ctx, kPlace, false, cmp, src, dest) : DecideOlder(o, ctx, kPlace, cmp, src, dest),
              c.expected);
  }
}

TEST(Decide, SizeDifferencesAndContent) {
  cCompareOptions o = Options(kBackup);
  // With factor 3, sizes of 300 and 100 are not flagged but 1000 and 10 are, in either direction.
  // So only a ratio strictly above the factor counts.
  o.SizeDifferencesFactor = 3;
  cFakeContext ctx;
  struct Case {
    const char *what;
    double srcAge;
    std::int64_t srcSize, destSize;
    bool factorOn;
    cDecision expected;
  } cases[] = {
      {"equal stamps, equal sizes", 0, 100, 100, true, {false, kForward}},
      {"equal stamps, destination bigger", 0, 100, 200, true, {true, kForward | kCopyContent | kSizeDifference}},
      {"equal stamps, source bigger", 1.5, 300, 200, false, {true, kForward | kCopyContent | kSizeDifference}},
      {"newer, beyond factor", 10, 1000, 10, true, {true, kForward | kCopyContent | kSizeDifference}},
      {"newer, beyond factor the other way", 10, 10, 1000, true, {true, kForward | kCopyContent | kSizeDifference}},
      {"newer, exactly the factor", 10, 300, 100, true, {true, kForward | kCopyContent}},
      {"newer, factor rule off", 10, 1000, 10, false, {true, kForward | kCopyContent}},
      {"newer, huge destination", 10, 10, INT64_MAX / 2, true, {true, kForward | kCopyContent | kSizeDifference}},
  };
  // One options object is reused, so each row sets SizeDifferencesCompare itself instead of
  // inheriting the previous row's value.
  for (const Case &c : cases) {
    // With the factor rule off, a 100:1 ratio between two stamps that already differ adds no size
    // flag.
    o.SizeDifferencesCompare = c.factorOn;
    const cFileInfo src = File(At(c.srcAge), c.srcSize), dest = File(At(0), c.destSize);
    const int cmp = CompareStamps(src.WriteTime, dest.WriteTime, o);
    EXPECT_EQ(DecideNewer(o, ctx, kPlace, false, cmp, src, dest), c.expected) << c.what;
  }
  // Equal stamps in snapshot mode: every pair is a candidate that copies content.
  EXPECT_EQ(DecideNewer(o, ctx, kPlace, true, 0, File(At(0)), File(At(0))), (cDecision{true, kForward | kCopyContent}));
  // The older source with a size beyond the factor.
  o = Options(kSync);
  // The source is 10 s older, so the pair copies backward, and 10 against 1000 exceeds the factor
  // of 3.
  EXPECT_EQ(DecideOlder(o, ctx, kPlace, -1, File(At(-10), 10), File(At(0), 1000)),
            (cDecision{true, kBackward | kCopyContent | kSizeDifference}));
}

TEST(Decide, DoubleModification) {
  cCompareOptions o = Options(kSync);
  cFakeContext ctx;
  // A change counts as a second modification when the other side's stamp is at or after this run,
  // 50 s before the base. A stamp exactly at -50 is flagged and one at -60 is not.
  const std::uint64_t lastRun = At(-50);
  struct Case {
    const char *what;
    std::uint64_t lastRun;
    double srcAge, destAge;
    bool flagged;
  } cases[] = {
      {"both changed since the last run, source newer", lastRun, 0, -10, true},
      {"destination changed exactly at the last run", lastRun, 0, -50, true},
      {"destination unchanged since the last run", lastRun, 0, -60, false},
      {"no last run", 0, 0, -10, false},
      {"both changed, destination newer", lastRun, -10, 0, true},
      {"source unchanged, destination newer", lastRun, -60, 0, false},
  };
  for (const Case &c : cases) {
    o.LastSuccessfulRun = c.lastRun;
    // Whichever side is newer, the flag depends on whether the older side also changed since the
    // last run.
    const cFileInfo src = File(At(c.srcAge)), dest = File(At(c.destAge));
    const int cmp = CompareStamps(src.WriteTime, dest.WriteTime, o);
    const cDecision d = cmp >= 0 ? DecideNewer(o, ctx, kPlace, false, cmp, src, dest)
                                 : DecideOlder(o, ctx, kPlace, cmp, src, dest);
    EXPECT_EQ((d.Flags & kDoubleModification) != 0, c.flagged) << c.what;
  }
}

// The snapshot says the file was deleted on the other side; when this side's file changed
// since the last successful run, both sides changed: the deletion carries the double
// modification flag, and its default never copies from the side that has no file.
TEST(Decide, SnapshotDeletionOfAFileChangedSinceTheLastRun) {
  // In snapshot mode, with both snapshot answers true, a file missing on one side was known there
  // before, so the pair is a deletion.
  cCompareOptions o = Options(kSync);
  o.OrphanModeB = eOrphanMode::Snapshot;
  cFakeContext ctx;
  ctx.HasDest = ctx.HasSrc = true;
  struct Case {
    const char *what;
    std::uint64_t lastRun;
    bool srcSide;  // the file left is the source's
    double age;
    bool flagged;
  } cases[] = {
      {"source file changed since the last run", At(-50), true, 0, true},
      {"source file unchanged since the last run", At(-50), true, -60, false},
      {"destination file changed since the last run", At(-50), false, 0, true},
      {"destination file unchanged since the last run", At(-50), false, -60, false},
      {"no last run", 0, true, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    o.LastSuccessfulRun = c.lastRun;
    const cFileInfo left = File(At(c.age));
    // The source-left case passes snapshot true and cmp 1 against an empty destination. The
    // destination-left case passes cmp -1 against an empty source.
    const cDecision d = c.srcSide ? DecideNewer(o, ctx, kPlace, true, 1, left, cFileInfo{})
                                  : DecideOlder(o, ctx, kPlace, -1, cFileInfo{}, left);
    EXPECT_EQ(d.Flags & kActionMask, kDelete);
    EXPECT_EQ((d.Flags & kDoubleModification) != 0, c.flagged);
  }

  // Each row gives the double-modification default, which side still holds the file, and the
  // action ResolveDefaults should settle on.
  struct DefaultCase {
    std::int32_t def;
    bool srcSide;
    std::uint16_t action;
  } defaults[] = {
      {kKeepNewer, true, kForward},       {kKeepNewer, false, kBackward},   {kDefaultSkip, true, kSkip},
      {kDefaultForward, true, kForward},  {kDefaultForward, false, kSkip},  {kDefaultBackward, true, kSkip},
      {kDefaultBackward, false, kBackward}, {kNoDefault, true, kDelete},
  };
  for (const DefaultCase &c : defaults) {
    SCOPED_TRACE(std::to_string(c.def) + (c.srcSide ? " source left" : " destination left"));
    // Only the double-modification default varies here, since the candidate carries that flag on
    // top of kDelete.
    o.RunDoubleModificationsDefault = c.def;
    cCandidate candidate;
    candidate.Flags = kDelete | kDoubleModification;
    (c.srcSide ? candidate.SrcInfo : candidate.DestInfo) = File(At(0));
    cCandidateList list{candidate};
    // A false third argument lets the defaults be applied.
    ResolveDefaults(list, o, false);
    EXPECT_EQ(list[0].action(), c.action);
    // A copy of a pair the comparison meant to delete carries its content: without it only the
    // properties would go, onto a side that has no file.
    const bool copies = c.action == kForward || c.action == kBackward;
    EXPECT_EQ((list[0].Flags & kCopyContent) != 0, copies);
  }
}

TEST(Decide, PropertiesOnlyForDirectoryDestinationsWithTheOptionOn) {
  cCompareOptions o = Options(kBackup);
  cFakeContext ctx;
  // The only difference between the two files is the read-only attribute, which matters only with
  // CompareProperties on.
  const cFileInfo src = File(At(0), 100, kAttrReadOnly), dest = File(At(0), 100, 0);
  EXPECT_EQ(DecideNewer(o, ctx, kPlace, false, 0, src, dest), (cDecision{false, kForward}));
  o.CompareProperties = true;
  EXPECT_EQ(DecideNewer(o, ctx, kPlace, false, 0, src, dest), (cDecision{true, kForward | kPropertiesDiffer}));
  EXPECT_EQ(ctx.SecurityCalls, 1);
  ctx.SecurityDiff = true;
  // Identical files become a candidate once the context reports differing security, so security
  // alone is enough.
  EXPECT_EQ(DecideNewer(o, ctx, kPlace, false, 0, File(At(0)), File(At(0))),
            (cDecision{true, kForward | kPropertiesDiffer}));
  // A destination that carries no properties drops the attribute difference, even with
  // CompareProperties on.
  o.DestCarriesProperties = false;  // an archive
  EXPECT_EQ(DecideNewer(o, ctx, kPlace, false, 0, src, dest), (cDecision{false, kForward}));
  EXPECT_EQ(ctx.SecurityCalls, 2);
}

// DecideEnforce copies forward whatever cmp says, but pairs equal in stamp and size are not
// candidates. With EnforceBackward on, a missing source turns into a deletion.
TEST(Decide, EnforceAndDeletePairs) {
  cCompareOptions o = Options(kSync);
  cFakeContext ctx;
  // An enforced file goes forward also when the destination copy is newer.
  EXPECT_EQ(DecideEnforce(o, ctx, kPlace, -1, File(At(-100)), File(At(0))), (cDecision{true, kForward | kCopyContent}));
  EXPECT_EQ(DecideEnforce(o, ctx, kPlace, 0, File(At(0)), File(At(0))), (cDecision{false, kForward}));
  EXPECT_EQ(DecideEnforce(o, ctx, kPlace, 0, File(At(0), 5), File(At(0), 6)),
            (cDecision{true, kForward | kCopyContent | kSizeDifference}));
  EXPECT_EQ(DecideEnforce(o, ctx, kPlace, 1, File(At(0)), cFileInfo{}), (cDecision{true, kForward | kCopyContent}));
  EXPECT_EQ(DecideEnforceMissing(o, cFileInfo{}), (cDecision{false, 0}));
  o.EnforceBackward = true;
  EXPECT_EQ(DecideEnforceMissing(o, cFileInfo{}), (cDecision{true, kDelete}));

  // For deletions, a destination changed at or after -50 marks a double modification only when the
  // source is present too. The destination-only row stays a plain kDelete.
  o.LastSuccessfulRun = At(-50);
  struct Case {
    const char *what;
    cFileInfo src, dest;
    cDecision expected;
  } cases[] = {
      {"both sides, equal", File(At(0)), File(At(0)), {true, kDelete | kDoubleModification}},
      {"both sides, sizes differ", File(At(-100), 5), File(At(-100), 6), {true, kDelete | kSizeDifference}},
      {"source only", File(At(-100)), cFileInfo{}, {true, kDelete}},
      {"destination only, changed since the last run", cFileInfo{}, File(At(0)), {true, kDelete}},
      {"older source beyond the factor", File(At(-100), 1000), File(At(0), 10),
       {true, kDelete | kSizeDifference}},
      {"older destination changed since the last run", File(At(0)), File(At(-10)),
       {true, kDelete | kDoubleModification}},
  };
  // Stamps are compared with the same options, so a 10 s difference is beyond the tolerance of the
  // default profile.
  for (const Case &c : cases)
    EXPECT_EQ(DecideDelete(o, CompareStamps(c.src.WriteTime, c.dest.WriteTime, o), c.src, c.dest), c.expected)
        << c.what;
}

// Builds a candidate with the given flags and both sides present at the given offsets, for
// ResolveDefaults rows.
cCandidate Candidate(std::uint16_t flags, double srcAge, double destAge) {
  cCandidate c;
  c.Flags = flags;
  c.SrcInfo = File(At(srcAge));
  c.DestInfo = File(At(destAge));
  return c;
}

// Backup never resolves to kBackward and restore never to kForward; those become kSkip. A
// kPathTooLong candidate is skipped even with no default.
TEST(ResolveDefaults, ReplacesTheActionsOfConflicts) {
  struct Case {
    const char *what;
    eTouch touch;
    std::int32_t sizeDefault, doubleDefault;
    std::uint16_t flags;
    double srcAge, destAge;
    std::uint16_t action;
  } cases[] = {
      {"keep newer, source newer", kSync, kKeepNewer, kNoDefault, kForward | kSizeDifference, 0, -10, kForward},
      {"keep newer, destination newer", kSync, kKeepNewer, kNoDefault, kForward | kSizeDifference, -10, 0, kBackward},
      {"skip", kBackup, kDefaultSkip, kNoDefault, kForward | kSizeDifference, 0, -10, kSkip},
      {"none", kBackup, kNoDefault, kDefaultSkip, kForward | kSizeDifference, 0, -10, kForward},
      {"double default wins", kSync, kDefaultForward, kDefaultBackward,
       kForward | kSizeDifference | kDoubleModification, 0, -10, kBackward},
      {"no conflict untouched", kSync, kDefaultSkip, kDefaultSkip, kForward, 0, -10, kForward},
      {"too long", kSync, kNoDefault, kNoDefault, kBackward | kPathTooLong, -10, 0, kSkip},
      {"backup never copies backward", kBackup, kDefaultBackward, kNoDefault, kForward | kSizeDifference, 0, -10,
       kSkip},
      {"restore never copies forward", kRestore, kNoDefault, kDefaultForward, kBackward | kDoubleModification, -10,
       0, kSkip},
  };
  for (const Case &c : cases) {
    cCompareOptions o = Options(c.touch);
    o.RunSizeDifferencesDefault = c.sizeDefault;
    o.RunDoubleModificationsDefault = c.doubleDefault;
    // Compare pairs whose stamps differ copy their content, as the comparison marks them.
    const std::uint16_t flags = c.flags | kCopyContent;
    // A single-candidate list, so list[0] is the pair under test.
    cCandidateList list{Candidate(flags, c.srcAge, c.destAge)};
    ResolveDefaults(list, o, false);
    EXPECT_EQ(list[0].action(), c.action) << c.what;
    // Only the action bits may change; conflict flags and kCopyContent come back as they went in.
    EXPECT_EQ(list[0].Flags & ~kActionMask, flags & ~kActionMask) << c.what;
  }
  cCompareOptions o = Options(kSync);
  o.RunSizeDifferencesDefault = kDefaultSkip;
  cCandidateList list{Candidate(kForward | kSizeDifference, 0, -10)};
  // With the third argument true, the skip default is not applied and the candidate keeps its
  // forward action.
  ResolveDefaults(list, o, true);
  EXPECT_EQ(list[0].action(), kForward);
}

}  // namespace
}  // namespace pelmar
