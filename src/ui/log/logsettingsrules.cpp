/*
 * Maps the log's e-mail and printer settings to and from the dialogs' values without any widget.
 * From and ApplyTo copy cLogEmailForm field by field in each direction. TextFields lists the
 * string members with their labels in dialog order, and NeedsUnicodeMailQuestion walks that list
 * with the caller's expansion and encoding test.
 */
#include "ui/log/logsettingsrules.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstdlib>

#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

cLogEmailForm cLogEmailForm::From(const cLogParameters &l) {
  cLogEmailForm f;
  f.Subject = l.Subject;
  f.SenderName = l.SenderName;
  f.SenderAddress = l.SenderAddress;
  f.Recipient1Name = l.Recipient1Name;
  f.Recipient1Address = l.Recipient1Address;
  f.Recipient2Name = l.Recipient2Name;
  f.Recipient2Address = l.Recipient2Address;
  f.Recipient3Name = l.Recipient3Name;
  f.Recipient3Address = l.Recipient3Address;
  f.SmtpServer = l.SmtpServer;
  f.SmtpLogin = l.SmtpLogin;
  f.SmtpUserName = l.SmtpUserName;
  f.SmtpPassword = l.SmtpPassword;
  f.SmtpPort = l.SmtpPort;
  f.SmtpTls = l.SmtpTls;
  f.SmtpCertificateFile = l.SmtpCertificateFile;
  return f;
}

void cLogEmailForm::ApplyTo(cLogParameters &l) const {
  l.Subject = Subject;
  l.SenderName = SenderName;
  l.SenderAddress = SenderAddress;
  l.Recipient1Name = Recipient1Name;
  l.Recipient1Address = Recipient1Address;
  l.Recipient2Name = Recipient2Name;
  l.Recipient2Address = Recipient2Address;
  l.Recipient3Name = Recipient3Name;
  l.Recipient3Address = Recipient3Address;
  l.SmtpServer = SmtpServer;
  l.SmtpLogin = SmtpLogin;
  l.SmtpUserName = SmtpUserName;
  l.SmtpPassword = SmtpPassword;
  // Only the write-back clamps the port to 0..65535, e.g. 70000 becomes 65535 and -5 becomes 0;
  // From copies whatever is stored.
  l.SmtpPort = std::clamp(SmtpPort, 0, 65535);
  l.SmtpTls = SmtpTls;
  l.SmtpCertificateFile = SmtpCertificateFile;
}

const std::vector<cLogEmailForm::cTextField> &cLogEmailForm::TextFields() {
  // Built once on the first call and then shared. Login, port and TLS are not strings, so they are
  // absent; Secret marks only the password field.
  static const std::vector<cTextField> fields = {
      {"Subject:", &cLogEmailForm::Subject, false},
      {"Sender name:", &cLogEmailForm::SenderName, false},
      {"Sender address:", &cLogEmailForm::SenderAddress, false},
      {"Recipient 1 name:", &cLogEmailForm::Recipient1Name, false},
      {"Recipient 1 address:", &cLogEmailForm::Recipient1Address, false},
      {"Recipient 2 name:", &cLogEmailForm::Recipient2Name, false},
      {"Recipient 2 address:", &cLogEmailForm::Recipient2Address, false},
      {"Recipient 3 name:", &cLogEmailForm::Recipient3Name, false},
      {"Recipient 3 address:", &cLogEmailForm::Recipient3Address, false},
      {"Server:", &cLogEmailForm::SmtpServer, false},
      {"User name:", &cLogEmailForm::SmtpUserName, false},
      {"Password:", &cLogEmailForm::SmtpPassword, true},
      {"Trusted certificate:", &cLogEmailForm::SmtpCertificateFile, false},
  };
  return fields;
}

bool EvaluateEnabled(const QString &text) { return ContainsVariable(text); }

bool NeedsUnicodeMailQuestion(const cLogEmailForm &form, const std::function<QString(const QString &)> &expand,
                              const std::function<bool(const QString &)> &representable) {
  // Each field is expanded before the test, so a variable's value, not its name, decides; the loop
  // stops at the first field that fails.
  for (const cLogEmailForm::cTextField &field : cLogEmailForm::TextFields())
    if (!representable(expand(form.*field.Member))) return true;
  return false;
}

bool RepresentableInLocale(const QString &text) {
  // The encoded bytes are discarded; only the encoder's error flag after one pass is read.
  QStringEncoder encoder(QStringConverter::System);
  (void)encoder.encode(text);
  return !encoder.hasError();
}

int InitialPrinterRow(const QStringList &printers, const QString &printerName) {
  if (printers.isEmpty()) return -1;
  const qsizetype row = printers.indexOf(printerName);
  // A name missing from the list selects row 0, e.g. {"A","B"} with "C" gives 0 and with "B" gives
  // 1; an empty list gives -1, so nothing is selected.
  return row >= 0 ? int(row) : 0;
}

void ApplyPrinterChoice(cLogParameters &log, const QString &printer, const QString &fontName, int fontSize) {
  // Stores the values as given; marking the settings as modified is left to the caller.
  log.PrinterName = printer;
  log.PrinterFontName = fontName;
  log.PrinterFontSize = fontSize;
}

}  // namespace pelmar
