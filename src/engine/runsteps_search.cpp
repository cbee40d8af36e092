// Steps of a run done by the search, the comparison and the snapshot.
// A step whose capability is not built yet does nothing.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

void ComputeLimits(cRun &) {}
void ReadSnapshotStep(cRun &) {}
void Search(cRun &) {}
void ResolveDefaultActions(cRun &) {}
void BuildGroupsStep(cRun &) {}
void BeforePreview(cRun &) {}
void WriteSnapshotStep(cRun &) {}

}  // namespace pelmar::RunSteps
