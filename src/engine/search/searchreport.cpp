/*
 * Forwards the search's log entries and reports to the run's functions, passing an empty third
 * report argument.
 */
#include "engine/search/searchreport.h"

#include "engine/run/runreport.h"

namespace pelmar {

void SearchLog(cRun &run, QStringView key, const QString &a1, std::uint32_t code, const QStringList &more) {
  RunLog(run, key, a1, code, more);
}

int SearchReport(cRun &run, eReportKey key, const cReportArg &a1, const cReportArg &a2, std::uint32_t code) {
  return RunReport(run, key, a1, a2, {}, code);
}

}  // namespace pelmar
