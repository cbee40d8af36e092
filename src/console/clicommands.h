// The commands of pelmar6-cli. Each returns the process exit code: a run's RunResult (0, 1, 2),
// or kExitUsage for a usage or read error, which is reported as one line on stderr.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pelmar {

constexpr int kExitUsage = 3;

// Reports a usage or read error as one line "pelmar6-cli: ..." on `err` (line breaks inside it
// become blanks) and returns kExitUsage.
int FailUsage(QTextStream &err, QString line);

// Runs the console front end with the arguments after the program name.
int RunCli(const QStringList &arguments);

}  // namespace pelmar
