// DeliverLog: what happens to the log of a finished run: shown in the viewer, sent by e-mail,
// printed, as the log settings ask for the run's result.
//
// The work is done by the log's delivery (log/logdelivery.h, DeliverRunLog); the run wrapper
// calls this at the one place where delivery belongs.
#pragma once

#include <cstdint>

namespace pelmar {

class cRun;

// Delivers the log of `run` for `result` (0 success, 1 canceled, 2 errors). Called only when the
// log is active; the tray menu's Cancel entry is disabled around the call by the caller.
void DeliverLog(cRun &run, std::uint8_t result);

}  // namespace pelmar
