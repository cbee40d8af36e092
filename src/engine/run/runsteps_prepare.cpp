// Steps of a run that prepare its working values: the expansion of the variables, the
// effective destination, and the cleaning of the temporary files at the end.
#include "engine/run/rundestination.h"
#include "engine/run/run.h"
#include "engine/run/runsteps.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar::RunSteps {
namespace {

void ExpandList(const cParameters &p, const TMyTntStringList &from, TMyTntStringList &to) {
  to.Clear();
  for (int i = 0; i < from.Count(); ++i) to.Add(ExpandVariables(from[i], p), from.Objects(i));
}

}  // namespace

void ExpandRunValues(cRun &run) {
  cParameters &p = run.P;
  p.RunSrcDrive = DriveForm(ExpandVariables(p.SrcDrive, p));
  p.RunDestDrive = RunDestinationFeatures(run).OnLocalDrive ? DriveForm(ExpandVariables(p.DestDrive, p)) : QString();
  p.RunDestDirectory = DirectoryForm(ExpandVariables(p.DestDirectory, p));
  p.RunDestZipName = ExpandVariables(p.DestZipName, p);
  p.RunDestServer = ExpandVariables(p.DestServer, p);
  ExpandList(p, p.SearchDirectories, p.RunSearchDirectories);
  ExpandList(p, p.ExcludeDirectories, p.RunExcludeDirectories);
  ExpandList(p, p.CompareFiles, p.RunCompareFiles);
  ExpandList(p, p.EnforceFiles, p.RunEnforceFiles);
  ExpandList(p, p.DeleteFiles, p.RunDeleteFiles);
  ExpandList(p, p.ExcludeFiles, p.RunExcludeFiles);
  // The run's two sides, now that their drives are known; none when the destination step
  // refused the profile's kind.
  if (!run.CancelRun) {
    run.Source = std::make_unique<cDirectoryTree>(p.RunSrcDrive, TimeBaseOf(p));
    run.Destination = MakeRunDestination(run);
  }
}

// The names only: the generations turn once the overlap check has passed (ChecksAfterDestination).
void ComputeDestination(cRun &run) { run.P.ComputeEffectiveDestination(); }

void CleanTemporaryFiles(cRun &run) {
  if (run.TempDirs) run.TempDirs->CleanInstanceTempDir();
}

}  // namespace pelmar::RunSteps
