/*
 * Derives the common root that the destination leaves out of source directories, and maps relative
 * source directories below a destination prefix. MapToDestination normalises the root and prefix
 * itself. LeafDirectories reduces a directory list to the entries not covered by another.
 */
#include "engine/search/dirmapping.h"

#include <algorithm>

#include "platform/dirsep.h"

namespace pelmar {

namespace {

constexpr qsizetype kMaxPathChars = 4095;

qsizetype CommonPrefixLength(const QString &a, const QString &b) {
  // The comparison never runs past kMaxPathChars units.
  const qsizetype n = std::min({a.size(), b.size(), kMaxPathChars});
  qsizetype i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

QString ComputeCommonRoot(int shortenPaths, const QString &pathOffset, const QStringList &searchDirectories) {
  if (shortenPaths == 0) return {};
  if (shortenPaths == 2) return pathOffset;
  QStringList dirs = searchDirectories;
  dirs.removeAll(QString());
  // Sorting puts the lexically smallest directory first as the starting prefix.
  dirs.sort();
  dirs.removeDuplicates();
  QString root = dirs.isEmpty() ? QString(QChar(kDirSep)) : dirs.first();
  for (qsizetype i = 1; i < dirs.size(); ++i) root.truncate(CommonPrefixLength(root, dirs[i]));
  // Cut after the last separator and drop that separator too.
  root.truncate(std::max<qsizetype>(root.lastIndexOf(QChar(kDirSep)), 0));
  return root;
}

QString NormaliseRoot(const QString &root) {
  if (root.isEmpty()) return root;
  QString out = root.startsWith(QChar(kDirSep)) ? root : QChar(kDirSep) + root;
  while (out.endsWith(QChar(kDirSep))) out.chop(1);
  return out;
}

QString MapToDestination(const QString &relDir, const QString &root, const QString &prefix) {
  const QString r = NormaliseRoot(root);
  const QString p = NormaliseRoot(prefix);
  if (r.isEmpty()) return p + relDir;
  // "/Data/" itself counts as below "/Data" and maps to prefix + "/".
  const bool below = relDir.startsWith(r) && relDir.size() > r.size() && relDir[r.size()] == QChar(kDirSep);
  if (!below) return {};
  return p + relDir.mid(r.size());
}

QStringList LeafDirectories(const QStringList &list) {
  QStringList sorted = list;
  sorted.sort();
  // The empty sentinel makes the last real entry a leaf; of two equal entries only the second is
  // kept.
  sorted.append(QString());
  QStringList leaves;
  for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
    if (sorted[i].isEmpty()) continue;
    if (!sorted[i + 1].startsWith(sorted[i])) leaves.append(sorted[i]);
  }
  return leaves;
}

}  // namespace pelmar
