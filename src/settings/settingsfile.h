// ReadFile and WriteFile: opening and saving the one profile or batch file that the settings
// object holds, with the names and flags around the formats. They return their failure; the
// caller shows it ("Error reading", "Error writing": engine/reports/showreport.h ReportFileFailure).
//
// Profiles and batch files are written through WriteFileSafely with mode 0600, because they
// can hold scrambled passwords and commands: a failed write leaves the old file as it was.
#pragma once

#include <QString>

#include "platform/result.h"

namespace pelmar {

class cParameters;

// Reads a profile, a batch file or an older format into `p`, deciding by the first line. On
// success: FileKind 1 or 2, the file names (the batch names only when not BatchRunning) and
// the program option LastFile set, Converted set only for older formats, Untitled and Modified
// cleared. On failure (file missing or unreadable, unknown first line): FileKind 0,
// ProfileFileName "<no file>" (and, unless BatchRunning, BatchFileName cleared and
// CurrentFileName "<no file>"), Untitled set, Modified clear; settings read before the error
// keep their values; `failure` (when not null) receives the failure: the system's code, or for
// an unknown first line no code and the detail kInvalidFileFormat. CurrentLogFile is cleared in
// every case.
bool ReadFile(cParameters &p, const QString &path, cError *failure = nullptr);

// Writes the open file to `path` by FileKind: 2 the batch format, any other kind the profile
// format. The names (ProfileFileName or BatchFileName, CurrentFileName, LastFile) become
// `path` and Converted is cleared before the file is written; a profile written while
// BatchRunning changes only ProfileFileName. On success Untitled and Modified
// are cleared; on failure they keep their values, `failure` (when not null) receives the
// failure, and the old file is untouched.
bool WriteFile(cParameters &p, const QString &path, cError *failure = nullptr);

// The text shown for an unknown first line.
inline const QString kInvalidFileFormat = QStringLiteral("Invalid file format.");

}  // namespace pelmar
