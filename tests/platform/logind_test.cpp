// logind and UDisks2 over a private session bus with fakes: which logind call each action of
// ExitWindows makes, the shutdown hook's delay lock and its announcement, and drive news.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <poll.h>

#include "platform/driveevents.h"
#include "platform/mounts.h"
#include "platform/session.h"
#include "platform/shutdownhook.h"
#include "platform/fakebus.h"

using namespace pelmar;
using namespace pelmar::test;

namespace {

// QCoreApplication keeps references to argc and argv, so both are statics that outlive it.
int argc = 1;
char arg0[] = "platform_tests";
char *argv[] = {arg0, nullptr};

// Event processing needs an application object; the platform tests have none of their own.
QCoreApplication &App() {
  // Created at most once, on the first call, and only when no application object exists yet; it is
  // never deleted, so it lasts for the whole test run.
  [[maybe_unused]] static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

// Runs the event loop in 20 ms slices until condition holds or ms have passed, then tests
// condition once more, so a success right at the deadline still counts.
bool WaitFor(const std::function<bool()> &condition, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

// Each test gets its own dbus-daemon through cPrivateBus, with the fake logind and UDisks2
// services of cFakeServices on it, and the code under test connects under the name client.
class LogindOnPrivateBus : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
      GTEST_SKIP() << "dbus-daemon is not installed (package dbus)";
    m_bus = std::make_unique<cPrivateBus>();
    ASSERT_FALSE(m_bus->Address().isEmpty());
    m_fakes = std::make_unique<cFakeServices>(*m_bus);
    ASSERT_TRUE(m_fakes->Connected());
  }
  // Reverse order of SetUp: the fake services and the named client connection go before the bus
  // they use.
  void TearDown() override {
    m_fakes.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    m_bus.reset();
  }
  // The connection name must match the one TearDown disconnects.
  QDBusConnection Client() { return m_bus->Connect(QStringLiteral("client")); }

  std::unique_ptr<cPrivateBus> m_bus;
  std::unique_ptr<cFakeServices> m_fakes;
};

}  // namespace

TEST_F(LogindOnPrivateBus, EachActionMakesItsOwnCallAndARestartStaysARestart) {
  cLogindSession session(Client());
  struct cCase {
    std::uint32_t Action;
    QString Call;  // empty: the session's Terminate
  };
  // Shut down and power off both make the same PowerOff call; log off makes no manager call and
  // terminates the session instead.
  const QList<cCase> cases = {{kExitRestart, "Reboot true"}, {kExitShutDown, "PowerOff true"},
                              {kExitPowerOff, "PowerOff true"}, {kExitLogOff, ""}};
  for (const cCase &c : cases) {
    const int before = m_fakes->Manager.Calls().size();
    const int terminatedBefore = m_fakes->Session.Terminated();
    // ExitWindows returns a cError that tests false on success.
    EXPECT_FALSE(session.ExitWindows(c.Action)) << c.Action;
    if (c.Call.isEmpty()) {
      EXPECT_EQ(m_fakes->Session.Terminated(), terminatedBefore + 1);
      EXPECT_EQ(m_fakes->Manager.Calls().size(), before);
    } else {
      // Only calls added after this case began are compared, so earlier cases' calls do not count.
      EXPECT_EQ(m_fakes->Manager.Calls().mid(before), QStringList{c.Call}) << c.Action;
    }
  }
  EXPECT_EQ(session.ExitWindows(2).code, 87u) << "an unknown action is refused";
}

