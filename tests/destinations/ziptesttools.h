// Helpers of the Zip tests: files, outside tools (zip, unzip, 7z, Python) run with argument
// lists, and a tree of sample files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pelmar::test {

inline void WriteTestFile(const QString &path, const QByteArray &data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
}

inline QByteArray ReadTestFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct cToolResult {
  int exitCode = -1;
  QString output;
};

// Runs a program with arguments (no shell); exit code -1 when it could not start.
inline cToolResult RunTool(const QString &program, const QStringList &args, const QString &workDir = {}) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return {};
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Runs a Python script (the system's interpreter) with the arguments.
inline cToolResult RunPython(const QString &script, const QStringList &args = {}) {
  return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
}

// Content that compresses a little but not to nothing.
inline QByteArray SampleContent(int seed, int size) {
  QByteArray data;
  data.reserve(size);
  unsigned x = unsigned(seed) * 2654435761u + 1;
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    data.append(char(i % 7 == 0 ? (x >> 16) & 0xFF : 'a' + (x >> 20) % 4));
  }
  return data;
}

}  // namespace pelmar::test
