/*
 * Builds the password dialog's caption from the profile's file name without its folder, and
 * enables Evaluate only when the typed text holds a variable.
 */
#include "ui/run/zippassworddlgrules.h"

#include <QFileInfo>

#include "engine/reports/showreport.h"
#include "settings/variables.h"

namespace pelmar {

QString cZipPasswordDlgRules::Caption(const QString &profileFileName) {
  return QStringLiteral("Password - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

bool cZipPasswordDlgRules::EvaluateEnabled(const QString &typed) { return ContainsVariable(typed); }

}  // namespace pelmar
