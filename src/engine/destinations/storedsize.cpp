/*
 * Reads a stored file's plain size from its header for the search. On a missing marker or a read
 * error it logs, counts an error, asks, and turns a No or Cancel answer into CancelRun before
 * returning -1. StoredSizeService wraps it in a function that keeps a reference to the run, so the
 * run must outlive that function.
 */
#include "engine/destinations/storedsize.h"

#include "destinations/storedheader.h"
#include "engine/reports/reporttable.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"

namespace pelmar {

std::int64_t StoredSizeForSearch(cRun &run, const QString &path) {
  const cStoredSize found = ReadStoredHeader(path);
  if (found.state == eStoredHeader::Ok) return found.size;
  int answer = kAnswerYes;
  if (found.state == eStoredHeader::NoMarker) {
    RunLog(run, u"DIRNOZLIBMARKER", path);
    run.CountError();
    answer = RunReport(run, eReportKey::DIRNOZLIBMARKER, path);
  } else {
    RunLog(run, u"DIRZLIBFAILED", path, found.code);
    run.CountError();
    answer = RunReport(run, eReportKey::DIRZLIBFAILED, path, {}, {}, found.code);
  }
  if (answer == kAnswerNo || answer == kAnswerCancel) run.CancelRun = true;
  return -1;
}

std::function<std::int64_t(const QString &)> StoredSizeService(cRun &run) {
  return [&run](const QString &path) { return StoredSizeForSearch(run, path); };
}

}  // namespace pelmar
