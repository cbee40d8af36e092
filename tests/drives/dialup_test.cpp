/*
 * Checks how IsDialUpActive combines a connection status's active connection types and interface
 * names into 1 (dial-up seen), 0 (none) or -1 (neither source answered). Also checks that the
 * system status lists interface names from the subfolders of a given folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "drives/dialup.h"
#include "platform/connectionstatus.h"
#include "platform/errorcodes.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Both answers start as failures, so each row only sets what its sources report.
class cFakeStatus : public cConnectionStatus {
 public:
  cResult<QStringList> Types = cError::failed(win::kNotSupported);
  cResult<QStringList> Interfaces = cError::failed(win::kPathNotFound);
  cResult<QStringList> ActiveConnectionTypes() override { return Types; }
  cResult<QStringList> InterfaceNames() override { return Interfaces; }
};

TEST(DialUpTest, DialUpConnectionOrPppInterfaceCountsUnknownOnlyWhenNothingAnswers) {
  struct Row {
    const char *name;
    cResult<QStringList> types, interfaces;
    int expected;
  };
  const cError none = cError::failed(win::kNotSupported);
  // A "gsm" or "pppoe" type, or a "ppp0" interface, gives 1 even when the other source shows none.
  // An empty but successful type list already gives 0 although the interfaces fail.
  const Row rows[] = {
      {"mobile broadband", QStringList{"802-3-ethernet", "gsm"}, QStringList{"lo"}, 1},
      {"dsl", QStringList{"pppoe"}, none, 1},
      {"ethernet and vpn only", QStringList{"802-3-ethernet", "vpn", "wireguard"}, QStringList{"lo"}, 0},
      {"ppp link outside the manager", QStringList{"802-3-ethernet"}, QStringList{"lo", "ppp0"}, 1},
      {"nothing active", QStringList{}, none, 0},
      {"no manager, ppp up", none, QStringList{"eth0", "lo", "ppp0"}, 1},
      {"no manager, no ppp", none, QStringList{"eth0", "lo"}, 0},
      {"nothing can be asked", none, none, -1},
  };
  for (const Row &row : rows) {
    cFakeStatus status;
    status.Types = row.types;
    status.Interfaces = row.interfaces;
    EXPECT_EQ(IsDialUpActive(status), row.expected) << row.name;
  }
}

TEST(DialUpTest, SystemStatusListsTheInterfaceFolder) {
  test::cTestDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("net/ppp0")));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("net/lo")));
  cSystemConnectionStatus status(dir.file(QStringLiteral("net")));
  const cResult<QStringList> names = status.InterfaceNames();
  ASSERT_TRUE(names.ok());
  // The folders are made as ppp0 then lo but come back in name order.
  EXPECT_EQ(*names, QStringList({"lo", "ppp0"}));
  // A folder that does not exist gives an error rather than an empty list.
  cSystemConnectionStatus missing(dir.file(QStringLiteral("none")));
  EXPECT_FALSE(missing.InterfaceNames().ok());
}

}  // namespace
}  // namespace pelmar
