/*
 * Runs the command-line "show" command on settings files the test writes and checks what it
 * prints. A profile prints as an indented tree with the password masked, and a batch file lists
 * its profiles. A missing or unreadable file, or a wrong number of arguments, ends with exit code
 * 3 and one error line. Show wraps RunCli and splits standard output into lines.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/cliprocess.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

struct cShowOutcome {
  int exitCode = -1;
  QStringList lines;
  QString err;
};

cShowOutcome Show(const QStringList &arguments) {
  test::cCliOptions options;
  // LC_ALL is pinned to C.UTF-8 so the expected texts do not depend on the locale of the machine
  // running the tests.
  options.environment = test::CliEnvironment({{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}});
  const test::cCliOutcome run = test::RunCli(QStringList{"show"} + arguments, options);
  cShowOutcome outcome;
  outcome.exitCode = run.exitCode;
  // With exit code -1, lines stays empty. Otherwise output ending in a newline splits with a
  // trailing empty element, and empty output splits to {""}.
  if (run.exitCode != -1) outcome.lines = run.out.split('\n');
  outcome.err = run.err;
  return outcome;
}

TEST(ShowCommand, PrintsTheTreeOfAWrittenProfileIndentedAndWithoutSecrets) {
  const test::cTestDir dir;
  cParameters p;
  p.SetProfileDefaults();
  p.AddDefaultCompareMask();
  p.SrcDrive = "/srv/data";
  p.SearchDirectories.Add("/projects/");
  p.SrcUserName = "anna";
  p.SrcPassword = "s3cret-Pa55";
  p.Retry = 1;
  const QString path = dir.file("Daily.pel");
  cError failure;
  ASSERT_TRUE(WriteFile(p, path, &failure)) << failure.detail.toStdString();

  const cShowOutcome outcome = Show({path});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
  ASSERT_GE(outcome.lines.size(), 4);
  EXPECT_EQ(outcome.lines.mid(0, 4), QStringList({"Source", "  Drive: /srv/data", "  Search directories ...",
                                                  "    /projects/"}));
  // Eight spaces of indent put these rows four two-space levels below the top.
  EXPECT_TRUE(outcome.lines.contains("        On error retry 1 time"));  // Options > General > Problems > ...
  EXPECT_TRUE(outcome.lines.contains("        User name: anna"));
  EXPECT_TRUE(outcome.lines.contains("        Password: ********"));
  // The whole output is searched, so the password must not appear on any line, not only on the
  // Password row.
  EXPECT_FALSE(outcome.lines.join('\n').contains("s3cret")) << "the password leaked";
  EXPECT_EQ(outcome.lines.last(), "");  // every line ends with a newline
}

TEST(ShowCommand, ABatchFileShowsItsProfiles) {
  const test::cTestDir dir;
  cParameters p;
  p.SetBatchDefaults();
  p.BatchParameters.Profiles.Drives.Add("/");
  p.BatchParameters.Profiles.Directories.Add("/jobs/");
  p.BatchParameters.Profiles.FileNames.Add("Weekly.pel", 2);
  const QString path = dir.file("All.pbf");
  ASSERT_TRUE(WriteFile(p, path, nullptr));
  const cShowOutcome outcome = Show({path});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  // The second argument of Add is expected to show as the "Continue on failure" row under the
  // entry, indented past its name.
  EXPECT_EQ(outcome.lines.mid(0, 3), QStringList({"Profiles ...", "  /jobs/Weekly.pel", "     Continue on failure"}));
}

TEST(ShowCommand, UnreadableFilesAndWrongArgumentsExitThreeWithOneLine) {
  const test::cTestDir dir;
  QFile junk(dir.file("junk.pel"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a profile\r\n");
  junk.close();
  // Four failures: a file that does not exist, a file with non-profile text, no argument at all,
  // and two paths instead of one.
  const QStringList cases[] = {{dir.file("missing.pel")}, {dir.file("junk.pel")}, {}, {"a.pel", "b.pel"}};
  for (const QStringList &arguments : cases) {
    const cShowOutcome outcome = Show(arguments);
    EXPECT_EQ(outcome.exitCode, 3) << arguments.join(' ').toStdString();
    // {""} is what splitting an empty standard output gives, so nothing at all reached standard
    // output.
    EXPECT_EQ(outcome.lines, QStringList({""})) << arguments.join(' ').toStdString();
    EXPECT_EQ(outcome.err.count('\n'), 1) << outcome.err.toStdString();
  }
}

}  // namespace
}  // namespace pelmar
