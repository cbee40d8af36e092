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
  if (drive.endsWith(QChar(kDirSep)) && relative.startsWith(QChar(kDirSep)))
    return drive + relative.mid(1);
  if (!drive.isEmpty() && !drive.endsWith(QChar(kDirSep)) && !relative.isEmpty() &&
      !relative.startsWith(QChar(kDirSep)))
    return drive + QChar(kDirSep) + relative;
  return drive + relative;
}

}  // namespace pelmar
