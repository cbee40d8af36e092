// The FTP destination's part of a run against pyftpdlib: login and its question, the stamps
// list with its lock across runs, a stopped run, refused names, and retrieving a file.
#include "engine/destinations/ftprun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/destinations/ftprundestination.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "ftpservers.h"
#include "log/log.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::ReadAll;
using test::WriteAll;

class FtpRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << server.Error().toStdString();
    QDir(server.Root()).mkpath(QStringLiteral("backup"));
    NewRun();
  }
  // A fresh run of the profile "p.pel" to the server directory "/backup/".
  void NewRun() {
    log.reset();
    run = std::make_unique<cRun>(p, ui, clock, env);
    p.SetProfileDefaults();
    p.Clock = &clock;
    p.Locale = QLocale::c();
    p.Untitled = false;
    p.ProfileFileName = dir.file(QStringLiteral("p.pel"));
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    p.LogParameters.Append = true;
    p.DestType = kDestFtp;
    p.RunDestServer = QStringLiteral("127.0.0.1");
    p.FtpPort = std::uint16_t(server.Port());
    p.FtpTimeOut = 10;
    p.FtpPassive = true;
    p.RunDestUserName = test::cPyFtpServer::User();
    p.RunDestPassword = test::cPyFtpServer::Password();
    p.EffectiveDestDir = QStringLiteral("/backup/");
    ui.Dialogs.clear();
    ui.Calls.clear();
    log = std::make_shared<cLog>(*run);
    log->OpenLog();
    run->Log = log.get();
  }
  QStringList LogWith(const QString &text) {
    log->Flush();
    QFile file(dir.file(QStringLiteral("run.log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
        .filter(text);
  }
  QString ServerList() const { return server.Root() + QStringLiteral("/backup/p.pel.ftp"); }
  QString ServerLock() const { return ServerList() + QStringLiteral(".lock"); }
  QString LocalList() const { return dir.file(QStringLiteral("p.pel.ftp")); }

  test::cPyFtpServer server;
  test::cTestDir dir;
  cParameters p;
  cSystemClock clock;
  cFixedEnvironment env;
  test::cScriptedRunUi ui;
  std::unique_ptr<cRun> run;
  std::shared_ptr<cLog> log;
};

TEST_F(FtpRunTest, MissingPasswordIsAskedForAndAnsweredLoginGoesOn) {
  p.RunDestPassword.clear();
  ui.LoginAnswer = true;
  ui.LoginUser = test::cPyFtpServer::User();
  ui.LoginPassword = test::cPyFtpServer::Password();
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(ui.Called(QStringLiteral("AskLogin")));
  EXPECT_FALSE(run->CancelRun);
  EXPECT_TRUE(d->Session().LoggedIn());
  EXPECT_EQ(p.RunDestPassword, test::cPyFtpServer::Password());
  EXPECT_EQ(LogWith(QStringLiteral("Connecting to FTP server 127.0.0.1")).size(), 1);
  CloseFtpDestination(*run, *d, true);
  EXPECT_FALSE(d->Session().LoggedIn());
}

// With FtpLogComm the conversation goes to the communication window, opened before the login,
// the password masked; the logout is the last exchange. Without it nothing is shown.
TEST_F(FtpRunTest, CommunicationLogGoesToTheWindowWithThePasswordMasked) {
  p.FtpLogComm = true;
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  CloseFtpDestination(*run, *d, true);
  EXPECT_EQ(ui.Calls.filter(QStringLiteral("FtpLogOpen")), QStringList{QStringLiteral("FtpLogOpen ") + p.ProfileFileName});
  const QStringList &lines = ui.FtpLog;
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.first(), QStringLiteral("< 220 test server ready"));
  EXPECT_TRUE(lines.contains(QStringLiteral("> USER anna")));
  EXPECT_TRUE(lines.contains(QStringLiteral("> PASS *********")));
  EXPECT_TRUE(lines.contains(QStringLiteral("< 230 Login successful.")));
  EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("> QUIT"), QStringLiteral("< 221 Goodbye.")}));
  EXPECT_FALSE(lines.join(u'\n').contains(u"s3cret"));
  EXPECT_TRUE(LogWith(QStringLiteral("logging out")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(p.ProfileFileName + QStringLiteral(".ftplog")));

  NewRun();
  p.FtpLogComm = false;
  ui.FtpLog.clear();
  d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  CloseFtpDestination(*run, *d, true);
  EXPECT_FALSE(ui.Called(QStringLiteral("FtpLogOpen")));
  EXPECT_TRUE(ui.FtpLog.isEmpty());
}

