// Whether source and destination coincide or overlap. Paths are compared in their resolved
// form (drive joined with the directory, symbolic links of the existing part resolved, exact
// letter case), so two drive texts that name nested or linked directories are caught too.
#pragma once

#include <QString>

#include "destinations/destination.h"

namespace pelmar {

class cParameters;

// The part of a search directory before its first wildcard, up to and including the last
// separator before it ("/Data/*" and "/Data/*/Sub/" give "/Data/"); the directory itself when
// it holds no wildcard.
QString FixedSearchPart(const QString &searchDirectory);

// Before the effective destination is known: a destination of LocalPaths without path
// shortening and with the fixed variation whose destination directory is the source drive
// itself, so every source file would map onto itself.
bool IdenticalBeforeDestination(const cParameters &p, const cDestinationFeatures &destination);

// After the search: a destination of LocalPaths with path shortening whose effective
// destination directory is the common root of the searched directories.
bool IdenticalAfterShortening(const cParameters &p, const cDestinationFeatures &destination);

// After the search: a destination of LocalPaths with path shortening whose effective
// destination directory holds the common root of the searched directories (an unset variable
// in the destination directory can make it the source drive itself). The common root's files
// would be copied into a folder above them, and that folder's own files taken for orphans.
bool ShortenedDestinationHoldsSource(const cParameters &p, const cDestinationFeatures &destination);

// For a destination OnLocalDrive: a search directory with a wildcard whose fixed part holds
// the effective destination (or, for a destination of LocalPaths, lies inside it), or a search
// directory without a wildcard that is the effective destination.
bool SourceAndDestinationOverlap(const cParameters &p, const cDestinationFeatures &destination);

}  // namespace pelmar
