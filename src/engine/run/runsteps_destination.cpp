// Steps of a run done by the destination: the refusal of a kind this build cannot run, the
// destination's stages before and after the search, the processing of the candidates, and the
// end of the destination. Every kind is reached through cDestination; none is named here.
#include "engine/fileops/directoryprocessing.h"
#include "engine/run/rundestination.h"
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
  if (run.MakeDestination) return;
  const QString message = DestinationRefusal(run);
  if (message.isEmpty()) return;
  RunLog(run, u"GENERALERROR", message);
  RunReport(run, eReportKey::GENERALERROR, message);
  run.CountError();
  run.CancelRun = true;
}

// Before the snapshot and the search (an archive merged from disks), and after the run (split
// to disks).
void BeforeSearch(cRun &run) {
  if (run.Destination) run.Destination->BeforeSearch();
}
void AfterRun(cRun &run) {
  if (run.Destination) run.Destination->AfterRun();
}

// A kind that carries out the run itself (an archive's task lists) does so; every other kind
// goes through the copy loop.
void Process(cRun &run) {
  if (!run.Destination) return;
  if (run.Destination->Features().ProcessesRun) run.Destination->ProcessRun();
  else ProcessDirectoryDestination(run);
}

// The destination's changes become final, or are dropped when the run was cancelled; either
// ends the destination's part of the run (a server logs out also after a stop).
void FinishDestination(cRun &run) {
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
  p.RunSearchDirectories.Clear();
  p.RunExcludeDirectories.Clear();
  p.RunCompareFiles.Clear();
  p.RunEnforceFiles.Clear();
  p.RunDeleteFiles.Clear();
  p.RunExcludeFiles.Clear();
}

}  // namespace pelmar::RunSteps
