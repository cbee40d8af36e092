#include <gtest/gtest.h>

#include "settings/passwordscramble.h"

namespace pelmar {
namespace {

TEST(PasswordScramble, ShiftFormula) {
  EXPECT_EQ(ScrambleShift(1), 73);
  EXPECT_EQ(ScrambleShift(2), 156);
  EXPECT_EQ(ScrambleShift(3), 277);
  EXPECT_LE(ScrambleShift(58), 65535);
  EXPECT_GT(ScrambleShift(59), 65535);
  EXPECT_EQ(ScrambleShift(124), 19 * 124 * 124 + 26 * 124 + 28);
}

TEST(PasswordScramble, StoredDigitsOfAKnownPassword) {
  // 'a' (97) + 73 = 170, 'b' (98) + 156 = 254; U+FFFE at position 2: (65534 + 156) mod 65535.
  EXPECT_EQ(ScrambleToDigits("ab"), QStringLiteral("0017000254"));
  EXPECT_EQ(ScrambleToDigits(QStringLiteral("a\uFFFE")), QStringLiteral("0017000155"));
  EXPECT_EQ(ScrambleToDigits(""), QString());
  EXPECT_EQ(UnscrambleDigits("0017000254"), QStringLiteral("ab"));
}

// Every class of code unit (ASCII, Latin-1, BMP, surrogates, the top unit below 0xFFFF) at
// every position up to the longest key, beyond the point where the shift exceeds 65535.
TEST(PasswordScramble, RoundTripOfEveryCodeUnitClassAtEveryPosition) {
  const char16_t units[] = {0x0000, 0x0001, 0x0041, 0x007F, 0x00E9, 0x00FF, 0x0100,
                            0x20AC, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000,
                            0xFEFF, 0xFFFD, 0xFFFE};
  for (char16_t unit : units) {
    const QString plain(150, QChar(unit));
    const QString scrambled = Scramble(plain);
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_EQ(Unscramble(scrambled), plain) << int(unit);
    const QString digits = ScrambleToDigits(plain);
    ASSERT_EQ(digits.size(), 5 * plain.size());
    for (QChar d : digits) ASSERT_TRUE(d.isDigit());
    EXPECT_EQ(UnscrambleDigits(digits), plain) << int(unit);
  }
}

TEST(PasswordScramble, StoredLineEdgeCases) {
  const QString digits = ScrambleToDigits("abc");
  EXPECT_EQ(UnscrambleDigits(digits + "123"), QStringLiteral("abc"));  // short rest ignored
  EXPECT_EQ(UnscrambleDigits("12"), QString());
  // A group that is not a number reads as 0 and so unscrambles to (0 - k(1)) mod 65535.
  EXPECT_EQ(UnscrambleDigits("xxxxx"), QString(QChar(char16_t(65535 - 73))));
  // Every stored value is in 0..65534: the largest five-digit number still gives a unit.
  EXPECT_EQ(UnscrambleDigits("99999").size(), 1);
}

}  // namespace
}  // namespace pelmar
