// What the steps of a run share for talking about files: the reports of the run (ShowReport
// with the run's settings and user interface), the log texts of one side's file, the run's time
// base, and the diagnostic pace of "Show extra information".
#pragma once

#include <QString>

#include "destinations/destination.h"
#include "engine/reporttable.h"
#include "engine/showreport.h"
#include "log/logformat.h"

namespace pelmar {

class cRun;
struct cCandidate;
struct cFileInfo;

// Shows a report of the run (see ShowReport) in the run's report context.
int RunReport(cRun &run, eReportKey key, const cReportArg &a1 = {}, const cReportArg &a2 = {},
              const cReportArg &a3 = {}, std::uint32_t code = 0);

// Writes a log entry when the run has a log (tests may run without one).
void RunLog(cRun &run, QStringView key, const QString &a1 = {}, std::uint32_t code = 0,
            const QStringList &more = {});
void RunLogFiles(cRun &run, QStringView key, const cLogFileText &first, std::uint32_t code = 0,
                 const cLogFileText &second = {});

// The log texts of a file: its path and, when the file exists, its size ("%.0n"), short date
// and long time.
cLogFileText FileText(const cRun &run, const QString &path, const cFileInfo &info);

// A file time of the run's time base (UTC with UseUTC, local otherwise) read from `tree`: the
// file's last-write time converted as the search converts it; 0 when it cannot be read.
std::uint64_t RunWriteTime(const cRun &run, cDestination &tree, const cRelPath &file);

// "Show extra information": shows `text` in the information window, lets messages run and then
// waits SlowDown milliseconds unless Shift is held down. Nothing without ShowExtra.
void PaceExtra(cRun &run, const QString &text);

}  // namespace pelmar
