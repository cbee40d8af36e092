/*
 * Draws the automation's indicator strip. AutomationLightRows turns the controller's light states
 * into eight captioned rows. The bar lays those rows out as cells, either side by side or one per
 * line. Cells is recomputed from the font metrics on every call, so sizeHint, painting and tooltip
 * hit-testing always agree on where each row sits. SetLights replaces the rows and repaints.
 */
#include "ui/shell/automationlights.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pelmar {

QList<cLightRow> AutomationLightRows(const cAutomationLights &l) {
  QString shutdown = QStringLiteral("Shut down");
  // Shutdown 2 reads "Log off" and 3 reads "Restart". Any other value, including 0, keeps "Shut
  // down", but the row is lit only when the value is non-zero.
  if (l.Shutdown == 2) shutdown = QStringLiteral("Log off");
  else if (l.Shutdown == 3) shutdown = QStringLiteral("Restart");
  return {
      {QStringLiteral("After opening"), QStringLiteral("Runs right after the file is opened"), l.AfterOpening},
      {QStringLiteral("Application"), QStringLiteral("Runs when the watched application has finished"), l.Application},
      {QStringLiteral("Availability"), QStringLiteral("Runs when source and destination become available"),
       l.Availability},
      {QStringLiteral("Monitor"), QStringLiteral("Runs after a change in the source"), l.Monitor},
      {QStringLiteral("Shutdown hook"), QStringLiteral("Runs when the computer is shut down or restarted"),
       l.ShutdownHook},
      {QStringLiteral("Exit"), QStringLiteral("Ends the program after a run"), l.Exit},
      {shutdown, QStringLiteral("What the computer does after a run"), l.Shutdown != 0},
      {QStringLiteral("Scheduler"), QStringLiteral("Runs at the times of the scheduler"), l.Scheduler},
  };
}

namespace {

constexpr int kLed = 10;
constexpr int kRowHeight = 18;

}  // namespace

cAutomationLightsBar::cAutomationLightsBar(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation) {
  // Starts with all-off rows, so captions can be measured and drawn before the first SetLights.
  m_rows = AutomationLightRows({});
  // The bar is never shorter than one row.
  setMinimumHeight(kRowHeight);
}

QList<QRect> cAutomationLightsBar::Cells() const {
  QList<QRect> cells;
  int x = 0;
  for (int i = 0; i < m_rows.size(); ++i) {
    // A cell is the light, an 8 px gap, the caption and 4 px of slack. Example: a 60 px caption
    // gives 10+8+60+4 = 82, and the next cell starts at 82+8 = 90.
    const int w = kLed + 8 + fontMetrics().horizontalAdvance(m_rows[i].Caption) + 4;
    if (m_orientation == Qt::Vertical) {
      // Vertical cells span the full width and stack at 18 px each, so a cell's width w is not
      // used there.
      cells << QRect(0, i * kRowHeight, width(), kRowHeight);
    } else {
      cells << QRect(x, 0, w, height());
      x += w + 8;
    }
  }
  return cells;
}

void cAutomationLightsBar::SetLights(const cAutomationLights &lights) {
  m_rows = AutomationLightRows(lights);
  update();
}

QSize cAutomationLightsBar::sizeHint() const {
  if (m_orientation == Qt::Horizontal) {
    const QList<QRect> cells = Cells();
    // QRect::right() is left+width-1, hence the +1. Example: a single cell at x=0 with width 82
    // has right 81, so the hint is 82 wide.
    return {cells.isEmpty() ? 0 : cells.last().right() + 1, kRowHeight};
  }
  int width = 0;
  for (const cLightRow &row : m_rows) width = std::max(width, fontMetrics().horizontalAdvance(row.Caption));
  // Vertical width comes from the widest caption, and height is one row per light.
  return {kLed + 8 + width + 4, int(m_rows.size()) * kRowHeight};
}

void cAutomationLightsBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QList<QRect> cells = Cells();
  for (int i = 0; i < m_rows.size(); ++i) {
    const cLightRow &row = m_rows[i];
    const QRect cell = cells[i];
    // The 10 px light sits 2 px from the cell's left edge and is centred vertically. In an 18 px
    // cell its top is at 4.
    const QRectF led(cell.left() + 2, cell.top() + (cell.height() - kLed) / 2.0, kLed, kLed);
    // Moving the gradient's centre up and to the left gives the light a highlight.
    QRadialGradient glow(led.center() - QPointF(2, 2), kLed);
    glow.setColorAt(0, row.On ? QColor(180, 255, 180) : QColor(110, 110, 110));
    glow.setColorAt(1, row.On ? QColor(0, 170, 0) : QColor(50, 50, 50));
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(glow);
    painter.drawEllipse(led);
    // Captions of lights that are not armed use the placeholder colour.
    painter.setPen(palette().color(row.On ? QPalette::WindowText : QPalette::PlaceholderText));
    painter.drawText(cell.adjusted(kLed + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, row.Caption);
  }
}

int cAutomationLightsBar::RowAt(QPoint point) const {
  const QList<QRect> cells = Cells();
  for (int i = 0; i < cells.size(); ++i)
    if (cells[i].contains(point)) return i;
  // Returns -1 for points between cells, in the gaps, or past the last cell.
  return -1;
}

bool cAutomationLightsBar::event(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    const int row = RowAt(help->pos());
    if (row >= 0) {
      const cLightRow &r = m_rows[row];
      // The tooltip adds the row's current state, for example "Runs after a change in the source:
      // off".
      QToolTip::showText(help->globalPos(), r.ToolTip + (r.On ? QStringLiteral(": on") : QStringLiteral(": off")), this);
    } else {
      QToolTip::hideText();
    }
    // The tooltip event is always consumed. Over no cell, any tooltip already shown is hidden.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace pelmar
