// One row of the summary of a run: its label, without the colon, and its figure. The run builds
// the one table of rows (engine/reports/summarytable.h); the log's SUMMARY entry and the summary
// window only lay it out.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace pelmar {

struct cSummaryRow {
  QString Label;
  std::int64_t Count = 0;
};

using cSummaryTable = std::vector<cSummaryRow>;

}  // namespace pelmar
