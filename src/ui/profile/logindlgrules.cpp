/*
 * Builds the text an "Evaluate" button shows for a password field: it names whether the typed text
 * holds variables and gives only the expanded length, never the password itself.
 */
#include "ui/profile/logindlgrules.h"

#include "settings/variables.h"

namespace pelmar {

QString PasswordEvaluationMessage(const QString &text, const QString &expanded) {
  const QString source = ContainsVariable(text) ? QStringLiteral("The password, with its variables replaced,")
                                                : QStringLiteral("The password");
  if (expanded.isEmpty()) return source + QStringLiteral(" is empty.");
  const qsizetype length = expanded.size();
  // The second argument is empty for exactly one character, so a length of 1 reads "1 character"
  // and 8 reads "8 characters".
  return source + QStringLiteral(" evaluates to a text of %1 character%2. It is not shown.")
                      .arg(length)
                      .arg(length == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace pelmar
