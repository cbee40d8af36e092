/*
 * Derives each part of the shortcut window's launcher from a cShortcutChoices and the open file:
 * the intro line, the switch list and its one-line text, the argument list, the title and the
 * target folder. ShortcutEntry joins them into a cDesktopEntry whose command is the program path
 * followed by ShortcutArguments, so the file and each switch stay separate list items rather than
 * one quoted string.
 */
#include "ui/topconfig/shortcutrules.h"

#include <QDir>
#include <QFileInfo>

namespace pelmar {

QString ShortcutIntro(bool untitled, bool batch) {
  const QString what = untitled ? QStringLiteral("command line parameters")
                                : (batch ? QStringLiteral("this batch file") : QStringLiteral("this profile"));
  return QStringLiteral("Have a shortcut created to start Pelmar with ") + what + u'.';
}

QStringList ShortcutSwitches(const cShortcutChoices &choices) {
  static const char *const kTouch[] = {"/sync", "/backup", "/restore"};
  QStringList switches;
  // Values outside their ranges add no switch; example: IniChoice 2, OverrideTouch with
  // TouchChoice 1, and Mute give "/ini2", "/backup", "/mute".
  if (choices.IniChoice >= 1 && choices.IniChoice <= 3) switches << QStringLiteral("/ini%1").arg(choices.IniChoice);
  if (choices.OverrideTouch && choices.TouchChoice >= 0 && choices.TouchChoice <= 2)
    switches << QString::fromLatin1(kTouch[choices.TouchChoice]);
  if (choices.NoTip) switches << QStringLiteral("/notip");
  if (choices.Mute) switches << QStringLiteral("/mute");
  return switches;
}

QStringList ShortcutArguments(const cShortcutChoices &choices, const QString &currentFile, bool untitled) {
  QStringList arguments;
  if (!untitled) arguments << currentFile;
  return arguments + ShortcutSwitches(choices);
}

QString ShortcutSwitchesText(const cShortcutChoices &choices) { return ShortcutSwitches(choices).join(u' '); }

QString ShortcutTitle(const QString &currentFile, bool untitled) {
  if (untitled) return QStringLiteral("Quindrel Pelmar 6 with command line parameters");
  return QFileInfo(currentFile).fileName();
}

QString ShortcutFolder(const cShortcutChoices &choices, const cEnvironment &env) {
  switch (choices.Place) {
    case cShortcutChoices::Desktop: return DesktopEntryFolder(env, eEntryPlace::Desktop);
    case cShortcutChoices::Startup: return DesktopEntryFolder(env, eEntryPlace::Autostart);
    // Any Place value other than Desktop and Startup uses the typed folder.
    default: {
      const QString folder = choices.Folder.trimmed();
      // Only an absolute path is accepted, and cleanPath folds "." and ".." parts, so "
      // /home/u/x/../apps " becomes "/home/u/apps", while "apps" gives an empty folder.
      return folder.startsWith(u'/') ? QDir::cleanPath(folder) : QString();
    }
  }
}

cDesktopEntry ShortcutEntry(const cShortcutChoices &choices, const QString &programPath,
                            const QString &currentFile, bool untitled) {
  cDesktopEntry entry;
  entry.name = ShortcutTitle(currentFile, untitled);
  entry.command = QStringList{programPath} + ShortcutArguments(choices, currentFile, untitled);
  // The program file carries no picture here: the launcher shows the theme's disk icon.
  entry.icon = QStringLiteral("drive-harddisk");
  entry.workingFolder = QFileInfo(programPath).absolutePath();
  return entry;
}

}  // namespace pelmar
