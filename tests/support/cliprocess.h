// Runs the command-line program (pelmar6-cli) or another program as a child process for the
// tests of the front end: with an argument list, in an environment of the test's choosing,
// and never longer than a time limit.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace pelmar::test {

// What one run of a program gave.
struct cCliOutcome {
  int exitCode = -1;    // -1 when it crashed, was killed or did not end in time
  QByteArray outBytes;  // standard output as it came (with mergeOutput: both channels)
  QString out;          // the same as UTF-8 text
  QString err;          // standard error as UTF-8 text (empty with mergeOutput)
};

struct cCliOptions {
  // The child's environment; the test's own unless set (CliEnvironment).
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A program that has not ended after this long hangs: it is killed and the test fails.
  int timeoutMs = 600000;
  // Standard error goes into `out` with standard output, in the order written.
  bool mergeOutput = false;
};

// The test's environment with each (name, value) of `settings` set.
QProcessEnvironment CliEnvironment(const std::vector<std::pair<QString, QString>> &settings);

// Starts `program` with `arguments` in `process`; the test waits for it (FinishProgram) or
// talks to it itself.
void StartProgram(QProcess &process, const QString &program, const QStringList &arguments,
                  const cCliOptions &options = {});
// Waits for a started program and collects its outcome.
cCliOutcome FinishProgram(QProcess &process, const cCliOptions &options = {});
cCliOutcome RunProgram(const QString &program, const QStringList &arguments, const cCliOptions &options = {});

// The same for pelmar6-cli.
void StartCli(QProcess &process, const QStringList &arguments, const cCliOptions &options = {});
cCliOutcome RunCli(const QStringList &arguments, const cCliOptions &options = {});

}  // namespace pelmar::test
