// Steps of a run done by the processing of the destination.
// A step whose capability is not built yet does nothing.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

void CreateDestinationModule(cRun &) {}
void MergeArchive(cRun &) {}
void Process(cRun &) {}
void SplitArchive(cRun &) {}
void FinishDestination(cRun &) {}

}  // namespace pelmar::RunSteps
