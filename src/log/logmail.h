// MailLog: the log of a finished run sent by e-mail. The message goes from the sender to
// recipient 1 and to recipients 2 and 3 when their addresses are set; its body is "see
// attachment", an empty line and the summary block of the last run as the log holds it; the
// log itself travels packed in a Zip archive.
//
// The copy of the log and the archive are made in a private folder (mode 0700) inside
// `workFolder` and removed before MailLog returns, whether the mail was sent or not.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "log/mimemessage.h"
#include "log/smtpclient.h"
#include "platform/result.h"

namespace pelmar {

struct cLogParameters;

// The mail settings of `settings` with every text (all but the port) expanded by `expand`.
cLogParameters ExpandedMailSettings(const cLogParameters &settings, const std::function<QString(const QString &)> &expand);

// The lines of the summary block of the last run in `logLines`: "Summary:" and the counter
// lines after it ("%40s: %10s"), taken from the last run block (the last BEGIN line on); empty
// when that block has no summary.
QStringList LastRunSummary(const QStringList &logLines);
// The same block of the log file `logFile`, read a piece at a time (settings/textlinestream.h),
// so that a log of any length is never held whole.
cResult<QStringList> LastRunSummaryOfLog(const QString &logFile);

// The file name the log is attached under (before ".zip"): the log's name without folder; when
// `representable` says the name cannot be written in the code page of the mail, the characters
// above U+00FF are removed, and when nothing is left before the extension the name becomes
// "PelmarLog" + extension.
QString AttachmentBaseName(const QString &logFile, const std::function<bool(const QString &)> &representable);

// The message (without the attachment) that carries the log: sender, recipients (2 and 3 only
// with an address), subject and body.
cMailMessage LogMailMessage(const cLogParameters &expanded, const QStringList &summary);

// The SMTP settings of the log parameters (expanded).
cSmtpSettings LogSmtpSettings(const cLogParameters &expanded);

// What a mail of the log needs besides the settings.
struct cLogMailJob {
  QString LogFile;
  QString WorkFolder;  // the folder that receives the private folder of the copies
  int ConnectTimeoutSeconds = 30;
  int ResponseTimeoutSeconds = 60;
  std::function<void()> Idle;  // called while waiting for the server
};

// Sends the log. `expanded` are the settings after ExpandedMailSettings. Returns no error when
// the server took the message; otherwise an error whose detail is the failure's text ("Error
// zipping: ..." when the archive could not be made, an invalid address, the server's refusal).
cError MailLog(const cLogParameters &expanded, const cLogMailJob &job);

}  // namespace pelmar
