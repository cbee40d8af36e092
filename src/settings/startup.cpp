/*
 * Runs the start-up and exit steps that need no window. Start derives mute and portable mode,
 * picks and prepares the options folder and file, and then prepares the temporary directories.
 * Finish cleans the temporary directories at exit.
 */
#include "settings/startup.h"

#include "settings/optionsfolder.h"

namespace pelmar {

cStartup::cStartup(QStringList arguments, QString programFilePath, const cEnvironment &env)
    : m_arguments(std::move(arguments)),
      m_programFilePath(std::move(programFilePath)),
      m_env(env),
      m_tempDirs(SystemTempFolder(env)) {}

void cStartup::Start() {
  m_muteMode = IsSwitchGiven(kSwitchMute);
  m_portable = IsPortableProgram(m_programFilePath);
  m_optionsFolder = ChooseOptionsFolder(m_arguments, m_programFilePath, m_env);
  // Without a folder (no HOME) there is no options file; reads then give the defaults.
  if (m_optionsFolder.isEmpty()) {
    m_optionsFile.clear();
  } else {
    if (!m_portable) ForceDirectories(m_optionsFolder);
    // The folder ends with a separator, so the file name is appended directly.
    m_optionsFile = m_optionsFolder + kOptionsFileName.toString();
    if (!m_portable) MigrateOptionsFile(m_optionsFile, m_arguments, m_programFilePath, m_env);
    EnsureUtf16OptionsFile(m_optionsFile);
  }
  // Runs even without an options folder, because the temporary directories do not depend on it.
  m_tempDirs.Prepare();
}

void cStartup::Finish(const QDateTime &now) { m_tempDirs.CleanAtExit(now); }

}  // namespace pelmar
