/*
 * Delivers a finished run's log by showing, mailing and printing it as the log settings ask, and
 * records a failed mail or print both with the host and as lines appended to the log file.
 * DeliverRunLog picks the actions through ChooseLogDelivery and runs them in the order viewer,
 * mail, printer. Mail and Print each hold a cDeliverySpan for their whole length, which turns
 * ShowExtra off and marks the host busy, and restores both on every way out. Failures pass through
 * ReportFailure, which appends the heading and "  ! " lines to CurrentLogFile before calling the
 * host's DeliveryFailed.
 */
#include "log/logdelivery.h"

#include <QFile>
#include <QFileInfo>

#include "log/logmail.h"
#include "log/logpresenter.h"
#include "platform/appendfile.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

QString Mailbox(const QString &name, const QString &address) {
  return QStringLiteral("%1 <%2>").arg(name, address);
}

// The lines are appended before the host is told. The append's result is not checked, so
// DeliveryFailed is called whether or not the lines reached the log.
void ReportFailure(cLogDeliveryHost &host, const QString &what, const QString &file, const QString &heading,
                   const QString &failure) {
  AppendToLogFile(host.LogSettings().LogParameters.CurrentLogFile, DeliveryFailureLines(heading, failure));
  host.DeliveryFailed(what, file, failure);
}

// The span of one mail or printout: the diagnostic pace of ShowExtra is off and the front end's
// window is closed to input; both come back when the span ends, however the delivery went.
class cDeliverySpan {
 public:
  // The caller's ShowExtra is saved before it is cleared, so the destructor puts back the value it
  // found rather than true. The destructor undoes the two steps in reverse order.
  explicit cDeliverySpan(cLogDeliveryHost &host) : m_host(host), m_showExtra(host.LogSettings().ShowExtra) {
    m_host.LogSettings().ShowExtra = false;
    m_host.DeliveryBusy(true);
  }
  ~cDeliverySpan() {
    m_host.DeliveryBusy(false);
    m_host.LogSettings().ShowExtra = m_showExtra;
  }
  cDeliverySpan(const cDeliverySpan &) = delete;
  cDeliverySpan &operator=(const cDeliverySpan &) = delete;

 private:
  cLogDeliveryHost &m_host;
  const bool m_showExtra;
};

void Mail(cLogDeliveryHost &host, const cLogMailTimeouts &timeouts) {
  // Constructed first, so it is destroyed last, after both the early return on success and the
  // failure report.
  const cDeliverySpan span(host);
  const cParameters &p = host.LogSettings();
  const cLogParameters &log = p.LogParameters;
  // Only the mail settings are expanded; CurrentLogFile is read from the unexpanded settings.
  const cLogParameters expanded =
      ExpandedMailSettings(log, [&p](const QString &text) { return ExpandVariables(text, p); });
  const QString firstRecipient = Mailbox(expanded.Recipient1Name, expanded.Recipient1Address);
  host.DeliveryInfo(QStringLiteral("Sending log to ") + firstRecipient);
  cLogMailJob job;
  job.LogFile = log.CurrentLogFile;
  job.WorkFolder = host.MailWorkFolder();
  job.ConnectTimeoutSeconds = timeouts.ConnectSeconds;
  job.ResponseTimeoutSeconds = timeouts.ResponseSeconds;
  job.Idle = [&host] { host.DeliveryIdle(); };
  // Without a work folder no mail is tried; a path-not-found error with a fixed text takes its
  // place and is reported like any mail failure.
  const cError sent = job.WorkFolder.isEmpty()
                          ? cError::failed(win::kPathNotFound, {}, QStringLiteral("No temporary folder is available."))
                          : MailLog(expanded, job);
  // The info text is cleared before any failure report, so it does not stay shown over it.
  host.DeliveryInfo({});
  // A cError converts to true only when it holds an error, so a successful send returns here and
  // nothing is written to the log.
  if (!sent) return;
  ReportFailure(host, QStringLiteral("Error sending ..."), QStringLiteral("E-mail to ") + firstRecipient,
                QStringLiteral("ERROR sending the log by e-mail to %1:").arg(firstRecipient), sent.detail);
}

