// Process privileges. The three privileges a run asks for before it transfers owners map to
// capabilities of this process: "SeTakeOwnershipPrivilege" to CAP_CHOWN, "SeBackupPrivilege"
// to CAP_DAC_READ_SEARCH and "SeRestorePrivilege" to CAP_FOWNER. A privilege can be enabled
// only when the capability is in the permitted set (for example when running as root or with
// file capabilities); enabling puts it into the effective set of the calling thread.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

struct cPrivilegeResult {
  bool Enabled = false;        // the privilege is now in effect
  bool PreviousState = false;  // it was in effect before the call
  std::uint32_t Code = 0;      // 0, 1314 (not held), 1313 (unknown name) or the system's code
};

// Enables the named privilege; fails when the process does not hold it.
cPrivilegeResult EnablePrivilege(const QString &name);
// Sets the named privilege back to the state EnablePrivilege reported; returns 0 or a code.
std::uint32_t RestorePrivilege(const QString &name, bool previousState);

}  // namespace pelmar
