// The rules for drive, directory, file, archive and server names, as the run's checks and the
// check buttons of the configuration dialogs apply them. Pure functions of the text.
//
// A drive is an absolute directory: "/" or a path that begins with "/" and does not end with
// it. A relative directory begins and ends with "/". ':' is an ordinary character in names
// here; '"', '*', '?', '<', '|' and '>' are refused everywhere so profiles stay usable on other
// systems, and so are NUL, empty components and "." or ".." components (a name must not reach
// outside the place it names).
#pragma once

#include <QString>

namespace pelmar {

// True when the text cannot be converted to the locale's code set and back unchanged.
bool HasNonAnsiCharacters(const QString &text);

bool IsValidDriveName(const QString &text, bool unicodeAllowed);
bool IsValidDirectoryName(const QString &text, bool unicodeAllowed);
bool IsValidFileName(const QString &text, bool unicodeAllowed);
// A valid file name whose extension (from the last "." of the name) is ".zip" in any case.
bool IsValidArchiveName(const QString &text, bool unicodeAllowed);

// True when a component of a search directory ("/Data/../*") is "..": the search would
// list directories outside the source drive, and copy into or delete from them.
bool LeavesItsDrive(const QString &searchDirectory);

// The FTP server name check: lower-cased; not empty; a dotted IPv4 form of 1-3 digits per
// block is valid; otherwise a letter a..z first, then letters, digits, '-' and '.', without
// ".." and without a trailing ".".
bool CheckServerName(const QString &text, bool unicodeAllowed);

}  // namespace pelmar
