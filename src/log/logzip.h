// Packs one file into a new Zip archive for the log e-mail: deflate at level 9, the entry named
// by the caller without any folder, the name stored as UTF-8 with the UTF-8 flag.
#pragma once

#include <QString>

#include "platform/result.h"

namespace pelmar {

// Creates `archive` (an existing file is replaced) holding `source` as the one entry
// `entryName`. On failure the archive is removed and the error's detail holds the Zip library's
// text (code kGenFailure; the path is the archive).
cError ZipOneFile(const QString &source, const QString &entryName, const QString &archive);

}  // namespace pelmar
