// The desktop side of mailing the finished log: the main window is closed to input and the
// information window names the recipient while the mail is under way; afterwards (here after a
// failure) the window's state and ShowExtra are back.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "engine/run/run.h"
#include "log/logdelivery.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "support/tempdir.h"
#include "ui/run/copywnd.h"
#include "ui/run/guirunui.h"
#include "ui/run/soundplayer.h"
#include "ui/run/timeddlg.h"
#include "uiapp.h"
#include "quietshell.h"
#include "support/smtpserver.h"

namespace pelmar {
namespace {

using test::cNoManual;
using test::cSilence;

using test::cSilentServer;

// What the watcher saw while the mail was under way.
struct cSeen {
  bool windowDisabled = false;
  bool showExtraOff = false;
  QString infoText;
  bool infoVisible = false;
  bool infoEnabled = false;
  bool gaugeVisible = true;
  bool errorShownWhileDisabled = false;
};

class LogDeliveryWindowTest : public ::testing::Test {
 protected:
  LogDeliveryWindowTest() : temp(dir.file(QStringLiteral("tmp"))) {
    test::UiApp();
    p.Clock = &clock;
    p.Env = &env;
    p.SetProfileDefaults();
    p.ProfileFileName = dir.file(QStringLiteral("daily.pel"));
    p.ShowExtra = true;
    cLogParameters &log = p.LogParameters;
    log.Active = true;
    log.Email1 = true;
    log.SenderName = QStringLiteral("Pelmar");
    log.SenderAddress = QStringLiteral("pelmar@example.org");
    log.Recipient1Name = QStringLiteral("Anna Berg");
    log.Recipient1Address = QStringLiteral("anna@example.org");
    log.Subject = QStringLiteral("Backup log");
    log.SmtpServer = QStringLiteral("127.0.0.1");
    log.SmtpPort = server.Port;
    log.SmtpTls = false;
    log.SmtpLogin = false;
    log.CurrentLogFile = dir.file(QStringLiteral("run.log"));
    QFile file(log.CurrentLogFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN\r\nSummary:\r\n  Errors: 0\r\nEND\r\n");
    file.close();
    EXPECT_FALSE(temp.Prepare());
  }

  // Mails the log with `ui` while a timer records the windows; the failure's message window is
  // closed by the watcher as soon as it appears.
  cSeen DeliverWatched(cGuiRunUi &ui, QWidget &window) {
    cSeen seen;
    cRun run(p, ui, clock, env);
    run.TempDirs = &temp;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<TTimedDlg *>(top);
        if (!dialog || !dialog->isVisible()) continue;
        seen.errorShownWhileDisabled = !window.isEnabled() && !p.ShowExtra;
        dialog->reject();
        return;
      }
      TInfoWnd *info = ui.InfoWindow();
      if (!info || !info->isVisible() || !seen.infoText.isEmpty()) return;
      seen.windowDisabled = !window.isEnabled();
      seen.showExtraOff = !p.ShowExtra;
      seen.infoText = info->TextLabel()->text();
      seen.infoVisible = true;
      seen.infoEnabled = info->isEnabled();
      seen.gaugeVisible = info->Gauge()->isVisible();
      test::SaveScreenshot(*info, QStringLiteral("log_mail_info"));
    });
    watch.start();
    DeliverRunLog(run, 0, {2, 1});
    watch.stop();
    return seen;
  }

  test::cTestDir dir;
  cSilentServer server;
  cSystemClock clock;
  cProcessEnvironment env;
  cNoManual manual;
  cSilence sounds;
  cTempDirs temp;
  cParameters p;
};

TEST_F(LogDeliveryWindowTest, MailingDisablesTheWindowAndNamesTheRecipientThenRestoresAfterAFailure) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  cGuiRunUi ui(&window, p, manual, sounds);
  const cSeen seen = DeliverWatched(ui, window);
  EXPECT_TRUE(seen.infoVisible);
  EXPECT_EQ(seen.infoText, QStringLiteral("Sending log to Anna Berg <anna@example.org>"));
  EXPECT_TRUE(seen.windowDisabled);
  EXPECT_TRUE(seen.showExtraOff);
  EXPECT_TRUE(seen.infoEnabled);
  EXPECT_FALSE(seen.gaugeVisible);
  EXPECT_TRUE(seen.errorShownWhileDisabled);  // the failure was reported inside the span
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(p.ShowExtra);
  ASSERT_NE(ui.InfoWindow(), nullptr);
  EXPECT_FALSE(ui.InfoWindow()->isVisible());
}

// A window that was disabled before stays disabled; ShowExtra off stays off; in mute mode the
// information window is not shown, yet the window is still closed to input meanwhile.
TEST_F(LogDeliveryWindowTest, FormerStatesComeBackAndMuteShowsNoWindow) {
  QWidget window;
  window.show();
  window.setEnabled(false);
  p.ShowExtra = false;
  {
    cGuiRunUi ui(&window, p, manual, sounds);
    DeliverWatched(ui, window);
    EXPECT_FALSE(window.isEnabled());
    EXPECT_FALSE(p.ShowExtra);
  }
  window.setEnabled(true);
  p.ShowExtra = true;
  cGuiRunUi ui(&window, p, manual, sounds);
  ui.Mute = true;
  bool disabledMeanwhile = false;
  QTimer probe;
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] { disabledMeanwhile = disabledMeanwhile || !window.isEnabled(); });
  probe.start();
  const cSeen seen = DeliverWatched(ui, window);
  EXPECT_FALSE(seen.infoVisible);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(p.ShowExtra);
}

}  // namespace
}  // namespace pelmar
