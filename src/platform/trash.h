// The Recycle Bin: the freedesktop.org trash. A file goes into the home trash
// ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) when it lies on the same file system,
// otherwise into the trash at the top of its own file system ($topdir/.Trash/$uid when the
// administrator provides a sticky .Trash there, else $topdir/.Trash-$uid). Each trashed file
// gets a .trashinfo record in the trash's info directory with its original path and deletion
// time, so desktop file managers can restore it. Missing trash directories are created (mode
// 0700), the data home included.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/environment.h"
#include "platform/result.h"

namespace pelmar {

// Moves the file or link to the trash and returns the path it has there (in the trash's
// "files" directory); fails with the system's code and leaves the file where it was. Inside a
// run's trees the way to the file is resolved without following links (platform/beneath.h).
cResult<QString> MoveToTrash(const QString &path, const cEnvironment &env);

// The home trash directory ($XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash when the
// variable is not set or not absolute); not created here.
QString HomeTrashDirectory(const cEnvironment &env);

// The top directory of the file system that holds `path` (its mount point, found by walking up
// while the device stays the same); empty when the path cannot be examined.
QString MountTopOf(const QString &path);

}  // namespace pelmar
