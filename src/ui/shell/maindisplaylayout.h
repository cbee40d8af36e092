// The arithmetic of the main window's layout for the program option "MainDisplay": the height of
// the content area, the picture's size and place, the toolbar and information panel, and the
// biorhythm curves. Pixel values are at 96 dots per inch; the window scales them.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

namespace pelmar {

// The seven main displays.
enum eMainDisplay : std::int32_t {
  kDisplayTasks = 0,
  kDisplayMessage = 1,
  kDisplayPicture = 2,
  kDisplayBiorhythm = 3,
  kDisplayNothing = 4,
  kDisplayTree = 5,
  kDisplayTopTwelve = 6,
};

constexpr int kMostContentHeight = 415;

// The content height of a display other than the picture: 250, 350, 300, 0, 415 and 297; an
// unknown value shows nothing (0).
int ContentHeight(std::int32_t mainDisplay);

// The picture's content height and its rectangle inside a content area `contentWidth` wide.
// With `fitSize` the height follows the width's ratio (truncated), capped at 415, and the
// picture is stretched over the whole area; otherwise the height is the picture's, capped at
// 415, and the picture keeps its size, centred (offsets truncated towards zero).
struct cPicturePlace {
  int ContentHeight = 0;
  QRect Picture;
};
cPicturePlace PlacePicture(QSize picture, int contentWidth, bool fitSize);

struct cWindowHeights {
  int Toolbar = 109;
  int InfoPanel = 0;  // 0 when hidden
  int Content = 0;
  int Client = 0;     // toolbar + information panel + content + 30 (the lights)
};
// The heights for a content height and the "InfoPanel1" option.
cWindowHeights WindowHeights(int contentHeight, bool infoPanel);

// The biorhythm value of a day: 100 * sin(2 pi * frac(n / period)), n the days since birth.
double BiorhythmValue(std::int64_t daysSinceBirth, int period);

}  // namespace pelmar
