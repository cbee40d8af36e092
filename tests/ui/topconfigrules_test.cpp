// The rules behind the Top 12 windows, the tips and the shortcut window, without widgets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "platform/environment.h"
#include "support/qtprinters.h"
#include "settings/parameters.h"
#include "ui/topconfig/iconselection.h"
#include "ui/topconfig/shortcutrules.h"
#include "ui/topconfig/tips.h"
#include "ui/topconfig/topdate.h"
#include "ui/topconfig/toptwelverules.h"

namespace pelmar {
namespace {

// Clears all twelve slots, then fills the listed ones. Slot numbers count from 1 and land at array
// index n - 1.
cParameters WithSlots(std::initializer_list<std::pair<int, cTopSlot>> slots) {
  cParameters p;
  for (int i = 0; i < 12; ++i) {
    p.TopDescription[i].clear();
    p.TopProfile[i].clear();
    p.TopIndex[i] = -1;
    p.TopImage[i].clear();
  }
  for (const auto &[n, s] : slots) {
    p.TopDescription[n - 1] = s.Description;
    p.TopProfile[n - 1] = s.Profile;
    p.TopIndex[n - 1] = s.Index;
    p.TopImage[n - 1] = s.Image;
  }
  return p;
}

// kDaily uses built-in icon 3 and has no picture. kPhotos has no built-in icon, has a picture
// file, and its profile starts with a %DOCUMENTS% placeholder.
const cTopSlot kDaily{QStringLiteral("Daily"), QStringLiteral("/home/u/daily.pel"), 3, {}};
const cTopSlot kPhotos{QStringLiteral("Photos"), QStringLiteral("%DOCUMENTS%/photos.pbf"), -1, QStringLiteral("/pics/p.bmp")};

// The rules work on copies of the slots. Store writes all twelve back, including the swapped pair
// and the edited description.
TEST(TopTwelveRules, EditsCopiesAndOnlyStoreWritesBack) {
  cParameters p = WithSlots({{1, kDaily}, {5, kPhotos}});
  cTopTwelveRules rules(p);
  EXPECT_EQ(rules.Slot(1), kDaily);
  EXPECT_EQ(rules.Slot(5), kPhotos);
  rules.Slot(2).Description = QStringLiteral("New");
  rules.Swap(1, 5);
  EXPECT_EQ(p.TopDescription[0], QStringLiteral("Daily"));  // nothing written yet
  rules.Store(p);
  EXPECT_EQ(p.TopDescription[0], QStringLiteral("Photos"));
  EXPECT_EQ(p.TopProfile[0], kPhotos.Profile);
  EXPECT_EQ(p.TopIndex[0], -1);
  EXPECT_EQ(p.TopImage[0], kPhotos.Image);
  EXPECT_EQ(p.TopDescription[4], QStringLiteral("Daily"));
  EXPECT_EQ(p.TopIndex[4], 3);
  EXPECT_EQ(p.TopDescription[1], QStringLiteral("New"));
  // Out-of-range numbers touch nothing.
  rules.Slot(13).Description = QStringLiteral("lost");
  rules.Swap(0, 12);
  EXPECT_EQ(rules.Slot(13), cTopSlot{});
}

TEST(TopTwelveRules, ButtonsFollowTheFieldThatHasTheFocus) {
  struct Row {
    const char *step;
    std::function<void(cTopTwelveRules &)> act;
    bool icon, browse, currentFile, test;
  };
  // Each row starts fresh rules in which only slot 1 is used. For example, in "file field,
  // untitled" Browse is on, but Current is off because the open file is untitled, and Test is on
  // because slot 1 has a profile. Moving from a file field back to a description turns Browse and
  // Current off again.
  const Row rows[] = {
      {"opening", [](cTopTwelveRules &) {}, false, false, false, false},
      {"description of a used slot", [](cTopTwelveRules &r) { r.EnterDescription(1); }, true, false, false, true},
      {"description of a free slot", [](cTopTwelveRules &r) { r.EnterDescription(2); }, true, false, false, false},
      {"file field, file open", [](cTopTwelveRules &r) { r.EnterFile(2, false); }, true, true, true, false},
      {"file field, untitled", [](cTopTwelveRules &r) { r.EnterFile(1, true); }, true, true, false, true},
      {"file then description", [](cTopTwelveRules &r) { r.EnterFile(1, false); r.EnterDescription(1); },
       true, false, false, true},
      {"file of a free slot filled", [](cTopTwelveRules &r) { r.EnterFile(3, false); r.TakeFile(QStringLiteral("/a/b.pel")); },
       true, true, true, true},
  };
  const cParameters p = WithSlots({{1, kDaily}});
  for (const Row &row : rows) {
    cTopTwelveRules rules(p);
    row.act(rules);
    EXPECT_EQ(rules.IconEnabled(), row.icon) << row.step;
    EXPECT_EQ(rules.BrowseEnabled(), row.browse) << row.step;
    EXPECT_EQ(rules.CurrentFileEnabled(), row.currentFile) << row.step;
    EXPECT_EQ(rules.TestEnabled(), row.test) << row.step;
  }
}

// TakeFile sets the description only when it is empty. The name is the file name with the last
// extension dropped, so "My Week.backup.pbf" gives "My Week.backup".
TEST(TopTwelveRules, AChosenFileNamesOnlyAnUnnamedSlot) {
  cTopTwelveRules rules(WithSlots({{1, kDaily}}));
  rules.EnterFile(1, false);
  rules.TakeFile(QStringLiteral("/home/u/other.job.pel"));
  EXPECT_EQ(rules.Slot(1).Description, QStringLiteral("Daily"));
  EXPECT_EQ(rules.Slot(1).Profile, QStringLiteral("/home/u/other.job.pel"));
  rules.EnterFile(4, false);
  rules.TakeFile(QStringLiteral("/home/u/My Week.backup.pbf"));
  EXPECT_EQ(rules.Slot(4).Description, QStringLiteral("My Week.backup"));
}

TEST(TopTwelveRules, BrowseStartsOnlyAtAWellFormedPath) {
  struct Row { QString path, folder, name; };
  // Only an absolute path that ends in a file name gives a start. Relative paths, a trailing
  // slash, a placeholder and an empty field give none.
  const Row rows[] = {
      {QStringLiteral("/home/u/jobs/daily.pel"), QStringLiteral("/home/u/jobs"), QStringLiteral("daily.pel")},
      {QStringLiteral("daily.pel"), {}, {}},
      {QStringLiteral("/home/u/jobs/"), {}, {}},
      {QStringLiteral("%DOCUMENTS%/x.pel"), {}, {}},
      {QString(), {}, {}},
  };
  for (const Row &row : rows) {
    const cBrowseStart start = BrowseStartFor(row.path);
    EXPECT_EQ(start.Folder, row.folder) << row.path.toStdString();
    EXPECT_EQ(start.Name, row.name) << row.path.toStdString();
  }
}

// Presses with a modifier or with number 0 are ignored. The same key twice marks one slot as both
// halves, and further presses are ignored until Finish. Finish returns the pair, exchanges the
// slots (nothing changes when both are 3) and clears the marks. Cancel returns the first mark and
// lets a new swap begin.
TEST(TopSwap, TwoKeysExchangeTheSameKeyTwiceDoesNot) {
  cTopTwelveRules rules(WithSlots({{3, kDaily}, {7, kPhotos}}));
  cTopSwap swap;
  EXPECT_EQ(swap.Press(3, true), cTopSwap::eStep::Ignored);  // with a modifier
  EXPECT_EQ(swap.Press(0, false), cTopSwap::eStep::Ignored);  // not an F-key
  EXPECT_EQ(swap.Press(3, false), cTopSwap::eStep::FirstMarked);
  EXPECT_EQ(swap.Press(3, false), cTopSwap::eStep::SecondMarked);
  EXPECT_EQ(swap.Press(9, false), cTopSwap::eStep::Ignored);  // the pause has not ended
  EXPECT_EQ(swap.Finish(rules), std::make_pair(3, 3));
  EXPECT_EQ(rules.Slot(3), kDaily);
  EXPECT_FALSE(swap.IsMarked(3));

  EXPECT_EQ(swap.Press(3, false), cTopSwap::eStep::FirstMarked);
  EXPECT_EQ(swap.Press(7, false), cTopSwap::eStep::SecondMarked);
  EXPECT_TRUE(swap.IsMarked(3) && swap.IsMarked(7));
  swap.Finish(rules);
  EXPECT_EQ(rules.Slot(3), kPhotos);
  EXPECT_EQ(rules.Slot(7), kDaily);

  EXPECT_EQ(swap.Press(12, false), cTopSwap::eStep::FirstMarked);
  EXPECT_EQ(swap.Cancel(), 12);
  EXPECT_EQ(swap.Press(1, false), cTopSwap::eStep::FirstMarked);  // a new swap begins
}

TEST(IconSelection, IconFilesAndApplicationIconsMustBeSavedFirst) {
  struct Row {
    const char *step;
    std::function<void(cIconSelection &)> act;
    int index;
    QString file;
    bool ok, save;
  };
  // Every row starts from index 4 and file /x.bmp. A built-in choice drops the file. .bmp and .jpg
  // files enable OK at once. A lower-case .ico, like an application icon, needs Save first, while
  // upper-case .ICO is taken as a picture. Saved replaces the file and enables OK, and
  // ChooseNothing clears both index and file.
  const Row rows[] = {
      {"preset", [](cIconSelection &) {}, 4, QStringLiteral("/x.bmp"), true, false},
      {"built-in", [](cIconSelection &s) { s.ChooseBuiltIn(9); }, 9, {}, true, false},
      {"bitmap", [](cIconSelection &s) { s.ChooseFile(QStringLiteral("/p/a.bmp")); }, -1, QStringLiteral("/p/a.bmp"), true, false},
      {"jpeg", [](cIconSelection &s) { s.ChooseFile(QStringLiteral("/p/a.jpg")); }, -1, QStringLiteral("/p/a.jpg"), true, false},
      {"icon", [](cIconSelection &s) { s.ChooseFile(QStringLiteral("/p/a.ico")); }, -1, QStringLiteral("/p/a.ico"), false, true},
      {"upper-case ICO is a picture", [](cIconSelection &s) { s.ChooseFile(QStringLiteral("/p/a.ICO")); }, -1,
       QStringLiteral("/p/a.ICO"), true, false},
      {"application icon", [](cIconSelection &s) { s.ChooseApplicationIcon(); }, -1, {}, false, true},
      {"icon then saved", [](cIconSelection &s) { s.ChooseFile(QStringLiteral("/p/a.ico")); s.Saved(QStringLiteral("/p/a.bmp")); },
       -1, QStringLiteral("/p/a.bmp"), true, false},
      {"application icon then none", [](cIconSelection &s) { s.ChooseApplicationIcon(); s.ChooseNothing(); }, -1, {}, true, false},
  };
  for (const Row &row : rows) {
    cIconSelection selection(4, QStringLiteral("/x.bmp"));
    row.act(selection);
    EXPECT_EQ(selection.Index(), row.index) << row.step;
    EXPECT_EQ(selection.File(), row.file) << row.step;
    EXPECT_EQ(selection.OkEnabled(), row.ok) << row.step;
    EXPECT_EQ(selection.SaveEnabled(), row.save) << row.step;
  }
}

TEST(IconSelection, SaveStartAndGridCells) {
  // The save start is the picture's folder, with only the last extension replaced:
  // "holiday.v2.jpg" becomes "holiday.v2.bmp". Without a picture, it is the icons folder with no
  // name.
  const cSaveStart named = SaveStartFor(QStringLiteral("/pics/holiday.v2.jpg"), QStringLiteral("/icons"));
  EXPECT_EQ(named.Folder, QStringLiteral("/pics"));
  EXPECT_EQ(named.Name, QStringLiteral("holiday.v2.bmp"));
  const cSaveStart none = SaveStartFor(QString(), QStringLiteral("/icons"));
  EXPECT_EQ(none.Folder, QStringLiteral("/icons"));
  EXPECT_EQ(none.Name, QString());
  struct Row { int n, left, top; };
  // 15 cells per row, 36 px apart, inside a 2 px margin. For n = 31 the row is 31 / 15 = 2 and the
  // column 31 % 15 = 1, so left = 2 + 36 = 38 and top = 2 + 2 × 36 = 74.
  for (const Row &row : {Row{0, 2, 2}, Row{14, 506, 2}, Row{15, 2, 38}, Row{31, 38, 74}}) {
    EXPECT_EQ(IconCellPosition(row.n).Left, row.left) << row.n;
    EXPECT_EQ(IconCellPosition(row.n).Top, row.top) << row.n;
  }
}

TEST(TopDate, SlotsInUseNewestFirstTiesInKeyOrder) {
  cTopSlot named = kDaily;
  cTopSlot noFile{QStringLiteral("No file"), {}, -1, {}};
  cTopSlot noName{{}, QStringLiteral("/x.pel"), -1, {}};
  // Only slots with both a description and a profile are listed, so 2 (no file) and 4 (no name)
  // drop out.
  const cParameters p = WithSlots({{1, named}, {2, noFile}, {3, named}, {4, noName}, {6, named}, {9, named}, {12, named}});
  const QMap<int, std::uint64_t> runs{{1, 100}, {3, 0}, {6, 900}, {9, 100}, {12, 0}};
  // Newest first: slot 6 (900) leads. The ties keep slot order: 1 before 9 at 100, and 3 before 12
  // at 0.
  EXPECT_EQ(TopSlotsByDate(p, [&runs](int n) { return runs.value(n); }), (QList<int>{6, 1, 9, 3, 12}));
  // Without any used slot the list is empty, whatever the run times say.
  EXPECT_TRUE(TopSlotsByDate(WithSlots({}), [](int) { return std::uint64_t(1); }).isEmpty());
}

TEST(Tips, StepWithWrapAround) {
  struct Row { int index, next, previous; };
  // Tips run from 1 to 47, and each end wraps to the other. Indexes outside that range (0, 99, -3)
  // behave like a position before the first: next gives 1 and previous gives 47.
  for (const Row &row : {Row{0, 1, 47}, Row{1, 2, 47}, Row{46, 47, 45}, Row{47, 1, 46}, Row{99, 1, 47}, Row{-3, 1, 47}}) {
    EXPECT_EQ(NextTip(row.index), row.next) << row.index;
    EXPECT_EQ(PreviousTip(row.index), row.previous) << row.index;
  }
}

TEST(Tips, EveryTipHasTextAndTheLastCountsTheOthers) {
  // Tips 0 and 48 lie outside 1 to kTipCount and give empty text.
  for (int tip = 1; tip <= kTipCount; ++tip) EXPECT_GT(TipText(tip).size(), 40) << tip;
  EXPECT_TRUE(TipText(47).startsWith(QStringLiteral("If you have read and heeded all 46 tips, you may consider yourself a...\r\n\r\n")));
  EXPECT_TRUE(TipText(47).endsWith(QStringLiteral("\r\n\r\n\r\nMaybe our Frequently Asked Questions (FAQ) can still teach you something new.")));
  EXPECT_EQ(TipText(0), QString());
  EXPECT_EQ(TipText(48), QString());
}

TEST(Tips, TopicsEnablingAndActionsFollowTheOpenFile) {
  const cTipContext none{kFileUnknown, true};
  const cTipContext profile{kFileProfile, false};
  const cTipContext untitledProfile{kFileProfile, true};
  const cTipContext batch{kFileBatch, false};
  struct Row {
    int tip;
    cTipContext context;
    const char *topic;
    bool enabled;
    eTipAction kind;
    int page;
    const char *command;
  };
  // For example, tip 5 opens options page 0 only with a titled profile and is off with a batch
  // file. Tip 19 has no topic without a file, yet stays enabled. Tip 33 is off for an untitled
  // profile even though its command is set.
  const Row rows[] = {
      {5, none, "Scope", false, eTipAction::Nothing, -1, ""},
      {5, profile, "Scope", true, eTipAction::OptionsPage, 0, ""},
      {5, batch, "Scope", false, eTipAction::Nothing, -1, ""},
      {30, none, "Automate", true, eTipAction::Nothing, -1, ""},
      {30, profile, "Automate", true, eTipAction::OptionsPage, 8, ""},
      {30, batch, "Automate", true, eTipAction::OptionsPage, 2, ""},
      {19, none, "", true, eTipAction::Nothing, -1, ""},
      {19, profile, "Problems", true, eTipAction::OptionsPage, 6, ""},
      {19, batch, "BatchOptions", true, eTipAction::OptionsPage, 1, ""},
      {20, batch, "BatchOptions", true, eTipAction::OptionsPage, 0, ""},
      {32, profile, "Misc", true, eTipAction::OptionsPage, 11, ""},
      {32, batch, "BatchOptions", true, eTipAction::OptionsPage, 3, ""},
      {42, profile, "FTP", true, eTipAction::OptionsPage, 48, ""},
      {33, untitledProfile, "Shortcut", false, eTipAction::Command, -1, "ShortcutItm"},
      {34, profile, "Mute", true, eTipAction::Command, -1, "ShortcutItm"},
      {46, batch, "CommandLine", true, eTipAction::Command, -1, "ShortcutItm"},
      {8, profile, "Examples", false, eTipAction::Nothing, -1, ""},
      {44, profile, "Hardcopy", false, eTipAction::Nothing, -1, ""},
      {47, profile, "FAQ", false, eTipAction::Nothing, -1, ""},
      {2, profile, "", false, eTipAction::Nothing, -1, ""},
      {14, none, "", true, eTipAction::Command, -1, "ViewItm"},
      {18, none, "Top12", true, eTipAction::Command, -1, "TopItm"},
      {6, none, "Express", false, eTipAction::Command, -1, "ExpressItm"},
      {3, none, "QuickStart", true, eTipAction::OpenWizardsMenu, -1, ""},
      {10, none, "ContextMenu", true, eTipAction::ViewWithMenu, -1, ""},
      {38, profile, "Variables", true, eTipAction::LogWithVariables, -1, ""},
      {1, none, "Introduction", true, eTipAction::OpenManual, -1, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.tip);
    EXPECT_EQ(TipTopic(row.tip, row.context), QString::fromLatin1(row.topic));
    EXPECT_EQ(TakeMeThereEnabled(row.tip, row.context), row.enabled);
    const cTipAction action = TipActionFor(row.tip, row.context);
    EXPECT_EQ(action.Kind, row.kind);
    EXPECT_EQ(action.Page, row.page);
    EXPECT_EQ(action.Command, QString::fromLatin1(row.command));
  }
}

// "Show me the help file" must find its topic: the manual's index names every one.
TEST(Tips, EveryTopicHasAPlaceInTheManual) {
  // PELMAR_DOCS names the documentation folder. A topic counts as present when the index page
  // holds id="topic". Each missing topic is listed once in the failure message.
  QFile index(QDir(QStringLiteral(PELMAR_DOCS)).filePath(QStringLiteral("Pelmar6.html")));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(index.readAll());
  QStringList missing;
  for (int tip = 1; tip <= kTipCount; ++tip)
    for (const int kind : {kFileUnknown, kFileProfile, kFileBatch}) {
      // Topics are checked for every file kind, always as a titled file.
      const QString topic = TipTopic(tip, cTipContext{kind, false});
      if (!topic.isEmpty() && !text.contains(QStringLiteral("id=\"%1\"").arg(topic)) && !missing.contains(topic))
        missing << topic;
    }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST(Tips, MarkupBecomesRichTextAndOtherTagsStayText) {
  struct Row { QString text; QString html; };
  // Each line becomes a paragraph with zero margin. b and i tags stay markup, while other angle
  // brackets and ampersands are escaped. center becomes paragraph alignment, consecutive li lines
  // form one list, and an empty line becomes a paragraph holding a non-breaking space.
  const Row rows[] = {
      {QStringLiteral("a <b>bold</b> and <i>it</i>"), QStringLiteral("<p style=\"margin:0\">a <b>bold</b> and <i>it</i></p>")},
      {QStringLiteral("x < y & <script>"), QStringLiteral("<p style=\"margin:0\">x &lt; y &amp; &lt;script&gt;</p>")},
      {QStringLiteral("<center>mid"), QStringLiteral("<p style=\"margin:0\" align=\"center\">mid</p>")},
      {QStringLiteral("head\r\n<li>one\r\n<li>two\r\ntail"),
       QStringLiteral("<p style=\"margin:0\">head</p><ul style=\"margin-top:0; margin-bottom:0\"><li>one</li><li>two</li></ul>"
                      "<p style=\"margin:0\">tail</p>")},
      {QStringLiteral("a\n\nb"), QStringLiteral("<p style=\"margin:0\">a</p><p style=\"margin:0\">&nbsp;</p><p style=\"margin:0\">b</p>")},
  };
  for (const Row &row : rows) EXPECT_EQ(TipHtml(row.text), row.html) << row.text.toStdString();
}

TEST(ShortcutRules, SwitchesNameAndFolder) {
  struct Row {
    cShortcutChoices choices;
    const char *switches;
  };
  cShortcutChoices all;
  all.IniChoice = 2;
  all.OverrideTouch = true;
  all.TouchChoice = 1;
  all.NoTip = true;
  all.Mute = true;
  cShortcutChoices touchUnticked;
  touchUnticked.TouchChoice = 2;
  cShortcutChoices restore;
  restore.OverrideTouch = true;
  restore.TouchChoice = 2;
  restore.IniChoice = 3;
  // Switches come in a fixed order: /iniN, touch, /notip, /mute. Touch is written only with
  // OverrideTouch set, where choice 1 gives /backup and 2 gives /restore. The default choices give
  // no switches.
  const Row rows[] = {{cShortcutChoices{}, ""},
                      {all, "/ini2 /backup /notip /mute"},
                      {touchUnticked, ""},
                      {restore, "/ini3 /restore"}};
  for (const Row &row : rows) EXPECT_EQ(ShortcutSwitchesText(row.choices), QString::fromLatin1(row.switches));

  const QString file = QStringLiteral("/home/u/My \"Jobs\"/daily $x.pel");
  // The file comes first. With the command-line-only flag set it is left out, and only the
  // switches remain.
  EXPECT_EQ(ShortcutArguments(all, file, false),
            (QStringList{file, QStringLiteral("/ini2"), QStringLiteral("/backup"), QStringLiteral("/notip"), QStringLiteral("/mute")}));
  EXPECT_EQ(ShortcutArguments(restore, file, true), (QStringList{QStringLiteral("/ini3"), QStringLiteral("/restore")}));
  EXPECT_EQ(ShortcutTitle(file, false), QStringLiteral("daily $x.pel"));
  // An untitled file gets the fixed title instead of its file name.
  EXPECT_EQ(ShortcutTitle(file, true), QStringLiteral("Quindrel Pelmar 6 with command line parameters"));
  EXPECT_EQ(ShortcutIntro(true, false), QStringLiteral("Have a shortcut created to start Pelmar with command line parameters."));
  EXPECT_EQ(ShortcutIntro(false, false), QStringLiteral("Have a shortcut created to start Pelmar with this profile."));
  EXPECT_EQ(ShortcutIntro(false, true), QStringLiteral("Have a shortcut created to start Pelmar with this batch file."));

  // The command is the program followed by the arguments, and the working folder is the program's
  // folder. The Exec text parses back to the same list despite the space.
  const cDesktopEntry entry = ShortcutEntry(all, QStringLiteral("/opt/p 6/pelmar6"), file, false);
  EXPECT_EQ(entry.command.front(), QStringLiteral("/opt/p 6/pelmar6"));
  EXPECT_EQ(entry.command.mid(1), ShortcutArguments(all, file, false));
  EXPECT_EQ(entry.workingFolder, QStringLiteral("/opt/p 6"));
  EXPECT_EQ(ParseDesktopExecValue(DesktopExecValue(entry.command)).value(), entry.command);

  // The environment holds only HOME, so Startup falls back to HOME/.config/autostart. An other
  // folder is trimmed and loses its trailing slash, and a relative one gives an empty folder,
  // which the window reports.
  const cFixedEnvironment env({{QStringLiteral("HOME"), QStringLiteral("/home/u")}});
  cShortcutChoices place;
  EXPECT_EQ(ShortcutFolder(place, env), QStringLiteral("/home/u/Desktop"));
  place.Place = cShortcutChoices::Startup;
  EXPECT_EQ(ShortcutFolder(place, env), QStringLiteral("/home/u/.config/autostart"));
  place.Place = cShortcutChoices::OtherFolder;
  place.Folder = QStringLiteral(" /home/u/.local/share/applications/ ");
  EXPECT_EQ(ShortcutFolder(place, env), QStringLiteral("/home/u/.local/share/applications"));
  place.Folder = QStringLiteral("relative/menu");
  EXPECT_EQ(ShortcutFolder(place, env), QString());
}

}  // namespace
}  // namespace pelmar
