/*
 * Turns a log or any text into one printed QTextDocument. PrintLogFile reads the log, builds a
 * monospace font and lets PrinterForLog pick an installed printer or a PDF path. It then hands the
 * lines, joined with '\n', to PrintPlainText, which the viewer's Print button also calls after its
 * print dialog.
 */
#include "ui/log/logprinting.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "platform/safefile.h"
#include "settings/textcodec.h"

namespace pelmar {

QStringList InstalledPrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString PrintPlainText(QPrinter &printer, const QString &text, const QFont &font, const QString &title) {
  printer.setDocName(title);
  // The title is set first so it names the job; an invalid printer is reported by name and nothing
  // is printed.
  if (!printer.isValid()) return QStringLiteral("The printer %1 is not available.").arg(printer.printerName());
  QTextDocument document;
  document.setDefaultFont(font);
  document.setPlainText(text);
  document.print(&printer);
  // QTextDocument::print returns no result, so the printer's state afterwards is the only sign
  // that the job was refused.
  if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    return QStringLiteral("The printer %1 refused the document.").arg(printer.printerName());
  return {};
}

QString PrinterForLog(const QString &requested, const QString &logFile) {
  const QStringList printers = InstalledPrinterNames();
  // With no printer the result is a file path: the log's full name plus ".pdf", e.g. /logs/run.log
  // becomes /logs/run.log.pdf.
  if (printers.isEmpty()) return logFile + QStringLiteral(".pdf");
  QPrinterInfo info = QPrinterInfo::printerInfo(requested);
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) info = QPrinterInfo::printerInfo(printers.first());
  return info.printerName();
}

cLogPrintOutcome PrintLogFile(const cLogPrintJob &job) {
  cLogPrintOutcome outcome;
  const QString title = QFileInfo(job.LogFile).fileName();
  QFont font(job.FontName);
  // A size of zero or less falls back to 9 points; the monospace hint picks a fixed-pitch face
  // when FontName is empty or not installed.
  font.setPointSize(job.FontSize > 0 ? job.FontSize : 9);
  font.setStyleHint(QFont::Monospace);

  QPrinter printer(QPrinter::HighResolution);
  const QStringList printers = InstalledPrinterNames();
  outcome.PrinterName = PrinterForLog(job.PrinterName, job.LogFile);
  if (printers.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outcome.PrinterName);
  } else {
    printer.setPrinterName(outcome.PrinterName);
  }

  cResult<QStringList> lines = ReadTextFile(job.LogFile);
  if (!lines.ok()) {
    outcome.Failure = QStringLiteral("The log %1 cannot be read.").arg(job.LogFile);
    return outcome;
  }
  outcome.Failure = PrintPlainText(printer, lines.value().join(u'\n'), font, title);
  // PDF output reports no printer error, so a file that is empty or absent counts as a failure
  // (QFileInfo gives size 0 for both).
  if (outcome.Failure.isEmpty() && printers.isEmpty() && QFileInfo(outcome.PrinterName).size() == 0)
    outcome.Failure = QStringLiteral("The PDF file %1 could not be written.").arg(outcome.PrinterName);
  return outcome;
}

}  // namespace pelmar
