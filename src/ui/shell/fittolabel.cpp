/*
 * Shortens a text in its middle until it plus " ... " fits a width. FitToLabel measures in the
 * label's font and contents width.
 */
#include "ui/shell/fittolabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace pelmar {

namespace {
const QString kEllipsis = QStringLiteral(" ... ");
}

QString FitToWidth(const QString &text, int width, const cTextWidth &textWidth) {
  if (textWidth(text) <= width) return text;
  const int ellipsisWidth = textWidth(kEllipsis);
  QString shortened = text;
  int position = 0;  // zero-based index of the last removal
  while (!shortened.isEmpty()) {
    // "abcdef" (size 6) loses index 2, 'c', and becomes "abdef". At size 5 the next removal takes
    // index 1.
    position = int(shortened.size()) / 2 - 1;  // position length/2 counted from 1
    if (position < 0) position = 0;
    shortened.remove(position, 1);
    if (textWidth(shortened) + ellipsisWidth <= width) break;
  }
  // qMin keeps the insert position valid when every character was removed, giving " ... " alone.
  shortened.insert(qMin(position, int(shortened.size())), kEllipsis);
  return shortened;
}

QString FitToLabel(const QLabel &label, const QString &text) {
  const QFontMetrics metrics(label.font());
  return FitToWidth(text, label.contentsRect().width(),
                    [&metrics](const QString &t) { return metrics.horizontalAdvance(t); });
}

}  // namespace pelmar
