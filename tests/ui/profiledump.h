// A saved profile as the command-line tool's "dump" command prints it, so that window tests
// compare what a dialog saved by its settings' names rather than by file bytes.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace pelmar::test {

// The JSON object "pelmar6-cli dump `path`" prints; empty when the tool does not finish within
// a minute or prints no object.
inline QJsonObject Dump(const QString &path) {
  QProcess process;
  process.start(QStringLiteral(PELMAR_CLI_PATH), {QStringLiteral("dump"), path});
  if (!process.waitForFinished(60000)) return {};
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

}  // namespace pelmar::test
