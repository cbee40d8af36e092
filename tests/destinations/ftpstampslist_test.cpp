// The stamps list file: bytes as written, read back by an independent reader, and the reading
// of damaged lists.
#include "destinations/ftpstampslist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/filetime.h"

namespace pelmar {
namespace {

// Decodes UTF-16LE with a byte-order mark and CR LF line ends without the program's codec.
QStringList IndependentRead(const QByteArray &bytes) {
  // Every list must begin with the byte-order mark FF FE; the loop below then joins each following
  // pair of bytes into one UTF-16 code unit, low byte first, and its bound i + 1 < size drops an
  // odd trailing byte.
  EXPECT_GE(bytes.size(), 2);
  EXPECT_EQ(std::uint8_t(bytes[0]), 0xFF);
  EXPECT_EQ(std::uint8_t(bytes[1]), 0xFE);
  QString text;
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
    text += QChar(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
  // The last line ends with CR LF as well, so split leaves an empty final element, which
  // removeLast drops: for "2\r\n" the split gives {"2", ""} and the result is {"2"}.
  EXPECT_TRUE(text.endsWith(u"\r\n"));
  QStringList lines = text.split(QStringLiteral("\r\n"));
  lines.removeLast();
  return lines;
}

// Builds list bytes for the damage cases: FF FE, then each code unit low byte first; an empty text
// gives only the two mark bytes.
QByteArray Utf16(const QString &text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
  return bytes;
}

TEST(FtpStampsList, WrittenBytesReadByAnIndependentReader) {
  QTemporaryDir dir;
  cFtpStampsList list;
  // The added offset makes the low 32 bits differ from a plain field value, so both halves of the
  // split stamp are checked on the way back.
  const std::uint64_t stamp = FileTimeFromFields(QDate(2026, 12, 13), QTime(5, 50, 1)) + 1234567;
  list.Put({u"/docs/"_qs, u"sub/deeper/"_qs, u"Käse.txt"_qs, stamp});
  // An empty subfolder and a stamp whose high half is all ones: the text gives its low half as 1
  // and its high half 0xFFFFFFFF as the signed -1.
  list.Put({u"/"_qs, QString(), u"top"_qs, 0xFFFFFFFF00000001ULL});
  const QString path = dir.filePath(u"p.pel.ftp"_qs);
  ASSERT_EQ(list.WriteFile(path), 0u);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = IndependentRead(f.readAll());
  // The count of entries comes first, then five lines per entry: folder, subfolder and name with
  // slashes turned into backslashes, then the stamp's low and high 32-bit halves as signed
  // decimals.
  const QStringList expected = {
      u"2"_qs,
      u"\\docs\\"_qs, u"sub\\deeper\\"_qs, u"Käse.txt"_qs,
      QString::number(std::int32_t(std::uint32_t(stamp))), QString::number(std::int32_t(stamp >> 32)),
      u"\\"_qs, QString(), u"top"_qs, u"1"_qs, u"-1"_qs,
  };
  EXPECT_EQ(lines, expected);

  cFtpStampsList back;
  ASSERT_EQ(back.ReadFile(path), 0u);
  ASSERT_EQ(back.Entries().size(), 2u);
  const cFtpStamp *e = back.Find(u"/docs/"_qs, u"sub/deeper/"_qs, u"Käse.txt"_qs);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Stamp, stamp);
  // FindByRelative matches the subfolder and name joined, so only the exact relative path finds
  // the entry, and a shorter one gives null.
  EXPECT_EQ(back.FindByRelative(u"/docs/"_qs, u"sub/deeper/Käse.txt"_qs), e);
  EXPECT_EQ(back.FindByRelative(u"/docs/"_qs, u"sub/Käse.txt"_qs), nullptr);
  EXPECT_EQ(back.Find(u"/"_qs, QString(), u"top"_qs)->Stamp, 0xFFFFFFFF00000001ULL);
}

TEST(FtpStampsList, PutReplacesAndRemoveForgets) {
  cFtpStampsList list;
  list.Put({u"/d/"_qs, QString(), u"a"_qs, 1});
  list.Put({u"/d/"_qs, QString(), u"a"_qs, 2});
  // The names differ only in case, so Put keeps both: two entries remain, and the replaced "a"
  // carries the later stamp 2.
  list.Put({u"/d/"_qs, QString(), u"A"_qs, 3});  // another file on a case-sensitive server
  ASSERT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Find(u"/d/"_qs, QString(), u"a"_qs)->Stamp, 2u);
  // Remove reports whether an entry went: true the first time, false once it is gone.
  EXPECT_TRUE(list.Remove(u"/d/"_qs, QString(), u"a"_qs));
  EXPECT_FALSE(list.Remove(u"/d/"_qs, QString(), u"a"_qs));
  EXPECT_EQ(list.Entries().size(), 1u);
}

// A count above the complete entries gives 12401 and keeps the complete ones; a count that is
// negative or not a number gives 0 and no entries; a stamp that is not a number still keeps its
// entry.
TEST(FtpStampsList, DamagedLists) {
  const struct {
    const char *Name;
    QString Text;
    std::uint32_t Code;
    std::size_t Entries;
  } cases[] = {
      {"three announced, two complete", u"3\r\n\\a\\\r\n\r\nx\r\n1\r\n0\r\n\\a\\\r\n\r\ny\r\n2\r\n0\r\n\\a\\\r\nz\r\n"_qs, 12401, 2},
      {"huge count is only a claim", u"2000000000\r\n\\a\\\r\n\r\nx\r\n1\r\n0\r\n"_qs, 12401, 1},
      {"negative count", u"-5\r\n\\a\\\r\n\r\nx\r\n1\r\n0\r\n"_qs, 0, 0},
      {"count not a number", u"many\r\n\\a\\\r\n\r\nx\r\n1\r\n0\r\n"_qs, 0, 0},
      {"stamp not a number", u"1\r\n\\a\\\r\n\r\nx\r\nlow\r\nhigh\r\n"_qs, 0, 1},
      {"empty file", QString(), 0, 0},
  };
  QTemporaryDir dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = dir.filePath(u"l.ftp"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Utf16(c.Text));
    f.close();
    cFtpStampsList list;
    EXPECT_EQ(list.ReadFile(path), c.Code);
    EXPECT_EQ(list.Entries().size(), c.Entries);
  }
  cFtpStampsList list;
  // A list file that does not exist reads as 2 and leaves the list empty.
  EXPECT_EQ(list.ReadFile(dir.filePath(u"none.ftp"_qs)), 2u);
  EXPECT_TRUE(list.Entries().empty());
  cFtpStampsList numbers;
  // FromLines parses the lines directly: stamp lines that are not numbers give a stamp of 0, and
  // the backslash folder comes back as /a/.
  numbers.FromLines({u"1"_qs, u"\\a\\"_qs, QString(), u"x"_qs, u"low"_qs, u"high"_qs});
  EXPECT_EQ(numbers.Entries()[0].Stamp, 0u);
  EXPECT_EQ(numbers.Entries()[0].Folder, u"/a/");
}

}  // namespace
}  // namespace pelmar
