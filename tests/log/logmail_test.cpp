// The log e-mail: the MIME message, the parts of the log it carries, and real transfers to an
// SMTP server that the test starts on 127.0.0.1 (STARTTLS or implicit TLS, AUTH, a certificate
// made by the test), including the ways a transfer fails.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/runprofile.h"
#include "log/logdelivery.h"
#include "log/logmail.h"
#include "log/logpresenter.h"
#include "log/mimemessage.h"
#include "log/smtpclient.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"
#include "support/runfakes.h"
#include "support/runnableprofile.h"
#include "support/scriptedrunui.h"
#include "support/smtpserver.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::cCertificate;
using test::cSmtpServer;
using test::kPython;
using test::kSmtpData;
using test::MakeCertificate;
using test::ReadMessage;
using test::RunTool;

using test::cSilentServer;

// A port on 127.0.0.1 where nobody listens.
int ClosedPort() {
  // Binds a socket to port 0 on the loopback address so the kernel picks a free port, reads that
  // port back with getsockname and closes the socket; the port then has no listener, which gives
  // the "server down" case a connection that is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  ::close(fd);
  // sin_port is in network byte order, so ntohs turns it into the plain number that the SMTP
  // settings expect.
  return ntohs(address.sin_port);
}

// Turns each JSON value into its string; a value that is not a string becomes an empty string, so
// a wrong JSON type shows up as a failed comparison instead of a crash.
QStringList Strings(const QJsonArray &array) {
  QStringList list;
  for (const QJsonValue &value : array) list << value.toString();
  return list;
}

// A file that is missing or cannot be opened gives an empty array, so a comparison fails instead
// of the test aborting.
QByteArray FileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ----- the message -----

TEST(MimeMessage, UsableAddresses) {
  // Each row pairs an address with the verdict that IsUsableMailAddress must give; the rejected
  // rows cover an empty text, a missing local part or domain, a space, a stray angle bracket, a
  // comma, a quote and an embedded CR LF that would add a second SMTP command.
  const struct {
    const char *address;
    bool usable;
  } cases[] = {
      {"anna@example.org", true},     {"a.b+c@mail.example.org", true}, {"", false},
      {"anna", false},                {"@example.org", false},          {"anna@", false},
      {"anna @example.org", false},   {"anna@example.org>", false},     {"<anna@example.org", false},
      {"a@b.c\r\nRCPT TO:<x@y>", false}, {"a,b@example.org", false},   {"a\"b@example.org", false},
  };
  // The address is streamed into the failure message, so a failing row names itself.
  for (const auto &c : cases) EXPECT_EQ(IsUsableMailAddress(QString::fromUtf8(c.address)), c.usable) << c.address;
}

TEST(MimeMessage, HeaderTextsAreEncodedWhenNotPlainAscii) {
  // Plain printable ASCII passes through unchanged; only text with other characters becomes a
  // UTF-8 base64 encoded word (RFC 2047).
  EXPECT_EQ(EncodeHeaderText(QStringLiteral("Backup of 13.12.2026")), "Backup of 13.12.2026");
  EXPECT_EQ(EncodeHeaderText(QStringLiteral("J\u00fcrgen")), "=?UTF-8?B?SsO8cmdlbg==?=");
  // A line break would start a header field of its own: it is encoded instead.
  const QByteArray injected = EncodeHeaderText(QStringLiteral("Report\r\nBcc: eve@example.org"));
  EXPECT_FALSE(injected.contains("Bcc:"));
  EXPECT_TRUE(injected.startsWith("=?UTF-8?B?"));

  // A long text becomes several words of at most 75 characters that give the text back.
  QString longText;
  // Forty repetitions of a text with a two-byte and a four-byte UTF-8 character make an encoded
  // form too long for one word, so splits are forced and one of them could fall inside a
  // character.
  for (int i = 0; i < 40; ++i) longText += QStringLiteral("\u00c4rger \U0001F600 ");
  const QByteArray encoded = EncodeHeaderText(longText);
  QByteArray decoded;
  // The words are separated by folded line breaks; trimming removes the CR and the leading space
  // of each continuation line.
  for (const QByteArray &word : encoded.split('\n')) {
    const QByteArray trimmed = word.trimmed();
    ASSERT_LE(trimmed.size(), 75);
    ASSERT_TRUE(trimmed.startsWith("=?UTF-8?B?") && trimmed.endsWith("?="));
    // mid(10, size - 12) drops the 10-character prefix "=?UTF-8?B?" and the 2-character suffix
    // "?="; a word of 75 characters therefore carries 63 base64 characters.
    const QByteArray piece = QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12));
    // A piece that ends inside a character is not valid UTF-8 and decodes to replacement
    // characters, so encoding it again no longer gives the same bytes.
    EXPECT_TRUE(QString::fromUtf8(piece).toUtf8() == piece) << "a word cuts a character";
    decoded += piece;
  }
  // The joined pieces must give back the whole text, so no character is lost or doubled at a
  // split.
  EXPECT_EQ(QString::fromUtf8(decoded), longText);
}

