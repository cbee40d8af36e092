// Key bytes from texts and key files, the key hash and its text form.
#include <gtest/gtest.h>

#include "destinations/keymaterial.h"
#include "log/errordescription.h"

namespace pelmar {
namespace {

TEST(KeyMaterial, TextBecomesOneByteOrTwoBytesPerCharacter) {
  struct {
    QString text;
    const char *hex;
    int bits;
  } const cases[] = {
      {"abc", "616263", 24},
      {QString::fromUtf8("Schl\u00fcssel"), "5363686cfc7373656c", 72},  // U+00FC stays one byte
      {QString::fromUtf8("\u20ac"), "ac20", 16},                       // above U+00FF: UTF-16LE
      {QString::fromUtf8("a\u4e2d"), "61002d4e", 32},                  // one wide character: all wide
      {"", "", 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(KeyBytesFromText(c.text).toHex(), QByteArray(c.hex)) << c.text.toStdString();
    EXPECT_EQ(KeyTextBits(c.text), c.bits) << c.text.toStdString();
  }
  // Strengths 0, 1 and 2 need 16, 24 and 32 key bytes, which are 128, 192 and 256 bits.
  EXPECT_EQ(KeyBytesForStrength(0), 16);
  EXPECT_EQ(KeyBytesForStrength(1), 24);
  EXPECT_EQ(KeyBytesForStrength(2), 32);
}

// Each case is cut by KeyFileReadLimit before it is parsed, so the read limit is tested together
// with the parser. For a 16-byte text key the limit is 48 bytes: 47 line breaks plus "a" fill it,
// which leaves a one-character key that is too short.
TEST(KeyMaterial, KeyFileForms) {
  // FF FE at the start marks the text file as UTF-16LE.
  const QByteArray bom("\xff\xfe", 2);
  // Builds UTF-16LE without a BOM, low byte first. For example, U+20AC becomes AC 20.
  auto utf16 = [](const QString &text) {
    QByteArray bytes;
    for (QChar c : text) {
      bytes.append(char(c.unicode() & 0xFF));
      bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
  };
  // In binary form, CR, LF and NUL are kept as key bytes and only the first 16 bytes count. In the
  // UTF-16 case, CR LF is dropped and the first 8 characters "abcd€efg" give the 16 bytes.
  struct {
    const char *what;
    QByteArray content;
    bool binary;
    QByteArray key;
    QString text;
    std::uint32_t code;
  } const cases[] = {
      {"binary, longer than the key", QByteArray("\x00\x0a\x0d", 3) + QByteArray(20, 'k'), true,
       QByteArray("\x00\x0a\x0d", 3) + QByteArray(13, 'k'), "", 0},
      {"binary, too short", QByteArray(10, 'b'), true, QByteArray(10, 'b'), "", owncode::kKeyTooShort},
      {"8-bit text with line breaks", "0123\r\n4567\n89ab\r\ncdefXYZ", false, "0123456789abcdef", "0123456789abcdef",
       0},
      {"8-bit text, breaks beyond 3k bytes do not count", QByteArray(47, '\n') + "abcdefghijklmnop", false, "a",
       "a", owncode::kKeyTooShort},
      {"UTF-16 text with CR LF", bom + utf16(QString::fromUtf8("ab\r\ncd\u20acefgh")), false,
       utf16(QString::fromUtf8("abcd\u20acefg")), QString::fromUtf8("abcd\u20acefg"), 0},
      {"UTF-16 text, too short", bom + utf16("abc"), false, utf16("abc"), "abc", owncode::kKeyTooShort},
      {"empty file", "", false, "", "", owncode::kKeyTooShort},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const cKeyFileContent found = ParseKeyFile(c.content.left(KeyFileReadLimit(16, c.binary)), 16, c.binary);
    EXPECT_EQ(found.key.toHex(), c.key.toHex());
    EXPECT_EQ(found.text, c.text);
    EXPECT_EQ(found.code, c.code);
    // bitsRead counts what was read even when the key is too short. Ten bytes give 80 bits.
    EXPECT_EQ(found.bitsRead, 8 * c.key.size());
  }
}

// The hash depends on the bit count: only the first bits/8 characters of the text go into it.
TEST(KeyMaterial, HashOfTheKeyPartOfTheText) {
  struct {
    QString text;
    int bits;
    std::uint64_t hash;
  } const cases[] = {
      {"0123456789abcdef", 128, 0xFE5567E8D7695508ULL},
      {"0123456789abcdefXYZ", 128, 0xFE5567E8D7695508ULL},  // only the first 16 characters count
      {QString::fromUtf8("Schl\u00fcssel-12345678"), 128, 0x9D47B5C6D0CBC7F3ULL},
      // Wide: 8 characters, in Windows-1252 (the euro sign is 0x80, others become '?').
      {QString::fromUtf8("\u20ac\u4e2d\u20ac\u4e2d\u20ac\u4e2d\u20ac\u4e2d"), 128, 0x8020F4CAD1996D30ULL},
  };
  for (const auto &c : cases) EXPECT_EQ(KeyHash(c.text, c.bits), c.hash) << c.text.toStdString();
}

// The text form is four groups of four uppercase hex digits with spaces between them, so 16 + 3 =
// 19 characters. Parsing also accepts lowercase.
TEST(KeyMaterial, HashTextRoundTrip) {
  for (const std::uint64_t value : {0x0123456789ABCDEFULL, 0xFE5567E8D7695508ULL, 1ULL, ~0ULL}) {
    const QString text = KeyHashText(value);
    EXPECT_EQ(text.size(), 19);
    EXPECT_EQ(ParseKeyHashText(text), value) << text.toStdString();
    EXPECT_EQ(ParseKeyHashText(text.toLower()), value);
  }
  EXPECT_EQ(KeyHashText(0xFE5567E8D7695508ULL), "FE55 67E8 D769 5508");
  // Wrong length, a wrong separator, a non-hex digit or a sign all give 0. Because 0 marks
  // failure, it is not among the round-trip values.
  for (const char *bad : {"", "FE55 67E8 D769 550", "FE55 67E8 D769 55088", "FE55-67E8 D769 5508",
                          "FE55 67E8 D769 55G8", "+E55 67E8 D769 5508"})
    EXPECT_EQ(ParseKeyHashText(bad), 0u) << bad;
}

// Overwriting keeps the length and fills every byte or character with 0xAA.
TEST(KeyMaterial, WipeOverwritesOwnedStorage) {
  QByteArray bytes("secret key bytes");
  OverwriteBytes(bytes);
  // The 16 is the length of "secret key bytes".
  EXPECT_EQ(bytes, QByteArray(16, char(0xAA)));
  QString text("typed key");
  OverwriteText(text);
  EXPECT_EQ(text, QString(9, QChar(0xAA)));
  // A shared array is left to its other owner: overwriting it would copy the bytes first.
  QByteArray owner("shared secret");
  QByteArray other = owner;
  WipeBytes(other);
  EXPECT_TRUE(other.isEmpty());
  EXPECT_EQ(owner, QByteArray("shared secret"));
}

}  // namespace
}  // namespace pelmar
