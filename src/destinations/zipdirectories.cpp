/*
 * Derives the directory lists of an archive from its entry names. It sorts the entry directories,
 * finds the leaves by comparing each one with its sorted successor, and climbs from each leaf up
 * to "/" to collect the destination directories. ZipDirectoryExists tests a directory against
 * those leaves.
 */
#include "destinations/zipdirectories.h"

#include <algorithm>

#include "destinations/zipnames.h"

namespace pelmar {

namespace {
// std::unique removes only adjacent repeats, so the sort must come first.
void SortUnique(QStringList &list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}
}  // namespace

cZipDirectories BuildZipDirectories(const QStringList &entryNames, const QString &variationDir) {
  cZipDirectories d;
  for (const QString &name : entryNames) {
    QString dir = ZipEntryDirectory(name);
    while (dir.startsWith(u'/')) dir.remove(0, 1);
    d.EntryDirectories.append(dir);
  }
  SortUnique(d.EntryDirectories);
  for (qsizetype i = 0; i < d.EntryDirectories.size(); ++i) {
    const QString &dir = d.EntryDirectories[i];
    // Every directory that begins with dir sorts right after it, so comparing with the next one is
    // enough: with "a/", "a/b/", "a/c/", only "a/b/" and "a/c/" are leaves.
    const bool beginsNext = i + 1 < d.EntryDirectories.size() && d.EntryDirectories[i + 1].startsWith(dir);
    if (!beginsNext && !dir.isEmpty()) d.LeafDirectories.append(dir);
  }
  if (!entryNames.isEmpty() && d.LeafDirectories.isEmpty()) d.LeafDirectories.append(QString());
  for (const QString &leaf : d.LeafDirectories) {
    QString path = variationDir + leaf;
    for (;;) {
      d.AllDestinationDirectories.append(path);
      if (path == u"/" || path.isEmpty()) break;
      // With variationDir "/v/" and leaf "a/b/", this walk adds "/v/a/b/", "/v/a/", "/v/" and "/".
      // Searching from size - 2 skips the trailing '/'.
      const qsizetype slash = path.lastIndexOf(u'/', path.size() - 2);
      if (slash < 0) break;
      path = path.left(slash + 1);
    }
  }
  if (d.AllDestinationDirectories.isEmpty() && !entryNames.isEmpty()) d.AllDestinationDirectories.append(variationDir);
  SortUnique(d.AllDestinationDirectories);
  return d;
}

bool ZipDirectoryExists(const QString &directory, const QStringList &leafDirectories) {
  for (const QString &leaf : leafDirectories) {
    if (directory.isEmpty() ? leaf.isEmpty() : leaf.startsWith(directory)) return true;
  }
  return false;
}

}  // namespace pelmar
