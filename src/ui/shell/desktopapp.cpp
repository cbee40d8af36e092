/*
 * Starts and ends the desktop program. RunDesktopApp picks a display platform and builds the
 * application and start-up objects. It calls Run inside a handler that shows any escaping
 * std::exception in a timed dialog. Run fills the parameters with defaults, then loads option
 * sections in a fixed order around the splash and the main window's creation. It runs the event
 * loop, then saves the sections before and after destroying the window. The parameters and clock
 * live on Run's stack, so the window that gets them through cShellServices is destroyed before Run
 * returns.
 */
#include "ui/shell/desktopapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QStyle>
#include <QThread>
#include <exception>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "platform/process.h"
#include "platform/session.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/startup.h"
#include "ui/run/soundplayer.h"
#include "ui/run/timeddlg.h"
#include "ui/shell/mainwnd.h"

namespace pelmar {
namespace {

// Without a reachable display Qt would abort; the program then runs on the offscreen platform.
void ChooseDisplayPlatform() {
  // A platform the user set explicitly is never overridden.
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The splash picture: the program's name on a plain panel.
QPixmap SplashPicture() {
  // The pixmap is scaled by the device pixel ratio so the 420x220 logical picture stays sharp on
  // high-density screens.
  const qreal ratio = qApp->devicePixelRatio();
  QPixmap pixmap(QSize(420, 220) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(QColor(0x30, 0x30, 0x30));
  QPainter painter(&pixmap);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(24);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 40, 420, 80), Qt::AlignCenter, QStringLiteral("Quindrel Pelmar 6"));
  font.setPointSize(10);
  font.setBold(false);
  painter.setFont(font);
  painter.drawText(QRect(0, 120, 420, 40), Qt::AlignCenter, QStringLiteral("Backup and synchronisation"));
  painter.drawText(QRect(0, 170, 410, 40), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Version ") + QStringLiteral(PELMAR_VERSION));
  return pixmap;
}

// Shows the splash for two seconds, letting pending messages run.
void ShowSplash() {
  QSplashScreen splash(SplashPicture());
  splash.setObjectName(QStringLiteral("SplashWnd"));
  splash.show();
  QElapsedTimer timer;
  timer.start();
  // Each pass handles events for up to 50 ms, then sleeps 20 ms, so the splash repaints without
  // spinning the processor.
  while (timer.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
}

int Run(cStartup &startup, cProcessEnvironment &env) {
  cSystemClock clock;
  cParameters parameters;
  parameters.Clock = &clock;
  parameters.Env = &env;
  parameters.OptionsFile = startup.OptionsFile();
  // Defaults come first so that the option sections loaded next override them.
  parameters.SetBatchDefaults();
  parameters.SetProfileDefaults();
  parameters.AddDefaultCompareMask();
  LoadOptionsSection(parameters, kOptionsUse);
  LoadOptionsSection(parameters, kOptionsProgramOptions);
  // The splash switch lives in the program options, so that section must load before this line.
  // Mute mode never shows the splash.
  if (!startup.MuteMode() && parameters.ProgrammParameters.Splash) ShowSplash();
  LoadOptionsSection(parameters, kOptionsOldFiles);
  LoadOptionsSection(parameters, kOptionsTopTwelve);

  cDesktopManualShell manual;
  cDesktopSoundPlayer sounds;
  cLogindSession session;
  cSystemProcessStarter processes;
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    parameters.ResetWindowPositions(screen->availableGeometry().width(), screen->availableGeometry().height());
  cShellServices services{parameters, clock,     env, manual, sounds, session, processes, &startup.TempDirs(),
                          startup.Arguments(), startup.MuteMode()};
  auto window = std::make_unique<TMainWnd>(services);
  // Events queued while the window was built run before the window sections are loaded.
  QApplication::processEvents();
  // Loads every section from kOptionsWindowFirst up to, but not including, kOptionsSectionCount.
  for (int section = kOptionsWindowFirst; section < kOptionsSectionCount; ++section)
    LoadOptionsSection(parameters, section);
  LoadOptionsSection(parameters, kOptionsLastUsedServers);
  if (!startup.MuteMode()) {
    window->RestorePosition();
    window->show();
  }
  // Closing the last window does not end the event loop; only an explicit quit does.
  QApplication::setQuitOnLastWindowClosed(false);
  const int result = QApplication::exec();

  // The position is stored only when the window was shown, that is, outside mute mode.
  if (!startup.MuteMode()) window->StorePosition();
  for (int section = kOptionsWindowFirst; section < kOptionsSectionCount; ++section)
    SaveOptionsSection(parameters, section);
  SaveOptionsSection(parameters, kOptionsLastUsedServers);
  // The window is destroyed after its sections are saved, and the pending events its destruction
  // leaves are processed before the remaining sections are written.
  window.reset();
  QApplication::processEvents();
  SaveOptionsSection(parameters, kOptionsOldFiles);
  SaveOptionsSection(parameters, kOptionsTopTwelve);
  SaveLastFile(parameters);
  SaveOptionsSection(parameters, kOptionsUse);
  return result;
}

}  // namespace

int RunDesktopApp(int argc, char *argv[]) {
  ChooseDisplayPlatform();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelmar 6"));

  cProcessEnvironment env;
  QStringList arguments = QApplication::arguments();
  // The first argument is the program path, which cStartup receives separately.
  arguments.removeFirst();
  cStartup startup(arguments, QApplication::applicationFilePath(), env);
  startup.Start();
  int result = 0;
  try {
    result = Run(startup, env);
  } catch (const std::exception &failure) {
    // A failure that escapes the start-up or shut-down sequence is shown for ten minutes.
    std::unique_ptr<TTimedDlg> dialog(TTimedDlg::MainBlock(QString::fromLocal8Bit(failure.what())));
    dialog->exec();
    result = 1;
  }
  // Finish runs on the normal path and after a caught failure alike.
  startup.Finish(cSystemClock().Now());
  return result;
}

}  // namespace pelmar
