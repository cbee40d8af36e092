// The help keywords that the windows of the desktop program pass to the manual (the reports
// carry their own in the report table). The manual has an anchor for each.
#pragma once

#include <QStringList>

namespace pelmar {

inline QStringList WindowHelpKeywords() {
  return {QStringLiteral("Contents"),  QStringLiteral("Introduction"), QStringLiteral("Contact"),
          QStringLiteral("Profile"),   QStringLiteral("Shortcut"),     QStringLiteral("Top12Date"),
          QStringLiteral("Checks"),    QStringLiteral("INF_VIEWERNOTFOUND"), QStringLiteral("Events"),
          QStringLiteral("FTPOptions"), QStringLiteral("Source"),   QStringLiteral("Destination"),
          QStringLiteral("Login"),
          // the options dialog's tabs and sections, and the preview, log and program options
          QStringLiteral("Scope"), QStringLiteral("Directories"), QStringLiteral("AgeSize"), QStringLiteral("Orphans"),
          QStringLiteral("Sorting"), QStringLiteral("Problems"), QStringLiteral("Automation"),
          QStringLiteral("Logins"), QStringLiteral("BeforeAfter"), QStringLiteral("Misc"), QStringLiteral("DirOptions"),
          QStringLiteral("ZipOptions1"), QStringLiteral("Preview"), QStringLiteral("Log"),
          QStringLiteral("ProgramOptions"), QStringLiteral("BatchOptions"), QStringLiteral("BatchProfiles"),
          QStringLiteral("List"), QStringLiteral("Hardcopy"),
          QStringLiteral("PathTooLong"), QStringLiteral("Unicode"), QStringLiteral("Interruption"), QStringLiteral("ViewLog"),
          // the Top 12 window, the tip window and the topics its tips lead to
          QStringLiteral("Top12"), QStringLiteral("Tips"), QStringLiteral("QuickStart"), QStringLiteral("Learn"),
          QStringLiteral("Examples"), QStringLiteral("CD"), QStringLiteral("ContextMenu"), QStringLiteral("Programm"),
          QStringLiteral("Snapshot"), QStringLiteral("Automate"), QStringLiteral("Scheduler"), QStringLiteral("Mute"),
          QStringLiteral("Variables"), QStringLiteral("Compression"), QStringLiteral("Encryption"),
          QStringLiteral("CommandLine"), QStringLiteral("FAQ")};
}

}  // namespace pelmar
