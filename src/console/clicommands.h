// The commands of pelmar6-cli. Each returns the process exit code: a run's RunResult (0, 1, 2),
// or kExitUsage for a usage or read error, which is reported as one line on stderr.
#pragma once

#include <QStringList>

namespace pelmar {

constexpr int kExitUsage = 3;

// Runs the console front end with the arguments after the program name.
int RunCli(const QStringList &arguments);

}  // namespace pelmar
