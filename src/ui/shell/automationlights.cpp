#include "ui/shell/automationlights.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pelmar {

QList<cLightRow> AutomationLightRows(const cAutomationLights &l) {
  QString shutdown = QStringLiteral("Shut down");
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

cAutomationLightsBar::cAutomationLightsBar(QWidget *parent) : QWidget(parent) {
  m_rows = AutomationLightRows({});
}

void cAutomationLightsBar::SetLights(const cAutomationLights &lights) {
  m_rows = AutomationLightRows(lights);
  update();
}

QSize cAutomationLightsBar::sizeHint() const {
  int width = 0;
  for (const cLightRow &row : m_rows) width = std::max(width, fontMetrics().horizontalAdvance(row.Caption));
  return {kLed + 8 + width + 4, int(m_rows.size()) * kRowHeight};
}

void cAutomationLightsBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < m_rows.size(); ++i) {
    const cLightRow &row = m_rows[i];
    const int y = i * kRowHeight;
    const QRectF led(2, y + (kRowHeight - kLed) / 2.0, kLed, kLed);
    QRadialGradient glow(led.center() - QPointF(2, 2), kLed);
    glow.setColorAt(0, row.On ? QColor(180, 255, 180) : QColor(110, 110, 110));
    glow.setColorAt(1, row.On ? QColor(0, 170, 0) : QColor(50, 50, 50));
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(glow);
    painter.drawEllipse(led);
    painter.setPen(palette().color(row.On ? QPalette::WindowText : QPalette::PlaceholderText));
    painter.drawText(QRect(kLed + 8, y, width() - kLed - 8, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, row.Caption);
  }
}

int cAutomationLightsBar::RowAt(QPoint point) const {
  const int row = point.y() / kRowHeight;
  return row >= 0 && row < m_rows.size() ? row : -1;
}

bool cAutomationLightsBar::event(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    const int row = RowAt(help->pos());
    if (row >= 0) {
      const cLightRow &r = m_rows[row];
      QToolTip::showText(help->globalPos(), r.ToolTip + (r.On ? QStringLiteral(": on") : QStringLiteral(": off")), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace pelmar
