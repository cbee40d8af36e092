// Symbolic links carried as data: the target text of a link, and putting a copy of a link in
// place. Links are never followed here; inside a run's trees the way to them is resolved
// beneath the root (platform/beneath.h).
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/result.h"

namespace pelmar {

// The target text of the link at `path`, as stored (not resolved). Fails with 2 when nothing
// is there, 87 (invalid parameter) when the entry is not a link, or the system's code.
cResult<QByteArray> ReadLinkTarget(const QString &path);

// Whether `path` names a symbolic link (not followed).
bool IsLink(const QString &path);

// Copies the link `from` to `to`: a link with the same target text is made under a unique
// temporary name ("Cpy<random>.tmp") in the directory of `to`, gets the access and write times
// of the link `from` itself, and is renamed over `to`, replacing a link or a file there (never
// a directory: 267). Fails with 2 when `from` is gone, 87 when it is not a link, or the
// system's code; nothing is left behind then and `to` is as it was.
cError CopyLinkEntry(const QString &from, const QString &to);

}  // namespace pelmar
