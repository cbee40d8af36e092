// The summary's "View log": enabled only for a log the run opened, and it shows that log in the
// built-in viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "quietshell.h"
#include "settings/parameters.h"
#include "support/tempdir.h"
#include "ui/log/viewlogdlg.h"
#include "ui/run/guirunui.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// One cGuiRunUi serves three cases: a log that is switched on and written, one switched off though
// written, and one switched on with no file. Only the first may enable "View log", and only then
// may the viewer open.
TEST(SummaryViewLog, ShowsTheRunsLogOnlyWhenThereIsOne) {
  test::UiApp();
  test::cTestDir dir;
  cParameters p;
  p.ProfileFileName = dir.file(QStringLiteral("daily.pel"));
  p.LogParameters.ViewerKind = 0;
  test::cNoManual manual;
  test::cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  struct cCase {
    const char *what;
    bool active, written;
    bool enabled;
  } cases[] = {
      {"log written", true, true, true},
      {"log switched off", false, true, false},
      {"no log file", true, false, false},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    p.LogParameters.Active = c.active;
    // The name carries the case's written flag, so the unwritten case gets its own name and cannot
    // find the file an earlier case wrote.
    p.LogParameters.CurrentLogFile = dir.file(QStringLiteral("run-%1.log").arg(c.written));
    if (c.written) {
      QFile file(p.LogParameters.CurrentLogFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("--- BEGIN ---\r\nSUMMARY\r\n");
    }
    bool enabled = false;
    QString viewed;
    QTimer watcher;
    // ShowSummary blocks in a modal loop, so this 20 ms timer acts from inside it. On the viewer
    // it records the shown file and closes it. On the summary it reads the button, clicks it once
    // if it is enabled, and otherwise accepts.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (auto *viewer = qobject_cast<TViewLogDlg *>(modal)) {
        viewed = viewer->CurrentFile();
        viewer->reject();
      } else if (auto *summary = qobject_cast<QDialog *>(modal)) {
        // Any other modal window is left alone, and the watcher waits for the summary to appear.
        if (summary->objectName() != QStringLiteral("SummaryDlg")) return;
        auto *button = summary->findChild<QPushButton *>(QStringLiteral("ViewLogBtn"));
        enabled = button->isEnabled();
        // viewed stays empty until the viewer has been seen. So when the summary comes back after
        // the viewer closes, it is accepted instead of being clicked a second time.
        if (enabled && viewed.isEmpty()) {
          // Queued: the viewer opens modally, and this watcher must be free to close it.
          QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
          return;
        }
        summary->accept();
      }
    });
    watcher.start(20);
    // Returns only once the watcher has accepted the summary; the timer then stops before the
    // checks run.
    ui.ShowSummary({QStringLiteral("Errors: 0")}, false);
    watcher.stop();
    EXPECT_EQ(enabled, c.enabled);
    // The comparison is with the exact path, so the viewer must show this run's current log and
    // not just any file.
    EXPECT_EQ(viewed, c.enabled ? p.LogParameters.CurrentLogFile : QString());
  }
}

}  // namespace
}  // namespace pelmar
