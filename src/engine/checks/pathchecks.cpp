/*
 * Compares resolved source and destination paths to find runs whose files would map onto
 * themselves or into each other. The shortened-path checks share one mapping from the common root
 * to the effective destination.
 */
#include "engine/checks/pathchecks.h"

#include <optional>
#include <utility>

#include "platform/dirsep.h"
#include "platform/resolvedpath.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

bool HasWildcard(const QString &text) { return text.contains(QChar(u'*')) || text.contains(QChar(u'?')); }

// Joins drive and directory before resolving, so both sides go through the same resolution.
QString Resolved(const QString &drive, const QString &relative) { return ResolvedPath(joinDrive(drive, relative)); }

// Makes a path absolute and directory-like: "Data" becomes "/Data/".
QString WithSeparators(QString path) {
  if (!path.startsWith(QChar(kDirSep))) path.prepend(QChar(kDirSep));
  if (!path.endsWith(QChar(kDirSep))) path.append(QChar(kDirSep));
  return path;
}

}  // namespace

QString FixedSearchPart(const QString &searchDirectory) {
  qsizetype wildcard = -1;
  for (qsizetype i = 0; i < searchDirectory.size(); ++i) {
    if (searchDirectory[i] == u'*' || searchDirectory[i] == u'?') {
      wildcard = i;
      break;
    }
  }
  if (wildcard < 0) return searchDirectory;
  const qsizetype separator = searchDirectory.left(wildcard).lastIndexOf(QChar(kDirSep));
  return separator < 0 ? QString(QChar(kDirSep)) : searchDirectory.left(separator + 1);
}

bool IdenticalBeforeDestination(const cParameters &p, const cDestinationFeatures &destination) {
  // Any nonzero ShortenPaths, negative ones included, skips this check.
  if (!destination.LocalPaths || p.ShortenPaths != 0 || p.Variation != kVariationFixed) return false;
  return Resolved(p.RunDestDrive, p.RunDestDirectory) == ResolvedPath(p.RunSrcDrive);
}

namespace {

// With shortened paths, the common root of the searched directories and the destination
// directory it maps onto, both resolved; nothing for other destinations or without shortening.
std::optional<std::pair<QString, QString>> ShortenedMapping(const cParameters &p,
                                                            const cDestinationFeatures &destination) {
  // A ShortenPaths of zero or below gives no mapping, so both shortened checks answer false.
  if (!destination.LocalPaths || p.ShortenPaths <= 0) return std::nullopt;
  return std::pair{Resolved(p.RunSrcDrive, WithSeparators(p.CommonRoot)), Resolved(p.RunDestDrive, p.EffectiveDestDir)};
}

}  // namespace

bool IdenticalAfterShortening(const cParameters &p, const cDestinationFeatures &destination) {
  const auto mapping = ShortenedMapping(p, destination);
  return mapping && mapping->first == mapping->second;
}

bool ShortenedDestinationHoldsSource(const cParameters &p, const cDestinationFeatures &destination) {
  const auto mapping = ShortenedMapping(p, destination);
  // Equality is excluded, so one case is never both identical and overlapping.
  return mapping && mapping->first != mapping->second && PathWithin(mapping->first, mapping->second);
}

bool SourceAndDestinationOverlap(const cParameters &p, const cDestinationFeatures &features) {
  if (!features.OnLocalDrive) return false;
  const QString destination = Resolved(p.RunDestDrive, p.EffectiveDestDir);
  for (int i = 0; i < p.RunSearchDirectories.Count(); ++i) {
    const QString search = p.RunSearchDirectories[i];
    // With a wildcard the whole tree under the fixed part counts; without one, only the exact
    // directory does.
    if (HasWildcard(search)) {
      const QString tree = Resolved(p.RunSrcDrive, FixedSearchPart(search));
      if (PathWithin(destination, tree)) return true;
      // The reverse nesting, a search tree inside the destination, counts only for LocalPaths
      // destinations.
      if (features.LocalPaths && PathWithin(tree, destination)) return true;
    } else if (Resolved(p.RunSrcDrive, search) == destination) {
      return true;
    }
  }
  return false;
}

}  // namespace pelmar