// A logout the server refuses is logged with the server's words and counts no error.
TEST_F(FtpRunTest, RefusedLogoutIsLogged) {
  test::cHostileFtpServer hostile;
  if (!hostile.Start(QStringLiteral("badquit"))) GTEST_SKIP() << "python could not start";
  p.FtpPort = std::uint16_t(hostile.Port());
  p.FtpUseList = false;
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  ASSERT_FALSE(run->CancelRun);
  CloseFtpDestination(*run, *d, true);
  EXPECT_EQ(LogWith(QStringLiteral("ERROR logging out: 421 cannot close the session")).size(), 1)
      << LogWith(QStringLiteral("ERROR")).join(u'\n').toStdString();
  EXPECT_FALSE(d->Session().LoggedIn());
}

// FTPS from the profile: FtpTls with the server's own certificate trusted through
// FtpCertificateFile logs in over AUTH TLS; without that certificate the check fails before the
// login, so the password is never sent; plain FTP is refused by a server that demands TLS.
// (Only the control connection here: data connections over TLS are run against vsftpd in the
// whole-run tests, as pyftpdlib resets curl's data-connection handshake.)
TEST_F(FtpRunTest, TlsFromTheProfileChecksTheCertificate) {
  test::cPyFtpServer tlsServer;
  if (!tlsServer.Start(true)) GTEST_SKIP() << "pyftpdlib with TLS could not start: " << tlsServer.Error().toStdString();
  QDir(tlsServer.Root()).mkpath(QStringLiteral("backup"));
  WriteAll(tlsServer.Root() + QStringLiteral("/backup/over-tls.txt"), "secret content");
  struct cCase {
    const char *what;
    bool tls;
    bool trustTheCertificate;
    bool loggedIn;
  } cases[] = {
      {"TLS, certificate trusted", true, true, true},
      {"TLS, certificate unknown", true, false, false},
      {"plain FTP", false, false, false},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    NewRun();
    p.FtpPort = std::uint16_t(tlsServer.Port());
    p.FtpLogComm = true;
    p.FtpUseList = false;
    p.FtpTls = c.tls;
    p.FtpCertificateFile = c.trustTheCertificate ? tlsServer.CertificateFile() : QString();
    auto d = OpenFtpDestination(*run);
    EXPECT_EQ(!run->CancelRun, c.loggedIn);
    if (c.loggedIn) {
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(ui.FtpLog.mid(1, 2), (QStringList{QStringLiteral("> AUTH TLS"), QStringLiteral("< 234 AUTH TLS successful.")}));
      std::int64_t size = 0;
      EXPECT_EQ(d->Session().Size(QStringLiteral("/backup/over-tls.txt"), size), 0u);
      EXPECT_EQ(size, 14);
    } else {
      EXPECT_EQ(ui.Dialogs.back().key, u"LOGINFAILED");
      EXPECT_FALSE(ui.FtpLog.join(u'\n').contains(u"PASS")) << ui.FtpLog.join(u'\n').toStdString();
    }
    if (d) CloseFtpDestination(*run, *d, c.loggedIn);
  }
}

TEST_F(FtpRunTest, NoLoginStopsTheRunBeforeAnythingIsSent) {
  p.RunDestUserName.clear();
  ui.LoginAnswer = false;  // the console's answer: it cannot ask
  EXPECT_EQ(OpenFtpDestination(*run), nullptr);
  EXPECT_TRUE(run->CancelRun);
  EXPECT_EQ(run->ErrorCount, 1);
  EXPECT_EQ(LogWith(QStringLiteral("User name and password required for 127.0.0.1")).size(), 1);
}

