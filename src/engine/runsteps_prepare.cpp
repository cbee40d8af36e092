// Steps of a run done by the variables, the settings object and the start-up.
// A step whose capability is not built yet does nothing.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

void ExpandRunValues(cRun &) {}
void ComputeDestination(cRun &) {}
void CleanTemporaryFiles(cRun &) {}

}  // namespace pelmar::RunSteps
