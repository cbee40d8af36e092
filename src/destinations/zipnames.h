// Entry names of a Zip archive as the program uses them: '/'-separated paths relative to the
// archive's root. Names come from outside (any tool may have written the archive), so a name is
// checked before it may name a file on disk: a name that could climb out of the target tree or
// that holds characters no file name should hold is refused.
#pragma once

#include <QString>

namespace pelmar {

// Normalises an entry name read from an archive: a backslash counts as a separator (archives
// written on Windows), so "a\b" becomes "a/b". Nothing else changes.
QString NormaliseZipEntryName(const QString &name);

// True when the (normalised) entry name may name a file below a target directory: it is not
// empty, does not begin with '/', has no drive prefix ("C:"), no empty, "." or ".." component,
// no NUL or other control character, and does not end with '/' (a directory entry).
bool IsSafeZipEntryName(const QString &name);

// True for a directory entry ("dir/").
inline bool IsZipDirectoryEntry(const QString &name) { return name.endsWith(u'/'); }

// The directory part of an entry name up to and including its last '/', empty for an entry in
// the root.
QString ZipEntryDirectory(const QString &name);

// True when the file name's suffix names a kind that is already compressed and is stored as it
// is (gif, png, z, zip, zoo, arc, lzh, arj, taz, tgz, lha, rar, ace, cab, gz, gzip, jar; the
// letter case does not matter).
bool IsStoreOnlySuffix(const QString &name);

}  // namespace pelmar
