/*
 * Copies the automation switches of the open profile or batch file into a cAutomationSettings
 * value. For a profile whose change monitor is on, it also turns the search directories into
 * watched trees. WatchedTreesOf turns each entry into a drive-joined path with no trailing
 * separator. It merges duplicates through a sorted map.
 */
#include "ui/shell/automationsettings.h"

#include <QMap>

#include "platform/dirsep.h"
#include "settings/parameters.h"

namespace pelmar {

QList<cWatchedTree> WatchedTreesOf(const QString &srcDrive, const QStringList &searchDirectories) {
  QMap<QString, bool> trees;  // path -> recursive; a tree also asked for recursively stays so
  for (QString dir : searchDirectories) {
    bool recursive = false;
    if (dir.contains(u'*')) {
      dir = dir.left(dir.lastIndexOf(QChar(kDirSep)) + 1);
      recursive = true;
    }
    if (!dir.endsWith(QChar(kDirSep))) dir += kDirSep;
    QString path = joinDrive(srcDrive, dir);
    while (path.size() > 1 && path.endsWith(QChar(kDirSep))) path.chop(1);
    // value() gives false for a new path, so the first request sets the flag and later ones can
    // only turn it on.
    trees[path] = trees.value(path) || recursive;
  }
  QList<cWatchedTree> list;
  for (auto it = trees.cbegin(); it != trees.cend(); ++it) list.append({it.key(), it.value()});
  return list;
}

cAutomationSettings AutomationSettingsOf(const cParameters &p, std::function<QString(const QString &)> expand) {
  cAutomationSettings s;
  s.Expand = std::move(expand);
  if (p.FileKind == kFileBatch) {
    const cBatchParameters &b = p.BatchParameters;
    s.AutoRun = b.AutoRun;
    s.AutoHook = b.AutoHook;
    s.AutoExit = b.AutoExit;
    s.AutoShutdown = b.AutoShutdown;
    s.Schedule = b.Schedule;
    return s;
  }
  // Any other file kind returns the defaults, with every trigger off.
  if (p.FileKind != kFileProfile) return s;
  s.AutoRun = p.AutoRun;
  s.AutoApp = p.AutoApp;
  s.AppName = p.AppName;
  s.AutoSense1 = p.AutoSense1;
  s.AutoSense2 = p.AutoSense2;
  s.AutoMonitor = p.AutoMonitor;
  s.AutoHook = p.AutoHook;
  s.AutoExit = p.AutoExit;
  s.AutoShutdown = p.AutoShutdown;
  s.Schedule = p.Schedule;
  s.SrcDrive = p.SrcDrive;
  s.DestDrive = p.DestDrive;
  s.DestIsFtp = p.DestType == kDestFtp;
  s.DestServer = p.DestServer;
  s.FtpPort = p.FtpPort;
  s.WatchProperties = p.CompareProperties;
  if (p.AutoMonitor) {
    // With no expander set, the text is used as stored.
    const auto ex = [&s](const QString &t) { return s.Expand ? s.Expand(t) : t; };
    QStringList dirs;
    for (int i = 0; i < p.SearchDirectories.Count(); ++i) dirs << ex(p.SearchDirectories[i]);
    // Drive and directories are expanded once here, while AppName and the drives above stay
    // unexpanded.
    s.WatchedTrees = WatchedTreesOf(ex(p.SrcDrive), dirs);
  }
  return s;
}

}  // namespace pelmar
