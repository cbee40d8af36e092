// Steps of a run done by the log writer and the reports.
// A step whose capability is not built yet does nothing.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

bool OpenLog(cRun &) { return true; }
void WriteInit(cRun &, std::uint8_t) {}
void LogOverrideTouch(cRun &, const QString &) {}
void WriteTimeZone(cRun &) {}
void LogCanceled(cRun &) {}
void WriteSummary(cRun &) {}
void ReportGeneralError(cRun &, const QString &) {}
void WriteExit(cRun &, std::uint8_t) {}
void CloseAndCutLog(cRun &) {}
void ReportNothingFound(cRun &) {}
void LogSort(cRun &) {}

}  // namespace pelmar::RunSteps
