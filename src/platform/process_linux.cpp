#include "platform/process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/errorcodes.h"

namespace pelmar {

QStringList SplitCommandLine(const QString &commandLine) { return QProcess::splitCommand(commandLine); }

namespace {

// The program as it would be run: a name without a separator is looked up in PATH.
QString ResolveProgram(const QString &program) {
  if (program.contains(u'/')) return program;
  return QStandardPaths::findExecutable(program);
}

}  // namespace

cError cSystemProcessStarter::StartDetached(const QString &program, const QStringList &arguments) {
  const QString resolved = ResolveProgram(program);
  const QFileInfo info(resolved);
  if (resolved.isEmpty() || !info.isFile() || !info.isExecutable())
    return cError::failed(win::kFileNotFound, program);
  if (!QProcess::startDetached(resolved, arguments)) return cError::failed(win::kOpenFailed, program);
  return {};
}

cError cSystemProcessStarter::OpenWithDefaultHandler(const QString &target) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return cError::failed(win::kFileNotFound, QStringLiteral("xdg-open"));
  // One argument, never a shell string.
  if (!QProcess::startDetached(opener, {target})) return cError::failed(win::kOpenFailed, opener);
  return {};
}

}  // namespace pelmar