TEST(MimeMessage, Mailboxes) {
  // Rows: an empty name gives only the angle-bracket address, a comma forces a quoted name, inner
  // quotes are escaped with backslashes, and a name that is not ASCII becomes an encoded word.
  const struct {
    const char *name, *address, *expected;
  } cases[] = {
      {"", "anna@example.org", "<anna@example.org>"},
      {"Anna Berg", "anna@example.org", "Anna Berg <anna@example.org>"},
      {"Berg, Anna", "anna@example.org", "\"Berg, Anna\" <anna@example.org>"},
      {"A \"B\" C", "anna@example.org", "\"A \\\"B\\\" C\" <anna@example.org>"},
      {"J\xc3\xbcrgen", "j@example.org", "=?UTF-8?B?SsO8cmdlbg==?= <j@example.org>"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatMailbox({QString::fromUtf8(c.name), QString::fromUtf8(c.address)}), QByteArray(c.expected)) << c.name;
}

TEST(MimeMessage, DateField) {
  // An offset of 3600 seconds is written as +0100 and the weekday is derived from the date.
  EXPECT_EQ(MailDate(QDateTime(QDate(2026, 12, 13), QTime(6, 5, 9), Qt::OffsetFromUTC, 3600)),
            "Sun, 13 Dec 2026 06:05:09 +0100");
  // An offset of -5*3600-1800 = -19800 seconds is written as -0530, and the day of the month has
  // no leading zero.
  EXPECT_EQ(MailDate(QDateTime(QDate(2026, 7, 1), QTime(23, 0), Qt::OffsetFromUTC, -5 * 3600 - 1800)),
            "Wed, 1 Jul 2026 23:00:00 -0530");
}

TEST(MimeMessage, PartsAreBase64WithShortLinesAndClosedByTheBoundary) {
  cMailMessage m;
  m.From = {QStringLiteral("Pelmar"), QStringLiteral("pelmar@example.org")};
  m.To = {{QStringLiteral("Anna"), QStringLiteral("anna@example.org")}, {QString(), QStringLiteral("bob@example.org")}};
  m.Subject = QStringLiteral("Log");
  m.Body = QStringLiteral("see attachment\n\n.\nline");
  m.Attachments << cMailAttachment{QStringLiteral("R\u00e9sum\u00e9.txt.zip"), QByteArray(5000, 'x'), "application/zip"};
  // The date, the boundary "=_b" and the message id are fixed, so the built text is the same on
  // every run and can be compared directly.
  const QByteArray text = BuildMimeMessage(m, QDateTime(QDate(2026, 12, 13), QTime(6, 0), Qt::UTC), "=_b", "id@example.org");
  const QList<QByteArray> lines = text.split('\n');
  // Splitting on LF alone leaves the CR on each line, so the limit of 78 counts that CR too.
  for (const QByteArray &line : lines) ASSERT_LE(line.size(), 78) << line.constData();
  // The second recipient moves to a continuation line that starts with a space, which keeps the To
  // field one header.
  EXPECT_TRUE(text.contains("To: Anna <anna@example.org>,\r\n <bob@example.org>\r\n"));
  // The filename that is not ASCII is given as an RFC 2231 percent-encoded UTF-8 parameter.
  EXPECT_TRUE(text.contains("Content-Disposition: attachment; filename*=UTF-8''R%C3%A9sum%C3%A9.txt.zip\r\n"));
  EXPECT_TRUE(text.endsWith("\r\n--=_b--\r\n"));
  // The body holds a line with only a dot; base64 encoding keeps such a line out of the message
  // text.
  EXPECT_FALSE(text.contains("\n.\r")) << "a lone dot line would end the transfer on a careless server";
  // The body decodes to the text with CR LF line ends.
  const qsizetype start = text.indexOf("Content-Transfer-Encoding: base64\r\n\r\n") + 37;
  const qsizetype end = text.indexOf("--=_b", start);
  // The LF line ends of Body come back as CR LF after decoding.
  EXPECT_EQ(QByteArray::fromBase64(text.mid(start, end - start)), "see attachment\r\n\r\n.\r\nline");
}

// ----- the parts of the log that the mail carries -----

TEST(LogMail, SummaryOfTheLastRun) {
  // A positive field width in QString::arg right-aligns, so each row is a label padded to 40
  // characters, ": ", and a value padded to 10.
  const QString row1 = QStringLiteral("%1: %2").arg(QStringLiteral("Directory pairs searched"), 40).arg(QStringLiteral("1"), 10);
  const QString row2 = QStringLiteral("%1: %2").arg(QStringLiteral("Errors"), 40).arg(QStringLiteral("1,234"), 10);
  const QString old = QStringLiteral("%1: %2").arg(QStringLiteral("Errors"), 40).arg(QStringLiteral("7"), 10);
  // Two runs are framed by BEGIN and END lines; the older run has its own summary with a different
  // Errors value, so taking the wrong run shows as a mismatch.
  const QStringList log{QString(),
                        QStringLiteral("--- BEGIN --- 46000 ---"),
                        QStringLiteral("Summary:"),
                        old,
                        QStringLiteral("--- END ---"),
                        QString(),
                        QStringLiteral("--- BEGIN --- 46001 ---"),
                        QStringLiteral("Profile: x"),
                        QStringLiteral("Summary:"),
                        row1,
                        row2,
                        QStringLiteral("Sunday, 13/12/2026 06:00:00"),
                        QStringLiteral("--- END ---")};
  // Only the "Summary:" line and the label rows that follow it are taken; the date line and the
  // END line are left out.
  EXPECT_EQ(LastRunSummary(log), (QStringList{QStringLiteral("Summary:"), row1, row2}));
  // A last run without a summary (cut short) gives none, not the one of an older run.
  EXPECT_EQ(LastRunSummary(log.mid(0, 8)), QStringList());
  EXPECT_EQ(LastRunSummary({}), QStringList());
}

// The summary read from the log file, a piece at a time, is the one of the whole log's lines:
// for logs whose last run has a summary, has none, or follows runs with one, with the summary
// beyond the first pieces read, and in the log's own and in an 8-bit encoding.
TEST(LogMail, SummaryReadFromTheLogFileIsTheWholeLogs) {
  // Builds rows in the same 40/10 layout as the log writes them.
  const auto row = [](const char *label, const char *value) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(label), 40).arg(QString::fromLatin1(value), 10);
  };
  QStringList filler;
  // Three thousand lines of about 60 characters each put the summary well over a hundred thousand
  // characters into the file.
  for (int i = 0; i < 3000; ++i)
    filler << QStringLiteral("  Copied forward                          /home/anna/file%1.txt").arg(i);
  const QStringList older{"--- BEGIN --- 46000 ---", "Summary:", row("Errors", "7"), "--- END ---", ""};
  const QStringList last = QStringList{"--- BEGIN --- 46001 ---"} + filler +
                           QStringList{"Summary:", row("Files copied", "3,000"), row("Errors", "0"),
                                       "Sunday, 13/12/2026 06:00:00", "--- END ---"};
  struct cCase {
    const char *name;
    QStringList lines;
    QStringList summary;
  };
  const std::vector<cCase> cases = {
      {"two runs", older + last, {"Summary:", row("Files copied", "3,000"), row("Errors", "0")}},
      {"the last run cut short", older + last.mid(0, 1 + filler.size()), {}},
      {"summary rows at the very end", {"Summary:", row("Errors", "1")}, {"Summary:", row("Errors", "1")}},
      {"a counter line before the summary is not part of it", {row("Errors", "2"), "Summary:"}, {"Summary:"}},
      {"no summary", filler, {}},
  };
  test::cTestDir dir;
  const QString path = dir.file(QStringLiteral("log.txt"));
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The in-memory result sets the bar that the file reading must match.
    EXPECT_EQ(LastRunSummary(c.lines), c.summary);
    // Each case is written twice, once as EncodeLines writes a log and once as UTF-8 with LF line
    // ends, and both must give the summary of the whole lines.
    for (const QByteArray &bytes : {EncodeLines(c.lines), (c.lines.join(u'\n') + u'\n').toUtf8()}) {
      QFile file(path);
      // Truncate matters because the second byte form can be shorter than the first, and leftover
      // bytes would add lines to the log.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(file.write(bytes), bytes.size());
      file.close();
      const cResult<QStringList> read = LastRunSummaryOfLog(path);
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(*read, c.summary);
    }
  }
  // A missing file gives a failed result, not an empty summary.
  EXPECT_FALSE(LastRunSummaryOfLog(dir.file(QStringLiteral("none.txt"))).ok());
}

