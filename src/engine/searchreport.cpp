/*
 * Hands the search's log entries to the run's log, dropping them when the run has none, and its
 * reports to ShowReport with a context built from the run's UI, report settings and log presence.
 */
#include "engine/searchreport.h"

#include "engine/run.h"
#include "log/log.h"
#include "settings/parameters.h"

namespace pelmar {

void SearchLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code, const QStringList &more) {
  if (run.Log) run.Log->WriteEntry(key, a1, code, more);
}

int SearchReport(cRun &run, eReportKey key, const cReportArg &a1, const cReportArg &a2, std::uint32_t code) {
  const cReportContext context{run.Ui, ReportSettingsFrom(run.P), {}, nullptr, run.Log != nullptr};
  return ShowReport(context, key, a1, a2, {}, code);
}

}  // namespace pelmar
