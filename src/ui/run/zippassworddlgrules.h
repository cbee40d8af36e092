// The rules of the Zip password dialog (TZipPassword1Dlg), apart from its widgets: its texts,
// when OK and "Evaluate" are enabled. The typed password is never kept here.
#pragma once

#include <QString>

namespace pelmar {

class cZipPasswordDlgRules {
 public:
  // "Password - <profile file name without folder> - Quindrel Pelmar 6".
  static QString Caption(const QString &profileFileName);
  static QString Instructions() { return QStringLiteral("Please enter the password for encryption:"); }
  static QString HelpKeyword() { return QStringLiteral("ZipOptions1"); }
  // OK needs a password; "Evaluate" a text that holds a variable.
  static bool OkEnabled(const QString &typed) { return !typed.isEmpty(); }
  static bool EvaluateEnabled(const QString &typed);
};

}  // namespace pelmar