TEST(LogMail, AttachmentNames) {
  // The predicate accepts a name only if each of its characters has a code point of 0xFF or less.
  const auto latin1 = [](const QString &name) {
    for (QChar c : name)
      if (c.unicode() > 0xFF) return false;
    return true;
  };
  const struct {
    const char *log, *expected;
  } cases[] = {
      {"/home/anna/Pelmar Log.txt", "Pelmar Log.txt"},
      {"/home/anna/M\xc3\xbcller.txt", "M\xc3\xbcller.txt"},
      {"/home/anna/\xd0\x9b\xd0\xbe\xd0\xb3.txt", "PelmarLog.txt"},
      {"/home/anna/Log \xd0\x9b\xd0\xbe\xd0\xb3.log", "Log .log"},
      {"/home/anna/\xe6\x97\xa5\xe5\xbf\x97", "PelmarLog"},
  };
  // Rows: names that pass the predicate are kept; characters that fail it are dropped, and when
  // nothing of the base name is left it becomes "PelmarLog", keeping the extension if there is
  // one.
  for (const auto &c : cases)
    EXPECT_EQ(AttachmentBaseName(QString::fromUtf8(c.log), latin1), QString::fromUtf8(c.expected)) << c.log;
}

TEST(LogMail, MessageTakesRecipientsTwoAndThreeOnlyWithAnAddress) {
  cLogParameters log;
  log.SenderName = QStringLiteral("Pelmar");
  log.SenderAddress = QStringLiteral("pelmar@example.org");
  log.Recipient1Name = QStringLiteral("Anna");
  log.Recipient1Address = QStringLiteral("anna@example.org");
  // Recipient 2 gets a name but no address, and recipient 3 an address but no name; only an
  // address decides whether a recipient is taken.
  log.Recipient2Name = QStringLiteral("Bob");  // a name without an address
  log.Recipient3Address = QStringLiteral("carl@example.org");
  log.Subject = QStringLiteral("Log");
  const cMailMessage m = LogMailMessage(log, {QStringLiteral("Summary:"), QStringLiteral("row")});
  ASSERT_EQ(m.To.size(), 2);
  EXPECT_EQ(m.To[0].Address, "anna@example.org");
  EXPECT_EQ(m.To[1].Address, "carl@example.org");
  // The body is "see attachment", an empty line and the summary lines, joined with CR LF and
  // without a final line end.
  EXPECT_EQ(m.Body, "see attachment\r\n\r\nSummary:\r\nrow");
}

