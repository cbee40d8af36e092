// Whole runs of a profile whose destination is an FTP server (pyftpdlib, vsftpd, and vsftpd
// demanding explicit TLS with the profile trusting its certificate, started by the test): a
// first backup, an unchanged second run, a changed file, a restore and a
// synchronisation over several runs, with contents and stamps compared on both sides; and a
// server whose LIST fails, which stops the run instead of looking like an empty directory.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "destinations/ftpstampslist.h"
#include "ftpservers.h"
#include "platform/filestamps.h"
#include "platform/filetime.h"
#include "settings/settingsfile.h"
#include "settings/textcodec.h"
#include "support/treerun.h"

namespace pelmar {
namespace {

std::uint64_t StampOf(const QDateTime &utc) { return FileTimeFromFields(utc.date(), utc.time()); }

class FtpWholeRunTest : public test::cTreeRunTest, public ::testing::WithParamInterface<const char *> {
 protected:
  void SetUp() override {
    cFtpConnection c;
    if (QString::fromLatin1(GetParam()) == u"pyftpdlib") {
      if (!py.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << py.Error().toStdString();
      serverRoot = py.Root();
      c = py.Connection();
      p.DestDirectory = QStringLiteral("/backup/");
    } else {
      // "vsftpd-tls": explicit TLS, demanded by the server, chosen and trusted by the profile.
      if (!vs.Start(QString::fromLatin1(GetParam()) == u"vsftpd-tls"))
        GTEST_SKIP() << "vsftpd could not start: " << vs.Error().toStdString();
      serverRoot = vs.Root().chopped(4);  // the directory above "pub"
      c = vs.Connection();
      p.DestDirectory = QStringLiteral("/pub/backup/");
    }
    p.DestType = kDestFtp;
    p.DestDrive.clear();
    p.DestServer = c.Host;
    p.FtpPort = std::uint16_t(c.Port);
    p.FtpTimeOut = 10;
    p.FtpPassive = true;
    p.DestUserName = c.UserName;
    p.DestPassword = c.Password;
    p.FtpTls = c.UseTls;
    p.FtpCertificateFile = c.CaFile;
    profile = dir.file(QStringLiteral("server.pel"));
    ASSERT_TRUE(WriteFile(p, profile, nullptr));
  }
  QString Server() const { return serverRoot + p.DestDirectory.chopped(1); }

  test::cPyFtpServer py;
  test::cVsftpdServer vs;
  QString serverRoot;
  QString profile;
};

TEST_P(FtpWholeRunTest, BackupSecondRunChangeAndRestore) {
  WriteAged(Src() + "/a.txt", "alpha", 7200);
  WriteAged(Src() + "/docs/b.txt", "bravo", 3600);
  WriteAged(Src() + "/docs/deep/c.txt", "charlie", 60);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 3);
  EXPECT_EQ(Tree(Server()), QStringList({"/a.txt=alpha", "/docs/b.txt=bravo", "/docs/deep/c.txt=charlie",
                                         "/server.pel.ftp=" + QString::fromUtf8(Read(Server() + "/server.pel.ftp"))}));
  // The stamps list, read without the program's reader: three entries with the sources' stamps.
  const QStringList lines = DecodeLines(Read(profile + ".ftp"));
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], u"3");
  cFtpStampsList list;
  ASSERT_EQ(list.FromLines(lines), 0u);
  const cFtpStamp *c = list.FindFile(p.DestDirectory + "docs/deep/", QStringLiteral("c.txt"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Stamp, StampOf(kNow.addSecs(-60)));
  EXPECT_EQ(Read(Server() + "/server.pel.ftp"), Read(profile + ".ftp"));
  EXPECT_FALSE(QFileInfo::exists(Server() + "/server.pel.ftp.lock"));

  // Unchanged: nothing to copy, nothing deleted; the list is not taken for an orphan.
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 0);
  EXPECT_EQ(counters.FilesDeleted, 0);
  EXPECT_TRUE(QFileInfo::exists(Server() + "/server.pel.ftp"));

