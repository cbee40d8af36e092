// Symbolic links carried as data in a directory destination: a link is copied as a link with
// the same target text and its own stamps, and verified by comparing the two target texts.
// Neither follows a link nor logs anything: the run decides on the code.
#pragma once

#include <QString>
#include <cstdint>

#include "engine/run/candidate.h"

namespace pelmar {


// Whether the info describes a symbolic link (the listing's link attribute).
bool IsLinkInfo(const cFileInfo &info);

// Copies the link `giving` to `taking`: a link with the same target text, with the giving
// link's access and write times, put in place by a rename that replaces a link or file there.
// Returns 0, 2 when `giving` is gone, 87 when it is no longer a link (replaced since the
// search), 267 when `taking` is a directory, or the system's code.
std::uint32_t CopyLink(const QString &giving, const QString &taking);

// 0 when both links have the same target text, 2001 (contents differ) when not, or the code of
// a failure to read either.
std::uint32_t CompareLinkTargets(const QString &a, const QString &b);

}  // namespace pelmar
