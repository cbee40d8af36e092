// The rules of the options dialog and of its commands editor, as tables.
#include <gtest/gtest.h>

#include "destinations/keymaterial.h"
#include "settings/parameters.h"
#include "settings/settingstree.h"
#include "ui/options/commandlistrules.h"
#include "ui/options/optionsrules.h"
#include "ui/shell/helpkeywords.h"

namespace pelmar {
namespace {

// Page numbers pack a section and a tab as section × 16 + tab, so 27 is 16 + 11, giving section 1,
// tab 11. A tab part above 11 keeps its section but falls to tab 0: 12, 29 = 16 + 13 and 63 = 48 +
// 15 all do. A page of 64 or more, or below 0, falls back to {0, 0}.
TEST(OptionsRules, PlaceOfThePageNumber) {
  const struct {
    int page;
    cOptionsPlace place;
  } cases[] = {
      {0, {0, 0}},  {11, {0, 11}}, {12, {0, 0}},  {16, {1, 0}}, {27, {1, 11}},
      {29, {1, 0}}, {48, {3, 0}},  {63, {3, 0}},  {64, {0, 0}}, {99, {0, 0}}, {-5, {0, 0}},
  };
  for (const auto &c : cases) EXPECT_EQ(OptionsPlaceOf(c.page), c.place) << c.page;
  // Section 3, tab 9 gives 3 × 16 + 9 = 57.
  EXPECT_EQ(OptionsPageOf(3, 9), 57);
  EXPECT_EQ(OptionsPlaceOf(OptionsPageOf(2, 7)), (cOptionsPlace{2, 7}));
  // ASSERT rather than EXPECT, so that a shorter tab list stops here before index 10 is read.
  ASSERT_EQ(OptionsGeneralTabs().size(), 12u);
  EXPECT_STREQ(OptionsGeneralTabs()[10].Topic, "BeforeAfter");
  EXPECT_EQ(OptionsSectionTopic(0, 11), QStringLiteral("Misc"));
}

// The table pins the range and the parsing of each number field. FtpPort takes 0 to 65535, and
// refuses 65536, -1, letters and empty text. Group separators follow the given locale: "1.000" in
// German and "1,000" in English both read as 1000. Blanks around a number are accepted, but
// trailing letters and exponent notation are refused.
TEST(OptionsRules, NumberFieldsReadWithTheLocaleAndRefuseWhatIsNoNumber) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const struct {
    const char *setting;
    const char *text;
    QLocale locale;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"FtpPort", "65535", english, 65535},
      {"FtpPort", "21", english, 21},
      {"FtpPort", "0", english, 0},
      {"FtpPort", "65536", english, std::nullopt},
      {"FtpPort", "abc", english, std::nullopt},
      {"FtpPort", "", english, std::nullopt},
      {"FtpPort", "-1", english, std::nullopt},
      {"SlowDown", "1.000", german, 1000},
      {"SlowDown", "1,000", english, 1000},
      {"SlowDown", "9900", german, 9900},
      {"Retry", " 7 ", english, 7},
      {"Retry", "7x", english, std::nullopt},
      {"RelativeAge", "1e3", english, std::nullopt},
      {"TimeDifference", "0", english, 0},
  };
  for (const auto &c : cases) {
    const cNumberField *field = FindNumberField(QString::fromLatin1(c.setting));
    // A setting name without a number field stops the test here, with that name in the message.
    ASSERT_NE(field, nullptr) << c.setting;
    EXPECT_EQ(ReadNumberField(*field, QString::fromLatin1(c.text), c.locale), c.value) << c.setting << " " << c.text;
  }
}

// Rows are not values: for OrphanModeD1, value 6 sits in row 2, and for OrphanModeB, value 4 sits
// in row 0. A value missing from the list, such as 3 for OrphanModeD1, gives row -1.
TEST(OptionsRules, ChoiceListsMapRowsToValues) {
  const struct {
    const char *setting;
    int value, row;
  } cases[] = {
      {"OrphanModeD1", 6, 2}, {"OrphanModeD1", 0, 0}, {"OrphanModeD2", 2, 1}, {"OrphanModeB", 4, 0},
      {"OrphanModeB", 5, 3},  {"OrphanModeS1", 3, 0}, {"OrphanModeS1", 6, 2}, {"OrphanModeS2", 1, 0},
      {"OrphanModeD1", 3, -1}, {"AutoShutdown", 3, 3}, {"ShowSummary", 1, 1}, {"SizeDifferencesDefault", 4, 4},
  };
  for (const auto &c : cases) {
    const cChoiceList *list = FindChoiceList(QString::fromLatin1(c.setting));
    ASSERT_NE(list, nullptr) << c.setting;
    EXPECT_EQ(ChoiceRow(*list, c.value), c.row) << c.setting << " " << c.value;
    // Entries and Values must be the same length, so that one row indexes both.
    ASSERT_EQ(list->Entries.size(), list->Values.size()) << c.setting;
  }
}

