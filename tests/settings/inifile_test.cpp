/*
 * Tests cIniFile, which parses a list of lines into sections and keys and writes changes back into
 * those lines. Lookups ignore case and surrounding blanks, and the first occurrence of a section
 * or key wins. Values are trimmed and one pair of matching quotes is removed. Integers may be
 * decimal or 0x hexadecimal, and writes keep every other line. Texts that would add lines or keys
 * are refused. Ini builds a file from UTF-8 text through SplitLines.
 */
#include <gtest/gtest.h>

#include "settings/inifile.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

cIniFile Ini(const char *text) {
  return cIniFile(SplitLines(QString::fromUtf8(text)));
}

// The entry before any section cannot be reached, even with an empty section name. An unbalanced
// quote is kept. A line starting with ';' is no entry. The repeated "showa" and the whole second
// "[program options]" section are ignored. Keys lists the entries in file order with their written
// case.
TEST(IniFile, SectionsAndKeysIgnoreCaseAndBlanksValuesAreTrimmedAndUnquoted) {
  const cIniFile ini = Ini(
      "stray=before any section\n"
      "[ Program Options ]\n"
      "  ShowA =  xdg-open  \n"
      "ShowB=\" %1 \"\n"
      "ShowC='x'\n"
      "OpenB=\"unbalanced\n"
      "; comment=not an entry\n"
      "Empty=\n"
      "showa=second is ignored\n"
      "[program options]\n"
      "Tooltips=0\n");
  EXPECT_EQ(ini.ReadString(u"program OPTIONS", u"showA", {}), QStringLiteral("xdg-open"));
  EXPECT_EQ(ini.ReadString(u"Program Options", u"ShowB", {}), QStringLiteral(" %1 "));
  EXPECT_EQ(ini.ReadString(u"Program Options", u"ShowC", {}), QStringLiteral("x"));
  EXPECT_EQ(ini.ReadString(u"Program Options", u"OpenB", {}), QStringLiteral("\"unbalanced"));
  EXPECT_EQ(ini.Value(u"Program Options", u"Empty"), QString());
  EXPECT_FALSE(ini.Value(u"Program Options", u"; comment").has_value());
  // The first of two equal sections is the one read.
  EXPECT_FALSE(ini.Value(u"Program Options", u"Tooltips").has_value());
  EXPECT_FALSE(ini.Value(u"", u"stray").has_value());
  EXPECT_EQ(ini.ReadString(u"Missing", u"x", QStringLiteral("def")), QStringLiteral("def"));
  EXPECT_EQ(ini.Keys(u"PROGRAM OPTIONS"),
            (QStringList{"ShowA", "ShowB", "ShowC", "OpenB", "Empty"}));
}

// Values are trimmed and unquoted before parsing. Values that overflow 32 bits, such as
// "2147483648" or "0x1FFFFFFFF", give the default, as do trailing junk and a bare "0x". For
// ReadBool, "2" reads as true and "0" as false.
TEST(IniFile, IntegersAreDecimalOrHexadecimalAndAnythingElseGivesTheDefault) {
  struct cCase {
    const char *value;
    std::int32_t expected;
  } const cases[] = {
      {"10", 10},          {"-7", -7},         {"0x0A", 10},      {"0X0a", 10},
      {"0xFFFFFFFF", -1},  {"abc", -1},        {"", -1},          {"12abc", -1},
      {"0x", -1},          {"0x1FFFFFFFF", -1}, {"0xG1", -1},     {"2147483648", -1},
      {"\"42\"", 42},      {" 5 ", 5},
  };
  for (const cCase &c : cases) {
    const cIniFile ini(QStringList{QStringLiteral("[Top Twelve]"),
                                   QStringLiteral("Index1=") + QString::fromUtf8(c.value)});
    EXPECT_EQ(ini.ReadInteger(u"Top Twelve", u"Index1", -1), c.expected) << c.value;
  }
  const cIniFile ini = Ini("[S]\nOn=2\nOff=0\nBad=yes\n");
  EXPECT_TRUE(ini.ReadBool(u"S", u"On", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"Off", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"Bad", true));
  EXPECT_FALSE(ini.ReadBool(u"S", u"Missing", false));
}

