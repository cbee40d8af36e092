// The fixture of the run's check tests: a profile whose source and destination are real
// temporary directories, fake drive services, the scripted user interface and a real log.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "engine/run/run.h"
#include "log/log.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/fakedriveservices.h"
#include "support/qtprinters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar::test {

// The run holds its log as a plain or a shared pointer.
inline void AttachLog(cLog *&slot, const std::shared_ptr<cLog> &log) { slot = log.get(); }
inline void AttachLog(std::shared_ptr<cLog> &slot, const std::shared_ptr<cLog> &log) { slot = log; }

class CheckFixture : public ::testing::Test {
 protected:
  CheckFixture() {
    QDir(dir.path()).mkpath(QStringLiteral("src/Data/Sub"));
    QDir(dir.path()).mkpath(QStringLiteral("dest"));
    Reset();
    run.Drives = &drives;
    log = std::make_shared<cLog>(run);
    log->OpenLog();
    AttachLog(run.Log, log);
  }

  // A fresh profile with the expanded values of a run from src to dest, and a fresh run state;
  // the log goes on.
  void Reset() {
    p.SetProfileDefaults();
    p.Clock = &clock;
    p.Locale = QLocale::c();
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    p.LogParameters.Append = true;
    p.RunSrcDrive = dir.file(QStringLiteral("src"));
    p.RunDestDrive = dir.file(QStringLiteral("dest"));
    p.RunDestDirectory = QStringLiteral("/");
    p.EffectiveDestDir = QStringLiteral("/");
    p.RunSearchDirectories.Clear();
    p.RunSearchDirectories.Add(QStringLiteral("/Data/*"));
    p.RunCompareFiles.Clear();
    p.RunCompareFiles.Add(QStringLiteral("*.*"));
    p.RunEnforceFiles.Clear();
    p.RunDeleteFiles.Clear();
    p.RunTouchSrc = false;
    p.RunTouchDest = true;
    run.CancelRun = false;
    run.ErrorCount = 0;
    run.Candidates.clear();
    ui.Dialogs.clear();
    ui.Calls.clear();
    drives.Calls.clear();
  }

  // The lines of the log written so far.
  QStringList LogLines() {
    log->Flush();
    QFile file(dir.file(QStringLiteral("run.log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // The log lines that contain `text`.
  QStringList LogWith(const QString &text) { return LogLines().filter(text); }
  // The keys of the reports shown, in order.
  QStringList Reports() const {
    QStringList keys;
    for (const cDialogRequest &request : ui.Dialogs) keys << request.key;
    return keys;
  }

  cTestDir dir;
  cParameters p;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  cFixedEnvironment env;
  cScriptedRunUi ui;
  cFakeDriveServices drives;
  cRun run{p, ui, clock, env};
  std::shared_ptr<cLog> log;
};

}  // namespace pelmar::test
