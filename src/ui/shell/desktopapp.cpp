#include "ui/shell/desktopapp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>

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
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quindrel Pelmar 6"));
  window.setCentralWidget(new QLabel(QStringLiteral("Pelmar 6")));
  if (!app.arguments().contains(QStringLiteral("/mute"))) window.show();
  return app.exec();
}

}  // namespace pelmar
