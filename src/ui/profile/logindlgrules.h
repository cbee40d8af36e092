// The rules of the login dialog (TPasswordDlg) without any window: what its "Evaluate" buttons
// show and what OK hands back.
#pragma once

#include <QString>

namespace pelmar {

// The evaluation message of a password field. It never shows the password, neither the typed
// text nor its expansion: it tells whether the text holds variables and how many characters
// the expansion has ("The password evaluates to a text of 8 characters." / "... is empty.").
QString PasswordEvaluationMessage(const QString &text, const QString &expanded);

// What the dialog hands back on OK: both values expanded.
struct cLoginValues {
  QString UserName;
  QString Password;
};

}  // namespace pelmar