TEST(OptionsRules, TouchButtons) {
  // TouchChoice maps the pair (source, destination) to a button: destination only is 0, both is 1,
  // source only is 2, and neither is -1. ApplyTouchChoice below maps back the other way.
  EXPECT_EQ(TouchChoice(false, true), 0);
  EXPECT_EQ(TouchChoice(true, true), 1);
  EXPECT_EQ(TouchChoice(true, false), 2);
  EXPECT_EQ(TouchChoice(false, false), -1);
  cParameters p;
  p.TouchSrc = p.TouchDest = false;
  ApplyTouchChoice(-1, p);  // nothing chosen: both values kept
  EXPECT_FALSE(p.TouchSrc || p.TouchDest);
  ApplyTouchChoice(2, p);
  EXPECT_TRUE(p.TouchSrc);
  EXPECT_FALSE(p.TouchDest);
  ApplyTouchChoice(0, p);
  EXPECT_FALSE(p.TouchSrc);
  EXPECT_TRUE(p.TouchDest);
}

// Each case sets only the fields its rule reads, and the table gives the expected state. For
// example, ShortenPaths 2 enables PathOffset while 1 does not, and with storage 1 the key field is
// off while the file name field is on.
TEST(OptionsRules, Enabling) {
  cParameters p;
  const struct {
    const char *control;
    std::function<void(cParameters &)> set;
    bool midnight;
    bool enabled;
  } cases[] = {
      {"InvertAge", [](cParameters &e) { e.AgeMode = 0; }, true, false},
      {"InvertAge", [](cParameters &e) { e.AgeMode = 3; }, true, true},
      {"AgeDays", [](cParameters &e) { e.AgeMode = 1 | 4; }, true, true},
      {"AgeDays", [](cParameters &e) { e.AgeMode = 2; }, true, false},
      {"Size1", [](cParameters &e) { e.SizeMode = false; }, true, false},
      {"Size2", [](cParameters &e) { e.SizeMode = true; }, true, true},
      {"SlowDown", [](cParameters &e) { e.ShowExtra = false; }, true, false},
      {"AutoSense2", [](cParameters &e) { e.AutoSense1 = true; }, true, true},
      {"AppsBtn", [](cParameters &e) { e.AutoApp = false; }, true, false},
      {"FtpCopyList", [](cParameters &e) { e.FtpUseList = false; }, true, false},
      {"PathOffset", [](cParameters &e) { e.ShortenPaths = 2; }, true, true},
      {"PathOffset", [](cParameters &e) { e.ShortenPaths = 1; }, true, false},
      {"OrphanModeB", [](cParameters &e) { e.TouchSrc = e.TouchDest = true; }, true, true},
      {"OrphanModeD1", [](cParameters &e) { e.TouchSrc = e.TouchDest = true; }, true, false},
      {"OrphanModeS2", [](cParameters &e) { e.TouchSrc = true, e.TouchDest = false; }, true, true},
      {"OrphanModeD2", [](cParameters &e) { e.TouchSrc = e.TouchDest = false; }, true, false},
      {"MidnightHours", [](cParameters &) {}, false, false},
      {"DirAesKey", [](cParameters &e) { e.DirAes = true, e.DirAesStorage = 1; }, true, false},
      {"DirAesFileName", [](cParameters &e) { e.DirAes = true, e.DirAesStorage = 1; }, true, true},
      {"FtpPassive", [](cParameters &) {}, true, true},  // no rule: always enabled
  };
  for (const auto &c : cases) {
    // Each case starts from a fresh copy of the same defaults, so a field set by one case never
    // leaks into the next.
    cParameters e = p;
    c.set(e);
    // The third argument is the case's midnight flag; with it false, MidnightHours is disabled
    // whatever the parameters hold.
    EXPECT_EQ(OptionControlEnabled(QString::fromLatin1(c.control), e, c.midnight), c.enabled) << c.control;
  }
}

