// Connecting a network share with a login before a run. Shares are used here through their
// mount points (mounted by the system, autofs or the desktop), so there is nothing to connect:
// the call answers 50 (not supported), and the run does not act on the answer.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

std::uint32_t ConnectNetworkDrive(const QString &remoteName, const QString &userName, const QString &password);

}  // namespace pelmar
