/*
 * Checks that reading line by line agrees with reading whole texts. cUtf16LineSplitter is fed bare
 * UTF-16 bytes in pieces through Feed, then closed with Finish, and its lines are compared with
 * DecodeLines of the same bytes behind a mark. ForEachTextLine on real files, in every encoding
 * and including UTF-16 files larger than one piece, must give the lines ReadTextFile gives. It
 * must also fail for a missing path and for a directory.
 */
#include "settings/textlinestream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/errorcodes.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

// Unlike the codec test's helper, this one writes no mark, because the splitter receives bare code
// units. The test adds the mark only to the whole-text reference.
QByteArray Utf16(const QString &text, bool bigEndian) {
  QByteArray bytes;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const char high = char(u >> 8), low = char(u & 0xFF);
    bytes.append(bigEndian ? high : low);
    bytes.append(bigEndian ? low : high);
  }
  return bytes;
}

// Feeds `bytes` in pieces ending at each offset in `cuts`, which must not fall and must stay
// within the size, then feeds the rest, then calls Finish so a last line without an end is
// delivered. For example, cuts {3, 3} give the pieces [0,3), an empty one and [3,end).
QStringList Split(cUtf16LineSplitter &splitter, const QByteArray &bytes, const QList<qsizetype> &cuts) {
  QStringList lines;
  // Each view is turned into a QString at once rather than kept.
  const auto line = [&lines](QStringView l) { lines << l.toString(); };
  qsizetype from = 0;
  for (qsizetype cut : cuts) {
    splitter.Feed(QByteArrayView(bytes).sliced(from, cut - from), line);
    from = cut;
  }
  splitter.Feed(QByteArrayView(bytes).sliced(from), line);
  splitter.Finish(line);
  return lines;
}

// Cut anywhere, once or twice, the pieces give the lines of the whole text.
TEST(Utf16LineSplitter, PiecesCutAnywhereGiveTheLinesOfTheWhole) {
  const QString texts[] = {
      QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("\r\n\r\n\n\rx\r"), QStringLiteral("\u00e9t\u00e9\r\n\U0001F600\r\n"),
      QStringLiteral("no end"), QString(), QStringLiteral("\r"), QStringLiteral("ab\r\r\ncd\n\n"),
  };
  for (bool bigEndian : {false, true}) {
    for (const QString &text : texts) {
      for (const QByteArray &bytes : {Utf16(text, bigEndian), Utf16(text, bigEndian) + 'z'}) {  // an odd last byte is dropped
        const QByteArray whole = (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + bytes;
        // The codec's reading of the marked whole text is the reference, so the splitter must
        // agree with DecodeLines in every case.
        const QStringList expected = DecodeLines(whole);
        // Every pair of cut points is tried, equal ones and cuts at 0 or at the end included. That
        // splits a code unit's two bytes, a surrogate pair and a CR LF across pieces.
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
          for (qsizetype second = first; second <= bytes.size(); ++second) {
            // A fresh splitter for each run, so no state from an earlier run carries over.
            cUtf16LineSplitter splitter(bigEndian);
            // ASSERT stops at the first mismatch instead of reporting the same fault for every
            // later pair of cuts.
            ASSERT_EQ(Split(splitter, bytes, {first, second}), expected)
                << (bigEndian ? "BE " : "LE ") << text.toStdString() << " cut at " << first << ", " << second;
          }
        }
      }
    }
  }
}

TEST(TextLineStream, FilesGiveTheLinesOfReadTextFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A UTF-16 file over several pieces, with a CR LF across the first piece's end and a line
  // running across the second's.
  const QString big = QString(32766, u'x') + QStringLiteral("\r\n") + QString(40000, QChar(0xE9)) + QStringLiteral("\n") +
                      QString(30000, u'y') + QStringLiteral("\rend");
  const QString sample = QStringLiteral("Pelmar 6 Profile\r\nC:\\Daten\\\u00e9\u20ac\u00fc\r\nlast");
  // Besides the large files, the edges are a single odd byte, a mark with no text after it, and no
  // bytes at all.
  const struct {
    const char *name;
    QByteArray bytes;
  } files[] = {
      {"big utf16le", QByteArray("\xFF\xFE") + Utf16(big, false)},
      {"big utf16be", QByteArray("\xFE\xFF") + Utf16(big, true)},
      {"utf8", sample.toUtf8()},
      {"utf8 bom", QByteArray("\xEF\xBB\xBF") + sample.toUtf8()},
      {"cp1252", EncodeWindows1252(sample)},
      {"one byte", QByteArray("q")},
      {"mark only", QByteArray("\xFF\xFE")},
      {"empty", QByteArray()},
  };
  for (const auto &f : files) {
    SCOPED_TRACE(f.name);
    const QString path = dir.filePath(f.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.bytes);
    file.close();
    QStringList lines;
    // The callback only collects; ForEachTextLine has to detect the encoding itself, as
    // ReadTextFile does.
    ASSERT_TRUE(ForEachTextLine(path, [&lines](QStringView l) { lines << l.toString(); }).ok());
    const cResult<QStringList> whole = ReadTextFile(path);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(lines, *whole);
  }
  // A missing file reports the file-not-found code, while a directory only has to fail.
  EXPECT_EQ(ForEachTextLine(dir.filePath("missing"), [](QStringView) {}).code, win::kFileNotFound);
  EXPECT_FALSE(ForEachTextLine(dir.path(), [](QStringView) {}).ok());
}

}  // namespace
}  // namespace pelmar
