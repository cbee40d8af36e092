// The arithmetic of the main window's layout.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/shell/maindisplaylayout.h"

namespace pelmar {
namespace {

// ContentHeight maps a display index to its content height; the display that follows the picture
// is skipped here and covered by PlacePicture below, and indices outside 0 to 6, such as 9 and -1,
// give 0.
TEST(MainDisplayLayout, ContentHeights) {
  const int expected[] = {250, 350, 0, 300, 0, 415, 297};
  for (int display = 0; display <= 6; ++display) {
    if (display == kDisplayPicture) continue;  // follows the picture
    EXPECT_EQ(ContentHeight(display), expected[display]) << display;
  }
  EXPECT_EQ(ContentHeight(9), 0);
  EXPECT_EQ(ContentHeight(-1), 0);
}

TEST(MainDisplayLayout, Picture) {
  // With fit the picture is scaled to the content width: 800x600 at 400 wide becomes 400x300, and
  // 200x1000 would need 2000 but is capped at 415. Without fit it is centred: (400-201)/2 = 99.5
  // gives x 99, and (415-600)/2 = -92.5 gives y -92.
  struct cCase {
    int w, h, content;
    bool fit;
    int height;
    QRect rect;
  } cases[] = {
      {800, 600, 400, true, 300, QRect(0, 0, 400, 300)},
      {200, 1000, 400, true, 415, QRect(0, 0, 400, 415)},   // 2000 capped
      {400, 100, 400, true, 100, QRect(0, 0, 400, 100)},    // same width: own height
      {201, 101, 400, false, 101, QRect(99, 0, 201, 101)},  // centred, offset truncated
      {300, 600, 400, false, 415, QRect(50, -92, 300, 600)},
      {500, 100, 400, false, 100, QRect(-50, 0, 500, 100)},
  };
  for (const cCase &c : cases) {
    const cPicturePlace place = PlacePicture(QSize(c.w, c.h), c.content, c.fit);
    EXPECT_EQ(place.ContentHeight, c.height) << c.w << "x" << c.h;
    EXPECT_EQ(place.Picture, c.rect) << c.w << "x" << c.h;
  }
}

// In every case the client height is content + toolbar + panel + 30, as in 415 + 109 + 86 + 30 =
// 640. The toolbar drops to 95 only when there is no content and no panel.
TEST(MainDisplayLayout, WindowHeights) {
  struct cCase {
    int content;
    bool info;
    int toolbar, panel, client;
  } cases[] = {
      {0, false, 95, 0, 125},   // "InfoPanel1" off and nothing shown
      {0, true, 109, 72, 211},
      {415, true, 109, 86, 640},
      {250, false, 109, 0, 389},
  };
  for (const cCase &c : cases) {
    const cWindowHeights h = WindowHeights(c.content, c.info);
    EXPECT_EQ(h.Toolbar, c.toolbar) << c.content << c.info;
    EXPECT_EQ(h.InfoPanel, c.panel) << c.content << c.info;
    EXPECT_EQ(h.Client, c.client) << c.content << c.info;
  }
}

// The expected values trace a sine scaled to ±100 over the period. Day 7 of 28 is its peak, day 21
// its trough, and 3333 days of a 33-day period are 101 whole periods, so 0. A negative day runs
// the curve backwards.
TEST(MainDisplayLayout, Biorhythm) {
  EXPECT_NEAR(BiorhythmValue(0, 23), 0.0, 1e-9);
  EXPECT_NEAR(BiorhythmValue(7, 28), 100.0, 1e-9);   // a quarter period
  EXPECT_NEAR(BiorhythmValue(21, 28), -100.0, 1e-9);
  EXPECT_NEAR(BiorhythmValue(33 * 100 + 33, 33), 0.0, 1e-9);
  EXPECT_NEAR(BiorhythmValue(-7, 28), -100.0, 1e-9);  // before the birth date
}

}  // namespace
}  // namespace pelmar
