/*
 * Builds the run's summary table from its parameters and counters. Rows come out in the order of
 * the calls below, and the row of an optional feature is appended only when that feature is
 * switched on in the parameters.
 */
#include "engine/reports/summarytable.h"

#include "engine/run/run.h"
#include "settings/parameters.h"

namespace pelmar {

cSummaryTable SummaryTable(const cRun &run) {
  const cParameters &p = run.P;
  const cRunCounters &c = run.Counters;
  cSummaryTable rows;
  // `shown` defaults to true, so a row called without a third argument always appears; a false
  // flag leaves the row out rather than listing a zero.
  auto row = [&rows](const char *label, std::int64_t count, bool shown = true) {
    if (shown) rows.push_back({QString::fromLatin1(label), count});
  };
  row("Directory pairs searched", c.DirPairsSearched);
  row("File pairs examined", c.FilePairsExamined);
  row("Files copied forward", c.FilesCopiedForward);
  row("Files copied backward", c.FilesCopiedBackward);
  row("File pairs skipped", c.FilesSkipped);
  row("Single files deleted", c.FilesDeleted);
  row("Directories created", c.DirsCreated,
      p.CreateSrcDirs || p.CreateDestDirs || p.CreateAllSrcDirs || p.CreateAllDestDirs);
  row("Empty directories deleted", c.DirsDeleted, p.DeleteEmptySrcDirs || p.DeleteEmptyDestDirs);
  row("File pairs compared successfully", c.FilesVerified, p.Verify);
  const bool properties = p.TransferPermissions || p.TransferOwner || p.TransferDirProperties;
  row("Properties transferred forward", c.PropertiesCopiedForward, properties);
  row("Properties transferred backward", c.PropertiesCopiedBackward, properties);
  row("Errors not confirmed", c.ErrorsNotConfirmed, p.VerifyErrors);
  // A Retry of zero or less hides the row.
  row("Automatic retries", c.AutoRetries, p.Retry > 0);
  row("Errors", run.ErrorCount);
  return rows;
}

}  // namespace pelmar
