#include <gtest/gtest.h>

#include <limits>

#include <QDir>

#include "log/logcutter.h"
#include "logtestutil.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::BeginDays;
using test::ReadBytes;
using test::ReadLogLines;
using test::RunBlock;
using test::Utf16Log;
using test::WriteBytes;

const QDate kToday(2026, 12, 13);

// The lines of a log with one block per day (days counted back from kToday).
QStringList LogOfDays(const QList<int> &daysAgo, int filler = 0) {
  QStringList lines;
  for (int ago : daysAgo) lines << RunBlock(kToday.addDays(-ago), filler);
  return lines;
}

QList<int> DayNumbers(const QList<int> &daysAgo) {
  QList<int> days;
  for (int ago : daysAgo) days << DayNumber(kToday.addDays(-ago));
  return days;
}

class LogCutterTest : public ::testing::Test {
 protected:
  QString path() const { return dir.file(QStringLiteral("run.log")); }
  test::cTestDir dir;
};

TEST_F(LogCutterTest, ByRunsKeepsTheLastBlocks) {
  const QStringList lines = LogOfDays({4, 3, 2, 1, 0});
  WriteBytes(path(), Utf16Log(lines));
  const cCutOutcome outcome = CutLogFile(path(), kLimitRuns, 3, kToday);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.blocksRemoved, 2);
  const QStringList kept = ReadLogLines(path());
  EXPECT_EQ(BeginDays(kept), DayNumbers({2, 1, 0}));
  // The copy starts at the BEGIN line of the first block kept and holds everything after it.
  EXPECT_EQ(kept, lines.mid(lines.indexOf(BeginLine(kToday.addDays(-2)))));
}

TEST_F(LogCutterTest, NothingToCutLeavesTheFileAsItWas) {
  struct Case {
    const char *name;
    QList<int> daysAgo;
    std::int32_t unit, value;
  };
  const Case cases[] = {
      {"three runs, three kept", {2, 1, 0}, kLimitRuns, 3},
      {"two runs, three kept", {1, 0}, kLimitRuns, 3},
      {"runs limit 0", {2, 1, 0}, kLimitRuns, 0},
      {"below the size", {2, 1, 0}, kLimitMegabytes, 1},
      {"all within the days", {2, 1, 0}, kLimitDays, 3},
      {"newest block too old", {10, 9}, kLimitDays, 3},
      {"unknown unit", {4, 3, 2, 1, 0}, 7, 1},
  };
  for (const Case &c : cases) {
    const QByteArray bytes = Utf16Log(LogOfDays(c.daysAgo));
    WriteBytes(path(), bytes);
    const cCutOutcome outcome = CutLogFile(path(), c.unit, c.value, kToday);
    EXPECT_TRUE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.blocksRemoved, 0) << c.name;
    EXPECT_EQ(ReadBytes(path()), bytes) << c.name;
  }
}

TEST_F(LogCutterTest, ByDaysKeepsTheBlocksOfTheLastDays) {
  WriteBytes(path(), Utf16Log(LogOfDays({10, 5, 2, 1, 0})));
  EXPECT_TRUE(CutLogFile(path(), kLimitDays, 3, kToday).ok);
  EXPECT_EQ(BeginDays(ReadLogLines(path())), DayNumbers({2, 1, 0}));
}

TEST_F(LogCutterTest, ByMegabytesKeepsTheBlocksBeyondTheExcess) {
  // Five blocks of about 300,000 bytes: the excess over 1 MiB is about 450,000 bytes, so the
  // first block that starts beyond it is the third.
  const QStringList lines = LogOfDays({4, 3, 2, 1, 0}, 150);
  const QByteArray bytes = Utf16Log(lines);
  ASSERT_GT(bytes.size() - 1048576, 300500);
  ASSERT_LT(bytes.size() - 1048576, 600000);
  WriteBytes(path(), bytes);
  const cCutOutcome outcome = CutLogFile(path(), kLimitMegabytes, 1, kToday);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(BeginDays(ReadLogLines(path())), DayNumbers({2, 1, 0}));
  EXPECT_LT(ReadBytes(path()).size(), 1048576);
}

TEST_F(LogCutterTest, AnAnsiLogIsCutIntoUtf16) {
  QStringList lines = LogOfDays({2, 1, 0});
  lines[3] += QStringLiteral(" \u00E4");
  QByteArray utf8 = lines.join(u'\n').toUtf8() + '\n';
  WriteBytes(path(), utf8);
  EXPECT_TRUE(CutLogFile(path(), kLimitRuns, 2, kToday).ok);
  const QStringList kept = ReadLogLines(path());
  EXPECT_EQ(BeginDays(kept), DayNumbers({1, 0}));
  EXPECT_EQ(kept, lines.mid(lines.indexOf(BeginLine(kToday.addDays(-1)))));

  // Bytes that are not UTF-8 are read as Windows-1252.
  QByteArray ansi;
  for (const QString &line : LogOfDays({1, 0})) ansi += line.toLatin1() + "\r\n";
  ansi.replace("Profile: ", "Profil\xE9: ");
  WriteBytes(path(), ansi);
  EXPECT_TRUE(CutLogFile(path(), kLimitRuns, 1, kToday).ok);
  const QStringList latin = ReadLogLines(path());
  ASSERT_GE(latin.size(), 2);
  EXPECT_EQ(latin[1], QStringLiteral("Profil\u00E9: /home/anna/job.pel"));

  // A UTF-16 log in big-endian order is read as such.
  QByteArray bigEndian("\xFE\xFF", 2);
  for (const QString &line : LogOfDays({2, 1, 0}))
    for (QChar c : line + QStringLiteral("\r\n")) bigEndian += char(c.unicode() >> 8), bigEndian += char(c.unicode() & 0xFF);
  WriteBytes(path(), bigEndian);
  EXPECT_TRUE(CutLogFile(path(), kLimitRuns, 1, kToday).ok);
  EXPECT_EQ(ReadLogLines(path()), RunBlock(kToday).mid(1));
}

