// The command line of the program: switches and the profile or batch file named on it.
// Arguments are passed in as a list (the program name excluded), so every caller and every test
// decides what the command line is; nothing here reads process-wide state.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace pelmar {

// The switches the program knows. Each is written in lower case.
inline constexpr QStringView kSwitchMute = u"/mute";
inline constexpr QStringView kSwitchIni1 = u"/ini1";
inline constexpr QStringView kSwitchIni2 = u"/ini2";
inline constexpr QStringView kSwitchIni3 = u"/ini3";
inline constexpr QStringView kSwitchNoTip = u"/notip";
inline constexpr QStringView kSwitchSync = u"/sync";
inline constexpr QStringView kSwitchBackup = u"/backup";
inline constexpr QStringView kSwitchRestore = u"/restore";

// True when one whole argument, converted to lower case, equals `switchName` (given in lower
// case). Position does not matter; "-mute" or "/muted" are not "/mute".
bool IsSwitchGiven(const QStringList &arguments, QStringView switchName);

// True when the argument is one of the switches above, in any letter case.
bool IsKnownSwitch(const QString &argument);

// A well-formed absolute file path: begins with the separator, has no empty, "." or ".."
// component (so no doubled or trailing separator), ends in a non-empty file name and holds no
// NUL character. Any other character is allowed. The file system is not consulted.
bool IsWellFormedAbsoluteFilePath(const QString &path);

// Turns an argument into the text that is tested (variable expansion); identity when empty.
using cArgumentExpander = std::function<QString(const QString &)>;

// The 1-based index (arguments[index - 1]) of the first argument that, after `expand`, is a
// well-formed absolute file path; -1 when there is none. An argument that is one of the
// switches above is never the file argument, although "/mute" has the shape of a path here.
int FindFileArgument(const QStringList &arguments, const cArgumentExpander &expand = {});

}  // namespace pelmar
