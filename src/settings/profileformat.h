// The current profile format: the rows of a ".pel" file after its format line, by position.
// Extensions of later versions follow as blocks, each opened by a marker line.
//
// The reading side only fills settings; the file handling around it (defaults before reading,
// names and flags afterwards, failure reports) is ReadFile's, in settingsfile.h.
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

class cParameters;
class cLineReader;

inline const QString kProfileFormatLine = QStringLiteral("Pelmar 6 Profile");

// Reads the rows that follow the format line into `p`, which holds the defaults. A marker
// that does not match skips its block (the line stays consumed); a file that ends early leaves
// the rest at the defaults. Without the 6.7 block the four passwords (ZipPassword, SrcPassword,
// DestPassword, DirAesKey) are cleared, as files of earlier versions stored them differently.
// AutoShutdown above 3 reads as 3; a ViewerKind of 2 reads as 0.
void ReadProfileRows(cLineReader &reader, cParameters &p);

// Every line of the profile `p` in the current format, the format line first.
QStringList ProfileLines(const cParameters &p);

}  // namespace pelmar
