// The one application object of the window tests (offscreen platform under ctest).
#pragma once

#include <QApplication>

namespace pelmar::test {

inline QApplication &UiApp() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char *argv[] = {name, nullptr};
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) return *app;
  static QApplication *app = new QApplication(argc, argv);
  return *app;
}

}  // namespace pelmar::test
