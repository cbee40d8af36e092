// Text from outside (file names, a server's replies) printed by the console: its control
// characters must not steer the terminal or fake lines of their own.
#pragma once

#include <QString>

namespace pelmar {

// The text with every control character (C0 except the tab, DEL, C1) replaced by '?'; with
// `keepLineBreaks` the line feed stays, where the text is meant to be printed as lines.
inline QString PrintableText(const QString &text, bool keepLineBreaks = false) {
  QString shown = text;
  for (QChar &c : shown) {
    const char16_t u = c.unicode();
    if ((keepLineBreaks && u == u'\n') || u == u'\t') continue;
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) c = u'?';
  }
  return shown;
}

}  // namespace pelmar
