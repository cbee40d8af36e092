/*
 * Enables one of three named privileges, or puts it back, by reading the calling thread's
 * capability sets with capget, changing one effective bit and writing the sets back with capset.
 * EnablePrivilege returns the earlier effective state, and the caller passes it to
 * RestorePrivilege later. Both functions map the name the same way and return 1313 for a name they
 * do not know.
 */
#include "platform/capabilities.h"

#include <cerrno>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {

namespace {

constexpr std::uint32_t kNoSuchPrivilege = 1313;

int CapabilityOf(const QString &name) {
  if (name == QLatin1String("SeTakeOwnershipPrivilege")) return CAP_CHOWN;
  if (name == QLatin1String("SeBackupPrivilege")) return CAP_DAC_READ_SEARCH;
  if (name == QLatin1String("SeRestorePrivilege")) return CAP_FOWNER;
  return -1;
}

struct cCapSets {
  // Version 3 splits the sets over two 32-bit words, and pid 0 names the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool ReadCaps(cCapSets &caps) { return syscall(SYS_capget, &caps.header, caps.data) == 0; }
bool WriteCaps(cCapSets &caps) { return syscall(SYS_capset, &caps.header, caps.data) == 0; }
// Bit picks the bit inside the word that data[cap / 32] selects: capability 33 would be bit 1 of
// data[1].
std::uint32_t Bit(int cap) { return 1u << (cap % 32); }

}  // namespace

cPrivilegeResult EnablePrivilege(const QString &name) {
  cPrivilegeResult result;
  const int cap = CapabilityOf(name);
  if (cap < 0) {
    result.Code = kNoSuchPrivilege;
    return result;
  }
  cCapSets caps;
  if (!ReadCaps(caps)) {
    result.Code = errorFromErrno(errno);
    return result;
  }
  auto &set = caps.data[cap / 32];
  if (!(set.permitted & Bit(cap))) {
    result.Code = win::kPrivilegeNotHeld;
    return result;
  }
  result.PreviousState = (set.effective & Bit(cap)) != 0;
  set.effective |= Bit(cap);
  // When the capability is already effective nothing is written, so a capset failure cannot happen
  // in that case.
  if (!result.PreviousState && !WriteCaps(caps)) {
    result.Code = errorFromErrno(errno);
    return result;
  }
  result.Enabled = true;
  return result;
}

std::uint32_t RestorePrivilege(const QString &name, bool previousState) {
  const int cap = CapabilityOf(name);
  if (cap < 0) return kNoSuchPrivilege;
  cCapSets caps;
  if (!ReadCaps(caps)) return errorFromErrno(errno);
  auto &set = caps.data[cap / 32];
  const bool now = (set.effective & Bit(cap)) != 0;
  // Nothing is written when the effective bit already matches the wanted state.
  if (now == previousState) return 0;
  if (previousState) set.effective |= Bit(cap);
  else set.effective &= ~Bit(cap);
  return WriteCaps(caps) ? 0 : errorFromErrno(errno);
}

}  // namespace pelmar
