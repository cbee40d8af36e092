/*
 * Tests helpers that read and write single sections of an INI object held in memory: drive-list
 * shares, the browser window placement and the print format. Ini builds such an object from
 * literal text, so no file is involved.
 */
#include <gtest/gtest.h>

#include "settings/inifile.h"
#include "settings/optionsfilecomponents.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

cIniFile Ini(const char *text) { return cIniFile(SplitLines(QString::fromUtf8(text))); }

TEST(OptionsFileComponents, DriveListSharesInOrderWithoutGapsAndRewrittenWhole) {
  // Src2 is empty and skipped, Src9 lies beyond the count and is ignored, and a missing list gives
  // an empty result.
  cIniFile ini = Ini(
      "[Drive Lists]\nSrcCount=4\nSrc1=/mnt/a\nSrc2=\nSrc4=/mnt/d\nSrc9=/beyond\n"
      "DestCount=1\nDest1=/media/usb\n");
  EXPECT_EQ(ReadDriveListShares(ini, kDriveListSource), (QStringList{"/mnt/a", "/mnt/d"}));
  EXPECT_EQ(ReadDriveListShares(ini, kDriveListDestination), QStringList{"/media/usb"});
  EXPECT_EQ(ReadDriveListShares(ini, kDriveListProfiles), QStringList());

  // Writing drops the entry with a line break, rewrites the count and removes the old numbered
  // keys, leaving the destination list alone.
  WriteDriveListShares(ini, kDriveListSource, {QStringLiteral("/mnt/x"), QStringLiteral("bad\nline")});
  const cIniFile reread(ini.Lines());
  EXPECT_EQ(ReadDriveListShares(reread, kDriveListSource), QStringList{"/mnt/x"});
  EXPECT_EQ(reread.ReadInteger(u"Drive Lists", u"SrcCount", -1), 1);
  EXPECT_FALSE(reread.Value(u"Drive Lists", u"Src4").has_value());
  EXPECT_FALSE(reread.Value(u"Drive Lists", u"Src9").has_value());
  EXPECT_EQ(ReadDriveListShares(reread, kDriveListDestination), QStringList{"/media/usb"});
}

TEST(OptionsFileComponents, BrowserPlacementDefaultsAndCentredReplacement) {
  // The hex value is taken; the missing keys default to 10, 540 and 470.
  const cBrowserPlacement stored = ReadBrowserPlacement(Ini("[Drive Lists]\nBrowserLeft=0x20\nBrowserMaximized=1\n"));
  EXPECT_EQ(stored.Left, 32);
  EXPECT_EQ(stored.Top, 10);
  EXPECT_EQ(stored.Right, 540);
  EXPECT_EQ(stored.Bottom, 470);
  EXPECT_TRUE(stored.Maximized);
  // For a 1600 by 800 area, 100 is left on each side horizontally and 50 vertically, and Maximized
  // is off.
  const cBrowserPlacement centred = CenteredBrowserPlacement(1600, 800);
  EXPECT_EQ(centred.Left, 100);
  EXPECT_EQ(centred.Top, 50);
  EXPECT_EQ(centred.Right, 1500);
  EXPECT_EQ(centred.Bottom, 750);
  EXPECT_FALSE(centred.Maximized);
}

TEST(OptionsFileComponents, PrintFormatDefaultsSixteenBitValuesAndPenWidth) {
  // The boolean picks the default margins: with true the top margin is 25, with false the bottom
  // margin is 100.
  const cPrintFormat metric = ReadPrintFormat(cIniFile(), true);
  EXPECT_EQ(metric.TopMargin, 25);
  EXPECT_EQ(metric.HeaderFontName, QStringLiteral("Arial"));
  EXPECT_EQ(metric.HeaderFontSize, 12);
  EXPECT_TRUE(metric.HeaderFontBold);
  EXPECT_EQ(metric.PenWidth, 3);
  EXPECT_EQ(ReadPrintFormat(cIniFile(), false).BottomMargin, 100);

  const cPrintFormat read = ReadPrintFormat(
      Ini("[Print Format]\nCopies=70000\nTopMargin=-5\nDataFontBold=1\nRemark=Monthly\nPenWidth=4\n"), true);
  EXPECT_EQ(read.Copies, 1);
  EXPECT_EQ(read.TopMargin, -5);
  EXPECT_TRUE(read.DataFontBold);
  EXPECT_EQ(read.Remark, QStringLiteral("Monthly"));
  EXPECT_EQ(read.PenWidth, 4);

  cPrintFormat written = read;
  // 40000 does not fit and is not written at all. The pen width read as 4 is written as "5".
  written.BlockShade1 = 40000;
  cIniFile ini;
  WritePrintFormat(ini, written);
  EXPECT_EQ(ini.ReadString(u"Print Format", u"PenWidth", {}), QStringLiteral("5"));
  EXPECT_FALSE(ini.Value(u"Print Format", u"BlockShade1").has_value());
  EXPECT_EQ(ReadPrintFormat(ini, true).Remark, QStringLiteral("Monthly"));
  EXPECT_EQ(ReadPrintFormat(ini, true).TopMargin, -5);
}

}  // namespace
}  // namespace pelmar