TEST_F(LogindOnPrivateBus, ShutdownHookHoldsADelayLockUntilReleased) {
  cLogindShutdownHook hook(Client());
  QList<bool> announced;
  hook.OnPrepareForShutdown = [&announced](bool starting) { announced << starting; };
  // Arm asks logind for a shutdown inhibitor lock in delay mode; the reason text reaches the fake
  // unchanged.
  ASSERT_FALSE(hook.Arm(QStringLiteral("An automatic run on shutdown wants to start.")));
  EXPECT_TRUE(hook.Armed());
  EXPECT_FALSE(hook.Arm(QStringLiteral("again"))) << "arming twice keeps the one lock";
  // One Inhibit call only, its what, who, why and mode arguments recorded by the fake joined with
  // |.
  EXPECT_EQ(m_fakes->Manager.Calls(),
            QStringList{"Inhibit|shutdown|Pelmar 6|An automatic run on shutdown wants to start.|delay"});

  // Delivery of the signal is asynchronous, hence the WaitFor before the check.
  ASSERT_TRUE(m_fakes->Emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForShutdown", {true}));
  ASSERT_TRUE(WaitFor([&] { return !announced.isEmpty(); }));
  EXPECT_EQ(announced, QList<bool>{true});

  // The lock is held: the fake's end sees no end of file yet.
  pollfd p{m_fakes->Manager.LockReadEnd, POLLIN, 0};
  // A zero-timeout poll returning 0 shows nothing pending on the fake's end, so the hook still
  // holds its lock descriptor.
  EXPECT_EQ(::poll(&p, 1, 0), 0);
  hook.Release();
  EXPECT_FALSE(hook.Armed());
  // revents is cleared before the pollfd is reused; after Release the read end turns readable
  // within a second, the end of file a closed lock gives.
  p.revents = 0;
  EXPECT_EQ(::poll(&p, 1, 1000), 1) << "released: logind would let the shutdown go on";
}

TEST_F(LogindOnPrivateBus, ShutdownHookWithoutLogindSaysSo) {
  // Dropping the fakes takes logind off the bus while the bus itself stays, so Arm has no service
  // to call.
  m_fakes.reset();  // no logind on the bus any more
  cLogindShutdownHook hook(Client());
  const cError e = hook.Arm(QStringLiteral("why"));
  EXPECT_TRUE(e);
  EXPECT_FALSE(hook.Armed());
}

TEST_F(LogindOnPrivateBus, UDisksNewsOfDrives) {
  cUDisksDriveEvents events(Client());
  ASSERT_TRUE(events.Listening());
  int news = 0;
  // Each signal taken as news adds one, and the waits below follow the count step by step.
  events.OnDrivesChanged = [&news] { ++news; };
  const QString root = "/org/freedesktop/UDisks2";
  const QString manager = "org.freedesktop.DBus.ObjectManager";
  // The payloads carry no interfaces or properties, so the signal name and interface alone decide
  // what counts as news.
  QVariantMap noInterfaces;
  // A new block device appears; then it goes away again.
  ASSERT_TRUE(m_fakes->Emit(root, manager, "InterfacesAdded",
                            {QVariant::fromValue(QDBusObjectPath("/org/freedesktop/UDisks2/block_devices/sdz1")),
                             QVariant::fromValue(noInterfaces)}));
  ASSERT_TRUE(WaitFor([&] { return news == 1; }));
  ASSERT_TRUE(m_fakes->Emit(root, manager, "InterfacesRemoved",
                            {QVariant::fromValue(QDBusObjectPath("/org/freedesktop/UDisks2/block_devices/sdz1")),
                             QStringList{"org.freedesktop.UDisks2.Filesystem"}}));
  ASSERT_TRUE(WaitFor([&] { return news == 2; }));
  // A file system is mounted: its MountPoints change.
  ASSERT_TRUE(m_fakes->Emit("/org/freedesktop/UDisks2/block_devices/sdz1", "org.freedesktop.DBus.Properties",
                            "PropertiesChanged",
                            {QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QVariant::fromValue(noInterfaces),
                             QStringList{}}));
  ASSERT_TRUE(WaitFor([&] { return news == 3; }));
  // Other interfaces' properties are not news.
  ASSERT_TRUE(m_fakes->Emit("/org/freedesktop/UDisks2/drives/x", "org.freedesktop.DBus.Properties",
                            "PropertiesChanged",
                            {QStringLiteral("org.freedesktop.UDisks2.Drive"), QVariant::fromValue(noInterfaces),
                             QStringList{}}));
  // The condition never holds, so events run for the full 300 ms and any delivery of the Drive
  // signal is processed before the count is checked.
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(news, 3);
}

TEST(MountPollDriveEvents, ReportsAChangedMountTable) {
  App();
  // The poller reads a table the test can change, and Poll is called by hand, so news depends only
  // on the table between calls.
  cFixedMountTable table({{"/", "/dev/sda1", "ext4", "", eDriveType::Fixed}});
  cMountPollDriveEvents events(table, 60000);
  int news = 0;
  events.OnDrivesChanged = [&news] { ++news; };
  // The first poll sees the starting table and reports nothing.
  events.Poll();
  EXPECT_EQ(news, 0);
  table.Set({{"/", "/dev/sda1", "ext4", "", eDriveType::Fixed},
             {"/media/a/USB", "/dev/sdb1", "vfat", "USB", eDriveType::Removable}});
  events.Poll();
  // A second poll over the unchanged table adds nothing; news counts changes, not polls.
  events.Poll();
  EXPECT_EQ(news, 1);
  table.Set({{"/", "/dev/sda1", "ext4", "", eDriveType::Fixed}});
  // Removing the removable mount is a change as well.
  events.Poll();
  EXPECT_EQ(news, 2);
}
