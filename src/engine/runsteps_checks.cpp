// Steps of a run done by the pre-run checks and the drives.
// A step whose capability is not built yet does nothing.
#include "engine/runsteps.h"

#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar::RunSteps {

void CheckDialUp(cRun &) {}
void ChecksBeforeDestination(cRun &) {}
void ChecksAfterDestination(cRun &) {}
void ChecksAfterSearch(cRun &) {}
void ConflictLists(cRun &) {}
void ChecksBeforeProcessing(cRun &) {}
void WakeUp(cRun &) {}
void EjectDestination(cRun &) {}

}  // namespace pelmar::RunSteps
