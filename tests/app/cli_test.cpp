/*
 * Starts the command-line program as a separate process through RunCli and checks its exit code,
 * standard output and standard error. It covers --version and a command the program does not know.
 */
#include <gtest/gtest.h>

#include <QString>

#include "support/cliprocess.h"

namespace pelmar {
namespace {

using test::cCliOutcome;
using test::RunCli;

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
  // One newline in total, and that newline at the end, means the error is exactly one line.
  EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.endsWith(u'\n'));
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("frobnicate"))) << outcome.err.toStdString();
}

}  // namespace
}  // namespace pelmar
