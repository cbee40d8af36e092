/*
 * Runs a program as a child process for tests. StartProgram applies the options' environment and
 * channel mode and starts the program; FinishProgram waits within the time limit, kills a hung
 * child and collects exit code and output. RunProgram is those two in order, and the Cli variants
 * pass the path in PELMAR_CLI_PATH.
 */
#include "support/cliprocess.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace pelmar::test {

// Starts from the test's own environment, then adds or overwrites each pair; a later pair with the
// same name wins.
QProcessEnvironment CliEnvironment(const std::vector<std::pair<QString, QString>> &settings) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto &[name, value] : settings) env.insert(name, value);
  return env;
}

void StartProgram(QProcess &process, const QString &program, const QStringList &arguments,
                  const cCliOptions &options) {
  process.setProcessEnvironment(options.environment);
  // Merged channels send standard error into standard output, so `err` stays empty.
  if (options.mergeOutput) process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
}

cCliOutcome FinishProgram(QProcess &process, const cCliOptions &options) {
  cCliOutcome outcome;
  // waitForFinished also returns false when the child ends as the wait runs out. The second state
  // check keeps that case from counting as a hang.
  if (process.state() != QProcess::NotRunning && !process.waitForFinished(options.timeoutMs) &&
      process.state() != QProcess::NotRunning) {
    // Killing and waiting keeps the child from outliving the test; the outcome keeps exit code -1
    // and no output.
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << QFileInfo(process.program()).fileName().toStdString()
                  << " did not end: " << process.arguments().join(u' ').toStdString();
    return outcome;
  }
  // A program that could not be started leaves exit code -1 for the test to judge.
  if (process.error() == QProcess::FailedToStart) return outcome;
  // The raw bytes are kept because the output may not be valid UTF-8.
  outcome.outBytes = process.readAllStandardOutput();
  outcome.out = QString::fromUtf8(outcome.outBytes);
  outcome.err = QString::fromUtf8(process.readAllStandardError());
  // A crash leaves exit code -1 rather than the code reported for an abnormal exit.
  if (process.exitStatus() == QProcess::NormalExit) outcome.exitCode = process.exitCode();
  return outcome;
}

cCliOutcome RunProgram(const QString &program, const QStringList &arguments, const cCliOptions &options) {
  QProcess process;
  StartProgram(process, program, arguments, options);
  return FinishProgram(process, options);
}

void StartCli(QProcess &process, const QStringList &arguments, const cCliOptions &options) {
  StartProgram(process, QStringLiteral(PELMAR_CLI_PATH), arguments, options);
}

cCliOutcome RunCli(const QStringList &arguments, const cCliOptions &options) {
  return RunProgram(QStringLiteral(PELMAR_CLI_PATH), arguments, options);
}

}  // namespace pelmar::test