TEST(OptionsRules, LiveCaptions) {
  EXPECT_EQ(AgeCaptions(true).NotMoreThan, QStringLiteral("More than"));
  EXPECT_EQ(AgeCaptions(false).SinceLastRun, QStringLiteral("Since the last successful run"));
  EXPECT_EQ(AgeCaptions(true).Since, QStringLiteral("Before"));
  const QLocale c = QLocale::c();
  // The hint counts back from the given date: 13 December less 3 days is 10 December, written in
  // the given format.
  EXPECT_EQ(AgeDaysHint(3, false, QDate(2026, 12, 13), c, QStringLiteral("d MMMM yyyy")),
            QStringLiteral("(Since 10 December 2026)"));
  EXPECT_EQ(AgeDaysHint(0, true, QDate(2026, 12, 13), c, QStringLiteral("yyyy-MM-dd")), QStringLiteral("(Before 2026-12-13)"));
  // With no day count, there is no hint at all, not even the parentheses.
  EXPECT_EQ(AgeDaysHint(std::nullopt, true, QDate(2026, 12, 13), c, {}), QString());
  const QString one = QStringLiteral("day old"), many = QStringLiteral("days old");
  // Only exactly 1 takes the singular; 0 and a missing count both take the plural.
  EXPECT_EQ(CountUnit(1, one, many), one);
  EXPECT_EQ(CountUnit(0, one, many), many);
  EXPECT_EQ(CountUnit(std::nullopt, one, many), many);
  const struct {
    int exponent;
    const char *text;
  } buffers[] = {{9, "< 1 kB"}, {10, "1 kB"}, {19, "512 kB"}, {20, "1 MB"}, {29, "512 MB"}, {30, "1 GB"}, {31, "> 1 GB"}};
  for (const auto &b : buffers) EXPECT_EQ(CopyBufferText(b.exponent), QString::fromLatin1(b.text)) << b.exponent;
}

// Here 2 GB lies above 500 MB, so the write-back swaps the two sizes, leaving the smaller one in
// Size1. The zero or too-small counts come back as 5, 2 and 2. MidnightHours is cleared because
// MidnightOn is false, and the path texts take their stored forms.
TEST(OptionsRules, WriteBackRules) {
  cParameters e;
  e.Size1Value = 2;
  e.Size1Unit = 3;  // 2 GB
  e.Size2Value = 500;
  e.Size2Unit = 2;  // 500 MB
  e.PercentageThreshold = 0;
  e.PercentageCount = 1;
  e.SizeDifferencesFactor = 0;
  e.MidnightHours = 5;
  e.PathOffset = QStringLiteral("home\\anna/");
  e.ZipTempLocation = QStringLiteral("/var/tmp");
  e.AgeMode = 4;  // "Invert age" without a limit
  e.DirAesShow = true;
  e.DirAesHash = 0x1234;
  cOptionsExtras extras;
  extras.MidnightOn = false;
  extras.ShowKey = true;
  extras.RememberShow = false;
  extras.LockHash = false;
  extras.Section = 2;
  extras.GeneralTab = 5;
  ApplyWriteBackRules(e, extras);
  EXPECT_EQ(e.Size1Value, 500);
  EXPECT_EQ(e.Size1Unit, 2);
  EXPECT_EQ(e.Size2Value, 2);
  EXPECT_EQ(e.Size2Unit, 3);
  EXPECT_EQ(e.PercentageThreshold, 5);
  EXPECT_EQ(e.PercentageCount, 2);
  EXPECT_EQ(e.SizeDifferencesFactor, 2);
  EXPECT_EQ(e.MidnightHours, 0);
  EXPECT_EQ(e.PathOffset, QStringLiteral("/home/anna"));
  EXPECT_EQ(e.ZipTempLocation, QStringLiteral("/var/tmp/"));
  EXPECT_EQ(e.AgeMode, 0);
  EXPECT_FALSE(e.DirAesShow);  // shown, but not remembered
  EXPECT_EQ(e.DirAesHash, 0u);
  // The page is rebuilt from the section and the tab: 2 × 16 + 5 = 37.
  EXPECT_EQ(e.OptionsPage, 37);

  // The second pass turns each extra on. DirAesShow is now remembered, the hash is read from the
  // shown text, and MidnightHours keeps its 5.
  extras.RememberShow = true;
  extras.LockHash = true;
  extras.ShownHash = KeyHashText(0xABCDEF0123456789ull);
  extras.MidnightOn = true;
  e.MidnightHours = 5;
  ApplyWriteBackRules(e, extras);
  EXPECT_TRUE(e.DirAesShow);
  EXPECT_EQ(e.DirAesHash, 0xABCDEF0123456789ull);
  EXPECT_EQ(e.MidnightHours, 5);
  EXPECT_EQ(e.Size1Value, 500);  // already in order: unchanged

  // The key stays in the profile only while the profile is where it is stored.
  for (const auto &[storage, kept] : {std::pair{0, true}, {1, false}, {2, false}}) {
    // The key is set again on each round, because the previous round may have cleared it.
    e.DirAesKey = QStringLiteral("secret key text!");
    e.DirAesStorage = storage;
    ApplyWriteBackRules(e, extras);
    EXPECT_EQ(!e.DirAesKey.isEmpty(), kept) << storage;
  }
}

