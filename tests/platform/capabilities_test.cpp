/*
 * Tests EnablePrivilege and RestorePrivilege, which take privilege names and act on the calling
 * thread's Linux capabilities, such as CAP_CHOWN for "SeTakeOwnershipPrivilege". CapabilityIn
 * reads the real state with capget to check them. An unknown name fails with code 1313, and a held
 * capability is switched off, on and back. A child that dropped a capability from every set finds
 * it reported as not held.
 */
#include "platform/capabilities.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

// The effective and permitted state of one capability of the calling thread.
bool CapabilityIn(int cap, bool permitted) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  // Version 3 splits each set into 32-bit words: capability cap lies in word cap/32, bit cap%32.
  const auto set = permitted ? data[cap / 32].permitted : data[cap / 32].effective;
  return (set & (1u << (cap % 32))) != 0;
}

TEST(Capabilities, UnknownPrivilegeFails) {
  auto r = EnablePrivilege("SeShutdownPrivilege");
  EXPECT_FALSE(r.Enabled);
  EXPECT_EQ(r.Code, 1313u);
}

TEST(Capabilities, EnableAndRestoreTheEffectiveState) {
  // Skipped without CAP_CHOWN in the permitted set, since the effective state can be raised only
  // within it.
  if (!CapabilityIn(CAP_CHOWN, true)) GTEST_SKIP() << "the process does not hold CAP_CHOWN";
  // Start from "not in effect", so the enabling is visible.
  ASSERT_EQ(RestorePrivilege("SeTakeOwnershipPrivilege", false), 0u);
  ASSERT_FALSE(CapabilityIn(CAP_CHOWN, false));
  auto r = EnablePrivilege("SeTakeOwnershipPrivilege");
  EXPECT_TRUE(r.Enabled);
  EXPECT_EQ(r.Code, 0u);
  EXPECT_FALSE(r.PreviousState);
  EXPECT_TRUE(CapabilityIn(CAP_CHOWN, false));
  EXPECT_EQ(RestorePrivilege("SeTakeOwnershipPrivilege", r.PreviousState), 0u);
  EXPECT_FALSE(CapabilityIn(CAP_CHOWN, false));
  ASSERT_EQ(RestorePrivilege("SeTakeOwnershipPrivilege", true), 0u);  // as the test found it
  EXPECT_TRUE(CapabilityIn(CAP_CHOWN, false));
}

TEST(Capabilities, PrivilegeNotHeldIsReportedHonestly) {
  // A child process gives up CAP_DAC_READ_SEARCH for good, then asks for it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The drop happens in a forked child so the test process keeps its capabilities; the exit status
  // carries the outcome: 10 or 11 when capget or capset fails, 12 for a wrong result.
  if (child == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) _exit(10);
    const unsigned bit = 1u << (CAP_DAC_READ_SEARCH % 32);
    data[CAP_DAC_READ_SEARCH / 32].permitted &= ~bit;
    data[CAP_DAC_READ_SEARCH / 32].effective &= ~bit;
    data[CAP_DAC_READ_SEARCH / 32].inheritable &= ~bit;
    if (syscall(SYS_capset, &header, data) != 0) _exit(11);
    const auto r = EnablePrivilege("SeBackupPrivilege");
    _exit(!r.Enabled && r.Code == win::kPrivilegeNotHeld ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pelmar
