// ExecuteRun: carries one run of the profile held in the settings object from its first log
// entry to its last, in a fixed sequence of steps. It decides nothing about what to copy; the
// checks, the search, the comparison and the processing do, each in its own module.
#pragma once

#include <cstdint>

namespace pelmar {

class cRun;

// The continue condition passed for a run outside a batch file.
constexpr std::uint8_t kNoBatchCondition = 255;

// Runs the profile. `ContinueCondition` and `StartKind` only reach the log; `AskSave` asks the
// save question after the preview (the program exits or shuts down after the run).
// Returns RunResult: 0 success, 1 canceled, 2 errors (also after an unexpected failure).
std::uint8_t ExecuteRun(cRun &run, std::uint8_t ContinueCondition, std::uint8_t StartKind, bool AskSave);

}  // namespace pelmar
