/*
 * Starts a Qt core application and returns RunCli's result for the arguments that follow the
 * program name.
 */
#include <QCoreApplication>

#include "console/clicommands.h"

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  // Drops the program's own path so that RunCli sees only the user's arguments.
  arguments.removeFirst();
  return pelmar::RunCli(arguments);
}
