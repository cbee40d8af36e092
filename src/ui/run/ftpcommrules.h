// The rules of the FTP communication window (TFtpCommWnd), apart from its widgets: the caption,
// how one line of the conversation is shown (the password masked, the colour by direction and
// reply), the rich text its "Save as ..." writes, and the save dialog's defaults. Nothing here
// logs or asks.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include "engine/run/runui.h"

namespace pelmar {

// One line of the pane: its text (a command's password masked) and its colour.
struct cCommLineView {
  QString text;
  QColor color;
  bool operator==(const cCommLineView &) const = default;
};

// "FTP Log - <profile file name without path> - Quindrel Pelmar 6".
QString FtpCommCaption(const QString &profileFileName);

// A command sent: blue, and in a line that holds "PASS" (any case) every character after those
// four letters and the one following them is "*" (masked here again, whatever the caller did).
// A reply: red when it begins with "4" or "5" (a refusal), green otherwise.
cCommLineView CommLineView(eCommLine kind, const QString &line);

// The pane as Rich Text Format: one paragraph per line in its colour, in a fixed-pitch font.
// Backslashes and braces are escaped, characters outside ASCII written as \uN with "?" as the
// fallback, other control characters left out, so no line can change the document's structure.
QByteArray CommLogRtf(const QList<cCommLineView> &lines);

// The save dialog: its default file name and filter (in Qt's form).
inline const QString kCommLogDefaultName = QStringLiteral("FTP log.rtf");
inline const QString kCommLogFilter = QStringLiteral("Files in Rich Text Format (*.rtf);;All files (*.*)");
// The help topic of F1.
inline const QString kCommLogHelpTopic = QStringLiteral("FTP");

}  // namespace pelmar
