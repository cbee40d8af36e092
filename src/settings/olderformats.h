// The profile and batch formats of earlier major versions, which are read and converted but
// never written. ReadFile recognises them by their first line and hands them to
// ReadOlderFormat.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cParameters;
class cLineReader;

// True for the first lines of the older formats: "Pelmar 4.00 Workfile", "Pelmar 4.1 Profile",
// "Pelmar 4.2 Profile", "Pelmar 5.0 Profile", "Pelmar 4.00 Batch File", "Pelmar 5.00 Batch
// File", "Pelmar 3.00 Workfile", "Pelmar 3.00 Batch File", "0", "1" and "11".
bool IsOlderFormatLine(const QString &firstLine);

// Reads the rest of a file whose first line IsOlderFormatLine accepted into `p`, starting with
// SetProfileDefaults or SetBatchDefaults as the format requires. Returns the kind read
// (kFileProfile or kFileBatch); kFileUnknown when the file cannot be converted, which ReadFile
// reports as "Invalid file format.". The names, Converted and the flags are set by ReadFile.
std::uint8_t ReadOlderFormat(cLineReader &reader, const QString &firstLine, cParameters &p);

}  // namespace pelmar