TEST(LogDelivery, ChoiceByTheRunResult) {
  // Each row gives the Active flag, the run result (0, 1 or 2) and the expected viewer, e-mail and
  // printer choices.
  const struct {
    bool active;
    std::uint8_t result;
    bool viewer, email, printer;
  } cases[] = {
      {true, 0, true, false, true},   // success: the first set (Viewer1, Printer1)
      {true, 1, true, false, true},   // cancelled counts as without errors
      {true, 2, false, true, false},  // errors: the second set (Email2)
      {false, 2, false, false, false},
  };
  // The same settings serve every row; only Active changes, so the result alone picks between the
  // first and the second set.
  cLogParameters log;
  log.Viewer1 = log.Printer1 = true;
  log.Email2 = true;
  for (const auto &c : cases) {
    log.Active = c.active;
    const cLogDeliveryChoice choice = ChooseLogDelivery(log, c.result);
    EXPECT_EQ(choice.Viewer, c.viewer) << int(c.result);
    EXPECT_EQ(choice.Email, c.email) << int(c.result);
    EXPECT_EQ(choice.Printer, c.printer) << int(c.result);
  }
  // Errors with only Email1 set: no mail.
  cLogParameters onlyFirst;
  onlyFirst.Email1 = true;
  // Only Email1 is set, and result 2 reads the second set, so no mail is chosen.
  EXPECT_FALSE(ChooseLogDelivery(onlyFirst, 2).Email);
}

TEST(LogDelivery, FailureLinesAreAppendedInTheLogsEncoding) {
  test::cTestDir dir;
  const QString utf16 = dir.file(QStringLiteral("utf16.log"));
  const QString utf8 = dir.file(QStringLiteral("utf8.log"));
  {
    // The files live in their own block, so they are closed and written out before the appends
    // read and extend them.
    QFile a(utf16), b(utf8);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    a.write(EncodeLines({QStringLiteral("--- END ---")}));
    b.write("--- END ---\r\n");
  }
  // The header line stays as given; the detail is split at line breaks, each part gets the prefix
  // "  ! ", and the tab becomes a space.
  const QStringList lines = DeliveryFailureLines(QStringLiteral("ERROR printing the log on P\u00e4:"),
                                                 QStringLiteral("first\r\nsecond\tpart"));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("ERROR printing the log on P\u00e4:"), QStringLiteral("  ! first"),
                                QStringLiteral("  ! second part")}));
  // AppendToLogFile returns false when it succeeds and true when it fails, as the missing-file
  // case below shows.
  ASSERT_FALSE(AppendToLogFile(utf16, lines));
  ASSERT_FALSE(AppendToLogFile(utf8, lines));
  EXPECT_EQ(DecodeLines(FileBytes(utf16)), QStringList{QStringLiteral("--- END ---")} + lines);
  // The UTF-16 file still starts with its byte-order mark and a little-endian "-", so the appended
  // lines did not change the file's encoding.
  EXPECT_TRUE(FileBytes(utf16).startsWith("\xff\xfe-\0"));
  EXPECT_EQ(DecodeLines(FileBytes(utf8)), QStringList{QStringLiteral("--- END ---")} + lines);
  // A log that is not there is not made by a failure line.
  EXPECT_TRUE(AppendToLogFile(dir.file(QStringLiteral("none.log")), lines));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("none.log"))));
}

