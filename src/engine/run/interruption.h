// The decisions after a failed copy or a failed verification: the interruption dialog's answers
// applied to the list of candidates.
#pragma once

#include <cstdint>

#include "engine/run/runui.h"

namespace pelmar {

class cRun;
struct cCandidate;

// Asks for the decision on a failure: Next file, unless the report "Interruption on error" is
// switched on or the user pressed Interrupt; then the interruption dialog decides.
int AskInterruption(cRun &run, const cInterruptionRequest &request);

// The index range [first, last] of the group of Groups that holds `index`; false when none does.
bool FindGroupOf(const cRun &run, int index, int &first, int &last);

// The byte count of a candidate in its copy direction (the giving side's size).
std::int64_t CopyBytes(const cCandidate &candidate);

}  // namespace pelmar
