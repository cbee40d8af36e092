/*
 * Chooses how a log is shown and falls back step by step: the configured program, then the
 * desktop's handler for the file, and last the built-in viewer. The built-in viewer is also
 * reached when the program fails to start or the file fails to open.
 */
#include "ui/log/desktoplogpresenter.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/log/logprinting.h"
#include "ui/log/builtinlogviewer.h"
#include "ui/log/logviewrules.h"

namespace pelmar {

void cDesktopLogPresenter::ShowLog(const QString &logFile) {
  const cLogParameters &log = m_p.LogParameters;
  // Kind 4 with an empty program name goes straight to the built-in viewer.
  if (log.ViewerKind == 4 && !log.ViewerProgram.isEmpty()) {
    const QStringList arguments = LogViewerArguments(logFile, ExpandVariables(log.ViewerSwitches, m_p));
    if (QProcess::startDetached(ExpandVariables(log.ViewerProgram, m_p), arguments)) return;
  }
  if (log.ViewerKind == 1 || log.ViewerKind == 3) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(LogPathForViewer(logFile)))) return;
  }
  std::function<void()> help;
  // When ShowManual is empty, help stays empty and the viewer keeps its own Help.
  if (ShowManual) help = [this] { ShowManual(QStringLiteral("ViewLog")); };
  ShowBuiltInLogViewer(m_p, m_parent, logFile, help, ReportViewerFailure);
}

QString cDesktopLogPresenter::PrinterFor(const QString &requested) {
  return PrinterForLog(requested, m_p.LogParameters.CurrentLogFile);
}

cLogPrintOutcome cDesktopLogPresenter::PrintLog(const cLogPrintJob &job) { return PrintLogFile(job); }

}  // namespace pelmar
