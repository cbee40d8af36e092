// cLogPresenter: the desktop program's part of the log delivery, showing the log in the viewer
// and printing it. The console front end has none (cRunUi::LogPresenter answers nullptr) and
// only mails the log.
#pragma once

#include <QString>

namespace pelmar {

struct cLogPrintJob {
  QString LogFile;
  QString PrinterName;  // "" or an unknown name: the system's default printer
  QString FontName;
  int FontSize = 9;     // points
};

struct cLogPrintOutcome {
  bool NoPrinter = false;  // the system has no printer: nothing was done, nothing to report
  QString PrinterName;     // the printer used (or tried)
  QString Failure;         // empty when the log was printed
};

class cLogPresenter {
 public:
  virtual ~cLogPresenter() = default;
  // Shows the log in the viewer chosen by the settings; returns when the viewer is closed (the
  // built-in viewer is modal) or the viewer program was started.
  virtual void ShowLog(const QString &logFile) = 0;
  // The printer a job naming `requested` would print on (an empty or unknown name: the system's
  // default printer), for the information window; the requested name where this is not known.
  virtual QString PrinterFor(const QString &requested) { return requested; }
  // Prints the log as one document named after the log's file name.
  virtual cLogPrintOutcome PrintLog(const cLogPrintJob &job) = 0;
};

}  // namespace pelmar
