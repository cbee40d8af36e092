// Per-user freedesktop.org desktop entries (".desktop" files): the launchers this program puts
// on the desktop, into the autostart folder or into a menu folder so that it starts with a file
// and chosen switches.
//
// The command is kept as an argument list up to the file: the Exec line is built with the
// quoting and escaping rules freedesktop desktop entries use, so any file name (spaces,
// quotes, $, `, \, %, line breaks) reaches the program as one argument, unchanged, and nothing
// in it is ever read as a field code or by a shell. Nothing here logs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/environment.h"
#include "platform/result.h"

namespace pelmar {

struct cDesktopEntry {
  QString name;           // "Name=": the title the desktop shows; must not be empty
  QStringList command;    // the program (an absolute path) and then its arguments, as received
  QString icon;           // "Icon=": an icon file or an icon theme name; empty: no line
  QString workingFolder;  // "Path=": the folder the program starts in; empty: no line
  QString comment;        // "Comment=": empty: no line
};

enum class eExistingEntry {
  Keep,     // an existing file of the name is left alone and the write fails with win::kFileExists
  Replace,  // an existing file is replaced atomically
};

// Where launchers are put for the current user: the XDG desktop folder (user-dirs.dirs) and
// <XDG_CONFIG_HOME or ~/.config>/autostart. Empty when HOME is unusable.
enum class eEntryPlace { Desktop, Autostart };
QString DesktopEntryFolder(const cEnvironment &env, eEntryPlace place);

// The value of the Exec key for `command` as it is written into the file (quoted, with %
// doubled, and string-escaped). Empty for an empty list.
QString DesktopExecValue(const QStringList &command);

// Reads an Exec value back into its argument list with the same rules, strictly: a reserved
// character outside quotes, an unknown escape, an open quote or a field code other than "%%"
// give win::kInvalidParameter (`detail` says what). Used to check what a launcher will start.
cResult<QStringList> ParseDesktopExecValue(const QString &value);

// The whole file: the "[Desktop Entry]" group with Type=Application, Name, Exec, the optional
// lines and Terminal=false, UTF-8 with LF line ends.
QByteArray DesktopEntryText(const cDesktopEntry &entry);

// A file name for a launcher titled `title`: the title with "/", control characters and a
// leading dot replaced by "_", cut to a length every file system takes, plus ".desktop"
// ("Pelmar 6.desktop" for an empty title).
QString DesktopEntryFileName(const QString &title);

// Writes `entry` to `path`, creating the folder when it is missing. The file appears whole or
// not at all (written beside it, flushed, then renamed into place); it is made executable for
// its owner, as desktops ask of launchers they start. With Keep an existing file (or link) of
// that name is never touched: win::kFileExists. Other failures: the mapped errno with `path`;
// an entry without name or command gives win::kInvalidParameter.
cError WriteDesktopEntry(const QString &path, const cDesktopEntry &entry, eExistingEntry existing);

}  // namespace pelmar