TEST_F(LogCutterTest, AnUnreadableLogStaysByteForByte) {
  QByteArray truncated = Utf16Log(LogOfDays({4, 3, 2, 1, 0}));
  truncated.chop(1);  // cut in the middle of a character
  WriteBytes(path(), truncated);
  cCutOutcome outcome = CutLogFile(path(), kLimitRuns, 1, kToday);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.step, 1);
  EXPECT_EQ(outcome.code, win::kInvalidData);
  EXPECT_EQ(ReadBytes(path()), truncated);

  outcome = CutLogFile(dir.file(QStringLiteral("missing.log")), kLimitRuns, 1, kToday);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.step, 1);
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing.log"))));

  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("folder.log"))));
  outcome = CutLogFile(dir.file(QStringLiteral("folder.log")), kLimitRuns, 1, kToday);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.step, 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"run.log"});
}

// The program's own logs are cut as they are read, in pieces of 64 KiB: every line end of the
// log's rules, one of them split between two pieces, gives the lines a whole reading gives.
TEST_F(LogCutterTest, AUtf16LogIsCutPieceByPieceWithEveryLineEnd) {
  const QString separators[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"), QString(QChar(0)),
                                QString(QChar(0x2028))};
  QString text(32766, u'x');  // a first line whose CR ends the first piece and whose LF starts the second
  text += QStringLiteral("\r\n");
  QStringList expected;
  int separator = 0;
  for (const int ago : {3, 2, 1, 0}) {
    for (const QString &line : RunBlock(kToday.addDays(-ago), 40)) {
      text += line + separators[separator++ % 5];
      if (ago <= 1) expected << line;
    }
  }
  text += QStringLiteral("tail without an end");
  expected << QStringLiteral("tail without an end");
  expected.removeFirst();  // the empty line before the BEGIN line closes the block before
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  ASSERT_GT(bytes.size(), 4 * 65536);
  WriteBytes(path(), bytes);

  const cCutOutcome outcome = CutLogFile(path(), kLimitRuns, 2, kToday);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.blocksRemoved, 2);
  QByteArray want("\xFF\xFE", 2);
  for (const QString &line : expected) {
    const QString withEnd = line + QStringLiteral("\r\n");
    want.append(reinterpret_cast<const char *>(withEnd.utf16()), withEnd.size() * 2);
  }
  EXPECT_EQ(ReadBytes(path()), want);
}

TEST(LogRunBlocks, LineEndsOffsetsAndDayNumbers) {
  const QString begin = QStringLiteral("--- BEGIN --- 00007 ---");
  const QString text = QStringLiteral("a\rbb\ncc\r\nd") + QChar(0) + QStringLiteral("e") + QChar(0x2028) + begin +
                       QStringLiteral("\r\n--- BEGIN --- abcde ---\r\n--- BEGIN --- 00000\r\n") + begin + u'\n';
  const std::vector<cCutInfo> utf16 = FindRunBlocks(text, true);
  ASSERT_EQ(utf16.size(), 2u);
  EXPECT_EQ(utf16[0].LineIndex, 5);
  EXPECT_EQ(utf16[0].Offset, (3 + 4 + 4 + 3 + 3) * 2);  // a, bb, cc, d, e with two per line end
  EXPECT_EQ(utf16[0].Day, 7);
  EXPECT_EQ(utf16[1].LineIndex, 8);
  // In a log of another encoding U+2028 ends no line.
  const std::vector<cCutInfo> ansi = FindRunBlocks(text, false);
  ASSERT_EQ(ansi.size(), 1u);
  EXPECT_EQ(ansi[0].LineIndex, 7);
  EXPECT_EQ(ansi[0].Offset, 3 + 4 + 4 + 3 + (1 + 1 + begin.size() + 2) + (begin.size() + 2) + 21);
}

TEST(LogRunBlocks, ChoiceOfTheFirstBlockToKeep) {
  const std::vector<cCutInfo> blocks = {{0, 0, 100}, {5, 1000, 101}, {9, 2000, 105}, {13, 3000, 110}};
  struct Case {
    std::int32_t unit, value;
    std::int64_t size;
    int expected;
  };
  const Case cases[] = {
      {kLimitRuns, 3, 0, 1},           {kLimitRuns, 1, 0, 3},
      {kLimitRuns, 4, 0, 0},           {kLimitRuns, 0, 0, 0},
      {kLimitMegabytes, 1, 1048576 + 1500, 2}, {kLimitMegabytes, 1, 1048576 + 1000, 1},
      {kLimitMegabytes, 1, 1048576 + 3001, 0}, {kLimitMegabytes, 1, 1048576, 0},
      {kLimitDays, 6, 0, 2},           {kLimitDays, 1, 0, 3},
      {kLimitDays, 11, 0, 0},          {kLimitDays, 1, 0, 3},
      // A limit read from a profile may be any number: nothing is cut for a negative one.
      {kLimitRuns, -1, 0, 0},          {kLimitRuns, std::numeric_limits<std::int32_t>::min(), 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChooseFirstBlock(blocks, c.unit, c.value, c.size, 110), c.expected)
        << c.unit << " " << c.value << " " << c.size;
  EXPECT_EQ(ChooseFirstBlock(blocks, kLimitDays, 1, 0, 120), 0);  // newest older than the limit
}

}  // namespace
}  // namespace pelmar
