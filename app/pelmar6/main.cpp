/*
 * Desktop entry point that passes argc and argv to RunDesktopApp and returns its exit code.
 */
#include <QApplication>

#include "ui/shell/desktopapp.h"

int main(int argc, char *argv[]) {
  return pelmar::RunDesktopApp(argc, argv);
}
