/*
 * Paints the biorhythm widget. SetData stores today, the birth day number and its text, then
 * requests a repaint. paintEvent draws the two title lines and a framed plot with a zero line. It
 * adds date labels every five days, the three curves from BiorhythmValue and a legend in the
 * bottom line. Day offsets -15 to 15 span the plot's width, and values -100 to 100 span its
 * height.
 */
#include "ui/shell/biorhythmchart.h"

#include <QPainter>
#include <QPainterPath>

#include "settings/parameters.h"
#include "ui/shell/maindisplaylayout.h"

namespace pelmar {

void TBiorhythmChart::SetData(const QDate &today, std::int32_t birth, const QString &longBirthDate) {
  m_today = today;
  m_birth = birth;
  m_birthText = longBirthDate;
  update();
}

void TBiorhythmChart::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();
  QFont titleFont = painter.font();
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.drawText(QRect(0, 4, width(), line), Qt::AlignHCenter, QStringLiteral("Biorhythm"));
  painter.setFont(font());
  painter.drawText(QRect(0, 4 + line, width(), line), Qt::AlignHCenter,
                   QStringLiteral("for birth date ") + m_birthText);
  // A 60 px margin each side leaves room for the value labels. Two text lines above hold the
  // titles and two below hold the dates and the legend.
  const QRect plot(60, 12 + 2 * line, width() - 120, height() - 24 - 4 * line);
  // When the widget is too small or no date was set yet, only the titles are drawn.
  if (plot.width() <= 0 || plot.height() <= 0 || !m_today.isValid()) return;
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawRect(plot);
  painter.drawLine(plot.left(), plot.center().y(), plot.right(), plot.center().y());
  // d = -15 maps to plot.left(), d = 0 to the centre and d = 15 to plot.left() + plot.width().
  const auto xOf = [&](int d) { return plot.left() + (d + 15) * plot.width() / 30.0; };
  // v = 100 lands plot.height()/2 above the centre line (the top), and v = -100 at the bottom.
  const auto yOf = [&](double v) { return plot.center().y() - v * plot.height() / 200.0; };
  painter.setPen(Qt::black);
  for (int d = -15; d <= 15; d += 5) {
    const QString label = QLocale().toString(m_today.addDays(d), QLocale::ShortFormat);
    painter.drawText(QRectF(xOf(d) - 50, plot.bottom() + 2, 100, line), Qt::AlignHCenter, label);
  }
  painter.drawText(QRect(0, plot.top() - line / 2, 54, line), Qt::AlignRight, QStringLiteral("100"));
  painter.drawText(QRect(0, plot.bottom() - line / 2, 54, line), Qt::AlignRight, QStringLiteral("-100"));
  struct cSeries {
    int Period;
    QColor Colour;
    const char *Title;
  };
  const cSeries series[] = {{23, QColor(0xC0, 0x30, 0x30), "physical"},
                            {28, QColor(0x30, 0x90, 0x30), "emotional"},
                            {33, QColor(0x30, 0x50, 0xC0), "intellectual"}};
  const std::int64_t today = DayNumber(m_today);
  int legendX = plot.left();
  painter.setFont(font());
  for (const cSeries &s : series) {
    QPainterPath path;
    for (int d = -15; d <= 15; ++d) {
      // The day count since birth is today's day number minus m_birth, shifted by the offset d.
      const QPointF point(xOf(d), yOf(BiorhythmValue(today - m_birth + d, s.Period)));
      if (d == -15) path.moveTo(point); else path.lineTo(point);
    }
    painter.setPen(QPen(s.Colour, 2));
    painter.drawPath(path);
    const QString title = QString::fromLatin1(s.Title);
    // The legend sample is drawn while the pen still has the series colour, before it is set to
    // black for the title.
    painter.drawLine(legendX, height() - line / 2 - 2, legendX + 20, height() - line / 2 - 2);
    painter.setPen(Qt::black);
    painter.drawText(legendX + 24, height() - 4, title);
    // The next legend entry starts 40 px past this title's width: 24 for the sample and gap, 16 of
    // spacing.
    legendX += 40 + metrics.horizontalAdvance(title);
  }
}

}  // namespace pelmar
