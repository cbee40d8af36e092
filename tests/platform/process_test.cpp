/*
 * Covers splitting a command line into program and arguments, and starting a detached process.
 * SplitCommandLine groups words only with double quotes, a doubled quote inside quotes giving one
 * literal quote, and passes shell syntax through as plain words. cSystemProcessStarter returns a
 * cError that tests false on success and carries kFileNotFound with the path when the program
 * cannot be run.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "platform/errorcodes.h"
#include "platform/process.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

TEST(SplitCommandLine, QuotesGroupAndNothingElseIsSpecial) {
  struct Row {
    const char *text;
    QStringList parts;
  };
  const Row rows[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog   a  b ", {"prog", "a", "b"}},
      {"\"/opt/my tools/run\" \"two words\" x", {"/opt/my tools/run", "two words", "x"}},
      {"say \"\"\"hi\"\"\"", {"say", "\"hi\""}},
      // Shell syntax is passed on as plain text: no second command, no redirection, no variable.
      {"echo a; rm -rf x > out $HOME `id` 'b c'", {"echo", "a;", "rm", "-rf", "x", ">", "out", "$HOME", "`id`", "'b", "c'"}},
  };
  for (const Row &row : rows) EXPECT_EQ(SplitCommandLine(QString::fromUtf8(row.text)), row.parts) << row.text;
}

TEST(SystemProcessStarter, StartsTheProgramWithItsArgumentsAndReportsMissingOnes) {
  test::cTestDir dir;
  const QString marker = dir.file(QStringLiteral("marker"));
  cSystemProcessStarter starter;
  // sh runs the script with $0 set to "a b" and $1 to the marker path, so the argument with a
  // blank must arrive as one word; the rename to .done follows the write, so seeing .done means
  // the content is complete.
  EXPECT_FALSE(starter.StartDetached(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$0\" > \"$1\"; mv \"$1\" \"$1.done\""),
                                      QStringLiteral("a b"), marker}));
  // The child runs detached, so the test polls for its file for up to 30 seconds.
  QDeadlineTimer deadline(30000);
  while (!QFile::exists(marker + QStringLiteral(".done")) && !deadline.hasExpired()) QThread::msleep(20);
  QFile done(marker + QStringLiteral(".done"));
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  EXPECT_EQ(done.readAll(), QByteArray("a b"));

  const cError missing = starter.StartDetached(dir.file(QStringLiteral("no-such-program")), {});
  EXPECT_EQ(missing.code, win::kFileNotFound);
  EXPECT_EQ(missing.path, dir.file(QStringLiteral("no-such-program")));
  // A bare program name that cannot be found also gives kFileNotFound.
  EXPECT_EQ(starter.StartDetached(QStringLiteral("pelmar-no-such-program-in-path"), {}).code, win::kFileNotFound);
  // A file that is there but may not be executed.
  QFile plain(dir.file(QStringLiteral("plain.txt")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // A file without execute permission gets kFileNotFound too, not a separate permission code.
  EXPECT_EQ(starter.StartDetached(plain.fileName(), {}).code, win::kFileNotFound);
}

}  // namespace
}  // namespace pelmar