TEST_F(FtpRunTest, WrongPasswordIsLoginFailedWithTheServersText) {
  p.RunDestPassword = QStringLiteral("wrong");
  auto d = OpenFtpDestination(*run);
  EXPECT_TRUE(run->CancelRun);
  EXPECT_EQ(run->ErrorCount, 1);
  ASSERT_FALSE(ui.Dialogs.empty());
  EXPECT_EQ(ui.Dialogs.back().key, u"LOGINFAILED");
  EXPECT_EQ(LogWith(QStringLiteral("ERROR logging in: 530")).size(), 1) << LogWith(QStringLiteral("ERROR")).join(u'\n').toStdString();
  EXPECT_TRUE(LogWith(QStringLiteral("wrong")).isEmpty());
  if (d) CloseFtpDestination(*run, *d, false);
}

TEST_F(FtpRunTest, StampsListTravelsBetweenRunsWithItsLock) {
  // First run: no list anywhere; the list is written beside the profile and put on the server
  // without ever leaving a lock there.
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(LogWith(QStringLiteral("Stamps list NOT copied from server")).size(), 1);
  d->Stamps().Put({QStringLiteral("/backup/docs/"), QString(), QStringLiteral("a.txt"), 132000000000000000ULL});
  CloseFtpDestination(*run, *d, true);
  EXPECT_EQ(LogWith(QStringLiteral("Stamps list written:")).size(), 1);
  EXPECT_EQ(LogWith(QStringLiteral("Stamps list copied to server:")).size(), 1);
  EXPECT_TRUE(QFileInfo::exists(LocalList()));
  EXPECT_EQ(ReadAll(ServerList()), ReadAll(LocalList()));
  EXPECT_FALSE(QFileInfo::exists(ServerLock()));

  // Second run from "another computer": the local list is gone; the server's comes down while
  // the run holds the lock.
  QFile::remove(LocalList());
  NewRun();
  d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(QFileInfo::exists(ServerLock()));
  EXPECT_FALSE(QFileInfo::exists(ServerList()));
  ASSERT_EQ(d->Stamps().Entries().size(), 1u);
  EXPECT_EQ(d->Stamps().Entries()[0].Stamp, 132000000000000000ULL);
  EXPECT_EQ(LogWith(QStringLiteral("Stamps list NOT read:")).size(), 1);  // the first run had none
  EXPECT_EQ(LogWith(QStringLiteral("Stamps list read:")).size(), 1);
  // The list and its lock are not files of the backup.
  cDirListing listing;
  ASSERT_EQ(d->List(cRelPath::Directory(QStringLiteral("/backup/")), listing), 0u);
  EXPECT_TRUE(listing.Entries().empty());
  d->Stamps().Put({QStringLiteral("/backup/"), QString(), QStringLiteral("b.txt"), 5});
  CloseFtpDestination(*run, *d, true);
  EXPECT_FALSE(QFileInfo::exists(ServerLock()));
  cFtpStampsList back;
  ASSERT_EQ(back.FromLines(DecodeLines(ReadAll(ServerList()))), 0u);
  EXPECT_EQ(back.Entries().size(), 2u);
}

