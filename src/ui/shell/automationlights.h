// The indicator lights of the automation: one small light per trigger, lit while it is armed,
// with the trigger's name beside it. The after-run shutdown light names what will happen
// (shut down, log off, restart). The main window embeds cAutomationLightsBar and calls SetLights
// with cAutomationController::Lights() whenever the controller emits LightsChanged.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/shell/automationcontroller.h"

namespace pelmar {

struct cLightRow {
  QString Caption;
  QString ToolTip;
  bool On = false;
  bool operator==(const cLightRow &) const = default;
};

// The eight lights in their order: after opening, application, availability, monitor, shutdown
// hook, exit, after-run shutdown, scheduler.
QList<cLightRow> AutomationLightRows(const cAutomationLights &lights);

class cAutomationLightsBar final : public QWidget {
  Q_OBJECT
 public:
  // Vertical: one light per line; horizontal: the lights side by side (the main window's strip).
  explicit cAutomationLightsBar(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);
  void SetLights(const cAutomationLights &lights);
  const QList<cLightRow> &Rows() const { return m_rows; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *) override;
  bool event(QEvent *event) override;

 private:
  int RowAt(QPoint point) const;
  // Where each light and its caption go.
  QList<QRect> Cells() const;
  Qt::Orientation m_orientation;
  QList<cLightRow> m_rows;
};

}  // namespace pelmar
