// The directory lists of an archive, built from its entry names: the directories that hold
// entries, the leaves of that tree, and every destination directory the search may visit.
// Directories end with '/'; the entry directory of a root entry is empty.
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

struct cZipDirectories {
  QStringList EntryDirectories;      // sorted, without duplicates
  QStringList LeafDirectories;       // entry directories that begin no later one; {""} when
                                     // all entries lie in the root; empty without entries
  QStringList AllDestinationDirectories;  // variation directory + each leaf and all their
                                          // ancestors down to "/", sorted, without duplicates
};

// Builds the lists from the entry names (directory entries "a/" count with their directory)
// and the variation directory (relative, beginning and ending with '/').
cZipDirectories BuildZipDirectories(const QStringList &entryNames, const QString &variationDir);

// True when a file whose entry directory is `directory` may be added without creating a
// directory in the archive: `directory` equals a leaf or is the beginning of one. An empty
// directory (the root) passes only when the leaves hold the empty string.
bool ZipDirectoryExists(const QString &directory, const QStringList &leafDirectories);

}  // namespace pelmar
