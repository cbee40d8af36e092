// The rules of the progress window of a copying or comparing phase, apart from its clock
// (platform/progressclock.h): the texts of its two modes, the colours of its bar and how far the
// bar is filled.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace pelmar {

struct cCopyWndModeTexts {
  QString Copying;  // "Copying" or "Comparing"
  QString To;       // "to"
  QString Rate;     // "Write rate:" or "Read rate:"
};
cCopyWndModeTexts CopyWndModeTexts(bool compareMode);

// The colour of column `column` of a bar `width` columns wide: copying runs from orange-yellow
// (255, 206, 0) to white, comparing from green (0, 255, 0) to white; halves round to even.
QColor CopyWndBarColor(int column, int width, bool compareMode);

// The filled columns of a bar `width` wide for (`processed` + `current`) of `toProcess` bytes,
// cut to whole columns and kept within 0..width; -1 when `toProcess` is 0 (the bar stays where
// it is).
int CopyWndBarFill(int width, std::int64_t processed, std::int64_t current, std::int64_t toProcess);

}  // namespace pelmar
