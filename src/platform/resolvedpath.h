// The resolved form of a path, for telling whether two paths name the same place.
#pragma once

#include <QString>

namespace pelmar {

// `path` with "." and ".." and doubled separators removed and the symbolic links of its longest
// existing leading part resolved; the part that does not exist yet is appended as written.
// The result has no trailing separator except for "/". An empty or relative path is only
// cleaned.
QString ResolvedPath(const QString &path);

// Whether `inner` is `outer` or lies below it, comparing whole components exactly (the file
// system tells letter case apart): "/a/b" is within "/a", "/ab" is not.
bool PathWithin(const QString &inner, const QString &outer);

}  // namespace pelmar
