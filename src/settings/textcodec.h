// The text codec shared by every text file the program reads or writes (profiles, batch files,
// the options file, snapshots, the stamps list, the log).
//
// Reading detects a byte-order mark: UTF-16 little-endian (FF FE), UTF-16 big-endian (FE FF) or
// UTF-8 (EF BB BF). A file without one is UTF-8 when it is valid UTF-8 and Windows-1252
// otherwise (the code page files written on Windows without a mark use). Lines end at CR LF, CR
// or LF. Writing is always UTF-16 little-endian with a byte-order mark and CR LF after every
// line, the last one included.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/result.h"
#include "platform/safefile.h"

namespace pelmar {

enum class eTextEncoding { Utf16LE, Utf16BE, Utf8Bom, Utf8, Windows1252 };

// The encoding of `bytes` by the rules above.
eTextEncoding DetectEncoding(const QByteArray &bytes);

// The text of `bytes` without its byte-order mark. UTF-16 is taken code unit by code unit (a
// lone surrogate survives; an odd last byte is dropped). Invalid UTF-8 after a UTF-8 mark
// becomes U+FFFD.
QString DecodeText(const QByteArray &bytes);

// Cuts text into lines at CR LF, CR or LF. A line end after the last line does not open an
// empty line; the empty text has no lines.
QStringList SplitLines(const QString &text);

// DecodeText followed by SplitLines.
QStringList DecodeLines(const QByteArray &bytes);

// The bytes written for `lines`: UTF-16LE, byte-order mark, CR LF after every line.
QByteArray EncodeLines(const QStringList &lines);

// Windows-1252: every byte has a character (the five unassigned bytes 81 8D 8F 90 9D map to
// the control characters of the same number, as Windows does).
QString DecodeWindows1252(const QByteArray &bytes);
// Characters without a Windows-1252 byte become '?'; `lossless` (when given) tells whether
// every character had one.
QByteArray EncodeWindows1252(const QString &text, bool *lossless = nullptr);

// Reads a whole text file into lines (errors as ReadWholeFile).
cResult<QStringList> ReadTextFile(const QString &path);
// Writes `lines` in the written form above through WriteFileSafely.
cError WriteTextFile(const QString &path, const QStringList &lines, eFileMode mode);

}  // namespace pelmar
