// Re-sorting the run's candidates from the preview, where the user may sort a large list again
// and again. The order is exactly the one SortCandidates (engine/search/sortgroup.h) gives;
// only the cost differs: each distinct folder, name, extension and full name is ranked once
// with the locale's collator, and the candidates are then sorted by those whole-number ranks.
// The path order is SortCandidates' own, which already works that way.
#pragma once

#include <QLocale>
#include <QStringList>

#include "engine/run/candidate.h"

namespace pelmar {

// Sorts in place by `sortMode` (eSortMode) and `reverse`, in the order of SortCandidates.
// Memory besides the list: a few 32-bit numbers per candidate and the sort keys of the
// distinct texts while ranking.
void ResortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                      const QLocale &locale = QLocale());

}  // namespace pelmar
