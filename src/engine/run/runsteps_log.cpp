// Steps of a run done by the log writer and the reports: the frame of the run's log block and
// the entries of the run driver itself.
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/run/runsteps.h"
#include "log/log.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

bool OpenLog(cRun &run) {
  run.OwnLog = std::make_shared<cLog>(run);
  run.Log = run.OwnLog.get();
  run.Log->OpenLog();
  return !run.CancelRun;
}

void WriteInit(cRun &run, std::uint8_t startKind) { RunLog(run, u"INIT", QString::number(startKind)); }

void LogOverrideTouch(cRun &run, const QString &switchText) { RunLog(run, u"OVERRIDETOUCH", switchText); }

void WriteTimeZone(cRun &run) { RunLog(run, u"TIMEZONE"); }

void LogCanceled(cRun &run) { RunLog(run, u"CANCELED"); }

void WriteSummary(cRun &run) { RunLog(run, u"SUMMARY"); }

void ReportGeneralError(cRun &run, const QString &message) {
  RunLog(run, u"GENERALERROR", message);
  RunReport(run, eReportKey::GENERALERROR, message);
}

void WriteExit(cRun &run, std::uint8_t continueCondition) {
  RunLog(run, u"EXIT", QString::number(continueCondition));
}

// Closes and cuts the log that the run opened itself; a log lent to the run stays open.
void CloseAndCutLog(cRun &run) {
  if (!run.OwnLog) return;
  cLog &log = *run.OwnLog;
  log.CloseLog();
  if (log.LogOpen() && run.P.LogParameters.Limit) {
    run.Ui.InfoOpen(QStringLiteral("Cutting log ..."), false);
    log.CutLog();
    run.Ui.InfoClose();
  }
  if (run.Log == &log) run.Log = nullptr;
  run.OwnLog.reset();
}

void ReportNothingFound(cRun &run) {
  RunLog(run, u"NOFILESFOUND");
  RunReport(run, eReportKey::NOFILESFOUND, run.Counters.DirPairsSearched, run.Counters.FilePairsExamined);
}

void LogSort(cRun &run) { RunLog(run, u"SORT"); }

}  // namespace pelmar::RunSteps
