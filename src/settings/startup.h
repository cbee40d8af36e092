// The start-up and shut-down steps of the program that need no window, shared by the desktop
// program and the console front end: the switches, mute mode, the options folder and file, and
// the temporary directories. The caller creates the settings object and the windows between
// Start() and Finish().
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/environment.h"
#include "platform/tempdir.h"
#include "settings/commandline.h"

namespace pelmar {

class cStartup {
 public:
  // `arguments` without the program name; `programFilePath` the running program's full path.
  // The environment must outlive this object.
  cStartup(QStringList arguments, QString programFilePath, const cEnvironment &env);

  // In this order: mute mode from "/mute"; portable from the program's name; the options
  // folder; unless portable, the folder is created and an older options file migrated; the
  // options file is converted to (or created as) UTF-16 LE with a byte-order mark; the
  // temporary root and the instance directory are prepared. Failures are not reported: the
  // options file then reads as defaults, and the temporary directory is asked for again by
  // whoever needs it (GetInstanceTempDir(true)) and reports its own error.
  void Start();

  // The last step at exit: the instance directory and stale directories of dead instances are
  // removed (see cTempDirs::CleanAtExit); `now` decides what counts as stale.
  void Finish(const QDateTime &now);

  const QStringList &Arguments() const { return m_arguments; }
  bool IsSwitchGiven(QStringView switchName) const { return pelmar::IsSwitchGiven(m_arguments, switchName); }
  // See FindFileArgument in commandline.h.
  int FindFileArgument(const cArgumentExpander &expand = {}) const {
    return pelmar::FindFileArgument(m_arguments, expand);
  }

  bool MuteMode() const { return m_muteMode; }
  bool Portable() const { return m_portable; }
  const QString &OptionsFolder() const { return m_optionsFolder; }  // trailing separator
  // Empty before Start() and when no folder could be determined (no HOME).
  const QString &OptionsFile() const { return m_optionsFile; }
  cTempDirs &TempDirs() { return m_tempDirs; }

 private:
  QStringList m_arguments;
  QString m_programFilePath;
  const cEnvironment &m_env;
  bool m_muteMode = false;
  bool m_portable = false;
  QString m_optionsFolder;
  QString m_optionsFile;
  cTempDirs m_tempDirs;
};

}  // namespace pelmar
