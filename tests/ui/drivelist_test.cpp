// The drive lists of the source, destination and batch dialogs: which rows they show (mounts,
// added network shares, the desktop's network locations while browsing), which shares can be
// added, and the shares kept in the options file.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/mounts.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/optionsfilecomponents.h"
#include "support/tempdir.h"
#include "ui/profile/drivelistrules.h"
#include "ui/profile/sourcedlgwidgets.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Four mounts: a fixed root, an NFS share, and two of type None (proc and the gvfs FUSE mount),
// which the drive rows leave out.
const QList<cMount> kMounts{
    {QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"), QStringLiteral("root"), eDriveType::Fixed},
    {QStringLiteral("/mnt/nas"), QStringLiteral("nas:/export"), QStringLiteral("nfs4"), QString(), eDriveType::Network},
    {QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), QString(), eDriveType::None},
    {QStringLiteral("/run/user/1000/gvfs"), QStringLiteral("gvfsd-fuse"), QStringLiteral("fuse.gvfsd-fuse"), QString(),
     eDriveType::None},
};

// Only the gvfs directory has entries: four shares, one of them a phone over mtp.
QStringList GvfsEntries(const QString &dir) {
  if (dir != QStringLiteral("/run/user/1000/gvfs")) return {};
  return {QStringLiteral("sftp:host=box"), QStringLiteral("smb-share:server=nas,share=photos"),
          QStringLiteral("mtp:host=phone"), QStringLiteral("nfs:host=old,prefix=/srv")};
}

TEST(DriveListRules, NetworkLocationsAreMountedNetworkFileSystemsAndGvfsShares) {
  // The gvfs directory is the runtime directory plus gvfs, with or without a trailing slash. An
  // empty or relative runtime directory gives no gvfs directory.
  EXPECT_EQ(GvfsDirectory(QStringLiteral("/run/user/1000")), QStringLiteral("/run/user/1000/gvfs"));
  EXPECT_EQ(GvfsDirectory(QStringLiteral("/run/user/1000/")), QStringLiteral("/run/user/1000/gvfs"));
  EXPECT_TRUE(GvfsDirectory(QString()).isEmpty());
  EXPECT_TRUE(GvfsDirectory(QStringLiteral("relative")).isEmpty());
  // The phone (mtp) is no network location; the rest come sorted after the mounted ones.
  EXPECT_EQ(NetworkLocations(kMounts, QStringLiteral("/run/user/1000/gvfs"), GvfsEntries),
            (QStringList{QStringLiteral("/mnt/nas"), QStringLiteral("/run/user/1000/gvfs/nfs:host=old,prefix=/srv"),
                         QStringLiteral("/run/user/1000/gvfs/sftp:host=box"),
                         QStringLiteral("/run/user/1000/gvfs/smb-share:server=nas,share=photos")}));
  // Without a gvfs directory, only mounted network file systems count as locations.
  EXPECT_EQ(NetworkLocations(kMounts, QString(), GvfsEntries), QStringList{QStringLiteral("/mnt/nas")});
}

TEST(DriveListRules, RowsAreMountsThenAddedSharesThenBrowsedLocations) {
  // The added /mnt/nas is already a mount and the empty entry is no share, so only /media/share
  // becomes a row of its own.
  const QStringList added{QStringLiteral("/mnt/nas"), QStringLiteral("/media/share"), QString()};
  // Browsing appends only the location not already listed. /mnt/nas and /media/share keep the kind
  // they already had.
  const QStringList locations{QStringLiteral("/mnt/nas"), QStringLiteral("/media/share"), QStringLiteral("/gvfs/sftp:host=box")};
  const struct {
    bool browse;
    QStringList drives;
    QStringList kinds;
  } cases[] = {
      {false,
       {"/", "/mnt/nas", "/media/share"},
       {"fixed", "network", "network share"}},
      {true,
       {"/", "/mnt/nas", "/media/share", "/gvfs/sftp:host=box"},
       {"fixed", "network", "network share", "network"}},
  };
  for (const auto &c : cases) {
    QStringList drives, kinds;
    // The comma operator appends to both lists for each row.
    for (const cDriveListRow &row : DriveListRows(kMounts, added, c.browse, locations)) drives << row.Drive, kinds << row.Kind;
    EXPECT_EQ(drives, c.drives) << c.browse;
    EXPECT_EQ(kinds, c.kinds) << c.browse;
  }
  // A mount row carries over the mount's label and file system type and is marked as coming from a
  // mount.
  const QList<cDriveListRow> rows = DriveListRows(kMounts, {}, false, {});
  EXPECT_EQ(rows.first().Label, QStringLiteral("root"));
  EXPECT_EQ(rows.first().FsType, QStringLiteral("ext4"));
  EXPECT_EQ(rows.first().Source, eDriveListRow::Mount);
}