void Print(cLogDeliveryHost &host, cLogPresenter &presenter) {
  const cDeliverySpan span(host);
  const cParameters &p = host.LogSettings();
  const cLogParameters &log = p.LogParameters;
  cLogPrintJob job;
  job.LogFile = log.CurrentLogFile;
  job.PrinterName = ExpandVariables(log.PrinterName, p);
  job.FontName = log.PrinterFontName;
  job.FontSize = log.PrinterFontSize;
  // The presenter resolves the expanded name; an empty answer means the default printer, which is
  // only used for the info line.
  const QString printer = presenter.PrinterFor(job.PrinterName);
  host.DeliveryInfo(QStringLiteral("Printing log on ") +
                    (printer.isEmpty() ? QStringLiteral("the default printer") : printer));
  const cLogPrintOutcome outcome = presenter.PrintLog(job);
  host.DeliveryInfo({});
  // A missing printer is neither reported nor logged; an empty Failure means the printout went
  // through.
  if (outcome.NoPrinter || outcome.Failure.isEmpty()) return;
  ReportFailure(host, QStringLiteral("Error printing"), outcome.PrinterName,
                QStringLiteral("ERROR printing the log on %1:").arg(outcome.PrinterName), outcome.Failure);
}

}  // namespace

cLogDeliveryChoice ChooseLogDelivery(const cLogParameters &log, std::uint8_t result) {
  if (!log.Active) return {};
  // Only result 2 selects the second set; any other value, including 0 and 1, falls through to the
  // first.
  if (result == 2) return {log.Viewer2, log.Email2, log.Printer2};
  return {log.Viewer1, log.Email1, log.Printer1};
}

QStringList DeliveryFailureLines(const QString &heading, const QString &failure) {
  QStringList lines{heading};
  QString text = failure;
  // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes the three lines "a", "b", "c". Empty
  // lines are dropped by SkipEmptyParts.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
    QString clean = line;
    // Tabs and other characters below U+0020 become blanks, so a failure text cannot break a log
    // line or its columns.
    for (QChar &c : clean)
      if (c.unicode() < 0x20) c = u' ';
    lines << QStringLiteral("  ! ") + clean;
  }
  return lines;
}

cError AppendToLogFile(const QString &logFile, const QStringList &lines) {
  // Checked first so that opening for append does not create a missing log.
  if (logFile.isEmpty() || !QFileInfo(logFile).isFile()) return cError::failed(win::kFileNotFound, logFile);
  cAppendFile file;
  if (cError e = file.Open(logFile, cAppendFile::eOpenMode::Append)) return e;
  const QByteArray head = file.Head(2);
  // A log shorter than two bytes, or one without FF FE, is written as UTF-8.
  const bool utf16 = head.size() == 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFE;
  QByteArray bytes;
  for (const QString &line : lines) {
    const QString text = line + QStringLiteral("\r\n");
    if (utf16) {
      for (QChar c : text) {
        // Low byte, then high byte of each UTF-16 code unit: 'A' (0x0041) becomes 41 00. A
        // surrogate pair is written as its two units.
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
      }
    } else {
      bytes += text.toUtf8();
    }
  }
  if (cError e = file.Write(bytes)) return e;
  // The result of Close is returned, so a failure while closing reaches the caller.
  return file.Close();
}

void DeliverRunLog(cLogDeliveryHost &host, std::uint8_t result, const cLogMailTimeouts &timeouts) {
  const cLogParameters &log = host.LogSettings().LogParameters;
  const cLogDeliveryChoice choice = ChooseLogDelivery(log, result);
  cLogPresenter *presenter = host.DeliveryPresenter();
  if (choice.Viewer && presenter) presenter->ShowLog(log.CurrentLogFile);
  if (choice.Email) Mail(host, timeouts);
  if (choice.Printer && presenter) Print(host, *presenter);
  // One notice covers both skipped actions; e-mail does not need a presenter and is never skipped
  // here.
  if (!presenter && (choice.Viewer || choice.Printer)) {
    const QString what = choice.Viewer && choice.Printer ? QStringLiteral("shown or printed")
                         : choice.Viewer                 ? QStringLiteral("shown")
                                                         : QStringLiteral("printed");
    host.DeliveryNotice(QStringLiteral("The log is not %1 here: showing and printing belong to the desktop program.").arg(what));
  }
}

}  // namespace pelmar
