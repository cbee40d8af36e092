// FitToLabel: shortens a text in its middle so that it fits a label of a given width. The width
// of a text is measured by a function, so the rule can be tested without a font.
#pragma once

#include <QString>
#include <functional>

class QLabel;

namespace pelmar {

using cTextWidth = std::function<int(const QString &)>;

// When the text is wider than `width`, characters are removed one at a time at position
// length / 2 (counting from 1, rounded down) until the text plus " ... " is at most `width`
// wide, and " ... " is inserted where the last character was removed. A text that fits comes
// back unchanged; a width too small even for " ... " alone gives " ... ".
QString FitToWidth(const QString &text, int width, const cTextWidth &textWidth);

// The same measured in the label's font against the label's current width.
QString FitToLabel(const QLabel &label, const QString &text);

}  // namespace pelmar