TEST(SmtpClient, LoopbackHosts) {
  // Case is ignored for "localhost", the whole 127.x.y.z range counts as loopback, and IPv6 ::1
  // counts with or without brackets.
  for (const char *host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
    EXPECT_TRUE(IsLoopbackHost(QString::fromLatin1(host))) << host;
  // Rejected: an empty host, addresses outside 127/8, a dotted quad that is incomplete or out of
  // range, ::2, and names that only begin with a loopback name.
  for (const char *host : {"", "mail.example.org", "128.0.0.1", "127.0.0", "127.0.0.256", "localhost.example.org",
                           "127.0.0.1.example.org", "::2"})
    EXPECT_FALSE(IsLoopbackHost(QString::fromLatin1(host))) << host;
}

TEST(SmtpClient, PasswordIsNotSentWithoutTlsToAnotherHost) {
  cSmtpSettings s;
  s.Host = QStringLiteral("mail.example.invalid");
  s.Port = 0;  // were the rule not checked first, the invalid port would stop the transfer
  s.Tls = false;
  s.Login = true;
  s.UserName = QStringLiteral("anna");
  s.Password = QStringLiteral("secret");
  // The message has a sender, one recipient and the data "x"; the refusal must come before any
  // connection is tried.
  const cError e = SendMail(s, {QStringLiteral("a@example.org"), {QStringLiteral("b@example.org")}, "x"});
  // A cError tests as true when it holds an error.
  ASSERT_TRUE(e);
  EXPECT_TRUE(e.detail.contains(QStringLiteral("encrypted connection"))) << e.detail.toStdString();
}

// ----- real transfers -----

class LogMailServerTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so dir, p, ui, clock and env exist before
  // run takes them, ui before processes reads its Calls, and dir before temp forms its path.
  LogMailServerTest() : run(p, ui, clock, env), processes(ui.Calls, false), temp(dir.file(QStringLiteral("tmp"))) {
    // The run reads time and variables through p, so the fixed clock and the fixed environment
    // make dates and expansions the same on every run.
    p.Clock = &clock;
    p.Env = &env;
    // Defaults come first, then the runnable profile, then the overrides below, so later
    // assignments win.
    p.SetProfileDefaults();
    test::MakeRunnableProfile(p, dir.path());
    p.ShowSummary = 2;
    p.Event1Sound = p.Event2Sound = false;
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
    cLogParameters &log = p.LogParameters;
    log.FileName = dir.file(QStringLiteral("run.log"));
    // The %PELMAR_HOST% placeholders are expanded from the variable set below to "atlas", as the
    // first transfer test checks in the sender and subject.
    log.SenderName = QStringLiteral("Pelmar on %PELMAR_HOST%");
    log.SenderAddress = QStringLiteral("pelmar@example.org");
    log.Recipient1Name = QStringLiteral("Anna Berg");
    log.Recipient1Address = QStringLiteral("anna@example.org");
    // Recipient 2 has no address and must be left out of the envelope and of the To field.
    log.Recipient2Name = QStringLiteral("Bob without address");
    log.Recipient3Name = QStringLiteral("Carl");
    log.Recipient3Address = QStringLiteral("carl@example.org");
    log.Subject = QStringLiteral("Backup log of %PELMAR_HOST%");
    // The client connects to the loopback address, which the certificate made below names as an IP
    // entry.
    log.SmtpServer = QStringLiteral("127.0.0.1");
    log.SmtpTls = true;
    log.SmtpTlsMethod = 2;  // the old SSLv3 choice: must still mean TLS 1.2 or later
    log.SmtpLogin = true;
    log.SmtpUserName = QStringLiteral("pelmar");
    log.SmtpPassword = QStringLiteral("s3cret");
    env.Set(QStringLiteral("PELMAR_HOST"), QStringLiteral("atlas"));
    // Prepare returns an error value, so false means the temporary directories are ready.
    EXPECT_FALSE(temp.Prepare());
    // The run writes its log copies and archives here, which is where LeftInTemp looks.
    run.TempDirs = &temp;
    cert = MakeCertificate(dir.path(), QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    log.SmtpCertificateFile = cert.Cert;
  }

  // Arguments for the test SMTP server: the mode, the fixture's certificate and key, and a user
  // and password equal to the profile's, so AUTH succeeds unless a case changes them.
  QStringList ServerOptions(const QString &mode = QStringLiteral("starttls")) const {
    return {QStringLiteral("--mode"), mode, QStringLiteral("--cert"), cert.Cert, QStringLiteral("--key"), cert.Key,
            QStringLiteral("--user"), QStringLiteral("pelmar"), QStringLiteral("--password"), QStringLiteral("s3cret")};
  }

  // A run of the profile that writes the log, without delivering it.
  void RunWithoutDelivery() {
    // Both e-mail sets are cleared, so the run writes the log and no transfer takes place.
    p.LogParameters.Email1 = p.LogParameters.Email2 = false;
    cRunServices services{processes};
    RunProfile(run, services, kNoBatchCondition, 0, false);
    // The run sets CurrentLogFile, and the tests after this read that file.
    ASSERT_TRUE(QFile::exists(p.LogParameters.CurrentLogFile));
  }

  // Everything left in the instance's temporary directory.
  QStringList LeftInTemp() {
    // valueOr gives an empty path when the instance directory cannot be had, and the expectation
    // below turns that into a failure.
    const QString instance = temp.GetInstanceTempDir(false).valueOr(QString());
    EXPECT_FALSE(instance.isEmpty());
    // Hidden is included so that dot-files left behind also count.
    return QDir(instance).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  test::cTestDir dir;
  cParameters p;
  test::cScriptedRunUi ui;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(1, 30, 15), Qt::UTC)};
  cFixedEnvironment env;
  cRun run;
  test::cRecordingProcessStarter processes;
  cTempDirs temp;
  cCertificate cert;
};

