// The log entries and reports of the search, the comparison and the snapshot, in one place.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <QStringList>

#include "engine/reports/showreport.h"

namespace pelmar {

class cRun;

// Writes the log entry of `key` when the run has a log.
void SearchLog(cRun &run, QStringView key, const QString &a1 = {}, std::uint32_t code = 0,
               const QStringList &more = {});

// Reports `key` with the run's report settings and user interface and returns the answer.
int SearchReport(cRun &run, eReportKey key, const cReportArg &a1 = {}, const cReportArg &a2 = {},
                 std::uint32_t code = 0);

}  // namespace pelmar
