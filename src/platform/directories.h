// Directories and existence tests of the file operations. Inside a run's confined trees
// (platform/beneath.h) no link is followed: a link is an existing file, never a directory, and
// removing it removes the link.
#pragma once

#include <QString>

#include "platform/result.h"

namespace pelmar {

// True when the path names an existing directory (links are followed outside a run's trees).
bool IsExistingDirectory(const QString &path);
// True when the path names an existing file that is not a directory (links are followed
// outside a run's trees).
bool IsExistingFile(const QString &path);
// True when the directory holds no entry besides "." and "..". A directory that cannot be
// listed counts as empty (the removal then reports the real failure).
bool IsDirectoryEmpty(const QString &path);

// Creates one directory (the parent must exist); "exists" is a failure (183).
cError CreateDirectory(const QString &path);
// Removes one empty directory; fails with the system's code (145 when it is not empty).
cError RemoveDirectory(const QString &path);
// Removes one file (not a directory); fails with the system's code.
cError RemoveFile(const QString &path);

}  // namespace pelmar