TEST_F(LogMailServerTest, ARunMailsItsLogOverStartTlsWithLogin) {
  cSmtpServer server(dir.path(), ServerOptions());
  // A port greater than zero shows that the server process started and is listening.
  ASSERT_GT(server.Port, 0);
  p.LogParameters.SmtpPort = server.Port;
  p.LogParameters.Email1 = true;
  cRunServices services{processes};
  // With Email1 set and a successful run, the mail is sent inside RunProfile.
  EXPECT_EQ(RunProfile(run, services, kNoBatchCondition, 0, false), kRunSuccess);

  // On failure the text of the first shown error is printed, to explain why the transfer failed.
  EXPECT_TRUE(ui.TimedErrors.empty()) << (ui.TimedErrors.empty() ? "" : ui.TimedErrors[0].failure.toStdString());
  // The information window names only the first recipient, formatted as a mailbox.
  EXPECT_TRUE(ui.Called(QStringLiteral("InfoOpen Sending log to Anna Berg <anna@example.org>")));
  const QStringList received = server.Received();
  ASSERT_EQ(received.size(), 1);
  // ReadMessage parses the received message into JSON, using a scratch directory of its own.
  const QJsonObject m = ReadMessage(received[0], dir.file(QStringLiteral("read")));
  EXPECT_TRUE(m[QStringLiteral("tls")].toBool());
  EXPECT_EQ(m[QStringLiteral("login")].toString(), "pelmar");
  EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), "pelmar@example.org");
  // Recipients exactly those set: 1 and 3; 2 has a name but no address.
  EXPECT_EQ(Strings(m[QStringLiteral("rcpt_tos")].toArray()), (QStringList{"anna@example.org", "carl@example.org"}));
  const QJsonArray to = m[QStringLiteral("to")].toArray();
  ASSERT_EQ(to.size(), 2);
  EXPECT_EQ(Strings(to[0].toArray()), (QStringList{"Anna Berg", "anna@example.org"}));
  EXPECT_EQ(Strings(to[1].toArray()), (QStringList{"Carl", "carl@example.org"}));
  EXPECT_EQ(Strings(m[QStringLiteral("from")].toArray()[0].toArray()), (QStringList{"Pelmar on atlas", "pelmar@example.org"}));
  EXPECT_EQ(m[QStringLiteral("subject")].toString(), "Backup log of atlas");
  EXPECT_TRUE(m[QStringLiteral("defects")].toArray().isEmpty());
  // The server reports the longest line of the message as it arrived, which must stay within 78.
  EXPECT_LE(m[QStringLiteral("longest_line")].toInt(), 78);

  // The body: "see attachment", an empty line, the summary block exactly as the log has it.
  const QStringList logLines = DecodeLines(FileBytes(p.LogParameters.CurrentLogFile));
  const QStringList summary = LastRunSummary(logLines);
  ASSERT_GE(summary.size(), 3);
  // left(40) is the label field of a summary row; the summary of a real run must end with the
  // Errors row.
  EXPECT_EQ(summary.last().left(40).trimmed(), "Errors");
  QString body = m[QStringLiteral("body")].toString();
  // The CR LF line ends are turned into LF and one final line end is dropped, so the body compares
  // with the summary lines joined by LF.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (body.endsWith(u'\n')) body.chop(1);
  EXPECT_EQ(body, (QStringList{QStringLiteral("see attachment"), QString()} + summary).join(u'\n'));

  // The attachment: the log, zipped under its own name.
  const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
  ASSERT_EQ(attachments.size(), 1);
  const QJsonObject zip = attachments[0].toObject();
  EXPECT_EQ(zip[QStringLiteral("filename")].toString(), "run.log.zip");
  EXPECT_EQ(zip[QStringLiteral("type")].toString(), "application/zip");
  QByteArray listing;
  // unzip -Z1 lists only the entry names, so the archive must hold a single entry named like the
  // log.
  ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip[QStringLiteral("path")].toString()}, &listing), 0);
  EXPECT_EQ(listing.trimmed(), "run.log");
  QByteArray unpacked;
  // unzip -p writes the entry to standard output, giving the archived bytes to compare with the
  // log file.
  ASSERT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip[QStringLiteral("path")].toString()}, &unpacked), 0);
  EXPECT_EQ(unpacked, FileBytes(p.LogParameters.CurrentLogFile));
  // The log is archived as it is stored, with its UTF-16 byte-order mark, not converted to another
  // encoding.
  EXPECT_TRUE(unpacked.startsWith("\xff\xfe"));

  // No copy of the log or of the archive is left behind; the console notice is not needed
  // for a mail.
  EXPECT_EQ(LeftInTemp(), QStringList());
  EXPECT_FALSE(ui.Called(QStringLiteral("Notice")));
}

