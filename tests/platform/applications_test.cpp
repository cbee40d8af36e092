// Running applications by their command lines (the fallback without an X display), read from a
// stand-in for /proc; and the X11 titles giving up without a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/applications.h"
#include "support/tempdir.h"

using namespace pelmar;

TEST(RunningApplications, CommandLinesFromProc) {
  test::cTestDir proc;
  struct cEntry {
    const char *Dir;
    QByteArray CommandLine;
  };
  const QList<cEntry> entries = {
      {"100", QByteArray("/usr/bin/gimp\0/home/anna/photo.xcf\0", 35)},
      {"200", QByteArray()},                           // a kernel thread: no command line
      {"self", QByteArray("not a process\0", 14)},    // not a number: skipped
      {"300", QByteArray(400, 'x') + QByteArray("\0", 1)},
  };
  for (const cEntry &e : entries) {
    ASSERT_TRUE(QDir(proc.path()).mkpath(e.Dir));
    QFile f(proc.file(QStringLiteral("%1/cmdline").arg(e.Dir)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(e.CommandLine);
  }
  QStringList lines = ProcessCommandLines(proc.path());
  lines.sort();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("/usr/bin/gimp /home/anna/photo.xcf"));
  EXPECT_EQ(lines[1], QString(256, u'x')) << "cut to 256 characters like a window title";
  EXPECT_TRUE(ProcessCommandLines(proc.file("missing")).isEmpty());
}

TEST(RunningApplications, NoX11DisplayNoTitles) {
  const QByteArray display = qgetenv("DISPLAY");
  qunsetenv("DISPLAY");
  bool ok = true;
  EXPECT_TRUE(X11WindowTitles(&ok).isEmpty());
  EXPECT_FALSE(ok);
  // This very process is among the command lines the system list falls back to.
  const QStringList titles = cSystemApplications().Titles();
  EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                          [](const QString &t) { return t.contains(QStringLiteral("platform_tests")); }));
  if (!display.isEmpty()) qputenv("DISPLAY", display);
}
