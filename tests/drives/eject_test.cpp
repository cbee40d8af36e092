/*
 * Checks EjectDrive, which finds the mount holding a path, asks the disk service for that device's
 * drive, unmounts it and then ejects it or powers it off. Without the service it falls back to the
 * eject program. A fake service logs every request in order, errors arrive through a callback, and
 * the return value says whether the disk was taken out.
 */
#include <gtest/gtest.h>

#include "drives/eject.h"
#include "platform/errorcodes.h"
#include "platform/removablemedia.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

// The disk service of a test: answers from fields and records every request.
class cFakeMedia : public cRemovableMedia {
 public:
  // One entry per request, such as "Unmount /dev/sdb1", in call order.
  QStringList Calls;
  bool Available = true;
  QMap<QString, cMediaDrive> Drives;  // by device
  // Default errors count as success, as the first test shows; a test sets one to make that step
  // fail.
  cError UnmountFailure, ProgramFailure;

  bool ServiceAvailable() override { return Available; }
  cResult<cMediaDrive> DriveOf(const QString &device) override {
    Calls << QStringLiteral("DriveOf ") + device;
    if (!Drives.contains(device)) return cError::failed(win::kFileNotFound, device);
    return Drives.value(device);
  }
  cError Unmount(const QString &device) override {
    Calls << QStringLiteral("Unmount ") + device;
    return UnmountFailure;
  }
  cError Eject(const cMediaDrive &drive) override {
    Calls << QStringLiteral("Eject ") + drive.Object;
    return {};
  }
  cError PowerOff(const cMediaDrive &drive) override {
    Calls << QStringLiteral("PowerOff ") + drive.Object;
    return {};
  }
  cError RunEjectProgram(const QString &device) override {
    Calls << QStringLiteral("eject ") + device;
    return ProgramFailure;
  }
};

// Only the USB stick and disc mounts are removable kinds; the rest are fixed, network or RAM
// mounts.
const QList<cMount> kMounts = {
    {QStringLiteral("/"), QStringLiteral("/dev/sda2"), QStringLiteral("ext4"), {}, eDriveType::Fixed},
    {QStringLiteral("/data"), QStringLiteral("/dev/sda3"), QStringLiteral("ext4"), QStringLiteral("DATA"),
     eDriveType::Fixed},
    {QStringLiteral("/media/anna/USB"), QStringLiteral("/dev/sdb1"), QStringLiteral("vfat"), QStringLiteral("USB"),
     eDriveType::Removable},
    {QStringLiteral("/media/anna/DISC"), QStringLiteral("/dev/sr0"), QStringLiteral("iso9660"),
     QStringLiteral("DISC"), eDriveType::CdRom},
    {QStringLiteral("/mnt/share"), QStringLiteral("server:/export"), QStringLiteral("nfs4"), {},
     eDriveType::Network},
    {QStringLiteral("/tmp"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), {}, eDriveType::Ram},
};

class EjectTest : public ::testing::Test {
 protected:
  EjectTest() {
    // The flags pick the last step: the stick, with the second flag set, is powered off; the dvd,
    // with the first set, is ejected; the internal disk is left alone after the query.
    media.Drives[QStringLiteral("/dev/sdb1")] = {QStringLiteral("stick"), false, true};
    media.Drives[QStringLiteral("/dev/sr0")] = {QStringLiteral("dvd"), true, false};
    media.Drives[QStringLiteral("/dev/sda3")] = {QStringLiteral("internal"), false, false};
  }
  bool Eject(const QString &path) {
    return EjectDrive(path, kMounts, media, [this](const cError &e) { failures << e; });
  }
  cFakeMedia media;
  QList<cError> failures;
};

TEST_F(EjectTest, UnmountsFirstThenEjectsOrPowersOff) {
  // The subfolder and trailing slash still resolve to the /media/anna/USB mount and its device
  // /dev/sdb1.
  EXPECT_TRUE(Eject(QStringLiteral("/media/anna/USB/Backup/")));
  EXPECT_EQ(media.Calls, QStringList({"DriveOf /dev/sdb1", "Unmount /dev/sdb1", "PowerOff stick"}));
  media.Calls.clear();
  EXPECT_TRUE(Eject(QStringLiteral("/media/anna/DISC")));
  EXPECT_EQ(media.Calls, QStringList({"DriveOf /dev/sr0", "Unmount /dev/sr0", "Eject dvd"}));
  EXPECT_TRUE(failures.isEmpty());
}

TEST_F(EjectTest, FailedUnmountIsPassedOnAndNothingIsPoweredOff) {
  media.UnmountFailure = cError::failed(win::kBusy, QStringLiteral("/dev/sdb1"), QStringLiteral("busy"));
  EXPECT_FALSE(Eject(QStringLiteral("/media/anna/USB")));
  EXPECT_EQ(media.Calls, QStringList({"DriveOf /dev/sdb1", "Unmount /dev/sdb1"}));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0].code, win::kBusy);
  // The error was made with the device as its path, yet it reaches the callback carrying the mount
  // point instead.
  EXPECT_EQ(failures[0].path, QStringLiteral("/media/anna/USB"));
}

TEST_F(EjectTest, DisksThatCannotBeRemovedAreLeftAlone) {
  // USBX shares a prefix with the USB mount but must not match it; empty and relative paths match
  // no mount.
  const char *paths[] = {"/data/backup", "/home/anna", "/mnt/share/x", "/tmp/x", "", "relative/path",
                         "/media/anna/USBX"};
  for (const char *path : paths) {
    media.Calls.clear();
    EXPECT_FALSE(Eject(QString::fromUtf8(path))) << path;
    // The internal disk is asked about but never unmounted; the others are not even asked.
    for (const QString &call : media.Calls) EXPECT_TRUE(call.startsWith(QStringLiteral("DriveOf"))) << path;
  }
  // Refusing a disk reports no failure.
  EXPECT_TRUE(failures.isEmpty());
}

TEST_F(EjectTest, WithoutTheServiceOnlyRemovableDisksGoToTheEjectProgram) {
  media.Available = false;
  // Without the service nothing is queried or unmounted: the device goes straight to the eject
  // program, and the fixed /data disk is refused without any call.
  EXPECT_TRUE(Eject(QStringLiteral("/media/anna/USB")));
  EXPECT_FALSE(Eject(QStringLiteral("/data")));
  EXPECT_EQ(media.Calls, QStringList({"eject /dev/sdb1"}));
  media.ProgramFailure = cError::failed(win::kGenFailure, QStringLiteral("/dev/sr0"));
  EXPECT_FALSE(Eject(QStringLiteral("/media/anna/DISC")));
  ASSERT_EQ(failures.size(), 1);
  // Again the device path is replaced by the mount point.
  EXPECT_EQ(failures[0].path, QStringLiteral("/media/anna/DISC"));
}

}  // namespace
}  // namespace pelmar
