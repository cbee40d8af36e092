/*
 * Mails the run log. The work follows one path: check the addresses, copy the log into a private
 * temporary folder, and read the last run's summary from that copy. The copy is then zipped and
 * sent over SMTP as the only attachment. LogMailMessage builds the message from the settings and
 * the summary, and LogSmtpSettings builds the connection. cLastRunSummary reads the log line by
 * line and keeps only the summary block of the last run, which goes into the body below a fixed
 * first line. The failures built in this file carry the general failure code, with a text for the
 * user.
 */
#include "log/logmail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "log/logzip.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "settings/textlinestream.h"

namespace pelmar {
namespace {

// All failures made here share win::kGenFailure; only the detail text tells them apart.
cError Failure(const QString &text) { return cError::failed(win::kGenFailure, {}, text); }

cError ZippingFailure(const QString &detail) { return Failure(QStringLiteral("Error zipping:\r\n") + detail); }

cError UnreadableLog(const QString &logFile, const QString &detail) {
  return Failure(QStringLiteral("The log %1 cannot be read: %2").arg(logFile, detail));
}

// A counter line has its label padded to 40 characters, then ": " at positions 40 and 41, e.g.
// "Files copied" padded to 40 plus ": 12". A line of 41 characters or fewer, or one whose first 40
// characters are blank, is not a row.
bool IsSummaryRow(QStringView line) {
  return line.size() >= 42 && line.at(40) == u':' && line.at(41) == u' ' && !line.left(40).trimmed().isEmpty();
}

// The summary block of the last run, from the log's lines taken in order: a BEGIN line starts
// over, each "Summary:" starts a new block, and the counter lines right after it join it.
class cLastRunSummary {
 public:
  // Trace: a BEGIN line, "Summary:", two rows and then a file line give a block of three lines. A
  // later BEGIN with no summary empties the block again, so an older run's summary is never
  // reported for the last run. A second "Summary:" in one run replaces the first.
  void Take(QStringView line) {
    if (line.startsWith(QLatin1String("--- BEGIN --- "))) {
      m_block.clear();
      m_collecting = false;
    } else if (line == QLatin1String("Summary:")) {
      m_block = QStringList{line.toString()};
      m_collecting = true;
    } else if (m_collecting && IsSummaryRow(line)) {
      m_block << line.toString();
    } else {
      // A line that is not a row ends the block but keeps it, so a later row-shaped line does not
      // join it.
      m_collecting = false;
    }
  }
  const QStringList &Block() const { return m_block; }

