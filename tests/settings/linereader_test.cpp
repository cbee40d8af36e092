/*
 * Checks cLineReader, which reads typed values one line at a time from a list of lines, and how it
 * pairs with cLineWriter for command lists and check values. The tests fix its parsing rules: a
 * malformed integer, or one beyond 32 bits, gives 0. A read past the last line leaves its target
 * unchanged, and a list count larger than the remaining lines reads only what exists. A marker
 * line is consumed whether it matches or not.
 */
#include <gtest/gtest.h>

#include "settings/linereader.h"
#include "settings/linewriter.h"

namespace pelmar {
namespace {

TEST(LineReader, IntegersAndBooleans) {
  struct Row { const char *line; std::int32_t value; };
  // Blanks around a number are allowed (" 42 " gives 42). Trailing text, hex notation and
  // 2147483648, one past the 32-bit maximum, all give 0 rather than a partial or wrapped value.
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in int
  // and cannot be negated there.
  const Row rows[] = {{"0", 0},        {"17", 17},         {"-5", -5},     {" 42 ", 42},
                      {"abc", 0},      {"", 0},            {"12x", 0},     {"2147483647", 2147483647},
                      {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"0x10", 0}};
  for (const Row &row : rows) {
    // Each row is given twice, so Bool parses the same text; the flag is true exactly when the
    // integer reading is nonzero.
    cLineReader reader({row.line, row.line});
    // Starting at 99 proves that bad input writes 0 rather than keeping the old value, unlike the
    // past-the-end case below.
    std::int32_t value = 99;
    bool flag = false;
    reader.Int(value);
    reader.Bool(flag);
    EXPECT_EQ(value, row.value) << row.line;
    EXPECT_EQ(flag, row.value != 0) << row.line;
  }
}

TEST(LineReader, PastTheEndKeepsEveryValue) {
  cLineReader reader({});
  QString text = "keep";
  std::int32_t number = 7;
  bool flag = true;
  TMyTntStringList list;
  list.Add("entry");
  QList<std::int32_t> numbers{1};
  std::uint64_t check = 5;
  // With no lines, every call finds nothing. Each target keeps its prior value, and Marker reports
  // false instead of matching.
  reader.String(text), reader.Int(number), reader.Bool(flag), reader.List(list);
  reader.IntList(numbers), reader.Commands(list), reader.Scrambled(text), reader.CheckValue(check);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(number, 7);
  EXPECT_TRUE(flag);
  EXPECT_EQ(list.ToStringList(), QStringList{"entry"});
  EXPECT_EQ(numbers, QList<std::int32_t>{1});
  EXPECT_EQ(check, 5u);
  EXPECT_FALSE(reader.Marker("Pelmar 6.2 Extra Data"));
}

TEST(LineReader, ListCountBeyondTheFileReadsWhatExists) {
  // The count 5 exceeds the two lines after it, so only "b" and "a" are read. The list made with
  // true comes out as a, b, and "old" is gone, so reading replaces the contents.
  cLineReader reader({"5", "b", "a"});
  TMyTntStringList list(true);
  list.Add("old");
  reader.List(list);
  EXPECT_EQ(list.ToStringList(), (QStringList{"a", "b"}));
  // A negative count reads no entries but still empties the list. Position 1 shows that only the
  // count line was taken, leaving "x" unread.
  cLineReader negative({"-3", "x"});
  QList<std::int32_t> numbers{1, 2};
  negative.IntList(numbers);
  EXPECT_TRUE(numbers.isEmpty());
  EXPECT_EQ(negative.Position(), 1);
}

TEST(LineReader, CommandListEntries) {
  // Count 6 covers the six lines after it. A line starting with * gives an entry with an empty
  // string and the number after the star as its object. A non-numeric or 300-digit number gives 0,
  // and "*0012" gives 12.
  cLineReader reader({"6", "*5", "backup.sh --all", "", "*x", "*" + QString(300, '1'), "*0012"});
  TMyTntStringList list;
  reader.Commands(list);
  ASSERT_EQ(list.Count(), 5);  // the empty line counts but adds nothing
  EXPECT_EQ(list[0], QString());
  EXPECT_EQ(list.Objects(0), 5);
  EXPECT_EQ(list[1], "backup.sh --all");
  EXPECT_EQ(list.Objects(1), 0);
  EXPECT_EQ(list[2], QString());
  EXPECT_EQ(list.Objects(2), 0);  // not a number
  EXPECT_EQ(list.Objects(3), 0);  // 259 digits are not a 32-bit number
  EXPECT_EQ(list.Objects(4), 12);
  cLineWriter writer;
  writer.Commands(list);
  // The writer emits the real count 5 and writes each number entry as "*n" in normal form, so "*x"
  // becomes "*0" and "*0012" becomes "*12".
  EXPECT_EQ(writer.Lines(), (QStringList{"5", "*5", "backup.sh --all", "*0", "*0", "*12"}));
}

TEST(LineReader, CheckValueForms) {
  struct Row { const char *line; std::uint64_t value; };
  // Only four groups of four hex digits with single spaces between them are accepted, in either
  // letter case. No spaces, trailing blanks, dashes, a non-hex digit, a sign or an empty line all
  // give 0, overwriting the starting 77.
  const Row rows[] = {{"0123 4567 89AB CDEF", 0x0123456789ABCDEFull},
                      {"ffff ffff ffff ffff", ~0ull},
                      {"0123456789ABCDEF", 0},
                      {"0123456789ABCDEF   ", 0},
                      {"0123-4567-89AB-CDEF", 0},
                      {"0123 4567 89AB CDEG", 0},
                      {"+123 4567 89AB CDEF", 0},
                      {"", 0}};
  for (const Row &row : rows) {
    cLineReader reader({row.line});
    std::uint64_t value = 77;
    reader.CheckValue(value);
    EXPECT_EQ(value, row.value) << row.line;
  }
  EXPECT_EQ(cLineWriter::CheckValueText(0x0123456789ABCDEFull), "0123 4567 89AB CDEF");
  EXPECT_EQ(cLineWriter::CheckValueText(0), "0000 0000 0000 0000");
}

TEST(LineReader, MarkersConsumeTheirLine) {
  // Block compares the current line with its text and consumes the line either way. The 6.2 check
  // eats "junk", so the 6.3 check meets its own line and the reader ends.
  cLineReader reader({"Pelmar 6.1 Extra Data", "junk", "Pelmar 6.3 Extra Data"});
  EXPECT_TRUE(reader.Block("Pelmar 6.1 Extra Data"));
  EXPECT_FALSE(reader.Block("Pelmar 6.2 Extra Data"));
  EXPECT_TRUE(reader.Block("Pelmar 6.3 Extra Data"));
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace pelmar
