/*
 * Checks the report table both as data and as rendered text. The structural tests walk every row
 * of ReportTable(): each name is unique, uppercase and found again by FindReportRow and ReportRow;
 * the placeholders of each text line up one to one with the row's Fill pieces and declared
 * argument types; and buttons, default and suppressed answers agree. Placeholders reads the text
 * while PieceArg and PieceValue read the pieces, giving two independent views that
 * PlaceholdersMatchPiecesAndArgumentTypes compares. The rendering tests pass sample or explicit
 * arguments through ReportText and compare exact strings, some under a default locale that
 * CountedTexts sets and then restores.
 */
#include "engine/reports/reporttable.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "engine/reports/showreport.h"

namespace pelmar {
namespace {

// Only the kind a placeholder needs matters here, so "%.0n" counts as a number just like "%d".
enum class eValue { Text, Number };

// The kind of value a placeholder takes: "%s" a text, "%d" and "%.0n" a number.
std::vector<eValue> Placeholders(const QString &format) {
  std::vector<eValue> result;
  // Static, so the pattern is compiled once for all rows. "%%" is matched too, so an escaped
  // percent is consumed whole and a following "s" or "d" is not taken as a placeholder: "%%s"
  // yields no entry.
  static const QRegularExpression placeholder(QStringLiteral("%(%|s|d|\\.0n)"));
  for (auto it = placeholder.globalMatch(format); it.hasNext();) {
    const QString spec = it.next().captured(1);
    // An escaped percent has no fill piece, so skipping it keeps result[i] aligned with
    // row.Fill.Items[i].
    if (spec == QLatin1String("%")) continue;
    result.push_back(spec == QLatin1String("s") ? eValue::Text : eValue::Number);
  }
  return result;
}

// Any index other than 1 or 2 gives A3, so callers pass only 1 to 3.
eArgType ArgOf(const cReportRow &row, int index) {
  return index == 1 ? row.Args.A1 : index == 2 ? row.Args.A2 : row.Args.A3;
}

// The argument a piece reads (1 to 3) and the type it needs there; 0 when it reads none.
std::pair<int, eArgType> PieceArg(ePiece piece) {
  switch (piece) {
    // None means no fixed type: the piece shows the argument as it is, so the test accepts Text or
    // Int, and PieceValue decides which placeholder kind that needs.
    case ePiece::A1: return {1, eArgType::None};  // any declared type: checked against the placeholder
    case ePiece::A2: return {2, eArgType::None};
    case ePiece::A3: return {3, eArgType::None};
    case ePiece::PluralA1:
    case ePiece::DirNoun:
    case ePiece::DirObject:
    case ePiece::ReadOnlyDeleted:
    case ePiece::ReadOnlySource:
    case ePiece::ReadOnlyDestination:
    case ePiece::ExceedVerb: return {1, eArgType::Int};
    case ePiece::PluralA2: return {2, eArgType::Int};
    case ePiece::KeyReason: return {3, eArgType::Int};
    case ePiece::RenameSide: return {3, eArgType::Flag};
    case ePiece::StampLines: return {2, eArgType::Stamp};
    // Pieces not listed read no argument, so they mark nothing as used and impose no type.
    default: return {0, eArgType::None};
  }
}

// The value a piece gives to its placeholder.
eValue PieceValue(const cReportRow &row, ePiece piece) {
  switch (piece) {
    case ePiece::A1:
    case ePiece::A2:
    case ePiece::A3: {
      // Relies on A1, A2 and A3 being consecutive in ePiece, so A1 maps to 1 and A3 to 3; an Int
      // argument fills a number placeholder, any other declared type a text one.
      const eArgType type = ArgOf(row, int(piece) - int(ePiece::A1) + 1);
      return type == eArgType::Int ? eValue::Number : eValue::Text;
    }
    // CodeNumber is the only other piece that fills a number placeholder.
    case ePiece::CodeNumber: return eValue::Number;
    default: return eValue::Text;
  }
}

TEST(ReportTable, EveryKeyHasOneRowFoundByItsName) {
  QSet<QString> names;
  for (const cReportRow &row : ReportTable()) {
    const QString name = QLatin1String(row.Name);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(names.contains(name)) << row.Name;
    names.insert(name);
    EXPECT_EQ(name, name.toUpper());
    // Comparing addresses means the lookup must return this very row, not merely an equal one.
    EXPECT_EQ(FindReportRow(name), &row) << row.Name;
    EXPECT_EQ(&ReportRow(row.Key), &row) << row.Name;
    ASSERT_NE(row.Text, nullptr) << row.Name;
    EXPECT_GT(qstrlen(row.Text), 0u) << row.Name;
  }
  // With duplicates flagged above, a set of kReportKeyCount names means the table has exactly as
  // many distinct names as keys.
  EXPECT_EQ(names.size(), kReportKeyCount);
  EXPECT_EQ(FindReportRow(QStringLiteral("NoSuchKey")), nullptr);
  // A key written in lowercase is not found, so lookups are case sensitive.
  EXPECT_EQ(FindReportRow(QStringLiteral("nothingtodo")), nullptr);  // keys are compared exactly
}

TEST(ReportTable, PlaceholdersMatchPiecesAndArgumentTypes) {
  for (const cReportRow &row : ReportTable()) {
    SCOPED_TRACE(row.Name);
    const std::vector<eValue> placeholders = Placeholders(QString::fromUtf8(row.Text));
    // ASSERT ends the whole test on a mismatch, so placeholders[i] below is never read past its
    // end.
    ASSERT_EQ(int(placeholders.size()), int(row.Fill.Count));
    // Indexed 1 to 3; slot 0 stays unused because pieces with index 0 skip before marking.
    bool used[4] = {};
    for (int i = 0; i < row.Fill.Count; ++i) {
      const ePiece piece = row.Fill.Items[i];
      EXPECT_EQ(PieceValue(row, piece), placeholders[i]) << "placeholder " << i;
      const auto [index, needed] = PieceArg(piece);
      if (index == 0) continue;
      used[index] = true;
      const eArgType declared = ArgOf(row, index);
      if (needed == eArgType::None)
        EXPECT_TRUE(declared == eArgType::Text || declared == eArgType::Int) << "A" << index;
      else
        EXPECT_EQ(declared, needed) << "A" << index;
    }
    // Every declared argument must be read by some piece; only Marker is exempt.
    for (int index = 1; index <= 3; ++index) {
      const eArgType declared = ArgOf(row, index);
      if (declared != eArgType::None && declared != eArgType::Marker) {
        EXPECT_TRUE(used[index]) << "A" << index << " is declared but never shown";
      }
    }
    // A row has a Hint exactly when its rule is FirstAsk.
    EXPECT_EQ(row.Hint != nullptr, row.Rule == eReportRule::FirstAsk);
  }
}

TEST(ReportTable, AnswersFitTheButtons) {
  const QSet<int> answers = {kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo};
  for (const cReportRow &row : ReportTable()) {
    SCOPED_TRACE(row.Name);
    // Reports use only Yes, No, OK, Cancel and Help (Retry comes from the first-ask rule).
    EXPECT_EQ(row.Buttons & ~unsigned(kBtnYes | kBtnNo | kBtnOk | kBtnCancel | kBtnHelp), 0u);
    // kDefaultAuto and kAnswerNone name no particular button, so only other defaults must be among
    // the offered buttons.
    if (row.DefaultAnswer != kDefaultAuto && row.DefaultAnswer != kAnswerNone) {
      bool offered = false;
      // Doubles from kBtnYes up to kBtnHelp, so every button flag is taken to be a single bit
      // within that range.
      for (unsigned bit = kBtnYes; bit <= kBtnHelp; bit <<= 1)
        if ((row.Buttons & bit) && ButtonAnswer(eButton(bit)) == row.DefaultAnswer) offered = true;
      EXPECT_TRUE(offered) << "default " << row.DefaultAnswer;
    }
    // A row that a switch can silence has a fixed answer; the others have none.
    const bool canBeSilenced = row.Group != eReportGroup::None && row.Rule != eReportRule::LogCut;
    if (canBeSilenced)
      EXPECT_TRUE(answers.contains(row.SuppressedAnswer));
    else
      EXPECT_EQ(row.SuppressedAnswer, kAnswerNone);
    if (row.AlwaysOk && canBeSilenced) {
      EXPECT_EQ(row.SuppressedAnswer, kAnswerOk);
    }
    const QString help = ReportHelpKeyword(row);
    // A Help button needs a keyword, and a row without one must give an empty keyword.
    EXPECT_EQ(help.isEmpty(), !(row.Buttons & kBtnHelp)) << "a Help button needs a keyword";
  }
}

TEST(ReportTable, AnswersCallersRelyOn) {
  struct cCase {
    eReportKey key;
    int defaultAnswer;
    int suppressed;
  };
  // Fixed pairs of default and suppressed answer for rows whose callers compare against these
  // values.
  const cCase cases[] = {
      {eReportKey::DRIVENOTREADY, kAnswerYes, kAnswerNo},
      {eReportKey::NOLOGSPECIFIED, kAnswerYes, kAnswerYes},
      {eReportKey::LOGUNAVAILABLE, kAnswerYes, kAnswerYes},
      {eReportKey::NOFILESFOUND, kAnswerOk, kAnswerOk},
      {eReportKey::PERCENTAGE, kAnswerNo, kAnswerNo},
      {eReportKey::NOTENOUGHSPACE, kAnswerYes, kAnswerYes},
      // Switched off, the question never changes the profile's exclusions.
      {eReportKey::INVALIDSTAMP1, kAnswerYes, kAnswerNo},
      {eReportKey::STAMPSNOTCOPIED, kAnswerYes, kAnswerNo},
      {eReportKey::SPLITERASE, kAnswerNo, kAnswerNo},
      {eReportKey::SPLITLITTLESPACE, kAnswerYes, kAnswerYes},
      {eReportKey::MERGEOVERWRITE, kAnswerOk, kAnswerCancel},
      {eReportKey::MERGECLEANUP, kAnswerYes, kAnswerNo},
      {eReportKey::BATCHCANCELED, kAnswerNo, kAnswerNo},
      {eReportKey::GENERALERROR, kAnswerNone, kAnswerOk},
      {eReportKey::DIRKEYNOTREAD, kAnswerYes, kAnswerNo},
      {eReportKey::ADDITEMSDROPPED1, kAnswerYes, kAnswerYes},
  };
  for (const cCase &c : cases) {
    const cReportRow &row = ReportRow(c.key);
    EXPECT_EQ(row.DefaultAnswer, c.defaultAnswer) << row.Name;
    EXPECT_EQ(row.SuppressedAnswer, c.suppressed) << row.Name;
  }
}

// Sample arguments of a row's types; every text carries its argument's number.
cReportArg Sample(eArgType type, int index) {
  switch (type) {
    case eArgType::Text:
    case eArgType::Marker: return QStringLiteral("<arg%1>").arg(index);
    case eArgType::Int: return std::int32_t(700 + index);
    case eArgType::Stamp: return cStampFields{2107, 2, 3, 4, 5, 6, 7, 8};
    case eArgType::Flag: return cReportArg::Flag(true);
    case eArgType::None: return {};
  }
  // Reached only when type holds a value outside the listed enumerators.
  return {};
}

TEST(ReportTable, EveryTextRendersWithoutOpenPlaceholders) {
  // Any of these still present after rendering means a placeholder was left unfilled.
  static const QRegularExpression open(QStringLiteral("%(s|d|\\.0n)"));
  for (const cReportRow &row : ReportTable()) {
    SCOPED_TRACE(row.Name);
    const cReportArg a1 = Sample(row.Args.A1, 1), a2 = Sample(row.Args.A2, 2), a3 = Sample(row.Args.A3, 3);
    // Passes code 5 and logWriting true; the ErrorText check below expects the code rendered as
    // "Error 5 - ".
    const QString text = ReportText(row, a1, a2, a3, 5, {}, true);
    EXPECT_FALSE(text.contains(open)) << text.toStdString();
    // Texts break lines with "\r"; a "\n" anywhere fails.
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    for (int i = 0; i < row.Fill.Count; ++i) {
      const ePiece piece = row.Fill.Items[i];
      if (piece == ePiece::A1 || piece == ePiece::A2 || piece == ePiece::A3) {
        const int index = int(piece) - int(ePiece::A1) + 1;
        // Mirrors Sample: an Int argument shows as 700 plus its index, A2 as "702", any other as
        // "<argN>".
        const QString shown = ArgOf(row, index) == eArgType::Int ? QString::number(700 + index)
                                                                 : QStringLiteral("<arg%1>").arg(index);
        EXPECT_TRUE(text.contains(shown)) << "A" << index << ": " << text.toStdString();
      }
      if (piece == ePiece::ErrorText) {
        EXPECT_TRUE(text.contains(QLatin1String("Error 5 - "))) << text.toStdString();
      }
    }
  }
}

// Arguments, code and logWriting default to empty, 0 and false, so each call passes only what the
// row reads.
QString Render(eReportKey key, const cReportArg &a1 = {}, const cReportArg &a2 = {}, const cReportArg &a3 = {},
               std::uint32_t code = 0, bool logWriting = false) {
  return ReportText(ReportRow(key), a1, a2, a3, code, {}, logWriting);
}

TEST(ReportTable, CountedTexts) {
  // A default-constructed QLocale copies the current default; it is set back at the end so later
  // tests see the same locale, and EXPECT failures do not skip that step.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // A count of 1 gives the singular noun and 2 the plural; 1234 takes the locale's group
  // separator, "1,234" in US English and "1.234" in German.
  EXPECT_EQ(Render(eReportKey::NOFILESFOUND, 1, 1),
            "1 directory pair searched\r1 file pair examined\r\rNo differences found");
  EXPECT_EQ(Render(eReportKey::NOFILESFOUND, 2, 1234),
            "2 directory pairs searched\r1,234 file pairs examined\r\rNo differences found");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Render(eReportKey::NOFILESFOUND, 3, 1234),
            "3 directory pairs searched\r1.234 file pairs examined\r\rNo differences found");
  QLocale::setDefault(saved);