 private:
  QStringList m_block;  // empty while the run has no summary
  bool m_collecting = false;
};

// Returns an empty cError when the address passes; `role` only words the message.
cError CheckedAddress(const QString &address, const QString &role) {
  if (IsUsableMailAddress(address)) return {};
  return Failure(QStringLiteral("The %1 address \"%2\" is not a usable e-mail address.").arg(role, address));
}

}  // namespace

// Works on a copy: only the listed text fields go through `expand`, and the port, the TLS choices
// and the login switch keep their values.
cLogParameters ExpandedMailSettings(const cLogParameters &settings, const std::function<QString(const QString &)> &expand) {
  cLogParameters e = settings;
  for (QString *text : {&e.SenderName, &e.SenderAddress, &e.Recipient1Name, &e.Recipient1Address, &e.Recipient2Name,
                        &e.Recipient2Address, &e.Recipient3Name, &e.Recipient3Address, &e.Subject, &e.SmtpServer,
                        &e.SmtpUserName, &e.SmtpPassword, &e.SmtpCertificateFile})
    *text = expand(*text);
  return e;
}

// The same scan as LastRunSummaryOfLog, over lines already in memory; an empty list gives an empty
// block.
QStringList LastRunSummary(const QStringList &logLines) {
  cLastRunSummary summary;
  for (const QString &line : logLines) summary.Take(line);
  return summary.Block();
}

// Streams the file rather than loading it whole. A read failure is returned as ForEachTextLine
// gave it, while a log with no summary gives an empty list.
cResult<QStringList> LastRunSummaryOfLog(const QString &logFile) {
  cLastRunSummary summary;
  if (cError e = ForEachTextLine(logFile, [&summary](QStringView line) { summary.Take(line); })) return e;
  return summary.Block();
}

// When `representable` refuses the name, characters above U+00FF are dropped. For example,
// "€€.log" keeps ".log", its stem is empty, and the result is "PelmarLog.log"; a name with no dot
// and nothing kept gives "PelmarLog".
QString AttachmentBaseName(const QString &logFile, const std::function<bool(const QString &)> &representable) {
  QString name = QFileInfo(logFile).fileName();
  if (representable(name)) return name;
  QString kept;
  for (QChar c : name)
    if (c.unicode() <= 0xFF) kept += c;
  const qsizetype dot = kept.lastIndexOf(u'.');
  const QString extension = dot >= 0 ? kept.mid(dot) : QString();
  const QString stem = dot >= 0 ? kept.left(dot) : kept;
  if (stem.isEmpty()) return QStringLiteral("PelmarLog") + extension;
  return kept;
}

// Recipient 1 is always added, even with an empty address; recipients 2 and 3 only when their
// address is set. The body is "see attachment", an empty line and the summary lines, joined with
// CRLF.
cMailMessage LogMailMessage(const cLogParameters &e, const QStringList &summary) {
  cMailMessage message;
  message.From = {e.SenderName, e.SenderAddress};
  message.To << cMailAddress{e.Recipient1Name, e.Recipient1Address};
  if (!e.Recipient2Address.isEmpty()) message.To << cMailAddress{e.Recipient2Name, e.Recipient2Address};
  if (!e.Recipient3Address.isEmpty()) message.To << cMailAddress{e.Recipient3Name, e.Recipient3Address};
  message.Subject = e.Subject;
  message.Body = (QStringList{QStringLiteral("see attachment"), QString()} + summary).join(QStringLiteral("\r\n"));
  return message;
}

cSmtpSettings LogSmtpSettings(const cLogParameters &e) {
  cSmtpSettings s;
  s.Host = e.SmtpServer;
  s.Port = e.SmtpPort;
  s.Tls = e.SmtpTls;
  // Implicit TLS follows from the port alone, not from a setting of its own.
  s.ImplicitTls = e.SmtpPort == kImplicitTlsPort;
  s.TlsMethod = e.SmtpTlsMethod;
  s.Login = e.SmtpLogin;
  s.UserName = e.SmtpUserName;
  s.Password = e.SmtpPassword;
  s.CaFile = e.SmtpCertificateFile;
  return s;
}

cError MailLog(const cLogParameters &expanded, const cLogMailJob &job) {
  // This draft, built without a summary, serves only to check the addresses, so a bad address
  // fails before the log is opened or any file is written.
  const cMailMessage draft = LogMailMessage(expanded, {});
  if (cError e = CheckedAddress(draft.From.Address, QStringLiteral("sender's"))) return e;
  for (const cMailAddress &to : draft.To)
    if (cError e = CheckedAddress(to.Address, QStringLiteral("recipient's"))) return e;

  QFile log(job.LogFile);
  if (!log.open(QIODevice::ReadOnly))
    return UnreadableLog(job.LogFile, log.errorString());

  // The copies live in a folder of their own that is removed with this object on every way out.
  QDir().mkpath(job.WorkFolder);
  QTemporaryDir work(QDir(job.WorkFolder).filePath(QStringLiteral("Mail-XXXXXX")));
  if (!work.isValid()) return Failure(QStringLiteral("No folder for the copy of the log: %1").arg(work.errorString()));
  // Every name passes the check of the code page (the locale's code set is UTF-8).
  const QString name = AttachmentBaseName(job.LogFile, [](const QString &) { return true; });
  const QString copy = work.filePath(name);
  const QString archive = work.filePath(name + QStringLiteral(".zip"));
  // The log is copied a block at a time (it may be hundreds of megabytes), and what the mail
  // says of the run is read from the copy it carries.
  QFile copyFile(copy);
  if (!copyFile.open(QIODevice::WriteOnly)) return ZippingFailure(copyFile.errorString());
  // One block of 1 << 20 bytes (1 MiB), left uninitialized because each read fills the part that
  // is written out.
  QByteArray block(1 << 20, Qt::Uninitialized);
  for (;;) {
    // read gives -1 on an error and 0 at the end; a write that reports fewer bytes than `got`
    // counts as a failure.
    const qint64 got = log.read(block.data(), block.size());
    if (got < 0)
      return UnreadableLog(job.LogFile, log.errorString());
    if (got == 0) break;
    if (copyFile.write(block.constData(), got) != got)
      return ZippingFailure(copyFile.errorString());
  }
  log.close();
  // Flushed and closed before LastRunSummaryOfLog opens the copy by name, so the summary is read
  // from the complete file.
  if (!copyFile.flush()) return ZippingFailure(copyFile.errorString());
  copyFile.close();
  const cResult<QStringList> summary = LastRunSummaryOfLog(copy);
  if (!summary) return UnreadableLog(job.LogFile, summary.error().detail);
  cMailMessage message = LogMailMessage(expanded, *summary);
  if (cError zipped = ZipOneFile(copy, name, archive)) return ZippingFailure(zipped.detail);
  QFile archiveFile(archive);
  if (!archiveFile.open(QIODevice::ReadOnly)) return ZippingFailure(archiveFile.errorString());
  // The whole archive is read into memory; the mail carries only the zip, not the plain copy.
  message.Attachments << cMailAttachment{name + QStringLiteral(".zip"), archiveFile.readAll(), "application/zip"};
  archiveFile.close();

  cSmtpEnvelope envelope;
  envelope.From = message.From.Address;
  for (const cMailAddress &to : message.To) envelope.Recipients << to.Address;
  // The date, the boundary and the message ID are made fresh for each mail.
  envelope.Message = BuildMimeMessage(message, QDateTime::currentDateTime(), NewMimeBoundary(),
                                      NewMessageId(message.From.Address));
  cSmtpSettings smtp = LogSmtpSettings(expanded);
  smtp.ConnectTimeoutSeconds = job.ConnectTimeoutSeconds;
  smtp.ResponseTimeoutSeconds = job.ResponseTimeoutSeconds;
  cError sent = SendMail(smtp, envelope, job.Idle);
  // A refusal that SendMail reports without any text still gets one, so the failure passed back
  // carries a message.
  if (sent && sent.detail.isEmpty()) sent.detail = QStringLiteral("The server did not take the message.");
  return sent;
}

}  // namespace pelmar