// PathOffsetForm turns backslashes into slashes and gives the path a leading slash without a
// trailing one, so "a/b" becomes "/a/b". A text holding a % variable only gains the leading slash
// and keeps its backslash, and empty stays empty.
TEST(OptionsRules, StoredFormsOfPaths) {
  const struct {
    const char *in, *offset;
  } offsets[] = {{"", ""}, {"a/b", "/a/b"}, {"/a/b/", "/a/b"}, {"\\a\\b\\", "/a/b"}, {"%HOME%\\x", "/%HOME%\\x"}};
  for (const auto &c : offsets) EXPECT_EQ(PathOffsetForm(QString::fromLatin1(c.in)), QString::fromLatin1(c.offset)) << c.in;
  const struct {
    const char *in, *location;
  } temps[] = {{"", ""}, {"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"}, {"%TEMP%", "%TEMP%"}, {"/tmp/*", "/tmp/*"}};
  for (const auto &c : temps)
    EXPECT_EQ(ZipTempLocationForm(QString::fromLatin1(c.in)), QString::fromLatin1(c.location)) << c.in;
}

// A local path is Good only if it is absolute with no empty, "." or ".." segment; "/" alone counts
// as Good. A path on a disk that is not local gives NotLocalDisk.
TEST(OptionsRules, ZipTemporaryFolderVerdict) {
  const struct {
    const char *path;
    bool local;
    eZipTempVerdict verdict;
  } cases[] = {
      {"/var/tmp/", true, eZipTempVerdict::Good},         {"/var/tmp", false, eZipTempVerdict::NotLocalDisk},
      {"/", true, eZipTempVerdict::Good},                 {"var/tmp/", true, eZipTempVerdict::BadPath},
      {"/var//tmp/", true, eZipTempVerdict::BadPath},     {"/var/../etc/", true, eZipTempVerdict::BadPath},
      {"", true, eZipTempVerdict::BadPath},               {"/a/./b", true, eZipTempVerdict::BadPath},
  };
  for (const auto &c : cases) EXPECT_EQ(ZipTempPathVerdict(QString::fromLatin1(c.path), c.local), c.verdict) << c.path;
}

TEST(OptionsRules, ShownHashAndMdtmQuestion) {
  const QString key(16, u'k');  // 128 bits
  // A 16-character key at size 0 is hashed as 128 bits. The third argument is used only when the
  // key is empty, as with 0x42 below.
  EXPECT_EQ(ShownKeyHash(key, 0, 0), KeyHashText(KeyHash(key, 128)));
  EXPECT_EQ(ShownKeyHash(key, 2, 0), QString());  // too short for 256 bits
  EXPECT_EQ(ShownKeyHash(QString(), 0, 0x42), KeyHashText(0x42));
  cParameters e;
  e.DestType = kDestFtp;
  e.FtpUseMdtm = true;
  e.TimeDifference = 0;
  // The question is asked only for an FTP destination that uses MDTM with a time difference of 0.
  // A difference of 1, or a ZIP destination, skips it.
  EXPECT_TRUE(NeedsMdtmQuestion(e));
  e.TimeDifference = 1;
  EXPECT_FALSE(NeedsMdtmQuestion(e));
  e.TimeDifference = 0;
  e.DestType = kDestZip;
  EXPECT_FALSE(NeedsMdtmQuestion(e));
}

