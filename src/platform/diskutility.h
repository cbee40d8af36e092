// The desktop's disk utility, offered for formatting a disk before a run writes to it.
#pragma once

#include <QString>

namespace pelmar {

// Opens the formatting dialog of the desktop's disk utility (GNOME Disks) for the block device
// `device` and waits until it is closed. Nothing happens when no such utility is installed or
// `device` is not a device path ("/dev/...").
void ShowFormatDialog(const QString &device);

}  // namespace pelmar
