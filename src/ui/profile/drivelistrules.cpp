/*
 * Builds the rows of a drive list from three sources in a fixed order: mounts, then added shares,
 * then network locations. A path already listed by an earlier source is not repeated.
 * GvfsDirectory and NetworkLocations produce the locations that DriveListRows adds while browsing.
 * AddShare normalises a typed share before it joins the added list.
 */
#include "ui/profile/drivelistrules.h"

#include <algorithm>

namespace pelmar {
namespace {

QString KindText(eDriveType type) {
  switch (type) {
    case eDriveType::Fixed: return QStringLiteral("fixed");
    case eDriveType::Removable: return QStringLiteral("removable");
    case eDriveType::Network: return QStringLiteral("network");
    case eDriveType::CdRom: return QStringLiteral("optical");
    case eDriveType::Ram: return QStringLiteral("RAM");
    // A mount of type None gets no kind text, but DriveListRows skips such mounts before asking.
    case eDriveType::None: break;
  }
  return {};
}

// A case-sensitive prefix test; every other GVFS entry is dropped.
bool IsNetworkGvfsEntry(const QString &name) {
  return name.startsWith(QLatin1String("smb-share:")) || name.startsWith(QLatin1String("sftp:")) ||
         name.startsWith(QLatin1String("nfs:"));
}

}  // namespace

QString GvfsDirectory(const QString &runtimeDir) {
  // An empty or relative runtime directory counts as unknown, which NetworkLocations treats as no
  // GVFS directory.
  if (runtimeDir.isEmpty() || !runtimeDir.startsWith(u'/')) return {};
  QString dir = runtimeDir;
  while (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
  // Trailing separators are chopped except for the root, so "/run/user/5/" gives
  // "/run/user/5/gvfs" and "/" gives "/gvfs" rather than "//gvfs".
  return dir == u"/" ? QStringLiteral("/gvfs") : dir + QStringLiteral("/gvfs");
}

QStringList NetworkLocations(const QList<cMount> &mounts, const QString &gvfsDir,
                             const std::function<QStringList(const QString &)> &listDir) {
  QStringList locations;
  for (const cMount &mount : mounts)
    if (mount.type == eDriveType::Network) locations << mount.mountPoint;
  // Without a directory or a lister, only the mounted network file systems are returned.
  if (gvfsDir.isEmpty() || !listDir) return locations;
  QStringList names = listDir(gvfsDir);
  names.erase(std::remove_if(names.begin(), names.end(), [](const QString &name) { return !IsNetworkGvfsEntry(name); }),
              names.end());
  std::sort(names.begin(), names.end());
  for (const QString &name : names) {
    const QString path = gvfsDir + u'/' + name;
    // A GVFS entry that is also a network mount point is not added twice.
    if (!locations.contains(path)) locations << path;
  }
  return locations;
}

QList<cDriveListRow> DriveListRows(const QList<cMount> &mounts, const QStringList &addedShares, bool browse,
                                   const QStringList &networkLocations) {
  QList<cDriveListRow> rows;
  QStringList listed;
  for (const cMount &mount : mounts) {
    if (mount.type == eDriveType::None) continue;
    rows << cDriveListRow{mount.mountPoint, mount.label, KindText(mount.type), eDriveListRow::Mount, mount.fsType, mount.source};
    listed << mount.mountPoint;
  }
  for (const QString &share : addedShares) {
    // Skips empty shares, shares already shown as mounts and repeated shares.
    if (share.isEmpty() || listed.contains(share)) continue;
    rows << cDriveListRow{share, QString(), QStringLiteral("network share"), eDriveListRow::AddedShare, {}, {}};
    listed << share;
  }
  // Without browsing, no network locations are added; mounted network file systems still appear as
  // mount rows.
  if (!browse) return rows;
  for (const QString &location : networkLocations) {
    if (listed.contains(location)) continue;
    rows << cDriveListRow{location, QString(), QStringLiteral("network"), eDriveListRow::NetworkLocation, {}, {}};
    listed << location;
  }
  return rows;
}

bool AddShare(QStringList &shares, const QString &share) {
  QString path = share.trimmed();
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  if (!path.startsWith(u'/') || path == u"/" || path.contains(QChar(0))) return false;
  for (const QString &part : path.mid(1).split(u'/'))
    if (part.isEmpty() || part == u"." || part == u"..") return false;
  // Compared exactly, so a share differing only in letter case is added.
  if (shares.contains(path)) return false;
  shares << path;
  return true;
}

}  // namespace pelmar
