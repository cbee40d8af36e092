// User, host and folders on Linux.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

#include "platform/environment.h"
#include "platform/userinfo.h"

namespace pelmar {

QMap<QString, QString> ParseUserDirs(const QString &text, const QString &home) {
  static const QRegularExpression line(QStringLiteral(R"re(^\s*XDG_([A-Z0-9_]+)_DIR\s*=\s*"(.*)"\s*$)re"));
  QMap<QString, QString> dirs;
  for (const QString &raw : text.split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch match = line.match(raw);
    if (!match.hasMatch()) continue;
    QString value = match.captured(2);
    value.replace(QLatin1String("\\\""), QLatin1String("\""));
    if (value == QLatin1String("$HOME"))
      value = home;
    else if (value.startsWith(QLatin1String("$HOME/")))
      value = home + value.mid(5);
    else if (!value.startsWith(QLatin1Char('/')))
      continue;
    while (value.size() > 1 && value.endsWith(QLatin1Char('/'))) value.chop(1);
    dirs.insert(match.captured(1), value);
  }
  return dirs;
}

QString UserDirOrDefault(const QMap<QString, QString> &dirs, const QString &key, const QString &home) {
  if (dirs.contains(key)) return dirs.value(key);
  if (home.isEmpty()) return {};
  return key == QLatin1String("DESKTOP") ? home + QStringLiteral("/Desktop") : home;
}

QString cSystemUserInfo::UserName() const {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return QString::fromLocal8Bit(found->pw_name);
  return m_environment.Get(QStringLiteral("USER"));
}

QString cSystemUserInfo::HostName() const {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name).section(QLatin1Char('.'), 0, 0);
}

QString cSystemUserInfo::Home() const {
  QString home = m_environment.Get(QStringLiteral("HOME"));
  while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
  return home;
}

QString cSystemUserInfo::ConfigHome() const {
  QString config = m_environment.Get(QStringLiteral("XDG_CONFIG_HOME"));
  // The XDG rules ignore a relative value.
  if (!config.startsWith(QLatin1Char('/'))) return Home().isEmpty() ? QString() : Home() + QStringLiteral("/.config");
  while (config.size() > 1 && config.endsWith(QLatin1Char('/'))) config.chop(1);
  return config;
}

QString cSystemUserInfo::Folder(eUserFolder folder) const {
  QString text;
  QFile file(ConfigHome() + QStringLiteral("/user-dirs.dirs"));
  if (!ConfigHome().isEmpty() && file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
  const QString key = folder == eUserFolder::Desktop ? QStringLiteral("DESKTOP") : QStringLiteral("DOCUMENTS");
  return UserDirOrDefault(ParseUserDirs(text, Home()), key, Home());
}

QString cSystemUserInfo::ProgramDirectory() const {
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return program.isEmpty() ? QString() : QFileInfo(program).path();
}

}  // namespace pelmar
