/*
 * Fixed layout numbers for the main window's display area, plus the biorhythm formula.
 * ContentHeight picks a height per display kind, and PlacePicture scales or centres a picture
 * within kMostContentHeight. WindowHeights adds toolbar, information panel, content and a fixed 30
 * px into the client height.
 */
#include "ui/shell/maindisplaylayout.h"

#include <cmath>
#include <numbers>

namespace pelmar {

int ContentHeight(std::int32_t mainDisplay) {
  switch (mainDisplay) {
    case kDisplayTasks: return 250;
    case kDisplayMessage: return 350;
    case kDisplayBiorhythm: return 300;
    case kDisplayTree: return kMostContentHeight;
    case kDisplayTopTwelve: return 297;
    default: return 0;
  }
}

cPicturePlace PlacePicture(QSize picture, int contentWidth, bool fitSize) {
  cPicturePlace place;
  int height = picture.height();
  if (fitSize) {
    if (contentWidth != picture.width() && picture.width() > 0)
      height = int(std::int64_t(picture.height()) * contentWidth / picture.width());
    place.ContentHeight = std::min(height, kMostContentHeight);
    place.Picture = QRect(0, 0, contentWidth, place.ContentHeight);
  } else {
    place.ContentHeight = std::min(height, kMostContentHeight);
    // A picture wider than the content gets a negative left, so it overhangs equally on both
    // sides.
    const int left = (contentWidth - picture.width()) / 2;  // C++ division truncates towards zero
    const int top = (place.ContentHeight - picture.height()) / 2;
    place.Picture = QRect(left, top, picture.width(), picture.height());
  }
  return place;
}

cWindowHeights WindowHeights(int contentHeight, bool infoPanel) {
  cWindowHeights h;
  h.Content = contentHeight;
  if (infoPanel) {
    // The panel is 86 px with content below it and 72 px without. The 95 px toolbar height applies
    // only when neither panel nor content is shown.
    h.InfoPanel = contentHeight > 0 ? 86 : 72;
  } else if (contentHeight == 0) {
    h.Toolbar = 95;
  }
  h.Client = h.Toolbar + h.InfoPanel + h.Content + 30;
  return h;
}

double BiorhythmValue(std::int64_t daysSinceBirth, int period) {
  const double ratio = double(daysSinceBirth) / period;
  // Subtracting the floor keeps the fraction in [0, 1) also for negative day counts. For example,
  // -5/23 gives about 0.78, not -0.22.
  const double fraction = ratio - std::floor(ratio);
  return 100.0 * std::sin(2.0 * std::numbers::pi * fraction);
}

}  // namespace pelmar
