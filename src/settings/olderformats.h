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
// The older formats map their values onto the current settings (a direction number onto
// TouchSrc and TouchDest, problem bits onto the problem switches, and so on); rows that a file
// lacks keep the defaults, and extension blocks are opened by marker lines as in the current
// format. AutoShutdown above 3 reads as 3, a ViewerKind of 2 as 0.
std::uint8_t ReadOlderFormat(cLineReader &reader, const QString &firstLine, cParameters &p);

// Splits a full profile path of an older batch file into the drive ("C:", or "\\server\share"
// for a share), the directory (the rest up to and including the last separator, in the
// directory form with the native separator) and the file name. A path without a drive gives
// an empty drive.
void SplitOlderProfilePath(const QString &path, QString &drive, QString &directory, QString &name);

}  // namespace pelmar
