#include "log/logdelivery.h"

#include <QFile>
#include <QFileInfo>

#include "engine/run/run.h"
#include "engine/run/runui.h"
#include "engine/reports/showreport.h"
#include "log/logmail.h"
#include "log/logpresenter.h"
#include "platform/appendfile.h"
#include "platform/errorcodes.h"
#include "platform/tempdir.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// The folder that receives the private folder of the mail's copies: the instance's temporary
// directory, else the user's temporary root (both mode 0700).
QString MailWorkFolder(cRun &run) {
  if (run.TempDirs) {
    cResult<QString> dir = run.TempDirs->GetInstanceTempDir(true);
    if (dir.ok()) return dir.value();
  }
  cResult<QString> root = PrepareTempRoot(SystemTempFolder(run.Env));
  return root.ok() ? root.value() : QString();
}

QString Mailbox(const QString &name, const QString &address) {
  return QStringLiteral("%1 <%2>").arg(name, address);
}

void ReportFailure(cRun &run, const QString &what, const QString &file, const QString &heading,
                   const QString &failure) {
  const QString logFile = run.P.LogParameters.CurrentLogFile;
  AppendToLogFile(logFile, DeliveryFailureLines(heading, failure));
  cTimedErrorRequest request;
  request.caption = ProfileCaption(run.P.ProfileFileName);
  request.what = what;
  request.file = file;
  request.failure = failure;
  run.Ui.TimedError(request);
}

// The span of one mail or printout: the diagnostic pace of ShowExtra is off and the front end's
// window is closed to input; both come back when the span ends, however the delivery went.
class cDeliverySpan {
 public:
  explicit cDeliverySpan(cRun &run) : m_run(run), m_showExtra(run.P.ShowExtra) {
    m_run.P.ShowExtra = false;
    m_run.Ui.LogDeliveryBusy(true);
  }
  ~cDeliverySpan() {
    m_run.Ui.LogDeliveryBusy(false);
    m_run.P.ShowExtra = m_showExtra;
  }
  cDeliverySpan(const cDeliverySpan &) = delete;
  cDeliverySpan &operator=(const cDeliverySpan &) = delete;

 private:
  cRun &m_run;
  const bool m_showExtra;
};

void Mail(cRun &run, const cLogMailTimeouts &timeouts) {
  const cDeliverySpan span(run);
  const cLogParameters &log = run.P.LogParameters;
  const cLogParameters expanded =
      ExpandedMailSettings(log, [&run](const QString &text) { return ExpandVariables(text, run.P); });
  const QString firstRecipient = Mailbox(expanded.Recipient1Name, expanded.Recipient1Address);
  run.Ui.InfoOpen(QStringLiteral("Sending log to ") + firstRecipient, false);
  cLogMailJob job;
  job.LogFile = log.CurrentLogFile;
  job.WorkFolder = MailWorkFolder(run);
  job.ConnectTimeoutSeconds = timeouts.ConnectSeconds;
  job.ResponseTimeoutSeconds = timeouts.ResponseSeconds;
  job.Idle = [&run] { run.Ui.ProcessMessages(); };
  const cError sent = job.WorkFolder.isEmpty()
                          ? cError::failed(win::kPathNotFound, {}, QStringLiteral("No temporary folder is available."))
                          : MailLog(expanded, job);
  run.Ui.InfoClose();
  if (!sent) return;
  ReportFailure(run, QStringLiteral("Error sending ..."), QStringLiteral("E-mail to ") + firstRecipient,
                QStringLiteral("ERROR sending the log by e-mail to %1:").arg(firstRecipient), sent.detail);
}

void Print(cRun &run, cLogPresenter &presenter) {
  const cDeliverySpan span(run);
  const cLogParameters &log = run.P.LogParameters;
  cLogPrintJob job;
  job.LogFile = log.CurrentLogFile;
  job.PrinterName = ExpandVariables(log.PrinterName, run.P);
  job.FontName = log.PrinterFontName;
  job.FontSize = log.PrinterFontSize;
  const QString printer = presenter.PrinterFor(job.PrinterName);
  run.Ui.InfoOpen(QStringLiteral("Printing log on ") +
                      (printer.isEmpty() ? QStringLiteral("the default printer") : printer),
                  false);
  const cLogPrintOutcome outcome = presenter.PrintLog(job);
  run.Ui.InfoClose();
  if (outcome.NoPrinter || outcome.Failure.isEmpty()) return;
  ReportFailure(run, QStringLiteral("Error printing"), outcome.PrinterName,
                QStringLiteral("ERROR printing the log on %1:").arg(outcome.PrinterName), outcome.Failure);
}

}  // namespace

cLogDeliveryChoice ChooseLogDelivery(const cLogParameters &log, std::uint8_t result) {
  if (!log.Active) return {};
  if (result == 2) return {log.Viewer2, log.Email2, log.Printer2};
  return {log.Viewer1, log.Email1, log.Printer1};
}

QStringList DeliveryFailureLines(const QString &heading, const QString &failure) {
  QStringList lines{heading};
  QString text = failure;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
    QString clean = line;
    for (QChar &c : clean)
      if (c.unicode() < 0x20) c = u' ';
    lines << QStringLiteral("  ! ") + clean;
  }
  return lines;
}

cError AppendToLogFile(const QString &logFile, const QStringList &lines) {
  if (logFile.isEmpty() || !QFileInfo(logFile).isFile()) return cError::failed(win::kFileNotFound, logFile);
  cAppendFile file;
  if (cError e = file.Open(logFile, cAppendFile::eOpenMode::Append)) return e;
  const QByteArray head = file.Head(2);
  const bool utf16 = head.size() == 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFE;
  QByteArray bytes;
  for (const QString &line : lines) {
    const QString text = line + QStringLiteral("\r\n");
    if (utf16) {
      for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
      }
    } else {
      bytes += text.toUtf8();
    }
  }
  if (cError e = file.Write(bytes)) return e;
  return file.Close();
}

void DeliverRunLog(cRun &run, std::uint8_t result, const cLogMailTimeouts &timeouts) {
  const cLogDeliveryChoice choice = ChooseLogDelivery(run.P.LogParameters, result);
  cLogPresenter *presenter = run.Ui.LogPresenter();
  if (choice.Viewer && presenter) presenter->ShowLog(run.P.LogParameters.CurrentLogFile);
  if (choice.Email) Mail(run, timeouts);
  if (choice.Printer && presenter) Print(run, *presenter);
  if (!presenter && (choice.Viewer || choice.Printer)) {
    const QString what = choice.Viewer && choice.Printer ? QStringLiteral("shown or printed")
                         : choice.Viewer                 ? QStringLiteral("shown")
                                                         : QStringLiteral("printed");
    run.Ui.Notice(QStringLiteral("The log is not %1 here: showing and printing belong to the desktop program.").arg(what));
  }
}

}  // namespace pelmar
