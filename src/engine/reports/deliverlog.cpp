/*
 * Hands the run and its result code unchanged to DeliverRunLog.
 */
#include "engine/reports/deliverlog.h"

#include "log/logdelivery.h"

namespace pelmar {

void DeliverLog(cRun &run, std::uint8_t result) { DeliverRunLog(run, result); }

}  // namespace pelmar
