// The summary of a run as one table, shared by the log's SUMMARY entry and the summary window.
#pragma once

#include "log/summaryrow.h"

namespace pelmar {

class cRun;

// The rows of the run's counters in their fixed order; the rows of options that are off are
// left out (directories created, empty directories deleted, verification, properties, errors
// not confirmed, automatic retries). "Errors" is always last.
cSummaryTable SummaryTable(const cRun &run);

}  // namespace pelmar