TEST_F(LogMailServerTest, ImplicitTlsAndAPlainLoopbackServer) {
  // The log is written first, so only the delivery step runs against the servers below.
  RunWithoutDelivery();
  p.LogParameters.Email1 = true;
  {
    cSmtpServer server(dir.path() + QStringLiteral("/implicit"), ServerOptions(QStringLiteral("implicit")));
    ASSERT_GT(server.Port, 0);
    // The settings speak implicit TLS on port 465 only; a test server has a free port, so the
    // client is asked for it directly.
    cLogParameters expanded = ExpandedMailSettings(p.LogParameters, [](const QString &t) { return t; });
    expanded.SmtpPort = server.Port;
    cSmtpSettings smtp = LogSmtpSettings(expanded);
    // ImplicitTls is set on the client settings directly, because the settings turn it on only for
    // port 465.
    smtp.ImplicitTls = true;
    smtp.ConnectTimeoutSeconds = 5;
    smtp.ResponseTimeoutSeconds = 5;
    const cError e = SendMail(smtp, {QStringLiteral("pelmar@example.org"), {QStringLiteral("anna@example.org")},
                                     "Subject: x\r\n\r\nbody\r\n"});
    EXPECT_FALSE(e) << e.detail.toStdString();
    ASSERT_EQ(server.Received().size(), 1);
    EXPECT_TRUE(ReadMessage(server.Received()[0], dir.file(QStringLiteral("read1")))[QStringLiteral("tls")].toBool());
  }
  {
    // Without TLS the password may go to a server on this computer only.
    cSmtpServer server(dir.path() + QStringLiteral("/plain"),
                       {QStringLiteral("--mode"), QStringLiteral("plain"), QStringLiteral("--user"), QStringLiteral("pelmar"),
                        QStringLiteral("--password"), QStringLiteral("s3cret")});
    ASSERT_GT(server.Port, 0);
    p.LogParameters.SmtpPort = server.Port;
    p.LogParameters.SmtpTls = false;
    // The third argument is given 5 and 5, the same values as the time-outs set on the client
    // above.
    DeliverRunLog(run, 0, {5, 5});
    EXPECT_TRUE(ui.TimedErrors.empty()) << (ui.TimedErrors.empty() ? "" : ui.TimedErrors[0].failure.toStdString());
    ASSERT_EQ(server.Received().size(), 1);
    const QJsonObject m = ReadMessage(server.Received()[0], dir.file(QStringLiteral("read2")));
    // The plain server reports no TLS, yet the login was accepted, because the host is the
    // loopback address.
    EXPECT_FALSE(m[QStringLiteral("tls")].toBool());
    EXPECT_EQ(m[QStringLiteral("login")].toString(), "pelmar");
  }
  EXPECT_EQ(LeftInTemp(), QStringList());
}

// Every failure is shown, written into the log after the run's lines, ends within the time-outs
// and leaves no copy behind.
TEST_F(LogMailServerTest, FailuresAreLoggedAndLeaveNoCopy) {
  RunWithoutDelivery();
  p.LogParameters.Email1 = true;
  const cCertificate other = MakeCertificate(dir.path(), QStringLiteral("other"), QStringLiteral("DNS:mail.example.org"));
  cSilentServer silent;

  struct cCase {
    const char *name;
    QStringList serverOptions;  // empty: no server of smtpserver.py
    std::function<void(cLogParameters &)> change;
    const char *failureContains;
  };
  // The closed port is found once, before the cases, and the lambda reads it when the case runs.
  const QString closed = QString::number(ClosedPort());
  // The expected fragments are short on purpose: "onnect" matches both "Connect" and "connect",
  // and "550" is the SMTP refusal code.
  const std::vector<cCase> cases = {
      {"server down", {}, [&](cLogParameters &l) { l.SmtpPort = closed.toInt(); }, "onnect"},
      {"server silent", {}, [&](cLogParameters &l) { l.SmtpPort = silent.Port; }, "Timeout"},
      {"AUTH refused", ServerOptions(), [](cLogParameters &l) { l.SmtpPassword = QStringLiteral("wrong"); }, "Login denied"},
      {"recipient refused",
       ServerOptions() + QStringList{QStringLiteral("--refuse"), QStringLiteral("carl@example.org")},
       [](cLogParameters &) {}, "550"},
      {"certificate for another name", ServerOptions(),
       [&](cLogParameters &l) { l.SmtpCertificateFile = other.Cert; }, "certificate"},
      {"certificate not trusted", ServerOptions(), [](cLogParameters &l) { l.SmtpCertificateFile.clear(); },
       "certificate"},
      {"invalid sender", {}, [](cLogParameters &l) { l.SenderAddress = QStringLiteral("pelmar"); }, "not a usable"},
  };
  // Each case starts from these settings, so one case's change cannot reach the next.
  const cLogParameters original = p.LogParameters;
  // Before any failure the log ends with the run's END line, so the appended lines can be found
  // right after the lines read before each case.
  ASSERT_TRUE(DecodeLines(FileBytes(p.LogParameters.CurrentLogFile)).last().startsWith(QStringLiteral("--- END ")));
  int index = 0;
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.name);
    p.LogParameters = original;
    ui.TimedErrors.clear();
    std::unique_ptr<cSmtpServer> server;
    if (!c.serverOptions.isEmpty()) {
      // Each server gets its own directory, numbered by index, so messages from different cases
      // never mix.
      server = std::make_unique<cSmtpServer>(dir.path() + QStringLiteral("/server%1").arg(index++), c.serverOptions);
      ASSERT_GT(server->Port, 0);
      p.LogParameters.SmtpPort = server->Port;
    }
    // The change is applied after the server port is set, so a case can still replace the port,
    // for example with the closed one.
    c.change(p.LogParameters);
    const QStringList before = DecodeLines(FileBytes(p.LogParameters.CurrentLogFile));

    // Three-second time-outs keep the silent-server case short.
    DeliverRunLog(run, 0, {3, 3});

    // Exactly one error window is expected per case.
    ASSERT_EQ(ui.TimedErrors.size(), 1u);
    const cTimedErrorRequest &shown = ui.TimedErrors[0];
    EXPECT_EQ(shown.what, "Error sending ...");
    EXPECT_EQ(shown.file, "E-mail to Anna Berg <anna@example.org>");
    EXPECT_TRUE(shown.failure.contains(QString::fromLatin1(c.failureContains))) << shown.failure.toStdString();
    EXPECT_TRUE(shown.caption.endsWith(QStringLiteral(" - Quindrel Pelmar 6"))) << shown.caption.toStdString();
    const QStringList after = DecodeLines(FileBytes(p.LogParameters.CurrentLogFile));
    // At least the header line and one "  ! " detail line are appended.
    ASSERT_GE(after.size(), before.size() + 2);
    // The earlier lines of the log must stay as they were; the failure lines are only added at the
    // end.
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(after[before.size()], "ERROR sending the log by e-mail to Anna Berg <anna@example.org>:");
    EXPECT_TRUE(after[before.size() + 1].startsWith(QStringLiteral("  ! ")));
    if (server) {
      // Even when only one recipient is refused, the server must have taken no message at all.
      EXPECT_EQ(server->Received(), QStringList());
    }
    EXPECT_EQ(LeftInTemp(), QStringList());
  }
}

