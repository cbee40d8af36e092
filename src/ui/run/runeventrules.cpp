/*
 * Computes the run-event window's caption and its rectangle from a remembered position record, and
 * writes a window's geometry back into that record of 16-bit values.
 */
#include "ui/run/runeventrules.h"

#include <QFileInfo>
#include <algorithm>

#include "engine/reports/showreport.h"
#include "settings/parameters.h"

namespace pelmar {

QString cRunEventRules::Caption(const QString &profileFileName) {
  return QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") + kApplicationCaption;
}

QRect cRunEventRules::Place(bool centered, const cWindowPos &remembered, const QRect &screen) {
  // For example, a record with Left 10 and Right 100 gives width 90, which is raised to 200; Top 0
  // and Bottom 300 give height 300.
  const int width = std::max(int(remembered.Right) - int(remembered.Left), kMinWidth);
  const int height = std::max(int(remembered.Bottom) - int(remembered.Top), kMinHeight);
  if (!centered) return {remembered.Left, remembered.Top, width, height};
  QRect place(0, 0, width, height);
  place.moveCenter(screen.center());
  return place;
}

void cRunEventRules::Remember(const QRect &geometry, cWindowPos &remembered) {
  // Coordinates outside the 16-bit range are clamped rather than wrapped.
  const auto clamp16 = [](int value) { return std::int16_t(std::clamp(value, -32768, 32767)); };
  remembered.Left = clamp16(geometry.left());
  remembered.Top = clamp16(geometry.top());
  remembered.Right = clamp16(geometry.left() + geometry.width());
  remembered.Bottom = clamp16(geometry.top() + geometry.height());
}

}  // namespace pelmar