// CopyOptionsSettings returns whether anything changed, so the second identical copy returns
// false. It carries command delays along with the commands, and it leaves settings outside the
// dialog, such as SrcDrive, at the target's own "/".
TEST(OptionsRules, CopyTakesEveryOptionsSettingAndTheCommandsWithTheirDelays) {
  cParameters from, to;
  from.FtpPort = 65535;
  from.DirAesHash = 7;
  from.AppName = QStringLiteral("editor");
  from.BeforeCommands.Add(QString(), 5);
  from.SrcDrive = QStringLiteral("/media/x");  // not the options dialog's
  EXPECT_TRUE(CopyOptionsSettings(from, to));
  EXPECT_EQ(to.FtpPort, 65535);
  EXPECT_EQ(to.DirAesHash, 7u);
  EXPECT_EQ(to.AppName, QStringLiteral("editor"));
  ASSERT_EQ(to.BeforeCommands.Count(), 1);
  EXPECT_EQ(to.BeforeCommands.Objects(0), 5);
  EXPECT_EQ(to.SrcDrive, QStringLiteral("/"));
  EXPECT_FALSE(CopyOptionsSettings(from, to));
  EXPECT_TRUE(OptionsDialogSettings().contains(QStringLiteral("OptionsPage")));
  EXPECT_FALSE(OptionsDialogSettings().contains(QStringLiteral("SrcDrive")));
}

// Every section × tab pair must name a manual keyword, including pairs whose topic falls back to a
// shared one, as do the three further window topics.
TEST(OptionsRules, EveryHelpTopicIsAKeywordOfTheManual) {
  const QStringList keywords = WindowHelpKeywords();
  for (int section = 0; section < kOptionsDlgSectionCount; ++section)
    for (int tab = 0; tab < kOptionsGeneralTabCount; ++tab)
      EXPECT_TRUE(keywords.contains(OptionsSectionTopic(section, tab))) << OptionsSectionTopic(section, tab).toStdString();
  for (const char *topic : {"Preview", "Log", "ProgramOptions"}) EXPECT_TRUE(keywords.contains(QString::fromLatin1(topic)));
}

// ----- the commands editor -----

cCommandList Letters(const QString &letters, const QList<int> &selected) {
  // Each letter becomes one command with no delay, and the given rows are then selected.
  TMyTntStringList stored;
  for (QChar letter : letters) stored.Add(QString(letter));
  cCommandList list(stored);
  list.Select(selected);
  return list;
}

QString Order(const cCommandList &list) {
  // The commands are joined into one string, so a list reads as "ABCD"; a delay entry adds nothing
  // because its command is empty.
  QString order;
  for (const auto &entry : list.Entries()) order += entry.Command;
  return order;
}

// Take "up, first wraps": A at the top wraps to the end while C moves above B, giving CBDA. The
// selection follows the moved rows to {0, 3}. A selected block at the top wraps as a whole, in
// order, and with every row selected nothing moves.
TEST(CommandListRules, MovesWrapAroundAndKeepTheSelection) {
  const struct {
    const char *name, *before;
    QList<int> selected;
    bool up;
    const char *after;
    QList<int> selectedAfter;
  } cases[] = {
      {"up, first wraps", "ABCD", {0, 2}, true, "CBDA", {0, 3}},
      {"down, last wraps", "ABCD", {1, 3}, false, "DACB", {0, 3}},
      {"up, block at top wraps in order", "ABCD", {0, 1}, true, "CDAB", {2, 3}},
      {"up, middle", "ABCD", {2}, true, "ACBD", {1}},
      {"down, middle", "ABCD", {1}, false, "ACBD", {2}},
      {"up, all selected", "ABC", {0, 1, 2}, true, "ABC", {0, 1, 2}},
  };
  for (const auto &c : cases) {
    cCommandList list = Letters(QString::fromLatin1(c.before), c.selected);
    c.up ? list.MoveUp() : list.MoveDown();
    EXPECT_EQ(Order(list), QString::fromLatin1(c.after)) << c.name;
    EXPECT_EQ(list.Selected(), c.selectedAfter) << c.name;
  }
}