  // One changed file goes again.
  WriteAged(Src() + "/docs/b.txt", "bravo two", 30);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedForward, 1);
  EXPECT_EQ(Read(Server() + "/docs/b.txt"), "bravo two");

  // Restore into an empty source: contents and stamps come back.
  QDir(Src()).removeRecursively();
  QDir().mkpath(Src());
  p.TouchSrc = true;
  p.TouchDest = false;
  p.CreateSrcDirs = true;
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(counters.FilesCopiedBackward, 3);
  EXPECT_EQ(Tree(Src()), QStringList({"/a.txt=alpha", "/docs/b.txt=bravo two", "/docs/deep/c.txt=charlie"}));
  EXPECT_EQ(ReadWriteTime(Src() + "/a.txt"), StampOf(kNow.addSecs(-7200)));
  EXPECT_EQ(ReadWriteTime(Src() + "/docs/b.txt"), StampOf(kNow.addSecs(-30)));
  EXPECT_EQ(errors, 0);
}

TEST_P(FtpWholeRunTest, SynchronisationOverSeveralRuns) {
  p.TouchSrc = p.TouchDest = true;
  p.OrphanModeB = 5;
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  WriteAged(Src() + "/both.txt", "v1", 7200);
  WriteAged(Src() + "/only-src.txt", "s", 3600);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Tree(Src()), QStringList({"/both.txt=v1", "/only-src.txt=s"}));
  EXPECT_TRUE(QFileInfo::exists(Server() + "/both.txt"));

  // Changed on the server by another client (its stamp now given by MDTM): it comes back.
  QFile f(Server() + "/both.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("v2");
  f.close();
  {
    QFile touch(Server() + "/both.txt");
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touch.setFileTime(kNow.addSecs(-10), QFileDevice::FileModificationTime));
  }
  // The stamps list would still say "v1": with the list switched off, MDTM decides. With
  // Recycle the local "v1" that the copy back replaces goes to the trash.
  env.Set(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("xdg")));
  p.Recycle = true;
  p.FtpUseList = false;
  ASSERT_TRUE(WriteFile(p, profile, nullptr));
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Read(Src() + "/both.txt"), "v2") << Log().toStdString();
  EXPECT_EQ(Read(dir.file(QStringLiteral("xdg/Trash/files/both.txt"))), "v1");
  EXPECT_EQ(ReadWriteTime(Src() + "/both.txt"), StampOf(kNow.addSecs(-10)));
  // The stamps list and its lock never came into the source.
  EXPECT_EQ(Names(Src()), QStringList({"/both.txt", "/only-src.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpWholeRunTest, ::testing::Values("pyftpdlib", "vsftpd", "vsftpd-tls"));

class FtpHostileRunTest : public test::cTreeRunTest {};

TEST_F(FtpHostileRunTest, FailedListStopsTheRunAndDeletesNothing) {
  test::cHostileFtpServer server;
  if (!server.Start(QStringLiteral("listerror"))) GTEST_SKIP() << "python could not start";
  const cFtpConnection c = server.Connection();
  p.DestType = kDestFtp;
  p.DestDrive.clear();
  p.DestServer = c.Host;
  p.FtpPort = std::uint16_t(c.Port);
  p.FtpTimeOut = 5;
  p.FtpPassive = true;
  p.DestUserName = c.UserName;
  p.DestPassword = c.Password;
  p.FtpUseList = false;
  p.TouchSrc = p.TouchDest = true;  // a synchronisation: an "empty" server would delete sources
  p.OrphanModeB = 5;
  WriteAged(Src() + "/precious.txt", "keep me");
  EXPECT_NE(RunOnce(), kRunSuccess);
  EXPECT_GE(errors, 1);
  EXPECT_TRUE(Log().contains(u"could not list")) << Log().toStdString();
  EXPECT_EQ(Read(Src() + "/precious.txt"), "keep me");
  EXPECT_EQ(counters.FilesCopiedForward, 0);
}

}  // namespace
}  // namespace pelmar
