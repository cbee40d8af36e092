// The user's folders as the freedesktop.org base-directory and user-directory rules define
// them, read through cEnvironment so tests can redirect HOME and XDG_*. Paths are returned
// without a trailing separator; an empty string means the folder cannot be determined.
#pragma once

#include <QString>

#include "platform/environment.h"

namespace pelmar {

// $HOME, or empty when it is unset or not absolute.
QString HomeFolder(const cEnvironment &env);

// $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config.
QString ConfigHomeFolder(const cEnvironment &env);

// A user directory by its XDG name ("DOCUMENTS", "DESKTOP", ...): the XDG_<name>_DIR entry of
// <config home>/user-dirs.dirs ("$HOME/..." or an absolute path); when the file or the entry is
// missing or unusable, $HOME/Documents for "DOCUMENTS", $HOME/Desktop for "DESKTOP" and $HOME
// for any other name.
QString UserDirectory(const cEnvironment &env, const QString &xdgName);

}  // namespace pelmar
