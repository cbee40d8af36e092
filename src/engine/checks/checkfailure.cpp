/*
 * Small helpers the checks share: choosing the run's drive services, ending a run on a failed
 * check, and expanding variables.
 */
#include "engine/checks/checkfailure.h"

#include "drives/driveservices.h"
#include "engine/run/run.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

cDriveServices &RunDrives(cRun &run) { return run.Drives ? *run.Drives : SystemDriveServices(); }

void FailCheck(cRun &run, eReportKey key, const QStringList &logValues, const cReportArg &a1, const cReportArg &a2,
               std::uint32_t code) {
  const QString name = QString::fromLatin1(ReportRow(key).Name);
  // The key's name is the log's name; with an empty `logValues` the first value is an empty
  // string.
  RunLog(run, name, logValues.value(0), code, logValues.mid(1));
  RunReport(run, key, a1, a2, {}, code);
  run.CountError();
  run.CancelRun = true;
}

QString ExpandForRun(const cRun &run, const QString &text) { return ExpandVariables(text, run.P); }

}  // namespace pelmar
