#include "platform/manualshell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/errorcodes.h"

namespace pelmar {

QString cDesktopManualShell::ManualFile() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString candidates[] = {
      programDir.filePath(QStringLiteral("docs/Pelmar6.html")),
      programDir.filePath(QStringLiteral("../docs/Pelmar6.html")),
      programDir.filePath(QStringLiteral("../share/doc/pelmar6/Pelmar6.html")),
  };
  for (const QString &candidate : candidates)
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  return QDir::cleanPath(candidates[0]);
}

QString cDesktopManualShell::Viewer() {
  // A viewer once found is remembered; none found is looked for again next time.
  if (m_viewer.isEmpty()) m_viewer = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  return m_viewer;
}

std::uint32_t cDesktopManualShell::Open(const QString &viewer, const QString &url) {
  // An argument list, never a shell string: the keyword cannot change what is run.
  if (QProcess::startDetached(viewer, {url})) return 0;
  return QFileInfo(viewer).isExecutable() ? win::kOpenFailed : win::kFileNotFound;
}

}  // namespace pelmar
