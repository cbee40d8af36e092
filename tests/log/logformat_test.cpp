/*
 * Tests the log's text helpers with fixed inputs and exact expected strings: escaping of unsafe
 * characters, abridging of long paths, the BEGIN, END and time-stamp lines, the column layout of
 * file lines, locale-aware sizes, template placeholders and the key table. The tests share no
 * state and can run in any order. Widths and lengths asserted here fix the layout of the lines the
 * log writes, so a change to a column or frame width shows up first in these expectations.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "log/logformat.h"
#include "logtestutil.h"
#include "log/logkeys.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

using test::LongFileLine;
using test::ShortFileLine;

TEST(LogEscape, ControlCharactersAndLoneSurrogatesAreEscaped) {
  struct Case {
    const char *name;
    QString in;
    QString out;
  };
  // One emoji outside the BMP, so the QString holds a high and a low surrogate, the case that must
  // not be escaped.
  const QString pair = QString::fromUtf16(u"\U0001F600");
  const Case cases[] = {
      {"plain", QStringLiteral("/home/anna/a b.txt"), QStringLiteral("/home/anna/a b.txt")},
      {"line feed", QStringLiteral("a\nb"), QStringLiteral("a\\u000Ab")},
      {"carriage return", QStringLiteral("a\rb"), QStringLiteral("a\\u000Db")},
      {"nul", QString(QChar(0)) + u'x', QStringLiteral("\\u0000x")},
      {"tab and delete", QStringLiteral("\t\x7f"), QStringLiteral("\\u0009\\u007F")},
      {"c1 next line", QString(QChar(0x85)), QStringLiteral("\\u0085")},
      {"line separator", QString(QChar(0x2028)), QStringLiteral("\\u2028")},
      {"pair kept", pair, pair},
      {"lone high", QString(QChar(0xD83D)) + u'a', QStringLiteral("\\uD83Da")},
      {"lone low", QString(QChar(0xDE00)), QStringLiteral("\\uDE00")},
      {"backslash stays", QStringLiteral("a\\b"), QStringLiteral("a\\b")},
  };
  for (const Case &c : cases) EXPECT_EQ(EscapeLogText(c.in), c.out) << c.name;
}

TEST(LogAbridge, KeepsHeadAndTailAroundThreeDots) {
  QString path;
  for (int i = 0; i < 120; ++i) path += QChar(u'a' + i % 26);
  // At width 100 the result is a 48-character head, "..." and a 49-character tail, which is 48 + 3
  // + 49 = 100.
  const QString abridged = AbridgePath(path, 100);
  ASSERT_EQ(abridged.size(), 100);
  EXPECT_EQ(abridged.left(48), path.left(48));
  EXPECT_EQ(abridged.mid(48, 3), QStringLiteral("..."));
  EXPECT_EQ(abridged.right(49), path.right(49));
  // A path already as long as the width comes back unchanged, so abridging starts only above the
  // width.
  EXPECT_EQ(AbridgePath(path.left(100), 100), path.left(100));
  // An odd width: head 23 - 2 = 21... (width div 2) - 2 and width - (width div 2) - 1.
  const QString odd = AbridgePath(path, 47);
  // With width 47 the head is 21 and the tail is 23, and 21 + 3 + 23 = 47.
  EXPECT_EQ(odd.size(), 47);
  EXPECT_EQ(odd.left(21), path.left(21));
  EXPECT_EQ(odd.right(23), path.right(23));
  // Widths out of range are clamped, never negative.
  EXPECT_EQ(AbridgePath(path, -3).size(), kMinAbridge);
}

TEST(LogAbridge, NeverSplitsASurrogatePair) {
  const QString emoji = QString::fromUtf16(u"\U0001F600");
  // Put a pair across the head cut (index 47/48) and, separately, across the tail cut.
  QString head = QString(47, u'x') + emoji + QString(71, u'y');
  // The tail of 49 starts at index 71, which is the pair's low surrogate.
  QString tail = QString(70, u'x') + emoji + QString(48, u'y');  // tail starts at 120 - 49 = 71
  // Both cuts fall inside a pair at once: the first pair straddles the head cut, the second sits
  // where the tail begins.
  QString both = QString(47, u'x') + emoji + QString(22, u'z') + emoji + QString(48, u'y');
  for (const QString &path : {head, tail, both}) {
    ASSERT_GT(path.size(), 100);
    const QString abridged = AbridgePath(path, 100);
    // Dropping a half pair may cost one character, so 99 is accepted beside the full 100.
    EXPECT_GE(abridged.size(), 99);
    EXPECT_LE(abridged.size(), 100);
    for (qsizetype i = 0; i < abridged.size(); ++i) {
      const QChar c = abridged[i];
      if (c.isHighSurrogate()) {
        EXPECT_TRUE(i + 1 < abridged.size() && abridged[i + 1].isLowSurrogate()) << i;
      }
      if (c.isLowSurrogate()) {
        EXPECT_TRUE(i > 0 && abridged[i - 1].isHighSurrogate()) << i;
      }
    }
    EXPECT_TRUE(abridged.contains(QStringLiteral("...")));
  }
}

TEST(LogFrame, BeginAndEndLinesHaveTheirExactForm) {
  const QDate day(2026, 12, 13);
  // Day 1 is 31 Dec 1899, so 9 Jan 1900 is day 10 and is written zero-padded to five digits.
  EXPECT_EQ(DayNumber(QDate(1899, 12, 31)), 1);
  EXPECT_EQ(DayNumber(day), 46369);
  const QString begin = BeginLine(day);
  EXPECT_EQ(begin.size(), kFrameLineLength);
  // The prefix is 20 characters and 129 dashes fill it to the frame length of 149; the END line is
  // 8 + 141 = 149 as well.
  EXPECT_EQ(begin, QStringLiteral("--- BEGIN --- 46369 ") + QString(129, u'-'));
  EXPECT_EQ(BeginLine(QDate(1900, 1, 9)).left(20), QStringLiteral("--- BEGIN --- 00010 "));
  EXPECT_EQ(EndLine().size(), kFrameLineLength);
  EXPECT_EQ(EndLine(), QStringLiteral("--- END ") + QString(141, u'-'));
}

TEST(LogFrame, StampLineHasTimeMillisecondsAndColons) {
  const QDateTime moment(QDate(2026, 12, 13), QTime(14, 5, 9, 7));
  // Hours, minutes and seconds are two digits, milliseconds three, each followed by a colon,
  // including the last.
  EXPECT_EQ(StampLine(moment, QLocale::c()), QStringLiteral("14:05:09:007:"));
  EXPECT_EQ(LongTimeFormat(QLocale::c()), QStringLiteral("HH:mm:ss"));
}

TEST(LogFileLines, ColumnsOfShortAndLongLines) {
  const cLogFileText file{QStringLiteral("/src/a.txt"), QStringLiteral("1,234"), QStringLiteral("13 Dec 2026"),
                          QStringLiteral("14:05:09")};
  const QString shortLine = ShortFileLine(u"File copied forward:", file.path, 30);
  // The label is padded to 39 columns after a two-space indent, and the path is padded to 30.
  EXPECT_EQ(shortLine, QStringLiteral("  File copied forward:") + QString(19, u' ') + u' ' +
                           QStringLiteral("/src/a.txt") + QString(20, u' '));
  const QString longLine = LongFileLine(u"File copied forward:", file, 30);
  EXPECT_EQ(longLine.size(), 2 + 39 + 1 + 30 + 2 + 14 + 2 + 15 + 2 + 12);
  EXPECT_TRUE(longLine.endsWith(QStringLiteral("           1,234      13 Dec 2026      14:05:09")));
  // The second label is right-aligned to the width of the first, 20 characters here, so "to:" gets
  // 17 leading spaces.
  EXPECT_EQ(SecondLabel(u"File copied forward:", u"to:"), QStringLiteral("                 to:"));
  // A label or a text longer than its column pushes the rest on; a long path is abridged.
  const QString label(45, u'L');
  const cLogFileText wide{QString(40, u'p'), QString(16, u'9'), QStringLiteral("d"), QStringLiteral("t")};
  // An overlong label and size push the later columns right instead of being cut, while the date
  // and time columns keep their own widths.
  EXPECT_EQ(LongFileLine(label, wide, 30), QStringLiteral("  ") + label + u' ' + AbridgePath(wide.path, 30) +
                                               QStringLiteral("  ") + wide.size + QStringLiteral("  ") +
                                               QString(14, u' ') + u'd' + QStringLiteral("  ") + QString(11, u' ') + u't');
  EXPECT_EQ(ShortFileLine(label, wide.path, 30), QStringLiteral("  ") + label + u' ' + AbridgePath(wide.path, 30));
}

// Sizes carry the locale's digits and groups, small ones too, whichever locale came before.
TEST(LogFileLines, SizesInTheLocalesDigitsAndGroups) {
  struct cCase {
    const char *locale;
    qint64 value;
  };
  const cCase cases[] = {{"en_US", 0},      {"en_US", 999},    {"en_US", 1000}, {"de_DE", 1234567},
                         {"ar_EG", 7},      {"ar_EG", 999},    {"en_US", 42},   {"fa_IR", 12},
                         {"hi_IN", 100000}, {"C", 5}};
  for (const cCase &c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
    QLocale locale(QString::fromLatin1(c.locale));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // the groups are the log's own choice
    QLocale grouped(locale);
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    // The expectation comes from a copy with default options, so the grouping must come from
    // FormatWholeNumber itself and not from the options of the locale passed in.
    EXPECT_EQ(FormatWholeNumber(c.value, locale), grouped.toString(c.value));
  }
}

TEST(LogTemplate, PlaceholdersAreFilled) {
  cTemplateValues v;
  v.A[0] = QStringLiteral("1234");
  v.A[1] = QStringLiteral("1");
  v.code = 5;
  v.errorText = QStringLiteral("Error 5");
  v.label = QStringLiteral("Snapshot read:");
  v.abridge = 10;
  v.locale = QLocale::c();
  // {N1} groups A[0] as 1,234, and {s1} and {s2} add "s" only when their value is not 1.
  EXPECT_EQ(ExpandLogTemplate(u"{N1} pair{s1}, {2} pair{s2}", v), QStringLiteral("1,234 pairs, 1 pair"));
  // {P1} pads A[0] to the abridge width of 10, {E} is the error text and {C} the code.
  EXPECT_EQ(ExpandLogTemplate(u"[{P1}] {E} ({C})", v), QStringLiteral("[1234      ] Error 5 (5)"));
  // {L} pads the label to 39 columns, the same label column as file lines: 14 characters plus 25
  // spaces.
  EXPECT_EQ(ExpandLogTemplate(u"  {L}|", v), QStringLiteral("  Snapshot read:") + QString(25, u' ') + u'|');
  // An unknown name, a digit outside 1 to 8 and an unclosed brace are all left as literal text.
  EXPECT_EQ(ExpandLogTemplate(u"{X} {9} {", v), QStringLiteral("{X} {9} {"));
  // Values are put in as they are, never scanned for placeholders themselves.
  v.A[0] = QStringLiteral("{2}");
  EXPECT_EQ(ExpandLogTemplate(u"<{1}>", v), QStringLiteral("<{2}>"));
}

TEST(LogKeyTable, EveryRowIsFoundAndUsesOnlyKnownPlaceholders) {
  static const QRegularExpression placeholder(QStringLiteral("\\{([^}]*)\\}"));
  // The only names allowed are 1 to 8, P, N or s followed by 1 to 8, and E, C and L.
  static const QRegularExpression known(QStringLiteral("^([1-8]|[PNs][1-8]|E|C|L)$"));
  int rows = 0;
  for (const cLogKeyRow &row : LogKeyRows()) {
    ++rows;
    const QString key = QString::fromLatin1(row.key);
    const cLogKeyRow *found = FindLogKey(key);
    ASSERT_NE(found, nullptr) << key.toStdString();
    EXPECT_EQ(found->key, row.key);
    for (std::string_view text : {row.text, row.altText}) {
      auto it = placeholder.globalMatch(QString::fromLatin1(text));
      while (it.hasNext()) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(known.match(name).hasMatch()) << key.toStdString() << " {" << name.toStdString() << "}";
      }
    }
    // A row with a variant needs alternative text only when it is a Text entry.
    if (row.variant != eVariant::None && row.kind == eEntryKind::Text) {
      EXPECT_FALSE(row.altText.empty()) << key.toStdString();
    }
    // A Text row must use {L} exactly when it has a label, so neither one exists without the
    // other.
    if (row.kind == eEntryKind::Text) {
      const bool usesLabel = QString::fromLatin1(row.text).contains(QStringLiteral("{L}"));
      EXPECT_EQ(usesLabel, !row.label.empty()) << key.toStdString();
    }
  }
  // A lower bound on the row count, so an empty or mostly missing table cannot pass the loop above
  // without checks.
  EXPECT_GT(rows, 100);
  EXPECT_EQ(FindLogKey(u"NOSUCHKEY"), nullptr);
  EXPECT_EQ(FindLogKey(u"filecopiedforward"), nullptr);  // keys compare exactly
  EXPECT_NE(FindLogKey(u"PathTooLong"), nullptr);
}

}  // namespace
}  // namespace pelmar
