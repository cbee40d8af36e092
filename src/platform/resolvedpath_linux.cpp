/*
 * Resolves paths through the file system's canonical form and compares them by whole components.
 */
#include "platform/resolvedpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/dirsep.h"

namespace pelmar {

QString ResolvedPath(const QString &path) {
  const QString clean = QDir::cleanPath(path);
  if (!clean.startsWith(QChar(kDirSep))) return clean;
  // Walk up to the longest part that exists, resolve it, and put the rest back on.
  QString existing = clean;
  QStringList rest;
  while (true) {
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (!canonical.isEmpty()) {
      QString result = canonical;
      for (const QString &part : rest) result = joinDrive(result, part);
      return QDir::cleanPath(result);
    }
    if (existing == QStringLiteral("/")) return clean;
    const qsizetype cut = existing.lastIndexOf(QChar(kDirSep));
    rest.prepend(existing.mid(cut + 1));
    // E.g. with /srv linked to /data and /srv/new/dir missing, the walk keeps "new" and "dir" and
    // returns /data/new/dir; a cut at 0 means the parent is the root.
    existing = cut == 0 ? QStringLiteral("/") : existing.left(cut);
  }
}

bool PathWithin(const QString &inner, const QString &outer) {
  if (inner == outer) return true;
  if (outer == QStringLiteral("/")) return inner.startsWith(QChar(kDirSep));
  // The root is handled on its own because its text already ends with the separator.
  return inner.startsWith(outer) && inner.size() > outer.size() && inner.at(outer.size()) == QChar(kDirSep);
}

}  // namespace pelmar
