/*
 * Builds what the FTP log pane shows and saves. CommLineView picks each line's text and colour.
 * CommLogRtf turns the collected lines into one RTF document whose colour table lists blue, red
 * and green in that order. ColorIndex maps a line's colour back to its entry in that table, and
 * AppendEscaped writes each line's text.
 */
#include "ui/run/ftpcommrules.h"

#include <QFileInfo>

#include "destinations/ftpsession.h"
#include "engine/reports/showreport.h"

namespace pelmar {
namespace {

// These three colours must match the RTF colour table's entries 1 to 3, or saved lines lose their
// colour.
const QColor kSentColor(0, 0, 255);
const QColor kRefusedColor(255, 0, 0);
const QColor kReplyColor(0, 128, 0);

// The colour table index of a line's colour (1 blue, 2 red, 3 green).
int ColorIndex(const QColor &color) {
  if (color == kSentColor) return 1;
  if (color == kRefusedColor) return 2;
  // Any colour other than blue or red falls to green.
  return 3;
}

void AppendEscaped(QByteArray &out, const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u < 0x20 || u == 0x7f) {
      // A control character other than tab would be a raw byte in the document, so it is dropped.
      continue;
    } else if (u < 0x80) {
      out += char(u);
    } else {
      // RTF takes a signed 16-bit number per UTF-16 unit.
      out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
  }
}

}  // namespace

QString FtpCommCaption(const QString &profileFileName) {
  return QStringLiteral("FTP Log - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

cCommLineView CommLineView(eCommLine kind, const QString &line) {
  if (kind == eCommLine::Sent) return {MaskPassword(line), kSentColor};
  // Only the first character decides: "550 ..." is red and "250 ..." green.
  const bool refused = line.startsWith(u'4') || line.startsWith(u'5');
  return {line, refused ? kRefusedColor : kReplyColor};
}

QByteArray CommLogRtf(const QList<cCommLineView> &lines) {
  QByteArray out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
      "\\f0\\fs20\r\n";
  for (const cCommLineView &line : lines) {
    // \cfN selects the line's colour; the trailing space ends the control word before the text.
    out += "\\cf" + QByteArray::number(ColorIndex(line.color)) + ' ';
    AppendEscaped(out, line.text);
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace pelmar