// The run's FTP destination logs in at its preparation, not when it is made; its wake-up logs in
// again; Commit writes the stamps list back and logs out, Abandon (a stopped run) only gives
// the lock back and logs out.
TEST_F(FtpRunTest, RunDestinationLogsInWhenPreparedAndEndsWithCommitOrAbandon) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "Commit" : "Abandon");
    QFile::remove(ServerList());
    QFile::remove(LocalList());
    QFile::remove(dir.file(QStringLiteral("run.log")));
    NewRun();
    cFtpRunDestination destination(*run);
    cDirListing listing;
    EXPECT_EQ(destination.List(cRelPath::Directory(QStringLiteral("/backup/")), listing), 3u);
    EXPECT_EQ(destination.MakeDirectory(cRelPath::Directory(QStringLiteral("/backup/new/"))), 50u);
    EXPECT_EQ(destination.Server(), nullptr);
    EXPECT_TRUE(LogWith(QStringLiteral("Connecting to FTP server")).isEmpty()) << "making it does not log in";

    destination.PrepareRun();
    ASSERT_NE(destination.Server(), nullptr);
    EXPECT_TRUE(destination.Server()->Session().LoggedIn());
    EXPECT_EQ(LogWith(QStringLiteral("Connecting to FTP server 127.0.0.1")).size(), 1);
    EXPECT_EQ(destination.List(cRelPath::Directory(QStringLiteral("/backup/")), listing), 0u);
    destination.WakeUp();
    ASSERT_NE(destination.Server(), nullptr);
    EXPECT_TRUE(destination.Server()->Session().LoggedIn());
    destination.Server()->Stamps().Put({QStringLiteral("/backup/"), QString(), QStringLiteral("a.txt"), 5});

    if (commit) {
      cRunTransfer transfer(*run);
      EXPECT_EQ(destination.Commit(transfer), 0u);
    } else {
      run->CancelRun = true;
      destination.Abandon();
    }
    EXPECT_EQ(destination.Server(), nullptr);
    EXPECT_EQ(QFileInfo::exists(ServerList()), commit);
    EXPECT_EQ(LogWith(QStringLiteral("Stamps list written:")).size(), commit ? 1 : 0);
    EXPECT_FALSE(QFileInfo::exists(ServerLock()));
    EXPECT_TRUE(LogWith(QStringLiteral("logging out")).isEmpty()) << "the logout went through";
  }
}

TEST_F(FtpRunTest, LockedListIsAQuestionAndNoLeavesTheOtherLockAlone) {
  WriteAll(ServerLock(), "another computer's list");
  ui.AnswerFor[QStringLiteral("STAMPSLISTLOCKEDONSERVER")] = kAnswerNo;
  auto d = OpenFtpDestination(*run);
  EXPECT_TRUE(run->CancelRun);
  EXPECT_EQ(ui.Dialogs.back().key, u"STAMPSLISTLOCKEDONSERVER");
  if (d) CloseFtpDestination(*run, *d, false);
  EXPECT_EQ(ReadAll(ServerLock()), "another computer's list");
  EXPECT_FALSE(QFileInfo::exists(ServerList()));

  // Yes: this run takes the lock over and gives it back at the end.
  NewRun();
  ui.AnswerFor[QStringLiteral("STAMPSLISTLOCKEDONSERVER")] = kAnswerYes;
  d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(run->CancelRun);
  CloseFtpDestination(*run, *d, true);
  EXPECT_FALSE(QFileInfo::exists(ServerLock()));
  EXPECT_TRUE(QFileInfo::exists(ServerList()));
}

TEST_F(FtpRunTest, StoppedRunGivesTheLockBackWithoutWritingTheList) {
  WriteAll(ServerList(), "old");
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(QFileInfo::exists(ServerLock()));
  run->CancelRun = true;
  CloseFtpDestination(*run, *d, false);
  EXPECT_EQ(ReadAll(ServerList()), "old");
  EXPECT_FALSE(QFileInfo::exists(ServerLock()));
  EXPECT_TRUE(LogWith(QStringLiteral("Stamps list written")).isEmpty());
}

