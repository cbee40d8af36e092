/*
 * Connects nothing: every request answers win::kNotSupported, whatever its arguments.
 */
#include "platform/networkdrive.h"

#include "platform/errorcodes.h"

namespace pelmar {

std::uint32_t ConnectNetworkDrive(const QString &, const QString &, const QString &) {
  return win::kNotSupported;
}

}  // namespace pelmar
