/*
 * Builds a local file URL to the manual with the keyword as its fragment and opens it in the
 * configured viewer.
 */
#include "ui/log/manualtopic.h"

#include <QUrl>

#include "platform/manualshell.h"

namespace pelmar {

void OpenManualTopic(const QString &keyword) {
  cDesktopManualShell shell;
  const QString viewer = shell.Viewer();
  if (viewer.isEmpty()) return;
  QUrl url = QUrl::fromLocalFile(shell.ManualFile());
  url.setFragment(keyword);
  shell.Open(viewer, url.toString());
}

}  // namespace pelmar
