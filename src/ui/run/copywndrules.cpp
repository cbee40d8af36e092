/*
 * Pure helpers behind the progress window that pick its mode texts, colour each bar column and
 * turn byte counts into filled columns.
 */
#include "ui/run/copywndrules.h"

#include <algorithm>
#include <cmath>

namespace pelmar {

cCopyWndModeTexts CopyWndModeTexts(bool compareMode) {
  if (compareMode) return {QStringLiteral("Comparing"), QStringLiteral("to"), QStringLiteral("Read rate:")};
  return {QStringLiteral("Copying"), QStringLiteral("to"), QStringLiteral("Write rate:")};
}

QColor CopyWndBarColor(int column, int width, bool compareMode) {
  const double x = width > 0 ? double(column) / double(width) : 0.0;
  // Example for a copying bar 100 wide at column 50: x is 0.5, green is 206 + 24 (24.5 rounds to
  // even) = 230 and blue is 128 (127.5 rounds to even).
  const auto nearest = [](double v) { return int(std::nearbyint(v)); };  // the default mode rounds halves to even
  if (compareMode) return QColor(nearest(255 * x), 255, nearest(255 * x));
  return QColor(255, 206 + nearest(49 * x), nearest(255 * x));
}

int CopyWndBarFill(int width, std::int64_t processed, std::int64_t current, std::int64_t toProcess) {
  // Example: width 200 with 300 + 100 of 1000 bytes gives 0.4 × 200 = 80 columns.
  if (toProcess == 0) return -1;
  const double part = double(processed + current) / double(toProcess);
  return std::clamp(int(double(width) * part), 0, std::max(0, width));
}

}  // namespace pelmar
