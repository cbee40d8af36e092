// The text of a message file (the run-event windows): rich text files (beginning with "{\rtf")
// reduced to their plain text, other files decoded as text files are (UTF-8 when valid, else
// Windows-1252; a byte order mark decides first). Reading ends with the content; an unbalanced
// or cut rich text file gives the text found so far. Nothing is logged.
#pragma once

#include <QByteArray>
#include <QString>

namespace pelmar {

// The plain text of rich text `rtf`: paragraphs and line breaks become '\n', tabs '\t';
// font, colour and style tables, pictures, objects, headers and footers, document information
// and every "\*" destination are left out; "\'hh" is a Windows-1252 byte, "\uN" a UTF-16 unit
// (followed by the "\ucN" replacement characters, which are skipped). Trailing line breaks are
// dropped.
QString RichTextToPlain(const QByteArray &rtf);

// The text of a message file's content, as described above.
QString MessageFileText(const QByteArray &content);

}  // namespace pelmar
