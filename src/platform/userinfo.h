// Who and where the program runs: the user and host names, the user's folders and the
// directory of the running program file. Behind an interface so tests can fix them.
#pragma once

#include <QMap>
#include <QString>

namespace pelmar {

class cEnvironment;

// The user's folders the program names. Documents and Desktop follow the XDG user directories.
enum class eUserFolder { Documents, Desktop };

class cUserInfo {
 public:
  virtual ~cUserInfo() = default;
  // The login name of the user the process runs as; empty when it cannot be found.
  virtual QString UserName() const = 0;
  // The host name up to its first dot; empty when it cannot be found.
  virtual QString HostName() const = 0;
  // The absolute path of the folder, without a trailing separator; empty when unknown.
  virtual QString Folder(eUserFolder folder) const = 0;
  // The user's configuration folder ($XDG_CONFIG_HOME, by default ~/.config), no trailing separator.
  virtual QString ConfigHome() const = 0;
  // The directory of the running program file, without a trailing separator; empty when unknown.
  virtual QString ProgramDirectory() const = 0;
};

// The real answers: passwd entry, gethostname, the XDG user directories (userdirs.h),
// /proc/self/exe.
// Reads the environment through `environment`, which must outlive this object.
class cSystemUserInfo final : public cUserInfo {
 public:
  explicit cSystemUserInfo(const cEnvironment &environment) : m_environment(environment) {}
  QString UserName() const override;
  QString HostName() const override;
  QString Folder(eUserFolder folder) const override;
  QString ConfigHome() const override;
  QString ProgramDirectory() const override;

 private:
  const cEnvironment &m_environment;
};

// Fixed answers (tests); a folder that was not set is empty.
class cFixedUserInfo final : public cUserInfo {
 public:
  QString UserName() const override { return userName; }
  QString HostName() const override { return hostName; }
  QString Folder(eUserFolder folder) const override { return folders.value(folder); }
  QString ConfigHome() const override { return configHome; }
  QString ProgramDirectory() const override { return programDirectory; }

  QString userName, hostName, configHome, programDirectory;
  QMap<eUserFolder, QString> folders;
};

}  // namespace pelmar
