// The native directory separator. Relative directories begin and end with it; the stored form
// of files written elsewhere may use the foreign one ('\\'), which the directory form turns
// into this one.
#pragma once

#include <QChar>
#include <QString>

namespace pelmar {

constexpr char16_t kDirSep = u'/';
constexpr char16_t kForeignDirSep = u'\\';

// Joins a drive (an absolute directory such as "/" or "/media/anna/USB") and a relative
// directory or path (beginning with the separator) without doubling the separator.
inline QString joinDrive(const QString &drive, const QString &relative) {
  // One string made at its size: a run joins a root and a path for every file.
  const bool driveEnds = drive.endsWith(QChar(kDirSep));
  const bool relativeStarts = relative.startsWith(QChar(kDirSep));
  QString joined;
  joined.reserve(drive.size() + relative.size() + 1);
  joined += drive;
  if (driveEnds && relativeStarts) {
    joined += QStringView(relative).sliced(1);
    return joined;
  }
  if (!drive.isEmpty() && !driveEnds && !relative.isEmpty() && !relativeStarts) joined += QChar(kDirSep);
  joined += relative;
  return joined;
}

}  // namespace pelmar
