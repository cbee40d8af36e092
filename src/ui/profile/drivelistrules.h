// What the drive lists of the source, destination and batch dialogs show, without any window.
// A drive is an absolute directory: the mounted file systems, the network shares the person
// added to the list (kept in the options file's section "Drive Lists" under the list's
// prefix), and, while the profile's BrowseNetwork is set, the network locations the desktop
// has: mounted network file systems and the SMB, SFTP and NFS mounts of the user's GVFS
// directory. Nothing is browsed beyond what is mounted: machines are not searched.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/mounts.h"

namespace pelmar {

enum class eDriveListRow { Mount, AddedShare, NetworkLocation };

struct cDriveListRow {
  QString Drive;  // absolute directory
  QString Label;
  QString Kind;   // "fixed", "removable", "network", "optical", "RAM", "network share"
  eDriveListRow Source = eDriveListRow::Mount;
  QString FsType, Device;  // of a mounted file system; empty for the other rows
};

// The GVFS directory of the user: `runtimeDir` (XDG_RUNTIME_DIR) + "/gvfs"; "" when unknown.
QString GvfsDirectory(const QString &runtimeDir);

// The network locations: the mount points of mounted network file systems, in mount order,
// then the entries of `gvfsDir` (listed by `listDir`, names only) that are SMB shares
// ("smb-share:..."), SFTP ("sftp:...") or NFS ("nfs:...") mounts, sorted by name. An empty
// `gvfsDir`, or one that cannot be listed, adds nothing.
QStringList NetworkLocations(const QList<cMount> &mounts, const QString &gvfsDir,
                             const std::function<QStringList(const QString &)> &listDir);

// The rows of a drive list: every mount that is a drive (not the kernel's own), then each added
// share that is not one of them, then (with `browse`) each network location not listed yet.
QList<cDriveListRow> DriveListRows(const QList<cMount> &mounts, const QStringList &addedShares, bool browse,
                                   const QStringList &networkLocations);

// A share typed or chosen to be added: taken when it is a well-formed absolute directory (a
// trailing separator is dropped, "/" is not a share) and the list does not hold it yet. Returns
// whether the list changed.
bool AddShare(QStringList &shares, const QString &share);

}  // namespace pelmar
