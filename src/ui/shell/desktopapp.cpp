#include "ui/shell/desktopapp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "settings/startup.h"

namespace pelmar {
namespace {

// Without a reachable display Qt would abort; the program then runs on the offscreen platform.
void ChooseDisplayPlatform() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int RunDesktopApp(int argc, char *argv[]) {
  ChooseDisplayPlatform();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelmar 6"));

  cProcessEnvironment env;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  cStartup startup(arguments, QApplication::applicationFilePath(), env);
  startup.Start();

  cParameters parameters;
  parameters.OptionsFile = startup.OptionsFile();
  parameters.SetProfileDefaults();
  parameters.AddDefaultCompareMask();

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quindrel Pelmar 6"));
  window.setCentralWidget(new QLabel(QStringLiteral("Pelmar 6")));
  if (!startup.MuteMode()) window.show();
  const int result = app.exec();

  startup.Finish(cSystemClock().Now());
  return result;
}

}  // namespace pelmar
