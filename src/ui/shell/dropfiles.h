// Files and folders dropped on the main window: what they add to the open profile or batch file.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pelmar {

class cParameters;

struct cDroppedPath {
  QString Path;  // absolute, as the desktop delivered it
  bool IsDirectory = false;
};

// Where the tree is to be opened after a drop.
enum class eDropTarget { Nothing, Source, Profiles };

// Adds the dropped paths, in order, to the open file:
// - a profile: a folder adds its directory without the drive part (`driveOf`, the mount point)
//   with "*" (with subfolders), or without it while `shift` is held, to SearchDirectories, or to
//   ExcludeDirectories while `ctrl` is held, unless the list holds the directory with or without
//   "*" already; a file adds "*" + its extension ("*" for a name without one), or its name alone
//   while `shift` is held, to CompareFiles, or ExcludeFiles while `ctrl` is held;
// - a batch file: every file whose extension is exactly ".pel" becomes a new entry of Profiles
//   (drive, folder with a trailing separator, file name) with the continue condition 0;
// - no file: nothing.
// A path longer than the system's limit (kMaxPathLength) is left out, never cut to another name.
// Modified is set whatever was dropped. Returns the section whose tree is to be rebuilt.
eDropTarget ApplyDrop(cParameters &p, const QList<cDroppedPath> &paths, bool shift, bool ctrl,
                      const std::function<QString(const QString &)> &driveOf);

// The directory of `path` below its drive, beginning and ending with the separator.
QString RelativeDirectory(const QString &path, const QString &drive);

}  // namespace pelmar
