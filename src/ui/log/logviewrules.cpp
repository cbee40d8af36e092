/*
 * Implements the viewer's searches over the log as a plain list of lines. FindLogLine scans in one
 * direction from a start line. SearchLog runs it from the line next to the caret; on a miss it
 * asks the caller's wrap callback, and on a yes it rescans the whole list from the far end. The
 * messages break lines with '\r', which the dialog turns into '\n'. The file also builds the
 * viewer program's arguments and the window caption.
 */
#include "ui/log/logviewrules.h"

#include <QFileInfo>
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "platform/process.h"
#include "settings/variables.h"

namespace pelmar {

// The entries of the editable search list, loaded into the combo box in this order.
const QStringList kLogSearchChoices = {
    QStringLiteral("File copied forward"),
    QStringLiteral("File copied backward"),
    QStringLiteral("File skipped"),
    QStringLiteral("File deleted"),
    QStringLiteral("Directory created"),
    QStringLiteral("Directory deleted"),
    QStringLiteral("File compared"),
    QStringLiteral("Date-time stamps transferred forward"),
    QStringLiteral("Properties transferred forward"),
    QStringLiteral("Properties transferred backward"),
    QStringLiteral("Attributes transferred forward"),
    QStringLiteral("Error not confirmed"),
    QStringLiteral("Automatically retrying"),
    QStringLiteral("kB/sec"),
};

int FindLogLine(const QStringList &lines, const QString &text, int from, eLogSearchDirection direction) {
  if (text.isEmpty()) return -1;
  const int count = int(lines.size());
  if (direction == eLogSearchDirection::Forward) {
    // Start lines outside the list are clamped: going forward, a negative from starts at 0; going
    // backward, a from past the end starts at the last line.
    for (int i = std::max(from, 0); i < count; ++i)
      if (lines.at(i).contains(text, Qt::CaseSensitive)) return i;
  } else {
    for (int i = std::min(from, count - 1); i >= 0; --i)
      if (lines.at(i).contains(text, Qt::CaseSensitive)) return i;
  }
  return -1;
}

QString LogSearchWrapQuestion(eLogSearchDirection direction) {
  return direction == eLogSearchDirection::Forward
             ? QStringLiteral("End of file reached.\r\rDo you want to continue searching from the beginning?")
             : QStringLiteral("Beginning of file reached.\r\rDo you want to continue searching from the end?");
}

QString LogSearchNotFound(eLogSearchKind kind, const QString &text) {
  switch (kind) {
    case eLogSearchKind::Run: return QStringLiteral("No run found.");
    case eLogSearchKind::Error: return QStringLiteral("No error found.");
    case eLogSearchKind::Text: break;
  }
  return u'"' + text + QStringLiteral("\" not found.");
}

cLogSearchOutcome SearchLog(const QStringList &lines, const QString &text, eLogSearchKind kind, int current,
                            eLogSearchDirection direction, const std::function<bool(const QString &)> &askWrap) {
  cLogSearchOutcome outcome;
  if (text.isEmpty()) return outcome;
  const bool forward = direction == eLogSearchDirection::Forward;
  outcome.Line = FindLogLine(lines, text, forward ? current + 1 : current - 1, direction);
  if (outcome.Line >= 0) return outcome;
  outcome.Asked = true;
  // Without a callback, or on its No, the outcome keeps Line -1 with Asked true and no message.
  if (!askWrap || !askWrap(LogSearchWrapQuestion(direction))) return outcome;
  // The rescan covers every line, including the caret's, so a single match there is found again
  // after wrapping.
  outcome.Line = FindLogLine(lines, text, forward ? 0 : int(lines.size()) - 1, direction);
  if (outcome.Line < 0) outcome.NotFoundMessage = LogSearchNotFound(kind, text);
  return outcome;
}

QString LogPathForViewer(const QString &logFile) {
  if (logFile.isEmpty()) return logFile;
  return QFileInfo(logFile).absoluteFilePath();
}

QStringList LogViewerArguments(const QString &logFile, const QString &switches) {
  return QStringList{LogPathForViewer(logFile)} + SplitCommandLine(switches);
}

QString LogViewCaption(const QString &path, bool exists, qint64 size, const QDateTime &lastModified,
                       const QLocale &locale, const QString &title) {
  if (!exists) return QStringLiteral("View Log -   File ") + path + QStringLiteral(" not found - ") + title;
  // Rounded to whole kB: 1536 bytes gives 2, and 511 gives 0.
  const qint64 kilobytes = qint64(std::llround(double(size) / 1024.0));
  return QStringLiteral("View Log -   File: ") + path + QStringLiteral("   Size: ") + locale.toString(kilobytes) +
         QStringLiteral(" kB   Last Modified: ") + locale.toString(lastModified.date(), QLocale::ShortFormat) + u' ' +
         LongTimeText(locale, lastModified.time()) + QStringLiteral(" - ") + title;
}

}  // namespace pelmar
