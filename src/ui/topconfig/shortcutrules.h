// The rules of the shortcut window: the launcher's title, the command line it starts the
// program with, and the folder it goes into. A launcher is a per-user desktop entry
// (platform/desktopentry.h); the file and every switch stay separate arguments.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/desktopentry.h"

namespace pelmar {

struct cShortcutChoices {
  enum ePlace { Desktop = 0, Startup = 1, OtherFolder = 2 };
  int Place = Desktop;
  QString Folder;        // the folder field of "Other program group:"
  int IniChoice = 0;     // 0 no switch, 1 to 3: "/ini1" to "/ini3"
  bool OverrideTouch = false;
  int TouchChoice = 0;   // 0 "/sync", 1 "/backup", 2 "/restore"
  bool NoTip = false;
  bool Mute = false;
};

// "Have a shortcut created to start Pelmar with ..." for the open file.
QString ShortcutIntro(bool untitled, bool batch);
// The switches in the order the program reads them: /iniN, the touch switch, /notip, /mute.
QStringList ShortcutSwitches(const cShortcutChoices &choices);
// The program's arguments: the open file (unless untitled) and then the switches.
QStringList ShortcutArguments(const cShortcutChoices &choices, const QString &currentFile, bool untitled);
// The switches as one line, as the window shows what the launcher will pass ("/ini2 /mute").
QString ShortcutSwitchesText(const cShortcutChoices &choices);
// The launcher's title: the open file's name, or "Quindrel Pelmar 6 with command line parameters".
QString ShortcutTitle(const QString &currentFile, bool untitled);
// The folder the launcher goes into; empty when it cannot be determined (or the field is empty).
QString ShortcutFolder(const cShortcutChoices &choices, const cEnvironment &env);
// The whole launcher for the program at `programPath` (it starts in the program's folder).
cDesktopEntry ShortcutEntry(const cShortcutChoices &choices, const QString &programPath,
                            const QString &currentFile, bool untitled);

}  // namespace pelmar