TEST_F(FtpRunTest, UntitledProfileHasNoStampsList) {
  p.Untitled = true;
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  d->Stamps().Put({QStringLiteral("/backup/"), QString(), QStringLiteral("b.txt"), 5});
  CloseFtpDestination(*run, *d, true);
  EXPECT_TRUE(LogWith(QStringLiteral("Stamps list")).isEmpty());
  EXPECT_EQ(QDir(server.Root() + QStringLiteral("/backup")).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FtpRunTest, UnusableListedNamesAreLoggedAndLeftOut) {
  WriteAll(server.Root() + QStringLiteral("/backup/a\\b.txt"), "x");
  WriteAll(server.Root() + QStringLiteral("/backup/bell\x07.txt"), "x");
  WriteAll(server.Root() + QStringLiteral("/backup/fine.txt"), "x");
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  cDirListing listing;
  ASSERT_EQ(d->List(cRelPath::Directory(QStringLiteral("/backup/")), listing), 0u);
  ASSERT_EQ(listing.Entries().size(), 1u);
  EXPECT_EQ(listing.NameString(listing.Entries()[0]), u"fine.txt");
  EXPECT_EQ(run->ErrorCount, 2);
  EXPECT_EQ(LogWith(QStringLiteral("which cannot be used as a file name")).size(), 2);
  CloseFtpDestination(*run, *d, false);
}

// A server file for viewing: a plain copy below the instance's private temporary directory
// (the same path as on the server), replaced by a fresh copy when asked again, and removed by
// RemoveRetrievedFtpCopy, which touches nothing outside that directory.
TEST_F(FtpRunTest, RetrieveFtpFileIntoTheTemporaryDirectory) {
  cTempDirs temp(dir.file(QStringLiteral("tmp")));
  ASSERT_FALSE(temp.Prepare());
  run->TempDirs = &temp;
  QDir(server.Root()).mkpath(QStringLiteral("backup/docs"));
  WriteAll(server.Root() + QStringLiteral("/backup/docs/view.txt"), "look at me");
  auto d = OpenFtpDestination(*run);
  ASSERT_NE(d, nullptr);
  const QString instance = *temp.GetInstanceTempDir(false);
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(QFileInfo(instance).permissions() & others, QFileDevice::Permissions());
  QString local = RetrieveFtpFile(*run, *d, QStringLiteral("/backup/docs"), QStringLiteral("/"), QStringLiteral("view.txt"));
  ASSERT_FALSE(local.isEmpty());
  EXPECT_EQ(ReadAll(local), "look at me");
  EXPECT_EQ(QDir::cleanPath(local), QDir::cleanPath(instance + QStringLiteral("/backup/docs/view.txt")));
  // Asked again after the server's file changed: the copy is the new content.
  WriteAll(server.Root() + QStringLiteral("/backup/docs/view.txt"), "changed");
  local = RetrieveFtpFile(*run, *d, QStringLiteral("\\backup\\docs"), QStringLiteral("\\"), QStringLiteral("view.txt"));
  EXPECT_EQ(ReadAll(local), "changed");
  RemoveRetrievedFtpCopy(*run, local);
  EXPECT_FALSE(QFileInfo::exists(local));
  const QString outside = dir.file(QStringLiteral("outside.txt"));
  WriteAll(outside, "stays");
  RemoveRetrievedFtpCopy(*run, outside);
  RemoveRetrievedFtpCopy(*run, instance + QStringLiteral("/../outside.txt"));
  EXPECT_EQ(ReadAll(outside), "stays");

  // Failures are the FTPNOTRETRIEVED question with the server's words; nothing is left.
  EXPECT_TRUE(RetrieveFtpFile(*run, *d, QStringLiteral("/backup/docs"), QStringLiteral("/"), QStringLiteral("none.txt")).isEmpty());
  EXPECT_EQ(ui.Dialogs.back().key, u"FTPNOTRETRIEVED");
  EXPECT_TRUE(ui.Dialogs.back().text.contains(u"550")) << ui.Dialogs.back().text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(instance + QStringLiteral("/backup/docs/none.txt")));
  EXPECT_TRUE(RetrieveFtpFile(*run, *d, QStringLiteral("/backup/../.."), QStringLiteral("/"), QStringLiteral("x")).isEmpty());
  EXPECT_EQ(ui.Dialogs.back().key, u"FTPNOTRETRIEVED");
  CloseFtpDestination(*run, *d, false);
}

}  // namespace
}  // namespace pelmar
