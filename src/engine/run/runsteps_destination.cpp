// Steps of a run done by the destination: the destination module, the processing of the
// candidates, and the archive's merge and split.
#include "engine/fileops/directoryprocessing.h"
#include "engine/run/rundestination.h"
#include "engine/destinations/ziprun.h"
#include "engine/destinations/ftprun.h"
#include "log/errordescription.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/run/runsteps.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

// A profile whose kind of destination this build cannot run is refused before anything is
// searched or touched, instead of running without a destination. The destination itself is
// made once the run's values are expanded (the drive and the names come from them).
void CreateDestinationModule(cRun &run) {
  if (run.P.DestType == kDestZip) run.Zip = std::make_shared<cZipRun>(run);
  if (run.MakeDestination) return;
  const QString message = DestinationRefusal(run);
  if (message.isEmpty()) return;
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
  // The archive carries out its own task lists; every other kind goes through the copy loop.
  if (run.Zip) run.Zip->Process();
  else if (run.Destination) ProcessDirectoryDestination(run);
}

// The destination's changes become final, or are dropped when the run was cancelled.
void FinishDestination(cRun &run) {
  // The FTP destination writes its stamps list back, unlocks it and logs out, also after a stop.
  if (auto *ftp = dynamic_cast<cFtpDestination *>(run.Destination.get())) CloseFtpDestination(run, *ftp, !run.CancelRun);
  if (run.Destination) {
    if (run.CancelRun) {
      run.Destination->Abandon();
    } else {
      cRunTransfer transfer(run);
      if (const std::uint32_t code = run.Destination->Commit(transfer)) {
        const QString message = QStringLiteral("The destination could not be completed: %1").arg(ErrorDescription(code));
        RunLog(run, u"GENERALERROR", message);
        run.CountError();
      }
    }
  }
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
