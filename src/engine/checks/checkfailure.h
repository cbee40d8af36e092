// What the checks before and after the search share: the drive services of the run and the
// way a failing check ends the run.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "engine/reports/reporttable.h"
#include "engine/reports/showreport.h"
#include "engine/run/runreport.h"

namespace pelmar {

class cRun;
class cDriveServices;
class cParameters;

// The drive services the run uses: its own when set, otherwise the system's.
cDriveServices &RunDrives(cRun &run);

// Ends the run with a failed check: writes the log entry of `key` with `logValues` (A1 first,
// then the further values), shows the report with `a1`, `a2` and `code`, counts the error and
// sets CancelRun.
void FailCheck(cRun &run, eReportKey key, const QStringList &logValues, const cReportArg &a1,
               const cReportArg &a2 = {}, std::uint32_t code = 0);

// The variables of a text expanded with the run's settings.
QString ExpandForRun(const cRun &run, const QString &text);

}  // namespace pelmar
