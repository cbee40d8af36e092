// The help keywords that the windows of the desktop program pass to the manual (the reports
// carry their own in the report table). The manual has an anchor for each.
#pragma once

#include <QStringList>

namespace pelmar {

inline QStringList WindowHelpKeywords() {
  return {QStringLiteral("Contents"),  QStringLiteral("Introduction"), QStringLiteral("Contact"),
          QStringLiteral("Profile"),   QStringLiteral("Shortcut"),     QStringLiteral("Top12Date"),
          QStringLiteral("Checks"),    QStringLiteral("INF_VIEWERNOTFOUND"), QStringLiteral("PathTooLong"),
          QStringLiteral("Unicode"),   QStringLiteral("Interruption"), QStringLiteral("ViewLog")};
}

}  // namespace pelmar
