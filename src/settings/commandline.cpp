/*
 * Recognizes the program's switches and picks the file argument by the shape of its path alone,
 * without touching the file system.
 */
#include "settings/commandline.h"

#include "platform/dirsep.h"

namespace pelmar {

bool IsSwitchGiven(const QStringList &arguments, QStringView switchName) {
  // The whole argument is compared after lowering, so "/MUTE" matches but "/mute2" does not.
  for (const QString &argument : arguments)
    if (argument.toLower() == switchName) return true;
  return false;
}

bool IsKnownSwitch(const QString &argument) {
  static constexpr QStringView kSwitches[] = {kSwitchMute,  kSwitchIni1, kSwitchIni2,
                                              kSwitchIni3,  kSwitchNoTip, kSwitchSync,
                                              kSwitchBackup, kSwitchRestore};
  const QString lower = argument.toLower();
  for (QStringView known : kSwitches)
    if (lower == known) return true;
  return false;
}

bool IsWellFormedAbsoluteFilePath(const QString &path) {
  // The path must start with the separator.
  if (!path.startsWith(QChar(kDirSep)) || path.contains(QChar(u'\0'))) return false;
  // Splitting after the leading separator gives every component, the file name last; an empty
  // one stands for a doubled or trailing separator.
  const QStringList components = path.mid(1).split(QChar(kDirSep));
  for (const QString &component : components) {
    // For "/a//b" the components are "a", "", "b", and for "/a/b/" the last component is "", so
    // both are rejected, as is the bare "/".
    if (component.isEmpty() || component == u"." || component == u"..") return false;
  }
  return true;
}

int FindFileArgument(const QStringList &arguments, const cArgumentExpander &expand) {
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // Switches are skipped before expansion, because a switch can look like an absolute path.
    if (IsKnownSwitch(arguments[i])) continue;
    const QString candidate = expand ? expand(arguments[i]) : arguments[i];
    // The result is 1-based: a match on the first argument (index 0) returns 1.
    if (IsWellFormedAbsoluteFilePath(candidate)) return int(i + 1);
  }
  return -1;
}

}  // namespace pelmar
