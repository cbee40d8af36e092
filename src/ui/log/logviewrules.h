// The rules of the log viewer that need no window: the searches (by text, from run to run, from
// error to error) with their questions and messages, and the caption.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelmar {

enum class eLogSearchDirection { Backward, Forward };
enum class eLogSearchKind { Text, Run, Error };

// What the search list offers, in this order.
extern const QStringList kLogSearchChoices;
// What "Run" and "Error" search for.
inline const QString kLogRunMarker = QStringLiteral("--- BEGIN ---");
inline const QString kLogErrorMarker = QStringLiteral("ERROR");

// The index of the first line holding `text` (letter case counts), looking from line `from`
// (included) towards the end (Forward) or the beginning (Backward); -1 when none does or the
// text is empty. `from` may lie outside the lines.
int FindLogLine(const QStringList &lines, const QString &text, int from, eLogSearchDirection direction);

// The question after a search reached the end (Forward) or the beginning (Backward); '\r'
// breaks lines.
QString LogSearchWrapQuestion(eLogSearchDirection direction);
// The message when nothing was found at all.
QString LogSearchNotFound(eLogSearchKind kind, const QString &text);

struct cLogSearchOutcome {
  int Line = -1;             // the line found; -1 none
  bool Asked = false;        // the wrap question was asked
  QString NotFoundMessage;   // set when the search ended without a line after the question's Yes
};

// One search from the current line: from the line after it (Forward) or before it (Backward);
// when that finds nothing, `askWrap` is asked the wrap question and, on true, the whole text is
// searched from the first line forward or from the last line backward. An empty text finds
// nothing and asks nothing.
cLogSearchOutcome SearchLog(const QStringList &lines, const QString &text, eLogSearchKind kind, int current,
                            eLogSearchDirection direction, const std::function<bool(const QString &)> &askWrap);

// The log's path as a viewer program gets it: absolute, so that a relative name that begins
// with "-" is not taken for one of the program's options.
QString LogPathForViewer(const QString &logFile);
// The arguments of the viewer program (ViewerKind 4) for `logFile`: the log's path as one
// argument (LogPathForViewer), then `switches` split into arguments (quotes group blanks).
QStringList LogViewerArguments(const QString &logFile, const QString &switches);

// The caption: "View Log -   File: PATH   Size: N kB   Last Modified: DATE TIME - TITLE" when
// the file exists, "View Log -   File PATH not found - TITLE" otherwise. Sizes are whole kB
// (bytes / 1024, rounded) with thousands separators; the date is the short date and the time the
// long time of `locale`.
QString LogViewCaption(const QString &path, bool exists, qint64 size, const QDateTime &lastModified,
                       const QLocale &locale, const QString &title);

}  // namespace pelmar
