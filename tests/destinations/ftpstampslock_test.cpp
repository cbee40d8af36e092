// The stamps list lock on a real server, with clients contending for it.
#include "destinations/ftpstampslock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <latch>
#include <thread>

#include "destinations/ftpsession.h"
#include "ftpservers.h"

namespace pelmar {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each test gets its own pyftpdlib server; List and Lock give the server-side paths of the stamps
// list and of its lock, whose name is the list name plus .lock.
class FtpStampsLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << server.Error().toStdString();
  }
  QString List() const { return server.Root() + QStringLiteral("/p.pel.ftp"); }
  QString Lock() const { return List() + QStringLiteral(".lock"); }
  test::cPyFtpServer server;
};

// Eight rounds in which two sessions take the same lock at once; the latch releases both threads
// together, so their requests race on the server.
TEST_F(FtpStampsLockTest, TwoClientsStartingTogetherNeverBothHold) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Each round starts with no lock and a list present, so there is something for Acquire to
    // take.
    QFile::remove(Lock());
    WriteAll(List(), "list");
    cFtpSession a(server.Connection()), b(server.Connection());
    ASSERT_EQ(a.Login(), 0u);
    ASSERT_EQ(b.Login(), 0u);
    cFtpStampsLock lockA(a, QStringLiteral("/p.pel.ftp")), lockB(b, QStringLiteral("/p.pel.ftp"));
    std::latch start(2);
    eFtpLockState stateA{}, stateB{};
    std::thread ta([&] {
      start.arrive_and_wait();
      stateA = lockA.Acquire();
    });
    std::thread tb([&] {
      start.arrive_and_wait();
      stateB = lockB.Acquire();
    });
    ta.join();
    tb.join();
    // Exactly one is Holder and the other LockedByOther; while the lock is held, the list exists
    // only under the lock name, as the next two checks show.
    const int holders = int(stateA == eFtpLockState::Holder) + int(stateB == eFtpLockState::Holder);
    EXPECT_EQ(holders, 1);
    EXPECT_TRUE(stateA == eFtpLockState::LockedByOther || stateB == eFtpLockState::LockedByOther);
    EXPECT_TRUE(QFileInfo::exists(Lock()));
    EXPECT_FALSE(QFileInfo::exists(List()));
    // The one that lost answers "No" and leaves; the holder's lock stays until it releases.
    lockA.Release();
    lockB.Release();
    EXPECT_FALSE(QFileInfo::exists(Lock()));
    EXPECT_EQ(ReadAll(List()), "list");
  }
}

// Acquire moves the list to the lock name, so DownloadPath points there and it holds the old
// content; Upload writes under the lock name, and only Release puts it back under the list name.
TEST_F(FtpStampsLockTest, HolderWritesTheLockAndRenamesItBack) {
  WriteAll(List(), "old list");
  cFtpSession s(server.Connection());
  ASSERT_EQ(s.Login(), 0u);
  cFtpStampsLock lock(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(lock.Acquire(), eFtpLockState::Holder);
  EXPECT_EQ(lock.DownloadPath(), u"/p.pel.ftp.lock");
  EXPECT_EQ(ReadAll(Lock()), "old list");
  ASSERT_EQ(lock.Upload("new list"), 0u);
  EXPECT_FALSE(QFileInfo::exists(List()));
  lock.Release();
  EXPECT_EQ(ReadAll(List()), "new list");
  EXPECT_FALSE(QFileInfo::exists(Lock()));
  EXPECT_EQ(QDir(server.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.pel.ftp")});
}

// Release without an Upload renames the unchanged lock back, so a stopped run leaves the old list
// as it was.
TEST_F(FtpStampsLockTest, StoppedRunPutsTheOldListBack) {
  WriteAll(List(), "old list");
  cFtpSession s(server.Connection());
  ASSERT_EQ(s.Login(), 0u);
  cFtpStampsLock lock(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(lock.Acquire(), eFtpLockState::Holder);
  lock.Release();
  EXPECT_EQ(ReadAll(List()), "old list");
  EXPECT_FALSE(QFileInfo::exists(Lock()));
}

// With no list on the server, Acquire gives NotHolder and creates no lock; DownloadPath then names
// the list itself, and Upload writes it there directly.
TEST_F(FtpStampsLockTest, FirstRunWithoutAListNeverLeavesALock) {
  cFtpSession s(server.Connection());
  ASSERT_EQ(s.Login(), 0u);
  cFtpStampsLock lock(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(lock.Acquire(), eFtpLockState::NotHolder);
  EXPECT_EQ(lock.DownloadPath(), u"/p.pel.ftp");
  ASSERT_EQ(lock.Upload("first list"), 0u);
  lock.Release();
  EXPECT_EQ(ReadAll(List()), "first list");
  EXPECT_FALSE(QFileInfo::exists(Lock()));
}

// A lock already present makes Acquire give LockedByOther; Upload then fails with a failure text
// mentioning the lock, and Release leaves the foreign lock untouched.
TEST_F(FtpStampsLockTest, ForeignLockIsNeitherTakenNorOverwritten) {
  WriteAll(Lock(), "other computer");
  cFtpSession s(server.Connection());
  ASSERT_EQ(s.Login(), 0u);
  cFtpStampsLock lock(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(lock.Acquire(), eFtpLockState::LockedByOther);
  EXPECT_EQ(lock.Upload("mine"), kFtpFailure);
  EXPECT_TRUE(s.LastFailure().contains(u"lock"));
  lock.Release();
  EXPECT_EQ(ReadAll(Lock()), "other computer");
  EXPECT_FALSE(QFileInfo::exists(List()));

  // A run without a lock whose list appears locked meanwhile does not write either.
  QFile::remove(Lock());
  cFtpStampsLock late(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(late.Acquire(), eFtpLockState::NotHolder);
  // The lock appears only after Acquire returned NotHolder, so Upload has to check again and
  // refuses rather than write the list.
  WriteAll(Lock(), "other computer");
  EXPECT_EQ(late.Upload("mine"), kFtpFailure);
  EXPECT_FALSE(QFileInfo::exists(List()));

  // Taking the lock over (the user said go on) makes this run the one that renames it back.
  cFtpStampsLock taker(s, QStringLiteral("/p.pel.ftp"));
  ASSERT_EQ(taker.Acquire(), eFtpLockState::LockedByOther);
  // TakeOver makes this run the holder of the existing lock: Upload then succeeds, and Release
  // renames the lock onto the list name.
  taker.TakeOver();
  ASSERT_EQ(taker.Upload("taken over"), 0u);
  taker.Release();
  EXPECT_EQ(ReadAll(List()), "taken over");
  EXPECT_FALSE(QFileInfo::exists(Lock()));
}

}  // namespace
}  // namespace pelmar
