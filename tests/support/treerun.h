// A fixture for whole runs of a profile over real trees: a source and a destination directory
// in a temporary directory, a backup-ready profile of "/*" with "*.*", the log in the same
// directory, a fixed clock, and helpers that write files with a given age and read trees back.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>

#include "engine/executerun.h"
#include "engine/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar::test {

class cTreeRunTest : public ::testing::Test {
 protected:
  static inline const QDateTime kNow{QDate(2026, 6, 1), QTime(12, 0), Qt::UTC};

  cTreeRunTest() {
    QDir().mkpath(Src());
    QDir().mkpath(Dest());
    p.Clock = &clock;
    p.Env = &env;
    p.SetProfileDefaults();
    p.SrcDrive = Src();
    p.DestDrive = Dest();
    p.DestDirectory = QStringLiteral("/");
    p.SearchDirectories.Add(QStringLiteral("/*"));
    p.CompareFiles.Add(QStringLiteral("*.*"));
    p.ShowPreview = false;
    p.UseUTC = true;
    p.Recycle = false;
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    p.LogParameters.Append = true;
  }

  QString Src() const { return dir.file(QStringLiteral("src")); }
  QString Dest() const { return dir.file(QStringLiteral("dst")); }

  // Writes `content` to `path` (making its directory, and writable again where a test made it
  // read-only) with a write time `age` seconds before kNow.
  static void WriteAged(const QString &path, const QByteArray &content, int age = 3600) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(content), content.size());
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(kNow.addSecs(-age), QFileDevice::FileModificationTime));
  }
  static QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The names of all files below `root`, relative and sorted.
  static QStringList Names(const QString &root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(root.size());
    out.sort();
    return out;
  }
  // Every file below `root` as "rel=content", sorted.
  static QStringList Tree(const QString &root) {
    QStringList out;
    for (const QString &name : Names(root)) out << name + QLatin1Char('=') + QString::fromUtf8(Read(root + name));
    return out;
  }
  QString Log() const {
    QFile f(p.LogParameters.FileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
  }

  // One run of the profile; its counters, error count and whether copies were left unflushed
  // stay for the test.
  std::uint8_t RunOnce(cScriptedRunUi &ui) {
    cRun run(p, ui, clock, env);
    if (prepareRun) prepareRun(run);
    const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, 0, false);
    counters = run.Counters;
    errors = run.ErrorCount;
    flushPendingAfterRun = !run.PendingFlush.IsEmpty();
    return result;
  }
  std::uint8_t RunOnce() {
    cScriptedRunUi ui;
    return RunOnce(ui);
  }

  cTestDir dir;
  cFixedClock clock{kNow};
  cFixedEnvironment env;
  cParameters p;
  // Called with each run of RunOnce before it starts (a test gives its own destination here).
  std::function<void(cRun &)> prepareRun;
  cRunCounters counters;
  int errors = 0;
  bool flushPendingAfterRun = false;
};

}  // namespace pelmar::test
