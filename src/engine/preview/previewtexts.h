// The texts of one preview row and of the totals, shared by the preview window, its printout
// and the console's preview: directories, names, sizes, dates, full paths and the space left.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "engine/run/candidate.h"

namespace pelmar {

class cRun;
class cParameters;

enum class ePreviewSide { Source, Destination };

// The relative directory of a candidate's side (as the search listed it); "" for an unknown
// folder index.
QString SideDirectory(const cParameters &p, const cCandidate &c, ePreviewSide side);
// The full path of a candidate's side: the drive joined with the relative directory and the
// file name, or the destination's own display form (archive or server) where it has one.
QString SidePath(const cRun &run, const cCandidate &c, ePreviewSide side);
// The full directory of a candidate's side (its path without the file name).
QString SideDirectoryPath(const cRun &run, const cCandidate &c, ePreviewSide side);

// "%.0n": a whole number with the locale's group separators.
QString PreviewSize(std::int64_t size, const QLocale &locale);
// "ddddd" and "tt" of a file's stamp; "" for a missing file.
QString PreviewDate(const cFileInfo &info, const QLocale &locale);
QString PreviewTime(const cFileInfo &info, const QLocale &locale);

// "%.3n MB remain" for a space left of zero or more, "%.3n MB lacking" when it is negative, ""
// when the free space of the drive is unknown (`freeSpace` below zero).
QString SpaceLeftText(std::int64_t spaceLeft, std::int64_t freeSpace, const QLocale &locale);
// "%.3n MB Transfer".
QString TransferText(std::int64_t bytes, const QLocale &locale);
// "%.0n" of a count.
QString CountText(std::int64_t count, const QLocale &locale);

}  // namespace pelmar
