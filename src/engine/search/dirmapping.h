// How source directories map to destination directories.
//
// The common root is the leading part of the source directories that the destination leaves
// out; a source directory below it maps to the destination directory plus the rest of it.
// Paths are compared exactly (the file system tells letter case apart).
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

// The common root by `ShortenPaths`: 0 empty; 2 `pathOffset` unchanged; 1 the longest
// directory path shared by all search directories, without its trailing separator ("" for
// none, "/Data/A" for the single "/Data/A/", "/Data" for "/Data/A/" and "/Data/B/").
QString ComputeCommonRoot(int shortenPaths, const QString &pathOffset, const QStringList &searchDirectories);

// Maps `relDir` (starting and ending with the separator) from below `root` to below `prefix`.
// Root and prefix are taken to start with the separator and not to end with it. With an empty
// root the result is prefix + relDir; otherwise relDir must lie in the directory `root`
// itself or below it, and the result is prefix + the rest of relDir. Returns an empty string
// when relDir does not lie below root; the caller reports that.
//
// The test is made on whole path components: the root "/Data" does not cover "/Database/",
// since mapping it as "base/" would place its files beside the destination directory instead
// of inside it.
QString MapToDestination(const QString &relDir, const QString &root, const QString &prefix);

// The root form used by MapToDestination: starts with the separator, does not end with it
// ("" stays "", "/" becomes "").
QString NormaliseRoot(const QString &root);

// The entries of `list` that are no prefix of another entry (the directories that, created
// with their parents, create all of them). Sorted; empty entries are left out.
QStringList LeafDirectories(const QStringList &list);

}  // namespace pelmar
