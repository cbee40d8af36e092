// Sorting the run's candidates and cutting the sorted list into the groups that the preview
// shows and the interruption dialog skips ("Next folder").
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "engine/run/candidate.h"

namespace pelmar {

enum eSortMode : std::uint8_t {
  kSortPath = 0,
  kSortName = 1,
  kSortType = 2,
  kSortSize = 3,
  kSortDate = 4,
  kSortCategory = 5,
};

// Sorts in place by `sortMode`: path (source folder), name, type (extension) compared with the
// locale ignoring case; size larger first; date newer first; category by action value. Ties
// go by name + extension, then by source folder; `reverse` turns the whole order round.
// `srcFolders` gives the source folder of each folder index.
void SortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                    const QLocale &locale = QLocale());

// Moves the candidates in place so that position i holds the one that was at order[i];
// `order` is used up.
void ApplyCandidateOrder(cCandidateList &candidates, std::vector<std::uint32_t> &order);

// Cuts the candidates, in their present order, into groups by the key of `sortMode` and gives
// each its caption; `Open` comes from `openFolders`. The path captions leave out `commonRoot`.
cFolderList BuildGroups(const cCandidateList &candidates, const QStringList &srcFolders, const QString &commonRoot,
                        int sortMode, bool openFolders, const QLocale &locale = QLocale());

// Counts the actions of each group's candidates.
void CountGroups(cFolderList &groups, const cCandidateList &candidates);

// The caption of the size group of `size` ("0 Bytes", "1 ... 9 Bytes", ...).
QString SizeGroupCaption(std::int64_t size, const QLocale &locale = QLocale());

}  // namespace pelmar
