// Steps of a run done by the destination: the destination module, the processing of the
// candidates, and the archive's merge and split.
#include "engine/directoryprocessing.h"
#include "engine/run.h"
#include "engine/runreport.h"
#include "engine/runsteps.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

// This version carries out runs to directory destinations. A profile that names a Zip archive
// or an FTP server is refused before anything is searched or touched, instead of running
// without a destination.
void CreateDestinationModule(cRun &run) {
  if (run.P.DestType == 0) return;
  const QString message = run.P.DestType == 1
                              ? QStringLiteral("Zip archive destinations are not available in this version")
                              : QStringLiteral("FTP server destinations are not available in this version");
  RunLog(run, u"GENERALERROR", message);
  RunReport(run, eReportKey::GENERALERROR, message);
  run.CountError();
  run.CancelRun = true;
}

// Merging and splitting apply to Zip archive destinations only.
void MergeArchive(cRun &) {}
void SplitArchive(cRun &) {}

void Process(cRun &run) {
  if (run.P.DestType == 0) ProcessDirectoryDestination(run);
}

// Closing work of Zip and FTP destinations; a directory destination has none.
void FinishDestination(cRun &run) {
  cParameters &p = run.P;
  p.RunSearchDirectories.Clear();
  p.RunExcludeDirectories.Clear();
  p.RunCompareFiles.Clear();
  p.RunEnforceFiles.Clear();
  p.RunDeleteFiles.Clear();
  p.RunExcludeFiles.Clear();
}

}  // namespace pelmar::RunSteps
