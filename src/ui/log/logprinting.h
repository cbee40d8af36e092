// Printing a log through Qt's print support: the text as plain text in one font, as one
// document named after the log's file name. Without any installed printer the printout goes to
// a PDF file beside the log (the log's name + ".pdf"), so it is not lost.
#pragma once

#include <QFont>
#include <QString>

#include "log/logpresenter.h"

class QPrinter;

namespace pelmar {

// The printers the system offers (their names); empty when none is installed.
QStringList InstalledPrinterNames();

// Prints `text` on `printer` in `font` as the document `title`. Returns the failure's text, or
// empty when the document was printed.
QString PrintPlainText(QPrinter &printer, const QString &text, const QFont &font, const QString &title);

// The printer PrintLogFile uses for `requested`: that printer when it is installed, else the
// default printer, else the first one; without any printer the PDF file beside `logFile`.
QString PrinterForLog(const QString &requested, const QString &logFile);

// The log e-mail's counterpart: prints the log file of the job on the printer named in the job
// (an unknown or empty name: the default printer, else the first one), or, when the system has
// no printer, into "<log>.pdf" beside the log. The outcome names the printer (or the PDF file)
// and the failure's text; a log that cannot be read is a failure.
cLogPrintOutcome PrintLogFile(const cLogPrintJob &job);

}  // namespace pelmar
