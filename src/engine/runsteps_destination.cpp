// Steps of a run done by the destination: the destination module, the processing of the
// candidates, and the archive's merge and split.
#include "destinations/ziprun.h"
#include "engine/directoryprocessing.h"
#include "engine/run.h"
#include "engine/runreport.h"
#include "engine/runsteps.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

// This version carries out runs to directory and Zip archive destinations. A profile that names
// an FTP server is refused before anything is searched or touched, instead of running without
// a destination.
void CreateDestinationModule(cRun &run) {
  if (run.P.DestType == kDestDirectory) return;
  if (run.P.DestType == kDestZip) {
    run.Zip = std::make_shared<cZipRun>(run);
    return;
  }
  const QString message = QStringLiteral("FTP server destinations are not available in this version");
  RunLog(run, u"GENERALERROR", message);
  RunReport(run, eReportKey::GENERALERROR, message);
  run.CountError();
  run.CancelRun = true;
}

// Merging and splitting apply to Zip archive destinations only.
void MergeArchive(cRun &run) {
  if (run.Zip) run.Zip->MergeStep();
}
void SplitArchive(cRun &run) {
  if (run.Zip) run.Zip->SplitStep();
}

void Process(cRun &run) {
  if (run.P.DestType == kDestDirectory) ProcessDirectoryDestination(run);
  else if (run.Zip) run.Zip->Process();
}

// Closing work of Zip and FTP destinations; a directory destination has none.
void FinishDestination(cRun &run) {
  cParameters &p = run.P;
  run.Zip.reset();
  p.RunSearchDirectories.Clear();
  p.RunExcludeDirectories.Clear();
  p.RunCompareFiles.Clear();
  p.RunEnforceFiles.Clear();
  p.RunDeleteFiles.Clear();
  p.RunExcludeFiles.Clear();
}

}  // namespace pelmar::RunSteps
