// The rules of the two log settings dialogs, "Log: E-Mail" (TLogEmailDlg) and "Log: Printer"
// (TLogPrinterDlg), without any window: what the fields hold, what is enabled, what OK checks
// and writes back.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pelmar {

struct cLogParameters;

// The values of the e-mail dialog.
struct cLogEmailForm {
  QString Subject;
  QString SenderName, SenderAddress;
  QString Recipient1Name, Recipient1Address;
  QString Recipient2Name, Recipient2Address;
  QString Recipient3Name, Recipient3Address;
  QString SmtpServer;
  bool SmtpLogin = false;
  QString SmtpUserName, SmtpPassword;
  int SmtpPort = 587;
  bool SmtpTls = true;
  QString SmtpCertificateFile;

  static cLogEmailForm From(const cLogParameters &log);
  // Writes the values back; the TLS method is left as it is (every method means TLS 1.2 or later).
  void ApplyTo(cLogParameters &log) const;

  // The text fields in the order of the dialog: their labels and members.
  struct cTextField {
    const char *Label;
    QString cLogEmailForm::*Member;
    bool Secret;
  };
  static const std::vector<cTextField> &TextFields();

  // User name and password are editable only with the login box ticked.
  bool LoginFieldsEnabled() const { return SmtpLogin; }
};

// The "Evaluate" button of a text field is enabled while its text holds a variable.
bool EvaluateEnabled(const QString &text);

// True when OK must ask UNICODEMAIL: a text field, with its variables expanded by `expand`,
// cannot be written in the code page of the mail (`representable` false).
bool NeedsUnicodeMailQuestion(const cLogEmailForm &form, const std::function<QString(const QString &)> &expand,
                              const std::function<bool(const QString &)> &representable);

// True when the text can be written in the locale's code set (always so with UTF-8).
bool RepresentableInLocale(const QString &text);

// The printer dialog: the row of the printer list that is selected at opening (PrinterName, or
// the first printer when it is not in the list; -1 for an empty list).
int InitialPrinterRow(const QStringList &printers, const QString &printerName);

// What OK of the printer dialog writes: the chosen printer ("" when the list is empty), the
// font's name and size; and the settings are marked as modified by the caller.
void ApplyPrinterChoice(cLogParameters &log, const QString &printer, const QString &fontName, int fontSize);

}  // namespace pelmar
