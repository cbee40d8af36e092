#include "engine/reports/deliverlog.h"

namespace pelmar {

// No delivery capability is built in yet; see the header.
void DeliverLog(cRun &, std::uint8_t) {}

}  // namespace pelmar
