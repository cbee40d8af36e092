/*
 * Implements show: reads the one file with the console's options file in place, then prints the
 * lines of the settings tree that FillTree builds from it.
 */
#include "console/showcommand.h"

#include "console/clicommands.h"
#include "console/optionscommand.h"
#include "engine/showreport.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/settingstree.h"

namespace pelmar {

int ShowCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  if (arguments.size() != 1) {
    err << "pelmar6-cli: usage: pelmar6-cli show FILE\n";
    return kExitUsage;
  }
  const QString &path = arguments.first();
  cParameters parameters;
  // The options file is set before ReadFile, which takes the parameters as they stand.
  UseCliOptionsFile(parameters);
  cError error;
  if (!ReadFile(parameters, path, &error)) {
    QString failure = FailureText(error);
    // One line, whatever the failure text holds.
    failure.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err << "pelmar6-cli: cannot read \"" << path << "\": " << failure << "\n";
    return kExitUsage;
  }
  cSettingsTree tree;
  FillTree(parameters, tree);
  for (const QString &line : tree.IndentedLines()) out << line << "\n";
  return 0;
}

}  // namespace pelmar
