// The main window's rules that need no window: shortening texts, which commands fit the file,
// the menu captions, the Top 12 keys and the tray tip.
#include <gtest/gtest.h>

#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "ui/shell/commandvisibility.h"
#include "ui/shell/fittolabel.h"
#include "ui/shell/menutexts.h"

namespace pelmar {
namespace {

// Every character is 10 pixels wide, so the arithmetic of a case can be checked by hand.
int TenPerCharacter(const QString &text) { return int(text.size()) * 10; }

// Each expected text is the ellipsis " ... " (5 characters, 50 pixels) with the start and the end
// of the text around it. For "abcdefghijklmnop" in 120 pixels, 12 characters fit; the ellipsis
// takes 5, which leaves 3 from the start and 4 from the end.
TEST(FitToWidth, ShortensInTheMiddle) {
  struct cCase {
    const char *text;
    int width;
    const char *expected;
  } cases[] = {
      {"abcdef", 60, "abcdef"},              // fits exactly
      {"abcdef", 100, "abcdef"},             // fits easily
      {"", 0, ""},                           // nothing to shorten
      {"abcdefghij", 90, "a ... hij"},       // 1 + 5 + 3 characters, the cut where the last went
      {"abcdefghijklmnop", 120, "abc ... mnop"},
      {"abcdefghijk", 100, "ab ... ijk"},
      {"/home/anna/Documents/Profiles/daily.pel", 200, "/home/a ... aily.pel"},
      {"abc", 20, " ... "},                  // even the ellipsis does not fit
  };
  for (const cCase &c : cases) {
    const QString result = FitToWidth(QString::fromUtf8(c.text), c.width, TenPerCharacter);
    EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.text << " in " << c.width;
    // The width bound is checked only for texts that had to be shortened and for widths of at
    // least 50, since below that even the bare ellipsis overflows, as the "abc" in 20 case shows.
    if (TenPerCharacter(QString::fromUtf8(c.text)) > c.width && c.width >= 50)
      EXPECT_LE(TenPerCharacter(result), c.width) << c.text;
  }
}

TEST(CommandVisibility, FollowsTheFileKind) {
  struct cCase {
    std::uint8_t kind;
    bool save, setup, options, previewLog, profiles, run;
  } cases[] = {
      {kFileProfile, true, true, true, true, false, true},
      {kFileBatch, true, false, true, false, true, true},
      {kFileUnknown, false, false, false, false, false, false},
      {7, false, false, false, false, false, false},
  };
  for (const cCase &c : cases) {
    // Kind 7 matches no known kind and gets the same all-off answer as kFileUnknown.
    const cCommandVisibility v = VisibilityFor(c.kind);
    EXPECT_EQ(v.Save, c.save) << int(c.kind);
    // Creating a shortcut is expected for every kind in the table, the unknown ones included.
    EXPECT_TRUE(v.CreateShortcut) << int(c.kind);
    EXPECT_EQ(v.ProfileSetup, c.setup) << int(c.kind);
    EXPECT_EQ(v.Options, c.options) << int(c.kind);
    EXPECT_EQ(v.PreviewAndLog, c.previewLog) << int(c.kind);
    EXPECT_EQ(v.Profiles, c.profiles) << int(c.kind);
    EXPECT_EQ(v.Run, c.run) << int(c.kind);
  }
}

TEST(CommandVisibility, SaveOnlyForATitledModifiedFile) {
  cParameters p;
  for (bool untitled : {false, true})
    for (bool modified : {false, true}) {
      p.Untitled = untitled;
      p.Modified = modified;
      // All four combinations are tried; only a titled and modified file is expected to enable
      // saving.
      EXPECT_EQ(SaveEnabled(p), !untitled && modified) << untitled << modified;
    }
}

TEST(MenuTexts, RecentFileCaptions) {
  // The number follows a single ampersand so Qt uses it as the menu mnemonic.
  EXPECT_EQ(RecentFileCaption(1, QStringLiteral("/home/anna/daily.pel")), QStringLiteral("&1 /home/anna/daily.pel"));
  // An ampersand inside the path is doubled, so Qt shows it as text instead of taking it as a
  // mnemonic.
  EXPECT_EQ(RecentFileCaption(9, QStringLiteral("/data/R&D/x.pel")), QStringLiteral("&9 /data/R&&D/x.pel"));
  // An empty path yields an empty caption, not just the numbered prefix.
  EXPECT_TRUE(RecentFileCaption(3, QString()).isEmpty());
}

TEST(MenuTexts, TopSlotInUseNeedsPathAndDescription) {
  cParameters p;
  p.TopProfile[0] = QStringLiteral("/p/a.pel");
  p.TopDescription[0] = QStringLiteral("Photos & Music");
  p.TopProfile[1] = QStringLiteral("/p/b.pel");  // no description: free
  p.TopDescription[2] = QStringLiteral("No path");
  // Slots are counted from 1 and read index slot - 1, so slot 1 is TopProfile[0], which has both a
  // path and a description.
  EXPECT_TRUE(TopSlotInUse(p, 1));
  // Slot 2 has a path without a description and slot 3 a description without a path, so both count
  // as free.
  EXPECT_FALSE(TopSlotInUse(p, 2));
  EXPECT_FALSE(TopSlotInUse(p, 3));
  // 0 and 13 lie outside the twelve slots and are expected to be free rather than read out of
  // range.
  EXPECT_FALSE(TopSlotInUse(p, 0));
  EXPECT_FALSE(TopSlotInUse(p, 13));
  // The caption is the description with its ampersand doubled for the menu.
  EXPECT_EQ(TopSlotCaption(p, 1), QStringLiteral("Photos && Music"));
}

TEST(MenuTexts, TopSlotKeysLeaveF1ToHelp) {
  const QKeySequence f1(Qt::Key_F1);
  for (int slot = 1; slot <= 12; ++slot) {
    // Plain F1 stays with help, so no slot may run or open with it.
    EXPECT_NE(TopSlotRunKey(slot), f1) << slot;
    EXPECT_NE(TopSlotOpenKey(slot), f1) << slot;
    EXPECT_NE(TopSlotRunKey(slot), TopSlotOpenKey(slot)) << slot;
  }
  // Slot 1 therefore moves to Ctrl+F1 to run and to Ctrl+Shift+F1 to open.
  EXPECT_EQ(TopSlotRunKey(1), QKeySequence(Qt::CTRL | Qt::Key_F1));
  EXPECT_EQ(TopSlotOpenKey(1), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
  // Other slots, such as 3, run with their bare function key and open with Shift added.
  EXPECT_EQ(TopSlotRunKey(3), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(TopSlotOpenKey(3), QKeySequence(Qt::SHIFT | Qt::Key_F3));
  EXPECT_EQ(TopSlotRunKey(12), QKeySequence(Qt::Key_F12));
  // Slot 13 has no function key and gets an empty sequence.
  EXPECT_TRUE(TopSlotRunKey(13).isEmpty());
}

TEST(MenuTexts, TopActivationFromTags) {
  struct cCase {
    int tag, slot;
    bool openOnly;
  } cases[] = {{1, 1, false}, {12, 12, false}, {13, 1, true}, {24, 12, true}, {0, 0, false}, {25, 0, false}};
  for (const cCase &c : cases) {
    const cTopActivation a = TopActivationFromTag(c.tag);
    EXPECT_EQ(a.Slot, c.slot) << c.tag;
    EXPECT_EQ(a.OpenOnly, c.openOnly) << c.tag;
  }
}

TEST(MenuTexts, TrayTip) {
  EXPECT_EQ(TrayTip(QStringLiteral("daily.pel - Quindrel Pelmar 6"), false), QStringLiteral("daily.pel - Quindrel Pelmar 6"));
  // Muting appends " MUTE" after the caption.
  EXPECT_EQ(TrayTip(QStringLiteral("daily.pel - Quindrel Pelmar 6"), true),
            QStringLiteral("daily.pel - Quindrel Pelmar 6 MUTE"));
  const QString caption = QStringLiteral("a-very-long-profile-name-for-the-weekly-backups.pel - Quindrel Pelmar 6");
  // The caption must exceed 63 characters, or the cut below would not be exercised.
  ASSERT_GT(caption.size(), 63);
  const QString tip = TrayTip(caption, false);
  EXPECT_EQ(tip.size(), 63);
  // A cut tip keeps 29 characters from the start, three dots and 31 from the end: 29 + 3 + 31 =
  // 63.
  EXPECT_EQ(tip, caption.left(29) + QStringLiteral("...") + caption.right(31));
  const QString exactly63(63, QLatin1Char('x'));
  // A caption of exactly 63 characters is at the limit and passes unchanged.
  EXPECT_EQ(TrayTip(exactly63, false), exactly63);
}

TEST(MenuTexts, WindowCaptionUsesTheFileNamePart) {
  EXPECT_EQ(WindowCaption(QStringLiteral("<untitled>.pel")), QStringLiteral("<untitled>.pel - Quindrel Pelmar 6"));
  // Only the part after the last slash is kept before the fixed suffix; a name without a slash,
  // such as the untitled one, is used whole.
  EXPECT_EQ(WindowCaption(QStringLiteral("/home/anna/daily.pel")), QStringLiteral("daily.pel - Quindrel Pelmar 6"));
}

}  // namespace
}  // namespace pelmar
