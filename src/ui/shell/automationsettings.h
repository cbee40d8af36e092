// What the automatic runs read from the open file when they are armed: the trigger switches, the
// timetable, the trees the change monitor watches, and the drives and server the availability
// trigger tests. Batch files have only the run after opening, the shutdown hook, the exit and
// shutdown wishes and the timetable; their other triggers are off.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/changewatcher.h"
#include "settings/stringlist.h"

namespace pelmar {

class cParameters;

struct cAutomationSettings {
  bool AutoRun = false;
  bool AutoApp = false;
  QString AppName;  // as stored; expanded at each test
  bool AutoSense1 = false;
  bool AutoSense2 = false;
  bool AutoMonitor = false;
  bool AutoHook = false;
  bool AutoExit = false;
  std::int32_t AutoShutdown = 0;  // 0 none, 1 shut down, 2 log off, 3 restart
  QList<std::int32_t> Schedule;
  // Change monitor: the trees (variables expanded at arming) and whether properties count.
  QList<cWatchedTree> WatchedTrees;
  bool WatchProperties = false;
  // Availability: drives as stored (expanded at each test); an FTP destination is tested by
  // connecting to its server instead of its drive.
  QString SrcDrive;
  QString DestDrive;
  bool DestIsFtp = false;
  QString DestServer;
  std::uint16_t FtpPort = 21;
  // Expands variables in a stored text at the time it is used; identity when empty.
  std::function<QString(const QString &)> Expand;
};

// The trees to watch for a source drive and its search directories (already expanded): an
// entry holding "*" stands for the directory before its last separator with all subdirectories,
// any other entry for itself alone. Paths are the drive joined with the directory; duplicates
// are dropped; the order is that of the sorted paths.
QList<cWatchedTree> WatchedTreesOf(const QString &srcDrive, const QStringList &searchDirectories);

// The settings of the open file of `p` (a batch file when FileKind is 2); `expand` expands
// variables with the settings object (ExpandVariables). The file kind unknown gives everything
// off.
cAutomationSettings AutomationSettingsOf(const cParameters &p, std::function<QString(const QString &)> expand);

}  // namespace pelmar