// The console has no viewer and no printer: it says so in one line and still mails.
TEST_F(LogMailServerTest, WithoutPresenterViewerAndPrinterAreSkippedWithOneNotice) {
  RunWithoutDelivery();
  p.LogParameters.Viewer1 = p.LogParameters.Printer1 = true;
  p.LogParameters.Email1 = false;
  // No presenter is installed, so the console path handles the viewer and the printer.
  DeliverRunLog(run, 0);
  // Both the viewer and the printer are requested, yet the notice appears only once.
  EXPECT_EQ(ui.CountCalls(QStringLiteral("Notice ")), 1);
  EXPECT_TRUE(ui.Called(QStringLiteral("Notice The log is not shown or printed here")));
}

// A presenter gets the viewer first and the printer last; its print failure is logged.
TEST_F(LogMailServerTest, PresenterShowsThenPrintsAndAPrintFailureIsLogged) {
  // The presenter records its calls in order, maps a printer name by appending " on host", and
  // fails every print with a fixed message.
  struct cRecordingPresenter : cLogPresenter {
    QStringList Calls;
    void ShowLog(const QString &file) override { Calls << QStringLiteral("Show ") + file; }
    QString PrinterFor(const QString &requested) override { return requested + QStringLiteral(" on host"); }
    cLogPrintOutcome PrintLog(const cLogPrintJob &job) override {
      Calls << QStringLiteral("Print %1|%2|%3").arg(job.PrinterName, job.FontName).arg(job.FontSize);
      // The outcome holds the failure flag, the printer name shown in the error, and the message
      // written into the log.
      return {false, QStringLiteral("Office"), QStringLiteral("The printer is out of paper.")};
    }
  } presenter;
  RunWithoutDelivery();
  ui.Presenter = &presenter;
  // Result 2 reads the second set, as the delivery choice test shows, so Viewer2 and Printer2
  // apply.
  p.LogParameters.Viewer2 = p.LogParameters.Printer2 = true;
  p.LogParameters.PrinterName = QStringLiteral("Office");
  p.LogParameters.PrinterFontName = QStringLiteral("Mono");
  p.LogParameters.PrinterFontSize = 11;
  DeliverRunLog(run, 2);
  EXPECT_EQ(presenter.Calls, (QStringList{QStringLiteral("Show ") + p.LogParameters.CurrentLogFile,
                                          QStringLiteral("Print Office|Mono|11")}));
  ASSERT_EQ(ui.TimedErrors.size(), 1u);
  EXPECT_EQ(ui.TimedErrors[0].what, "Error printing");
  EXPECT_EQ(ui.TimedErrors[0].file, "Office");
  const QStringList lines = DecodeLines(FileBytes(p.LogParameters.CurrentLogFile));
  // The last two lines of the log are the print failure header and its detail line.
  EXPECT_EQ(lines.mid(lines.size() - 2),
            (QStringList{QStringLiteral("ERROR printing the log on Office:"), QStringLiteral("  ! The printer is out of paper.")}));
  EXPECT_FALSE(ui.Called(QStringLiteral("Notice")));
  // The information window names the printer the presenter picks for the configured name.
  EXPECT_TRUE(ui.Called(QStringLiteral("InfoOpen Printing log on Office on host")));
}

}  // namespace
}  // namespace pelmar
