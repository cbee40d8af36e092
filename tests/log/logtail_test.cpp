// Reading a log from its end: the lines come out as the whole file's lines in reverse, whatever
// the size of the pieces read and wherever a piece ends (inside a CR LF, inside a surrogate
// pair, inside a long line); the summary of the last run read that way is the one of the
// whole log.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "log/logmail.h"
#include "log/logtail.h"
#include "logtestutil.h"
#include "platform/errorcodes.h"
#include "settings/textcodec.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::WriteBytes;

QByteArray Utf16(const QString &text, bool bigEndian) {
  QByteArray bytes = bigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
  for (QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
    bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
  }
  return bytes;
}

QStringList ReadBackwards(const QString &path, qint64 pieceBytes, cError *error = nullptr) {
  cLogTailReader reader(path, pieceBytes);
  if (cError e = reader.Open()) {
    if (error) *error = e;
    return {QStringLiteral("<not opened>")};
  }
  QStringList lines;
  QString line;
  while (reader.Previous(line)) lines.prepend(line);
  if (error) *error = reader.error();
  return lines;
}

TEST(LogTail, LinesFromTheEndAreTheFilesLinesInEveryPieceSize) {
  const QString longLine(70000, u'x');
  const QString pair = QString::fromUtf16(u"\U0001F600");  // a surrogate pair
  const std::vector<std::pair<const char *, QString>> texts = {
      {"empty", QString()},
      {"one line without an end", QStringLiteral("abc")},
      {"one line end only", QStringLiteral("\r\n")},
      {"a lone LF", QStringLiteral("\n")},
      {"CR LF lines", QStringLiteral("first\r\nsecond\r\nthird\r\n")},
      {"last line without an end", QStringLiteral("first\r\nsecond")},
      {"empty lines and mixed ends", QStringLiteral("\r\n\r\na\rb\nc\r\r\n\n\rd\r\n\r\n")},
      {"a CR before a CR LF", QStringLiteral("x\r\r\n")},
      {"starts with a line end", QStringLiteral("\nx\r\n")},
      {"surrogate pairs and a lone surrogate", QStringLiteral("a") + pair + QStringLiteral("\r\n") + pair +
                                                   QChar(0xD800) + QStringLiteral("\r\nz")},
      {"a line longer than any piece", QStringLiteral("head\r\n") + longLine + QStringLiteral("\r\ntail\r\n")},
  };
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("log.txt"));
  for (const auto &[name, text] : texts) {
    for (const bool bigEndian : {false, true}) {
      WriteBytes(path, Utf16(text, bigEndian));
      for (const qint64 piece : {qint64(1), qint64(2), qint64(6), qint64(64), cLogTailReader::kPieceBytes}) {
        SCOPED_TRACE(std::string(name) + (bigEndian ? ", big-endian" : ", little-endian") + ", pieces of " +
                     std::to_string(piece));
        cError error;
        EXPECT_EQ(ReadBackwards(path, piece, &error), SplitLines(text));
        EXPECT_FALSE(error);
      }
    }
  }
}

TEST(LogTail, OddLastByteAndEightBitLogs) {
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("log.txt"));
  // An odd last byte is no code unit, as when the whole log is decoded.
  WriteBytes(path, Utf16(QStringLiteral("a\r\nb"), false) + "\x41");
  EXPECT_EQ(ReadBackwards(path, 2), (QStringList{"a", "b"}));
  // Logs without a UTF-16 mark are decoded whole by the usual rules.
  const std::vector<QByteArray> eightBit = {QByteArray("caf\xc3\xa9\r\nx\n"), QByteArray("caf\xe9\r\nx"),
                                            QByteArray("\xef\xbb\xbf" "a\r\n\r\nb"), QByteArray("\xff")};
  for (const QByteArray &bytes : eightBit) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadBackwards(path, 2), DecodeLines(bytes));
  }
}

TEST(LogTail, ALogMissingOrShortenedWhileReadIsAnError) {
  test::cTestDir dir;
  cError error;
  EXPECT_EQ(ReadBackwards(dir.file(QStringLiteral("none.txt")), 64, &error), QStringList{"<not opened>"});
  EXPECT_TRUE(error);

  const QString path = dir.file(QStringLiteral("log.txt"));
  WriteBytes(path, Utf16(QStringLiteral("first\r\nsecond\r\nthird\r\n"), false));
  cLogTailReader reader(path, 8);
  ASSERT_FALSE(reader.Open());
  QString line;
  ASSERT_TRUE(reader.Previous(line));
  EXPECT_EQ(line, "third");
  ASSERT_TRUE(QFile::resize(path, 6));
  while (reader.Previous(line)) {
  }
  EXPECT_TRUE(reader.error());
  EXPECT_EQ(reader.error().code, win::kReadFault);
}

// The summary read from the end is the whole log's, for logs whose last run has a summary, has
// none, or follows runs with one, and a summary whose rows cross the pieces read.
TEST(LogTail, SummaryFromTheEndIsTheWholeLogsSummary) {
  const auto row = [](const char *label, const char *value) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(label), 40).arg(QString::fromLatin1(value), 10);
  };
  QStringList filler;
  for (int i = 0; i < 3000; ++i)
    filler << QStringLiteral("  Copied forward                          /home/anna/file%1.txt").arg(i);
  const QStringList older = QStringList{"--- BEGIN --- 46000 ---", "Summary:", row("Errors", "7"), "--- END ---", ""};
  const QStringList last = QStringList{"--- BEGIN --- 46001 ---"} + filler +
                           QStringList{"Summary:", row("Files copied", "3,000"), row("Errors", "0"),
                                       "Sunday, 13/12/2026 06:00:00", "--- END ---"};
  const std::vector<std::pair<const char *, QStringList>> logs = {
      {"two runs", older + last},
      {"the last run cut short", older + last.mid(0, 1 + filler.size())},
      {"summary rows at the very end", QStringList{"Summary:", row("Errors", "1")}},
      {"a counter line before the summary is not part of it", QStringList{row("Errors", "2"), "Summary:"}},
      {"no summary", filler},
  };
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("log.txt"));
  for (const auto &[name, lines] : logs) {
    WriteBytes(path, EncodeLines(lines));
    const QStringList whole = LastRunSummary(lines);
    for (const qint64 piece : {qint64(30), qint64(4096), cLogTailReader::kPieceBytes}) {
      SCOPED_TRACE(std::string(name) + ", pieces of " + std::to_string(piece));
      const cResult<QStringList> fromEnd = LastRunSummaryOfLog(path, piece);
      ASSERT_TRUE(fromEnd.ok());
      EXPECT_EQ(*fromEnd, whole);
    }
  }
  EXPECT_EQ(LastRunSummary(older + last), (QStringList{"Summary:", row("Files copied", "3,000"), row("Errors", "0")}));
  EXPECT_EQ(LastRunSummary(older + last.mid(0, 1 + filler.size())), QStringList());
  EXPECT_FALSE(LastRunSummaryOfLog(dir.file(QStringLiteral("none.txt"))).ok());
}

}  // namespace
}  // namespace pelmar