  EXPECT_EQ(Render(eReportKey::DELETEITEMSDROPPED, 1),
            "Error deleting from the Zip archive:\r\rCannot process 1 file because it is read-only.\r\rContinue?");
  EXPECT_EQ(Render(eReportKey::DELETEITEMSDROPPED, 3),
            "Error deleting from the Zip archive:\r\rCannot process 3 files because they are read-only.\r\rContinue?");
  EXPECT_EQ(Render(eReportKey::ADDITEMSDROPPED1, 1),
            "Error adding to the Zip archive:\r\rCannot process 1 file because it exceeds the maximum size of just "
            "under 4 GB.\r\rContinue?");
  EXPECT_EQ(Render(eReportKey::ADDITEMSDROPPED1, 2),
            "Error adding to the Zip archive:\r\rCannot process 2 files because they exceed the maximum size of "
            "just under 4 GB.\r\rContinue?");
  // The counts are shown as given, even when A1 exceeds A2: 3 and 1 give "Only 3 of 1 file", the
  // noun following A2.
  EXPECT_EQ(Render(eReportKey::EXTRACTCOUNTNOTMATCHED, 3, 1),
            "Error extracting from the Zip archive:\r\rOnly 3 of 1 file processed.\r\rContinue?");
  EXPECT_EQ(Render(eReportKey::ADDITEMSDROPPED3, 4),
            "Error adding to the Zip archive:\r\rCannot process 4 files because the files in the destination are "
            "read-only.\r\rContinue?");
  // A1 picks "directory" or "directories" and "this" or "these"; A2 is inserted verbatim, trailing
  // "\r" included.
  EXPECT_EQ(Render(eReportKey::CANNOTSHOW, 1, QStringLiteral("  /a/\r")),
            "The following directory cannot be shown in the tree:\r\r  /a/\r\rDo you want Pelmar to remember this "
            "directory?");
  EXPECT_EQ(Render(eReportKey::CANNOTSHOW, 2, QStringLiteral("  /a/\r  /b/\r")),
            "The following directories cannot be shown in the tree:\r\r  /a/\r  /b/\r\rDo you want Pelmar to "
            "remember these directories?");
  EXPECT_EQ(Render(eReportKey::SPLITLITTLESPACE, 40, QStringLiteral("again")),
            "This disk can hold less than 40% of the Zip archive.\r\rUse anyway?");
}

TEST(ReportTable, TextsThatDependOnCodeOrArguments) {
  EXPECT_EQ(Render(eReportKey::NOTRENAMED, QStringLiteral("/a/old"), QStringLiteral("/a/new"), {}, 12104),
            "Cannot rename\r\r  /a/old\r\rto\r\r  /a/new:\r\rName already exists in this directory.");
  // A3 as a Flag picks the side: true gives "in the source to", false "in the destination to";
  // section 4 is the fifth "\r"-separated line.
  EXPECT_EQ(Render(eReportKey::NOTRENAMED, QStringLiteral("o"), QStringLiteral("n"), cReportArg::Flag(true), 5)
                .section(QLatin1Char('\r'), 4, 4),
            "in the source to");
  EXPECT_EQ(Render(eReportKey::NOTRENAMED, QStringLiteral("o"), QStringLiteral("n"), cReportArg::Flag(false), 5)
                .section(QLatin1Char('\r'), 4, 4),
            "in the destination to");

  // With code 32 a longer explanation follows the error line; with code 5 the error line leads
  // straight to the question.
  const QString shared = Render(eReportKey::LOGUNAVAILABLE, QStringLiteral("/l.txt"), {}, {}, 32);
  EXPECT_TRUE(shared.startsWith("Cannot write the log to /l.txt:\r\r  Error 32 - File is being used by another "
                                "process.\r\rThe most probable cause is that another copy of Pelmar"));
  EXPECT_TRUE(shared.endsWith("select another file name for the log.\r\rContinue without log?"));
  EXPECT_EQ(Render(eReportKey::LOGUNAVAILABLE, QStringLiteral("/l.txt"), {}, {}, 5),
            "Cannot write the log to /l.txt:\r\r  Error 5 - File/directory read-only/hidden/system or insufficient "
            "permissions.\r\rContinue without log?");

  // Code 12601 with A3 set to 64 reports the bits found, while code 2 with no A3 reports the error
  // text instead.
  EXPECT_EQ(Render(eReportKey::DIRKEYNOTREAD, 256, QStringLiteral("/k.bin"), 64, 12601),
            "Cannot read the 256 bit key for encryption/decryption from \"/k.bin\":\r\rThe file contains only 64 "
            "bits.\r\rRetry?");
  EXPECT_EQ(Render(eReportKey::DIRKEYNOTREAD, 128, QStringLiteral("/k.bin"), {}, 2),
            "Cannot read the 128 bit key for encryption/decryption from \"/k.bin\":\r\rError 2 - File not "
            "found.\r\rRetry?");

  // logWriting true appends the note about the log, false ends at the numbers, and -1 is printed
  // with its sign.
  EXPECT_TRUE(Render(eReportKey::SPLITBUFFERERROR, 1, 2, 3, 0, true)
                  .endsWith("   lr=1 lw=2 co=3\r\rYou find these numbers in the log also."));
  EXPECT_TRUE(Render(eReportKey::SPLITBUFFERERROR, 1, -1, 3, 0, false).endsWith("   lr=1 lw=-1 co=3"));
  EXPECT_EQ(Render(eReportKey::ZIPNOTRETRIEVED, QStringLiteral("a.txt"), QStringLiteral("Filespec Not Matched"),
                   {}, 11),
            "Cannot retrieve file\r\r  a.txt\r\rfrom the Zip archive:\r\rFilespec Not Matched (Error code 11)");
  // This row renders its A1 text alone.
  EXPECT_EQ(Render(eReportKey::GENERALERROR, QStringLiteral("Overflow in size")), "Overflow in size");
}

TEST(ReportTable, InvalidStampLines) {
  const cStampFields stamp{2107, 2, 3, 4, 5, 6, 7, 8};
  // The third stamp field, 3, is not printed: the lines run Year 2107, Month 2, then Day 4.
  EXPECT_EQ(Render(eReportKey::INVALIDSTAMP1, QStringLiteral("/src/a.txt"), stamp),
            "The file\r\r  /src/a.txt\r\rhas an invalid date-time stamp:\r\r"
            "Year         \t = 2107\rMonth        \t = 2\rDay          \t = 4\rHour         \t = 5\r"
            "Minute       \t = 6\rSecond       \t = 7\rMilliseconds \t = 8\r"
            "\rDo you want to exclude this file from the source?");
  // kStampOutOfRange renders with year 30000 and month 1.
  EXPECT_TRUE(StampLines(kStampOutOfRange).startsWith("Year         \t = 30000\rMonth        \t = 1\rDay"));
}

}  // namespace
}  // namespace pelmar
