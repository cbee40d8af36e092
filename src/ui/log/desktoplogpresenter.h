// cDesktopLogPresenter: the desktop program's viewer and printer of a finished run's log. The
// desktop's cRunUi hands it out through LogPresenter(); the main window's "View Log ..."
// command may use ShowLog directly.
//
// ShowLog follows ViewerKind: the built-in viewer TViewLogDlg (modal) for 0 and 2; the
// program ViewerProgram with the log's absolute path and then the arguments of ViewerSwitches
// for 4, as the main window's "View Log ..." starts it; the desktop's handler for text files
// for 1 and 3 (there is no Notepad or WordPad here).
#pragma once

#include <functional>

#include "log/logpresenter.h"

class QWidget;

namespace pelmar {

class cParameters;

class cDesktopLogPresenter final : public cLogPresenter {
 public:
  cDesktopLogPresenter(cParameters &parameters, QWidget *parent) : m_p(parameters), m_parent(parent) {}
  void ShowLog(const QString &logFile) override;
  // Reports an unexpected failure of the built-in viewer (under the routine name "VIEWLOG");
  // called only when the report group "Others" is on. May be empty.
  std::function<void(const QString &failure)> ReportViewerFailure;
  // Opens the manual at a help keyword (the viewer's Help); may be empty.
  std::function<void(const QString &keyword)> ShowManual;
  QString PrinterFor(const QString &requested) override;
  cLogPrintOutcome PrintLog(const cLogPrintJob &job) override;

 private:
  cParameters &m_p;
  QWidget *m_parent;
};

}  // namespace pelmar
