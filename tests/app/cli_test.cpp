#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace pelmar {
namespace {

struct cCliOutcome {
  int exitCode = -1;
  QString out;
  QString err;
};

cCliOutcome RunCli(const QStringList &arguments) {
  QProcess process;
  process.start(QStringLiteral(PELMAR_CLI_PATH), arguments);
  cCliOutcome outcome;
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return outcome;
  outcome.exitCode = process.exitCode();
  outcome.out = QString::fromUtf8(process.readAllStandardOutput());
  outcome.err = QString::fromUtf8(process.readAllStandardError());
  return outcome;
}

TEST(Cli, VersionPrintsTheVersionAndSucceeds) {
  const cCliOutcome outcome = RunCli({QStringLiteral("--version")});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, QStringLiteral("Pelmar 6 " PELMAR_VERSION "\n"));
  EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
}

TEST(Cli, UnknownCommandExitsThreeWithOneLineOnStderr) {
  const cCliOutcome outcome = RunCli({QStringLiteral("frobnicate"), QStringLiteral("x.pel")});
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
  EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.endsWith(u'\n'));
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("frobnicate"))) << outcome.err.toStdString();
}

}  // namespace
}  // namespace pelmar
