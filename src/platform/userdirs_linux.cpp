/*
 * Finds the user's home, configuration home and named XDG user directories from the environment.
 * UserDirectory gets home and configuration home first, then looks for an XDG_<name>_DIR line in
 * user-dirs.dirs. Only a double-quoted value that is absolute after expansion counts; otherwise it
 * falls back to fixed folders under home.
 */
#include "platform/userdirs.h"

#include <QFile>

#include "platform/dirsep.h"

namespace pelmar {
namespace {

bool IsAbsolute(const QString &path) { return path.startsWith(u'/'); }

QString WithoutTrailingSeparators(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// The value of XDG_<name>_DIR in user-dirs.dirs, with $HOME replaced; empty when absent.
// The file holds shell-style lines: XDG_DOCUMENTS_DIR="$HOME/Documents".
QString ReadUserDirsEntry(const QString &configHome, const QString &home, const QString &xdgName) {
  QFile file(joinDrive(configHome, QStringLiteral("/user-dirs.dirs")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString key = QStringLiteral("XDG_") + xdgName + QStringLiteral("_DIR=");
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    // The first line with the key decides, whatever its value; later lines with the same key are
    // never read.
    if (!line.startsWith(key)) continue;
    QString value = line.mid(key.size());
    // An unquoted value yields empty, and so does one in single quotes, and the caller then falls
    // back.
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"')) return {};
    value = value.mid(1, value.size() - 2);
    // Only a leading "$HOME" is expanded; mid(5) drops those five characters, so "$HOME/Documents"
    // joins home with "/Documents".
    if (value.startsWith(QStringLiteral("$HOME"))) {
      if (home.isEmpty()) return {};
      value = joinDrive(home, value.mid(5));
    }
    return IsAbsolute(value) ? WithoutTrailingSeparators(value) : QString();
  }
  return {};
}

}  // namespace

QString HomeFolder(const cEnvironment &env) {
  const QString home = env.Get(QStringLiteral("HOME"));
  return IsAbsolute(home) ? WithoutTrailingSeparators(home) : QString();
}

QString ConfigHomeFolder(const cEnvironment &env) {
  const QString configHome = env.Get(QStringLiteral("XDG_CONFIG_HOME"));
  if (IsAbsolute(configHome)) return WithoutTrailingSeparators(configHome);
  const QString home = HomeFolder(env);
  return home.isEmpty() ? QString() : joinDrive(home, QStringLiteral("/.config"));
}

QString UserDirectory(const cEnvironment &env, const QString &xdgName) {
  const QString home = HomeFolder(env);
  const QString configHome = ConfigHomeFolder(env);
  if (!configHome.isEmpty()) {
    const QString entry = ReadUserDirsEntry(configHome, home, xdgName);
    if (!entry.isEmpty()) return entry;
  }
  // Without a usable home even Documents and Desktop are empty.
  if (home.isEmpty()) return {};
  if (xdgName == u"DOCUMENTS") return joinDrive(home, QStringLiteral("/Documents"));
  if (xdgName == u"DESKTOP") return joinDrive(home, QStringLiteral("/Desktop"));
  return home;
}

}  // namespace pelmar
