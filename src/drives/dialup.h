// Whether a dial-up connection (modem, mobile broadband, PPP over Ethernet or DSL) is active.
#pragma once

#include <QString>

namespace pelmar {

class cConnectionStatus;

// Whether a NetworkManager connection type is a dial-up kind.
bool IsDialUpType(const QString &connectionType);

// 1 when a dial-up connection is active, 0 when none is, -1 when it cannot be told: an active
// NetworkManager connection of a dial-up type, or a "ppp" interface of the kernel (a link
// started outside NetworkManager), counts as active.
int IsDialUpActive(cConnectionStatus &status);

}  // namespace pelmar