TEST(DriveListRules, OnlyWellFormedNewDirectoriesAreAddedAsShares) {
  const struct {
    const char *typed;
    bool added;
    const char *stored;
  } cases[] = {
      {"/media/share/", true, "/media/share"},
      {"  /srv/backup ", true, "/srv/backup"},
      {"/media/share", false, ""},  // already there
      {"/", false, ""},
      {"", false, ""},
      {"relative/dir", false, ""},
      {"/a//b", false, ""},
      {"/a/../b", false, ""},
  };
  // The list carries over from case to case, so "already there" depends on the first case having
  // stored /media/share. Shares are trimmed and lose a trailing slash before they are compared and
  // stored.
  QStringList shares;
  for (const auto &c : cases) {
    const qsizetype before = shares.size();
    EXPECT_EQ(AddShare(shares, QString::fromUtf8(c.typed)), c.added) << c.typed;
    if (c.added) {
      EXPECT_EQ(shares.last(), QString::fromUtf8(c.stored));
    } else {
      EXPECT_EQ(shares.size(), before) << c.typed;
    }
  }
}

TEST(DriveList, AddedSharesAreReadShownAndWrittenBackUnderTheirPrefix) {
  test::UiApp();
  test::cTestDir dir;
  const QString options = dir.file(QStringLiteral("Pelmar6.ini"));
  // Seeds the options file with one share for the source list and one for the destination list,
  // each kept under its own prefix.
  ASSERT_TRUE(UpdateOptionsFile(options, [](cIniFile &ini) {
    WriteDriveListShares(ini, kDriveListSource, {QStringLiteral("/media/old")});
    WriteDriveListShares(ini, kDriveListDestination, {QStringLiteral("/media/dest")});
  }).ok());
  cFixedMountTable mounts(kMounts);
  {
    // Not browsing, so the rows are the two shown mounts followed by the seeded source share.
    TDriveList list(mounts, false);
    list.GvfsDir = [] { return QStringLiteral("/run/user/1000/gvfs"); };
    list.ListDir = GvfsEntries;
    list.UseSharedList(options, kDriveListSource, false);
    QStringList shown;
    for (int i = 0; i < list.topLevelItemCount(); ++i) shown << list.topLevelItem(i)->text(0);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("/"), QStringLiteral("/mnt/nas"), QStringLiteral("/media/old")}));
    // The network browser offers what is there, and a share taken from it is listed and selected.
    EXPECT_TRUE(list.NetworkLocationsNow().contains(QStringLiteral("/run/user/1000/gvfs/sftp:host=box")));
    EXPECT_TRUE(list.AddShareFrom(QStringLiteral("/run/user/1000/gvfs/sftp:host=box")));
    EXPECT_EQ(list.SelectedDrive(), QStringLiteral("/run/user/1000/gvfs/sftp:host=box"));
    // A relative path is refused and changes nothing.
    EXPECT_FALSE(list.AddShareFrom(QStringLiteral("not/absolute")));
  }
  // After the list is destroyed, the file's source shares hold the new share after the old one,
  // and the destination shares are untouched.
  EXPECT_EQ(ReadDriveListShares(ReadOptionsFile(options), kDriveListSource),
            (QStringList{QStringLiteral("/media/old"), QStringLiteral("/run/user/1000/gvfs/sftp:host=box")}));
  EXPECT_EQ(ReadDriveListShares(ReadOptionsFile(options), kDriveListDestination), QStringList{QStringLiteral("/media/dest")});
  {
    // Browsing shows the network locations without adding them; removing empties the list.
    TDriveList list(mounts, true);
    list.GvfsDir = [] { return QStringLiteral("/run/user/1000/gvfs"); };
    list.ListDir = GvfsEntries;
    list.UseSharedList(options, kDriveListDestination, true);
    // Two mounts, one added share and three network locations. /mnt/nas is already a mount, which
    // leaves the three gvfs shares other than the phone.
    EXPECT_EQ(list.topLevelItemCount(), 2 + 1 + 3);
    EXPECT_EQ(list.columnCount(), 5);  // with the disk details
    list.resize(720, 200);
    EXPECT_TRUE(test::SaveScreenshot(list, QStringLiteral("drive-list-browsing")));
    // Removing takes the added share out of the rows and, once the list is gone, out of the file.
    list.RemoveAddedShares();
    EXPECT_EQ(list.topLevelItemCount(), 2 + 3);
  }
  EXPECT_TRUE(ReadDriveListShares(ReadOptionsFile(options), kDriveListDestination).isEmpty());
  // A list that changed nothing does not write.
  const QByteArray before = [&] {
    QFile file(options);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  { TDriveList untouched(mounts, false); untouched.UseSharedList(options, kDriveListProfiles, false); }
  QFile after(options);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
}

}  // namespace
}  // namespace pelmar
