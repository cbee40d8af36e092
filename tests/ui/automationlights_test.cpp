// The automation lights: which light is lit for which setting, and what the shutdown light says.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/automationfakes.h"
#include "ui/shell/automationlights.h"

using namespace pelmar;

// AutomationLightRows always gives eight rows: after opening, application, availability, monitor,
// hook, exit, shutdown, scheduler. Row 6 is lit whenever Shutdown is non-zero. Its caption follows
// the value: 0 or 1 give "Shut down", 2 "Log off", 3 "Restart".
TEST(AutomationLights, RowsFollowTheArmedTriggers) {
  struct cCase {
    cAutomationLights Lights;
    QList<bool> On;
    QString ShutdownCaption;
  };
  const QList<cCase> cases = {
      {{}, {false, false, false, false, false, false, false, false}, "Shut down"},
      {{.AfterOpening = true, .Monitor = true}, {true, false, false, true, false, false, false, false}, "Shut down"},
      {{.Application = true, .Availability = true, .Scheduler = true},
       {false, true, true, false, false, false, false, true}, "Shut down"},
      {{.ShutdownHook = true, .Exit = true, .Shutdown = 1}, {false, false, false, false, true, true, true, false},
       "Shut down"},
      {{.Shutdown = 2}, {false, false, false, false, false, false, true, false}, "Log off"},
      {{.Shutdown = 3}, {false, false, false, false, false, false, true, false}, "Restart"},
  };
  for (const cCase &c : cases) {
    const QList<cLightRow> rows = AutomationLightRows(c.Lights);
    ASSERT_EQ(rows.size(), 8);
    QList<bool> on;
    for (const cLightRow &r : rows) on << r.On;
    EXPECT_EQ(on, c.On) << c.ShutdownCaption.toStdString();
    // Only the shutdown row's caption depends on the lights.
    EXPECT_EQ(rows[6].Caption, c.ShutdownCaption);
  }
}

TEST(AutomationLights, BarFollowsTheControllersLights) {
  TestApp();
  cFakeGuard guard;
  cFakeWatcher watcher;
  cFakeApplications apps;
  cFakeReachability reach;
  cFixedClock clock{QDateTime::currentDateTime()};
  cAutomationController controller({clock, guard, watcher, apps, reach, nullptr, nullptr});
  cAutomationLightsBar bar;
  // The bar gets the controller's lights each time LightsChanged is emitted.
  QObject::connect(&controller, &cAutomationController::LightsChanged, &bar,
                   [&] { bar.SetLights(controller.Lights()); });
  cAutomationSettings s;
  s.AutoRun = true;
  s.AutoShutdown = 3;
  controller.Arm(s);
  EXPECT_TRUE(bar.Rows()[0].On);
  EXPECT_EQ(bar.Rows()[6].Caption, QStringLiteral("Restart"));
  // Arming with empty settings clears row 0 and puts the caption back to "Shut down".
  controller.Arm({});
  EXPECT_FALSE(bar.Rows()[0].On);
  EXPECT_EQ(bar.Rows()[6].Caption, QStringLiteral("Shut down"));

  // Pictures are taken only when PELMAR_SCREENSHOTS names a folder; the second bar is laid out
  // horizontally.
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  if (!folder.isEmpty()) {
    bar.SetLights({.AfterOpening = true, .Monitor = true, .Exit = true, .Shutdown = 2, .Scheduler = true});
    bar.resize(bar.sizeHint());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(bar.grab().save(folder + QStringLiteral("/automation-lights.png")));
    cAutomationLightsBar strip(Qt::Horizontal);
    strip.SetLights({.Application = true, .ShutdownHook = true, .Shutdown = 3});
    strip.resize(strip.sizeHint());
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    EXPECT_TRUE(strip.grab().save(folder + QStringLiteral("/automation-lights-strip.png")));
  }
}
