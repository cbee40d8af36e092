// The FTP session against a real pyftpdlib server and the scripted hostile one.
#include "destinations/ftpsession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "destinations/ftplisting.h"
#include "destinations/ftpstamprules.h"
#include "ftpservers.h"
#include "platform/errorcodes.h"
#include "platform/filetime.h"
#include "support/sourcewriters.h"

namespace pelmar {
namespace {

using test::ReadAll;
using test::WriteAll;

class FtpSessionTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!server.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << server.Error().toStdString();
    ASSERT_TRUE(local.isValid());
  }
  test::cPyFtpServer server;
  QTemporaryDir local;
};

TEST_P(FtpSessionTest, CommandsTransfersAndListingOnOneConnection) {
  cFtpSession session(server.Connection(GetParam()));
  QStringList lines;
  session.SetLineSink([&](eFtpLineKind kind, const QString &line) {
    lines << QString::fromLatin1(kind == eFtpLineKind::Sent ? "> " : "< ") + line;
  });
  ASSERT_EQ(session.Login(), 0u) << session.LastFailure().toStdString();
  EXPECT_EQ(session.StartDirectory(), u"/");
  EXPECT_TRUE(session.LoggedIn());

  EXPECT_EQ(session.MakeDirectory(u"/docs"_qs), 0u);
  const QString source = local.filePath(u"a.txt"_qs);
  QByteArray content(300000, 'a');
  content[12345] = 'z';
  WriteAll(source, content);
  std::int64_t lastProgress = 0;
  ASSERT_EQ(session.Store(source, u"/docs/a b.txt"_qs, [&](std::int64_t done) {
    lastProgress = done;
    return true;
  }), 0u) << session.LastFailure().toStdString();
  EXPECT_EQ(lastProgress, content.size());
  EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/docs/a b.txt")), content);
  EXPECT_FALSE(QFileInfo::exists(server.Root() + QStringLiteral("/docs/.") + QStringLiteral("a b.txt.pelmar-upload")));

  std::int64_t size = -1;
  EXPECT_EQ(session.Size(u"/docs/a b.txt"_qs, size), 0u);
  EXPECT_EQ(size, content.size());
  EXPECT_EQ(session.Size(u"/docs/missing.txt"_qs, size), win::kFileNotFound);

  QByteArray body;
  ASSERT_EQ(session.List(u"/docs"_qs, body), 0u) << session.LastFailure().toStdString();
  const cFtpListing listing = ParseFtpListing(body, QDate::currentDate());
  ASSERT_EQ(listing.Entries.size(), 1u) << body.toStdString();
  EXPECT_EQ(listing.Entries[0].Name, u"a b.txt");
  EXPECT_EQ(listing.Entries[0].Size, content.size());
  EXPECT_EQ(session.List(u"/nowhere"_qs, body), win::kPathNotFound);
  EXPECT_TRUE(body.isEmpty());

  const QString back = local.filePath(u"back.txt"_qs);
  ASSERT_EQ(session.Retrieve(u"/docs/a b.txt"_qs, back), 0u);
  EXPECT_EQ(ReadAll(back), content);

  // The time is set by MFMT and read back by MDTM.
  const std::uint64_t stamp = FileTimeFromFields(QDate(2021, 3, 4), QTime(5, 6, 7));
  EXPECT_TRUE(session.Features().contains(u"MFMT"_qs));
  EXPECT_EQ(session.Command(StampCommand(eStampCommand::Mfmt, stamp, u"/docs/a b.txt"_qs)), 0u);
  EXPECT_EQ(session.ModificationTime(u"/docs/a b.txt"_qs), stamp);

  EXPECT_EQ(session.Rename(u"/docs/a b.txt"_qs, u"/docs/c.txt"_qs), 0u);
  EXPECT_TRUE(QFileInfo::exists(server.Root() + QStringLiteral("/docs/c.txt")));
  EXPECT_NE(session.Rename(u"/docs/gone.txt"_qs, u"/docs/d.txt"_qs), 0u);
  EXPECT_FALSE(session.LastFailure().isEmpty());
  EXPECT_NE(session.RemoveDirectory(u"/docs"_qs), 0u);  // not empty
  EXPECT_EQ(session.Delete(u"/docs/c.txt"_qs), 0u);
  EXPECT_EQ(session.RemoveDirectory(u"/docs"_qs), 0u);
  EXPECT_FALSE(QFileInfo::exists(server.Root() + QStringLiteral("/docs")));

  // The password never appears, and the login happened once for all these commands.
  EXPECT_EQ(lines.filter(u"s3cret"_qs).size(), 0);
  EXPECT_EQ(lines.filter(u"> PASS *********"_qs).size(), 1) << lines.join(u'\n').toStdString();
  EXPECT_EQ(lines.filter(u"> USER"_qs).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(PassiveAndActive, FtpSessionTest, ::testing::Bool());

// An interruption ends the transfer by closing its connections (curl's way); no ABOR follows on
// a new connection, where it would abort nothing. The partial upload is deleted on the next
// connection, the old copies stay whole, and the session goes on.
TEST_F(FtpSessionTest, InterruptedTransfersLeaveTheOldCopiesWhole) {
  cFtpSession session(server.Connection());
  QStringList sent;
  session.SetLineSink([&](eFtpLineKind kind, const QString &line) {
    if (kind == eFtpLineKind::Sent) sent << line.section(u' ', 0, 0);
  });
  ASSERT_EQ(session.Login(), 0u);
  WriteAll(server.Root() + QStringLiteral("/old.bin"), "old server copy");
  const QString source = local.filePath(u"big.bin"_qs);
  WriteAll(source, QByteArray(4 * 1024 * 1024, 'n'));
  EXPECT_EQ(session.Store(source, u"/old.bin"_qs, [](std::int64_t done) { return done < 100000; }), kFtpInterrupted);
  EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/old.bin")), "old server copy");
  EXPECT_EQ(QDir(server.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.bin"_qs});

  WriteAll(server.Root() + QStringLiteral("/big.bin"), QByteArray(4 * 1024 * 1024, 's'));
  const QString target = local.filePath(u"target.bin"_qs);
  WriteAll(target, "old local copy");
  EXPECT_EQ(session.Retrieve(u"/big.bin"_qs, target, [](std::int64_t done) { return done < 100000; }), kFtpInterrupted);
  EXPECT_EQ(ReadAll(target), "old local copy");
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  EXPECT_FALSE(session.ConnectionOpen());
  EXPECT_FALSE(sent.contains(u"ABOR"_qs)) << sent.join(u' ').toStdString();
  // The login after the upload's interruption (for the DELE of its temporary file), none after
  // the download's.
  EXPECT_EQ(sent.count(u"USER"_qs), 2) << sent.join(u' ').toStdString();

  // The session goes on after the interruption.
  std::int64_t size = 0;
  EXPECT_EQ(session.Size(u"/big.bin"_qs, size), 0u);
  EXPECT_EQ(size, 4 * 1024 * 1024);
  EXPECT_TRUE(session.ConnectionOpen());
}

// A source written to while it is sent would leave on the server a mixture of two versions:
// the upload is refused with 32, as a local copy of it would be, and the server's file stays.
TEST_F(FtpSessionTest, SourceWrittenDuringTheUploadIsRefusedAndTheServersFileStays) {
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u) << session.LastFailure().toStdString();
  const QString source = local.filePath(u"moving.bin"_qs);
  for (const test::cSourceWriter &writer : test::kSourceWriters) {
    SCOPED_TRACE(writer.name);
    WriteAll(server.Root() + QStringLiteral("/moving.bin"), "old server copy");
    WriteAll(source, QByteArray(4 * 1024 * 1024, 'm'));
    bool written = false;
    const auto writeOnce = [&](std::int64_t done) {
      if (done > 0 && !written) {
        writer.apply(source);
        written = true;
      }
      return true;
    };
    EXPECT_EQ(session.Store(source, u"/moving.bin"_qs, writeOnce), win::kSharingViolation)
        << session.LastFailure().toStdString();
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/moving.bin")), "old server copy");
    EXPECT_EQ(QDir(server.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{u"moving.bin"_qs});
  }
  // An unchanged file goes up as before.
  WriteAll(source, "steady");
  EXPECT_EQ(session.Store(source, u"/moving.bin"_qs), 0u) << session.LastFailure().toStdString();
  EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/moving.bin")), "steady");
}

// Logout sends QUIT on the open connection and reports the server's refusal; with no open
// connection it sends nothing at all.
TEST_F(FtpSessionTest, LogoutQuitsTheOpenConnectionOnly) {
  cFtpSession session(server.Connection());
  QStringList sent;
  session.SetLineSink([&](eFtpLineKind kind, const QString &line) {
    if (kind == eFtpLineKind::Sent) sent << line;
  });
  EXPECT_EQ(session.Logout(), 0u);
  EXPECT_TRUE(sent.isEmpty());
  ASSERT_EQ(session.Login(), 0u);
  EXPECT_EQ(session.Logout(), 0u) << session.LastFailure().toStdString();
  EXPECT_EQ(sent.last(), u"QUIT");
  EXPECT_FALSE(session.LoggedIn());
  EXPECT_FALSE(session.ConnectionOpen());

  test::cHostileFtpServer refusing;
  if (!refusing.Start(u"badquit"_qs)) GTEST_SKIP() << "python could not start";
  cFtpSession other(refusing.Connection());
  ASSERT_EQ(other.Login(), 0u);
  EXPECT_EQ(other.Logout(), kFtpFailure);
  EXPECT_TRUE(other.LastFailure().startsWith(u"421")) << other.LastFailure().toStdString();
}

TEST_F(FtpSessionTest, WrongPasswordFailsWithTheServersWords) {
  cFtpConnection c = server.Connection();
  c.Password = u"wrong"_qs;
  cFtpSession session(c);
  EXPECT_EQ(session.Login(), kFtpFailure);
  EXPECT_FALSE(session.LoggedIn());
  EXPECT_TRUE(session.LastFailure().startsWith(u"530")) << session.LastFailure().toStdString();
}

TEST_F(FtpSessionTest, NamesWithLineBreaksAreNeverSent) {
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u);
  QStringList sent;
  session.SetLineSink([&](eFtpLineKind kind, const QString &line) {
    if (kind == eFtpLineKind::Sent) sent << line;
  });
  WriteAll(server.Root() + QStringLiteral("/keep.txt"), "keep");
  EXPECT_EQ(session.Delete(u"/x\r\nDELE /keep.txt"_qs), kFtpFailure);
  QByteArray body;
  EXPECT_EQ(session.List(u"/x\nRMD /"_qs, body), kFtpFailure);
  EXPECT_TRUE(sent.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(server.Root() + QStringLiteral("/keep.txt")));
}

// The server's refusal is a failure whatever the path says: names holding "pass" (any case)
// are masked in the log, but the command is still the one the reply belongs to.
TEST_F(FtpSessionTest, RefusalsAreFailuresForPathsThatHoldPass) {
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u);
  for (const QString &dir : {u"/plain"_qs, u"/compass"_qs, u"/Passwords"_qs}) {
    ASSERT_TRUE(QDir().mkpath(server.Root() + dir + QStringLiteral("/full")));
    WriteAll(server.Root() + dir + QStringLiteral("/full/x.txt"), "x");
    SCOPED_TRACE(dir.toStdString());
    EXPECT_EQ(session.Delete(dir + QStringLiteral("/missing.txt")), kFtpFailure);
    EXPECT_EQ(session.Rename(dir + QStringLiteral("/missing.txt"), dir + QStringLiteral("/other.txt")), kFtpFailure);
    EXPECT_EQ(session.RemoveDirectory(dir + QStringLiteral("/full")), kFtpFailure);
    QByteArray body;
    EXPECT_EQ(session.List(dir + QStringLiteral("/missing"), body), win::kPathNotFound);
    EXPECT_TRUE(body.isEmpty()) << body.toStdString();
  }
}

// An upload over the server's file where the server renames only onto free names, or not at
// all: the old file goes only once the new one holds its name, and where that cannot be, it stays
// as it was. No hidden name is left behind either way.
TEST(FtpSessionUploadOverAFile, TheServersFileIsNeverLostOnTheWay) {
  struct Case {
    const char *name;
    const char *permissions;  // pyftpdlib's letters: without "f" no rename at all
    bool renameReplaces;
    std::uint32_t code;
    const char *kept;
  };
  const Case cases[] = {
      {"no rename onto an existing name", "elradfmwMT", false, 0, "new version"},
      {"no rename at all", "elradwMT", true, kFtpFailure, "the only backup"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::cPyFtpServer server;
    if (!server.Start(false, QString::fromLatin1(c.permissions), c.renameReplaces))
      GTEST_SKIP() << "pyftpdlib could not start";
    QTemporaryDir local;
    WriteAll(server.Root() + QStringLiteral("/report.txt"), "the only backup");
    const QString source = local.filePath(QStringLiteral("report.txt"));
    WriteAll(source, "new version");
    cFtpSession session(server.Connection());
    ASSERT_EQ(session.Login(), 0u);
    EXPECT_EQ(session.Store(source, QStringLiteral("/report.txt")), c.code) << session.LastFailure().toStdString();
    EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/report.txt")), c.kept);
    EXPECT_EQ(QDir(server.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.txt")});
  }
}

TEST(FtpMaskPassword, MasksEverythingAfterPassAndOneCharacter) {
  EXPECT_EQ(MaskPassword(u"PASS secret"_qs), u"PASS ******");
  EXPECT_EQ(MaskPassword(u"pass ab"_qs), u"pass **");
  EXPECT_EQ(MaskPassword(u"USER anna"_qs), u"USER anna");
  EXPECT_EQ(MaskPassword(u"PASS"_qs), u"PASS");
}

TEST(FtpHostileServer, FailedListIsAFailureNotAnEmptyDirectory) {
  test::cHostileFtpServer server;
  if (!server.Start(u"listerror"_qs)) GTEST_SKIP() << "python could not start";
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u) << session.LastFailure().toStdString();
  QByteArray body = "stale";
  EXPECT_EQ(session.List(u"/docs"_qs, body), kFtpFailure);
  EXPECT_TRUE(body.isEmpty());
  EXPECT_TRUE(session.LastFailure().startsWith(u"451")) << session.LastFailure().toStdString();
}

TEST(FtpHostileServer, ClimbingNamesAreRefused) {
  test::cHostileFtpServer server;
  if (!server.Start(u"climbing"_qs)) GTEST_SKIP() << "python could not start";
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u);
  QByteArray body;
  ASSERT_EQ(session.List(u"/"_qs, body), 0u) << session.LastFailure().toStdString();
  const cFtpListing listing = ParseFtpListing(body, QDate(2026, 1, 1));
  ASSERT_EQ(listing.Entries.size(), 1u);
  EXPECT_EQ(listing.Entries[0].Name, u"good.txt");
  EXPECT_EQ(listing.Refused, (QStringList{u".."_qs, u"a/b"_qs, u"a\\b"_qs, u"bad?name"_qs}));
}

TEST(FtpHostileServer, DroppedTransferFailsAndLeavesNoFile) {
  test::cHostileFtpServer server;
  if (!server.Start(u"drop"_qs)) GTEST_SKIP() << "python could not start";
  QTemporaryDir local;
  cFtpSession session(server.Connection());
  ASSERT_EQ(session.Login(), 0u);
  const QString target = local.filePath(u"t.bin"_qs);
  EXPECT_EQ(session.Retrieve(u"/t.bin"_qs, target), kFtpFailure);
  EXPECT_FALSE(session.LastFailure().isEmpty());
  EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(FtpHostileServer, SilentServerTimesOut) {
  test::cHostileFtpServer server;
  if (!server.Start(u"silent"_qs)) GTEST_SKIP() << "python could not start";
  cFtpConnection c = server.Connection();
  c.TimeOutSeconds = 1;
  cFtpSession session(c);
  EXPECT_EQ(session.Login(), kFtpFailure);
  EXPECT_FALSE(session.LoggedIn());
  EXPECT_FALSE(session.LastFailure().isEmpty());
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

// Explicit TLS: the server's certificate is checked; plain FTP cannot log in where TLS is
// demanded.
TEST(FtpTls, CertificateCheckedAndTransfersEncrypted) {
  test::cVsftpdServer server;
  if (!server.Start(true)) GTEST_SKIP() << "vsftpd with TLS could not start: " << server.Error().toStdString();
  const cFtpConnection c = server.Connection();
  ASSERT_TRUE(c.UseTls);
  {
    cFtpSession session(c);
    QStringList lines;
    session.SetLineSink([&](eFtpLineKind, const QString &line) { lines << line; });
    ASSERT_EQ(session.Login(), 0u) << session.LastFailure().toStdString();
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("s.txt"));
    WriteAll(source, "over TLS");
    ASSERT_EQ(session.Store(source, QStringLiteral("/pub/s.txt")), 0u) << lines.join(u'\n').toStdString();
    EXPECT_EQ(ReadAll(server.Root() + QStringLiteral("/s.txt")), "over TLS");
    QByteArray body;
    EXPECT_EQ(session.List(QStringLiteral("/pub"), body), 0u);
    EXPECT_TRUE(body.contains("s.txt"));
  }
  {
    cFtpConnection untrusted = c;
    untrusted.CaFile.clear();  // the system's authorities do not know this certificate
    cFtpSession session(untrusted);
    EXPECT_EQ(session.Login(), kFtpFailure);
    EXPECT_FALSE(session.LoggedIn());
  }
  {
    cFtpConnection plain = c;
    plain.UseTls = false;
    cFtpSession session(plain);
    EXPECT_EQ(session.Login(), kFtpFailure);
  }
}

}  // namespace
}  // namespace pelmar
