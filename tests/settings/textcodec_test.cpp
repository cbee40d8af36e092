/*
 * Checks the text codec against tables of rows. Detection must pick UTF-16 in either byte order by
 * its mark and UTF-8 with or without a mark, and fall back to Windows-1252 for bytes that are not
 * valid UTF-8. Every detected encoding must decode to the same lines. SplitLines must break at CR,
 * LF and CR LF alike, and EncodeLines must write UTF-16 that DecodeLines reads back. The
 * Windows-1252 encoder must report characters it cannot hold, and every single byte must survive a
 * decode and encode.
 */
#include <gtest/gtest.h>

#include "settings/textcodec.h"

namespace pelmar {
namespace {

// Builds UTF-16 bytes of `text` behind a byte-order mark, one code unit at a time. Big-endian puts
// the high byte first, so the mark 0xFEFF becomes FE FF; little-endian gives FF FE.
QByteArray Utf16(const QString &text, bool bigEndian) {
  QByteArray bytes;
  auto put = [&](char16_t u) {
    if (bigEndian) { bytes.append(char(u >> 8)); bytes.append(char(u & 0xFF)); }
    else { bytes.append(char(u & 0xFF)); bytes.append(char(u >> 8)); }
  };
  put(0xFEFF);
  for (QChar c : text) put(c.unicode());
  return bytes;
}

// The sample mixes CR LF line ends, backslashes and characters beyond ASCII, one of them (the euro
// sign) outside Latin-1, so every encoding has to carry them. It ends without a line end, so the
// last line has none.
const QString kSample = QStringLiteral("Pelmar 6 Profile\r\nC:\\Daten\\\u00e9\u20ac\u00fc\r\nlast");

TEST(TextCodec, DetectsEveryEncodingAndDecodesTheSameLines) {
  const QStringList expected{"Pelmar 6 Profile", QStringLiteral("C:\\Daten\\\u00e9\u20ac\u00fc"), "last"};
  struct Row { const char *name; QByteArray bytes; eTextEncoding encoding; };
  const Row rows[] = {
      {"utf16le", Utf16(kSample, false), eTextEncoding::Utf16LE},
      {"utf16be", Utf16(kSample, true), eTextEncoding::Utf16BE},
      {"utf8 bom", QByteArray("\xEF\xBB\xBF") + kSample.toUtf8(), eTextEncoding::Utf8Bom},
      {"utf8", kSample.toUtf8(), eTextEncoding::Utf8},
      {"cp1252", EncodeWindows1252(kSample), eTextEncoding::Windows1252},
  };
  for (const Row &row : rows) {
    // Without the trace, a failure inside the loop would not show which encoding broke.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DetectEncoding(row.bytes), row.encoding);
    EXPECT_EQ(DecodeLines(row.bytes), expected);
  }
}

TEST(TextCodec, InvalidUtf8FallsBackToWindows1252) {
  struct Row { QByteArray bytes; QString text; };
  const Row rows[] = {
      {QByteArray("caf\xE9"), QStringLiteral("caf\u00e9")},              // lone Latin-1 byte
      {QByteArray("\xC0\xAF"), QStringLiteral("\u00c0\u00af")},          // overlong '/'
      {QByteArray("\xED\xA0\x80"), QStringLiteral("\u00ed\u00a0\u20ac")},  // encoded surrogate
      {QByteArray("\xE2\x82"), QStringLiteral("\u00e2\u201a")},          // cut short
      {QByteArray("\x81\x8D\x8F\x90\x9D"), QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
  };
  for (const Row &row : rows) {
    // The bytes are printed as hex because they may not print as readable text.
    EXPECT_EQ(DetectEncoding(row.bytes), eTextEncoding::Windows1252) << row.bytes.toHex().constData();
    EXPECT_EQ(DecodeText(row.bytes), row.text) << row.bytes.toHex().constData();
  }
  // A complete four-byte sequence is valid UTF-8, so sequence length alone does not cause the
  // fallback.
  EXPECT_EQ(DetectEncoding(QByteArray("\xF0\x9F\x98\x80")), eTextEncoding::Utf8);
}

TEST(TextCodec, SplitsAtEveryLineEnd) {
  struct Row { const char *text; QStringList lines; };
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb\n\n", {"a", "", "b", ""}},
      {"\r\n", {""}},
  };
  // The rows show that an empty text gives no lines and a final line end adds no empty line, while
  // CR CR, LF LF or LF followed by CR LF leave an empty line between.
  for (const Row &row : rows) EXPECT_EQ(SplitLines(QString::fromLatin1(row.text)), row.lines) << row.text;
}

TEST(TextCodec, WritesUtf16LeWithMarkAndCrLfAfterEveryLine) {
  const QByteArray bytes = EncodeLines({"A", QStringLiteral("\u20ac"), ""});
  // The total of 18 bytes is 2 for the mark plus 6, 6 and 4 for the three lines with their CR LF.
  // The length must be given because the literal holds zero bytes.
  EXPECT_EQ(bytes, QByteArray("\xFF\xFE" "A\0\r\0\n\0" "\xAC\x20\r\0\n\0" "\r\0\n\0", 18));
  // Code units outside the Basic Multilingual Plane and lone surrogates come back unchanged.
  QString odd = QStringLiteral("x\U0001F600y");
  odd.append(QChar(0xD800));
  EXPECT_EQ(DecodeLines(EncodeLines({odd, "z"})), (QStringList{odd, "z"}));
  // An empty list of lines comes back as an empty list.
  EXPECT_EQ(DecodeLines(EncodeLines({})), QStringList());
}

TEST(TextCodec, Windows1252EncodingReportsLoss) {
  bool lossless = false;
  EXPECT_EQ(EncodeWindows1252(QStringLiteral("\u20ac\u00ff"), &lossless), QByteArray("\x80\xFF"));
  EXPECT_TRUE(lossless);
  EXPECT_EQ(EncodeWindows1252(QStringLiteral("a\u0100"), &lossless), QByteArray("a?"));
  EXPECT_FALSE(lossless);
  // Every byte from 0 to 255, including those the fallback row above maps to control characters,
  // must survive decode then encode unchanged.
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(one)), one) << b;
  }
}

}  // namespace
}  // namespace pelmar