TEST(CommandListRules, InsertRemoveDropAndEnabling) {
  cCommandList list = Letters(QStringLiteral("ABC"), {});
  EXPECT_FALSE(list.RemoveEnabled());
  // The return value is the index of the new entry: 3 here, and 2 below, right after the last
  // selected row 1.
  EXPECT_EQ(list.Insert({QStringLiteral("X"), 0}), 3);  // nothing selected: at the end
  list.Select({0, 1});
  EXPECT_EQ(list.Insert({QString(), 4}), 2);  // after the last selected row
  // The string still reads "ABCX" although the list now holds 5 entries, because the inserted
  // delay has an empty command.
  EXPECT_EQ(Order(list), QStringLiteral("ABCX"));
  EXPECT_EQ(list.Selected(), QList<int>{2});
  EXPECT_EQ(list.DisplayTexts().at(2), QStringLiteral("- 4 seconds delay - "));
  EXPECT_EQ(cCommandList::DisplayText({QString(), 1}), QStringLiteral("- 1 second delay - "));
  // Only the inserted delay was selected, so removing it brings the count back to 4 and empties
  // the selection.
  list.RemoveSelected();
  EXPECT_EQ(list.Count(), 4);
  EXPECT_TRUE(list.Selected().isEmpty());

  const struct {
    const char *name;
    QList<int> selected;
    int target;
    const char *after;
  } drops[] = {
      {"down onto a later row", {0}, 2, "BACD"},
      {"up onto the first row", {2, 3}, 0, "CDAB"},
      {"below the end", {0, 1}, -1, "CDAB"},
      {"onto itself", {1}, 1, "ABCD"},
  };
  for (const auto &d : drops) {
    cCommandList dropList = Letters(QStringLiteral("ABCD"), d.selected);
    dropList.DropSelectedOn(d.target);
    EXPECT_EQ(Order(dropList), QString::fromLatin1(d.after)) << d.name;
    EXPECT_EQ(dropList.Selected().size(), d.selected.size()) << d.name;
  }

  cCommandList one = Letters(QStringLiteral("A"), {0});
  // With only one row there is nowhere to move it, so moving is off while removing is on.
  EXPECT_TRUE(one.RemoveEnabled());
  EXPECT_FALSE(one.MoveEnabled());
}

TEST(CommandListRules, StoredFormKeepsDelaysAsObjects) {
  TMyTntStringList stored;
  stored.Add(QStringLiteral("backup-start"));
  // A delay is stored as an empty string whose object is the number of seconds, and ToStored gives
  // back an equal list.
  stored.Add(QString(), 30);
  const cCommandList list(stored);
  EXPECT_EQ(list.Entry(1).Delay, 30);
  EXPECT_TRUE(list.ToStored() == stored);
}

TEST(CommandListRules, TestCommandIsAnArgumentListWithVariablesExpanded) {
  const auto expand = [](const QString &text) { return QString(text).replace(QStringLiteral("%DIR%"), QStringLiteral("/my dir")); };
  // The command is split into a program and arguments after variables are expanded. The quotes
  // keep "/my dir/a b" as one argument.
  cCommandTest test = PrepareCommandTest(QStringLiteral("cp \"%DIR%/a b\" x; rm -rf $(HOME)"), expand);
  EXPECT_EQ(test.Program, QStringLiteral("cp"));
  // Shell syntax stays text: the semicolon and $(...) are arguments, not commands.
  EXPECT_EQ(test.Arguments, (QStringList{QStringLiteral("/my dir/a b"), QStringLiteral("x;"), QStringLiteral("rm"),
                                         QStringLiteral("-rf"), QStringLiteral("$(HOME)")}));
  EXPECT_TRUE(PrepareCommandTest(QStringLiteral("   "), expand).Program.isEmpty());
  // When the program started, its exit status is reported. When it did not start, the text names
  // the program and the error.
  EXPECT_EQ(CommandTestOutcome(true, false, 3, QStringLiteral("x"), {}), QStringLiteral("Exit status: 3"));
  EXPECT_EQ(CommandTestOutcome(false, false, 0, QStringLiteral("nope"), QStringLiteral("No such file")),
            QStringLiteral("Cannot start \"nope\": No such file"));
}

}  // namespace
}  // namespace pelmar
