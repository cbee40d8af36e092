// The identity of the file system a path lies on, as text that stays the same while the same
// file system is mounted there and differs for another one (a different disk, an empty mount
// point, a freshly made file system).
#pragma once

#include <QString>

namespace pelmar {

// The identity of the file system holding `path`, or of its nearest existing parent when the
// path does not exist. Empty when not even "/" can be examined.
QString FileSystemIdentity(const QString &path);

}  // namespace pelmar
