#include "log/logmail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "log/logzip.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

cError Failure(const QString &text) { return cError::failed(win::kGenFailure, {}, text); }

bool IsSummaryRow(const QString &line) {
  return line.size() >= 42 && line.at(40) == u':' && line.at(41) == u' ' && !line.left(40).trimmed().isEmpty();
}

cError CheckedAddress(const QString &address, const QString &role) {
  if (IsUsableMailAddress(address)) return {};
  return Failure(QStringLiteral("The %1 address \"%2\" is not a usable e-mail address.").arg(role, address));
}

}  // namespace

cLogParameters ExpandedMailSettings(const cLogParameters &settings, const std::function<QString(const QString &)> &expand) {
  cLogParameters e = settings;
  for (QString *text : {&e.SenderName, &e.SenderAddress, &e.Recipient1Name, &e.Recipient1Address, &e.Recipient2Name,
                        &e.Recipient2Address, &e.Recipient3Name, &e.Recipient3Address, &e.Subject, &e.SmtpServer,
                        &e.SmtpUserName, &e.SmtpPassword, &e.SmtpCertificateFile})
    *text = expand(*text);
  return e;
}

QStringList LastRunSummary(const QStringList &logLines) {
  qsizetype begin = 0;
  for (qsizetype i = logLines.size() - 1; i >= 0; --i)
    if (logLines.at(i).startsWith(QLatin1String("--- BEGIN --- "))) {
      begin = i;
      break;
    }
  qsizetype summary = -1;
  for (qsizetype i = begin; i < logLines.size(); ++i)
    if (logLines.at(i) == QLatin1String("Summary:")) summary = i;
  if (summary < 0) return {};
  QStringList block{logLines.at(summary)};
  for (qsizetype i = summary + 1; i < logLines.size() && IsSummaryRow(logLines.at(i)); ++i) block << logLines.at(i);
  return block;
}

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
  s.ImplicitTls = e.SmtpPort == kImplicitTlsPort;
  s.TlsMethod = e.SmtpTlsMethod;
  s.Login = e.SmtpLogin;
  s.UserName = e.SmtpUserName;
  s.Password = e.SmtpPassword;
  s.CaFile = e.SmtpCertificateFile;
  return s;
}

cError MailLog(const cLogParameters &expanded, const cLogMailJob &job) {
  const cMailMessage draft = LogMailMessage(expanded, {});
  if (cError e = CheckedAddress(draft.From.Address, QStringLiteral("sender's"))) return e;
  for (const cMailAddress &to : draft.To)
    if (cError e = CheckedAddress(to.Address, QStringLiteral("recipient's"))) return e;

  QFile log(job.LogFile);
  if (!log.open(QIODevice::ReadOnly))
    return Failure(QStringLiteral("The log %1 cannot be read: %2").arg(job.LogFile, log.errorString()));
  const QByteArray logBytes = log.readAll();
  log.close();
  cMailMessage message = LogMailMessage(expanded, LastRunSummary(DecodeLines(logBytes)));

  // The copies live in a folder of their own that is removed with this object on every way out.
  QDir().mkpath(job.WorkFolder);
  QTemporaryDir work(QDir(job.WorkFolder).filePath(QStringLiteral("Mail-XXXXXX")));
  if (!work.isValid()) return Failure(QStringLiteral("No folder for the copy of the log: %1").arg(work.errorString()));
  // Every name passes the check of the code page (the locale's code set is UTF-8).
  const QString name = AttachmentBaseName(job.LogFile, [](const QString &) { return true; });
  const QString copy = work.filePath(name);
  const QString archive = work.filePath(name + QStringLiteral(".zip"));
  QFile copyFile(copy);
  if (!copyFile.open(QIODevice::WriteOnly) || copyFile.write(logBytes) != logBytes.size() || !copyFile.flush())
    return Failure(QStringLiteral("Error zipping:\r\n") + copyFile.errorString());
  copyFile.close();
  if (cError zipped = ZipOneFile(copy, name, archive)) return Failure(QStringLiteral("Error zipping:\r\n") + zipped.detail);
  QFile archiveFile(archive);
  if (!archiveFile.open(QIODevice::ReadOnly)) return Failure(QStringLiteral("Error zipping:\r\n") + archiveFile.errorString());
  message.Attachments << cMailAttachment{name + QStringLiteral(".zip"), archiveFile.readAll(), "application/zip"};
  archiveFile.close();

  cSmtpEnvelope envelope;
  envelope.From = message.From.Address;
  for (const cMailAddress &to : message.To) envelope.Recipients << to.Address;
  envelope.Message = BuildMimeMessage(message, QDateTime::currentDateTime(), NewMimeBoundary(),
                                      NewMessageId(message.From.Address));
  cSmtpSettings smtp = LogSmtpSettings(expanded);
  smtp.ConnectTimeoutSeconds = job.ConnectTimeoutSeconds;
  smtp.ResponseTimeoutSeconds = job.ResponseTimeoutSeconds;
  cError sent = SendMail(smtp, envelope, job.Idle);
  if (sent && sent.detail.isEmpty()) sent.detail = QStringLiteral("The server did not take the message.");
  return sent;
}

}  // namespace pelmar
