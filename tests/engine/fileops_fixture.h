// A run set up for the file operation tests: default settings, a scripted user interface that
// also records progress reports and pauses, the trash in the test directory, and helpers for
// files.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "destinations/copyfile.h"
#include "engine/run.h"
#include "engine/rundestination.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar::test {

class cRecordingRunUi : public cScriptedRunUi {
 public:
  std::vector<std::pair<std::int64_t, std::int64_t>> Progress;
  std::vector<int> Sleeps;
  void ProgressBytes(std::int64_t processed, std::int64_t toProcess) override {
    Progress.emplace_back(processed, toProcess);
  }
  void Sleep(int milliseconds) override { Sleeps.push_back(milliseconds); }
};

class FileOpsTest : public ::testing::Test {
 protected:
  FileOpsTest()
      : env({{"XDG_DATA_HOME", dir.file("xdg-data")}, {"HOME", dir.file("home")}}),
        run(P, ui, clock, env) {
    P.Recycle = false;
    P.ShowExtra = false;
    QDir().mkpath(dir.file("work"));
  }

  QString Work(const QString &name) const { return dir.file("work/" + name); }
  // The file system as one tree from "/", so that an absolute path is a relative path in it.
  static cRelPath At(const QString &absolute) { return cRelPath::FromText(absolute); }
  static cRelPath DirAt(const QString &absolute) { return cRelPath::Directory(absolute); }

  // The options value of a copy, in the order the copy routine used to take them, with the
  // buffer settings of P as the run gives them.
  cCopyOptions Copy(bool writeSizeHeader, bool showProgress, bool safe, std::int32_t keyBits = 0,
                           const QByteArray &key = {}, int encrypt = 0, int compress = 0,
                           cCopyChainFactory chains = {}) {
    cCopyOptions o;
    o.WriteSizeHeader = writeSizeHeader;
    o.ShowProgress = showProgress;
    o.Safe = safe;
    o.KeyBits = keyBits;
    o.Key = key;
    o.Encryption = eEncryption(encrypt);
    o.Compression = eCompression(compress);
    o.Chains = std::move(chains);
    o.BufferAuto = P.CopyBufferAuto;
    o.BufferSize = P.CopyBufferSize;
    return o;
  }
  QString TrashFiles() const { return dir.file("xdg-data/Trash/files"); }

  static QByteArray Pattern(qint64 size, int seed = 1) {
    QByteArray data(size, Qt::Uninitialized);
    std::uint32_t x = 2463534242u + std::uint32_t(seed);
    for (qint64 i = 0; i < size; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      data[i] = char(x);
    }
    return data;
  }
  static void WriteFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
  }
  static QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  // The names in a directory that start with the safe copy's prefix.
  static QStringList TempFiles(const QString &directory) {
    return QDir(directory).entryList({"Cpy*"}, QDir::Files | QDir::Hidden | QDir::System);
  }

  cTestDir dir;
  cParameters P;
  cRecordingRunUi ui;
  cSystemClock clock;
  cFixedEnvironment env;
  cRun run;
  cRunTransfer transfer{run};
  cDirectoryTree disk{QStringLiteral("/"), eTimeBase::Utc};
};

}  // namespace pelmar::test
