/*
 * Checks that connecting a network share returns kNotSupported for a share path, user name and
 * password.
 */
#include "platform/networkdrive.h"

#include <gtest/gtest.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

TEST(NetworkDrive, ConnectingAnswersNotSupported) {
  EXPECT_EQ(ConnectNetworkDrive("/mnt/share", "anna", "secret"), win::kNotSupported);
}

}  // namespace
}  // namespace pelmar
