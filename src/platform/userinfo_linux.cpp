// User, host and folders on Linux.
#include <pwd.h>
#include <unistd.h>

#include <QFileInfo>

#include <vector>

#include "platform/environment.h"
#include "platform/userdirs.h"
#include "platform/userinfo.h"

namespace pelmar {

// Reads the passwd entry of the effective user with the reentrant call; when that fails or finds
// none, $USER is returned.
QString cSystemUserInfo::UserName() const {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when there is no fixed limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return QString::fromLocal8Bit(found->pw_name);
  return m_environment.Get(QStringLiteral("USER"));
}

QString cSystemUserInfo::HostName() const {
  char name[256] = {};
  // Passing one byte less than the buffer keeps a final NUL even when the name is cut short.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name).section(QLatin1Char('.'), 0, 0);
}

QString cSystemUserInfo::ConfigHome() const { return ConfigHomeFolder(m_environment); }

QString cSystemUserInfo::Folder(eUserFolder folder) const {
  return UserDirectory(m_environment, folder == eUserFolder::Desktop ? QStringLiteral("DESKTOP") : QStringLiteral("DOCUMENTS"));
}

QString cSystemUserInfo::ProgramDirectory() const {
  // Resolves the /proc/self/exe link; empty on failure, and the result is then empty too.
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return program.isEmpty() ? QString() : QFileInfo(program).path();
}

}  // namespace pelmar
