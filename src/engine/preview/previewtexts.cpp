/*
 * Builds the display strings of preview rows and totals. Paths come from the run's parameters: the
 * candidate's FolderIndex picks a relative folder of the source or destination list, which is
 * joined with the run's drive or handed to the destination's own display form. Numbers go through
 * Grouped, which forces group separators on, and byte counts go through Megabytes. Dates and times
 * come from a file's write time.
 */
#include "engine/preview/previewtexts.h"

#include "engine/run/run.h"
#include "log/logformat.h"
#include "platform/dirsep.h"
#include "platform/filetime.h"
#include "platform/relpath.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Copies the locale and clears OmitGroupSeparator, so 1234567 reads "1,234,567" in an English
// locale even when the caller's locale omits separators.
QLocale Grouped(const QLocale &locale) {
  QLocale grouped = locale;
  grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouped;
}

// Divides by 1024 twice and keeps three decimals, so 1572864 bytes gives "1.500".
QString Megabytes(std::int64_t bytes, const QLocale &locale) {
  return Grouped(locale).toString(double(bytes) / 1024.0 / 1024.0, 'f', 3);
}

}  // namespace

QString SideDirectory(const cParameters &p, const cCandidate &c, ePreviewSide side) {
  const TMyTntStringList &folders = side == ePreviewSide::Source ? p.SrcFolders : p.DestFolders;
  // A negative or too large index gives an empty directory instead of reading past the list.
  return c.FolderIndex >= 0 && c.FolderIndex < folders.Count() ? folders[c.FolderIndex] : QString();
}

QString SideDirectoryPath(const cRun &run, const cCandidate &c, ePreviewSide side) {
  const cParameters &p = run.P;
  const QString rel = SideDirectory(p, c, side);
  // Only a non-directory destination that has a destination object uses that object's display
  // form.
  if (side == ePreviewSide::Destination && run.Destination && p.DestType != kDestDirectory)
    return run.Destination->Display(cRelPath::Directory(rel));
  return joinDrive(side == ePreviewSide::Source ? p.RunSrcDrive : p.RunDestDrive, rel);
}

QString SidePath(const cRun &run, const cCandidate &c, ePreviewSide side) {
  const cParameters &p = run.P;
  const QString rel = SideDirectory(p, c, side);
  if (side == ePreviewSide::Destination && run.Destination && p.DestType != kDestDirectory)
    return run.Destination->Display(cRelPath::File(rel, c.fileName()));
  return joinDrive(side == ePreviewSide::Source ? p.RunSrcDrive : p.RunDestDrive, rel) + c.fileName();
}

QString PreviewSize(std::int64_t size, const QLocale &locale) { return Grouped(locale).toString(qint64(size)); }

QString PreviewDate(const cFileInfo &info, const QLocale &locale) {
  if (!info.exists()) return {};
  return locale.toString(FileTimeToFields(info.WriteTime).date(), QLocale::ShortFormat);
}

QString PreviewTime(const cFileInfo &info, const QLocale &locale) {
  if (!info.exists()) return {};
  return locale.toString(FileTimeToFields(info.WriteTime).time(), LongTimeFormat(locale));
}

QString SpaceLeftText(std::int64_t spaceLeft, std::int64_t freeSpace, const QLocale &locale) {
  if (freeSpace < 0) return {};
  if (spaceLeft >= 0) return Megabytes(spaceLeft, locale) + QStringLiteral(" MB remain");
  return Megabytes(-spaceLeft, locale) + QStringLiteral(" MB lacking");
}

QString TransferText(std::int64_t bytes, const QLocale &locale) {
  return Megabytes(bytes, locale) + QStringLiteral(" MB Transfer");
}

QString CountText(std::int64_t count, const QLocale &locale) { return Grouped(locale).toString(qint64(count)); }

}  // namespace pelmar