// Each value must come back exactly. Leading blanks, surrounding quotes, '=' and an empty value
// all survive a write followed by a fresh parse of Lines().
TEST(IniFile, WrittenValuesReadBackUnchanged) {
  const QString values[] = {QStringLiteral("plain"), QStringLiteral(" blanks "),
                            QStringLiteral("\"quoted\""), QStringLiteral("'single'"),
                            QStringLiteral("a=b"), QString(), QStringLiteral("\""),
                            QStringLiteral("Grüße € 世界")};
  cIniFile ini;
  int n = 0;
  for (const QString &value : values) ASSERT_TRUE(ini.WriteString(u"S", QString::number(++n), value));
  const cIniFile reread(ini.Lines());
  n = 0;
  for (const QString &value : values) EXPECT_EQ(reread.ReadString(u"S", QString::number(++n), {}), value);

  // The scrambled password is not stored as plain text. The check value is written as sixteen hex
  // digits in four blank-separated groups. ReadCheckValue gives 0 for an unreadable value and the
  // default only for a missing key.
  ASSERT_TRUE(ini.WriteScrambled(u"S", u"Password", QStringLiteral("pelso")));
  ASSERT_TRUE(ini.WriteCheckValue(u"S", u"Hash", 0x0123456789ABCDEFULL));
  const cIniFile again(ini.Lines());
  EXPECT_EQ(again.ReadScrambled(u"S", u"Password", {}), QStringLiteral("pelso"));
  EXPECT_NE(again.ReadString(u"S", u"Password", {}), QStringLiteral("pelso"));
  EXPECT_EQ(again.ReadString(u"S", u"Hash", {}), QStringLiteral("0123 4567 89AB CDEF"));
  EXPECT_EQ(again.ReadCheckValue(u"S", u"Hash", 7), 0x0123456789ABCDEFULL);
  EXPECT_EQ(again.ReadCheckValue(u"S", u"Password", 7), 0u);
  EXPECT_EQ(again.ReadCheckValue(u"S", u"Missing", 7), 7u);
}

// Only the first matching "x" is changed. A new key goes after the last entry of its section,
// before the blank line, and a new section is added at the end.
TEST(IniFile, WritingChangesTheFirstEntryAndKeepsEveryOtherLine) {
  cIniFile ini = Ini("; options\n[A]\nx=1\nX=2\n\n[B]\ny=3\n");
  ASSERT_TRUE(ini.WriteInteger(u"a", u" x ", 5));
  ASSERT_TRUE(ini.WriteInteger(u"A", u"new", 6));
  ASSERT_TRUE(ini.WriteInteger(u"C", u"z", 7));
  EXPECT_EQ(ini.Lines(), (QStringList{"; options", "[A]", "x=5", "X=2", "new=6", "", "[B]", "y=3",
                                      "[C]", "z=7"}));
  // Because keys ignore case, erasing "X" removes both "x=5" and "X=2".
  ini.EraseKey(u"A", u"X");
  EXPECT_EQ(ini.Lines(), (QStringList{"; options", "[A]", "new=6", "", "[B]", "y=3", "[C]", "z=7"}));
  // Erasing a section removes its header and its entries. The blank line before it belongs to
  // section A and stays.
  ini.EraseSection(u"b");
  EXPECT_EQ(ini.Lines(), (QStringList{"; options", "[A]", "new=6", "", "[C]", "z=7"}));
}

// Refused are line breaks (LF or CR) in a value, key or section name, and keys containing '=' or
// starting with '[' or ';'. Blank keys and section names with ']' are refused too. A refused write
// returns false and leaves every line unchanged.
TEST(IniFile, TextsThatWouldAddLinesOrKeysAreRefused) {
  cIniFile ini = Ini("[A]\nx=1\n");
  const QStringList before = ini.Lines();
  EXPECT_FALSE(ini.WriteString(u"A", u"x", QStringLiteral("1\n[Program Options]\nShowA=evil")));
  EXPECT_FALSE(ini.WriteString(u"A", u"x", QStringLiteral("cr\rhere")));
  EXPECT_FALSE(ini.WriteString(u"A", QStringLiteral("name\nShowA"), QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(u"A", u"a=b", QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(u"A", u"[x", QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(u"A", u";x", QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(u"A", u"  ", QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(u"A]", u"x", QStringLiteral("1")));
  EXPECT_FALSE(ini.WriteString(QStringLiteral("A\nB"), u"x", QStringLiteral("1")));
  EXPECT_EQ(ini.Lines(), before);
}

}  // namespace
}  // namespace pelmar
