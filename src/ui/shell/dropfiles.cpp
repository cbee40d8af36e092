/*
 * Applies files and folders dropped on the main window to the open parameters. On a profile,
 * folders extend the directory lists and files extend the file masks; on a batch file, profile
 * files become new profile entries. RelativeDirectory strips the drive and ensures leading and
 * trailing separators. ApplyDrop skips over-long paths and dispatches on the file kind.
 */
#include "ui/shell/dropfiles.h"

#include <QFile>
#include <QFileInfo>

#include "engine/search/conflictchecks.h"
#include "platform/dirsep.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

const QChar kSep(kDirSep);

void DropOnProfile(cParameters &p, const cDroppedPath &dropped, bool shift, bool ctrl,
                   const std::function<QString(const QString &)> &driveOf) {
  if (dropped.IsDirectory) {
    const QString directory = RelativeDirectory(dropped.Path, driveOf(dropped.Path));
    const QString entry = shift ? directory : directory + QLatin1Char('*');
    TMyTntStringList &list = ctrl ? p.ExcludeDirectories : p.SearchDirectories;
    // Both forms are checked so a folder is never listed once recursively and once alone.
    if (!list.Contains(directory) && !list.Contains(directory + QLatin1Char('*'))) list.Add(entry);
    return;
  }
  const QFileInfo info(dropped.Path);
  const QString name = info.fileName();
  QString entry;
  if (shift) {
    entry = name;
  } else {
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // "report.tar.gz" gives "*.gz" and "Makefile" gives "*". ".bashrc" has its dot at 0 and gives
    // "*.bashrc".
    entry = dot < 0 ? QStringLiteral("*") : QLatin1Char('*') + name.mid(dot);
  }
  TMyTntStringList &list = ctrl ? p.ExcludeFiles : p.CompareFiles;
  if (!list.Contains(entry)) list.Add(entry);
}

void DropOnBatch(cParameters &p, const cDroppedPath &dropped,
                 const std::function<QString(const QString &)> &driveOf) {
  if (dropped.IsDirectory) return;
  const QFileInfo info(dropped.Path);
  const QString name = info.fileName();
  // The match is case-sensitive, so a file ending in ".PEL" is ignored.
  if (!name.endsWith(QStringLiteral(".pel"), Qt::CaseSensitive)) return;
  const QString drive = driveOf(dropped.Path);
  cBatchProfiles &profiles = p.BatchParameters.Profiles;
  // Each drop appends one item to each of the three lists, so equal-length lists stay in step by
  // index.
  profiles.Drives.Add(drive);
  profiles.Directories.Add(RelativeDirectory(info.path(), drive));
  profiles.FileNames.Add(name, 0);
}

}  // namespace

QString RelativeDirectory(const QString &path, const QString &drive) {
  QString rest = path;
  // An empty drive or one that is only the separator is not stripped. With drive "/", "/home/x"
  // stays "/home/x/".
  if (!drive.isEmpty() && drive != QString(kSep) && rest.startsWith(drive)) rest = rest.mid(drive.size());
  if (!rest.startsWith(kSep)) rest.prepend(kSep);
  if (!rest.endsWith(kSep)) rest.append(kSep);
  return rest;
}

eDropTarget ApplyDrop(cParameters &p, const QList<cDroppedPath> &paths, bool shift, bool ctrl,
                      const std::function<QString(const QString &)> &driveOf) {
  eDropTarget target = eDropTarget::Nothing;
  for (const cDroppedPath &dropped : paths) {
    // A path the system cannot use is left out: cut short, it would name another folder.
    if (QFile::encodeName(dropped.Path).size() > kMaxPathLength) continue;
    if (p.FileKind == kFileProfile) {
      DropOnProfile(p, dropped, shift, ctrl, driveOf);
      target = eDropTarget::Source;
    } else if (p.FileKind == kFileBatch) {
      DropOnBatch(p, dropped, driveOf);
      target = eDropTarget::Profiles;
    }
  }
  // Modified is set even when nothing was added, for example with no file open or every path
  // skipped.
  p.Modified = true;
  return target;
}

}  // namespace pelmar
