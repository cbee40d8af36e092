// "Create shortcuts on the Desktop": links to files and directories as desktop entries
// (Type=Link with a file URL, so no command line is ever stored) in the user's desktop folder.
#pragma once

#include <QString>

namespace pelmar {

// The file name of a shortcut: `directory` with every character a Windows file name must not
// hold (\ / : * ? " < > |) made "_", then `name`, then ".desktop".
QString ShortcutFileName(const QString &directory, const QString &name);

// Writes a link named `label` to `target` (an absolute path) as `fileName` in `desktop`. An
// existing shortcut of that name is replaced. Returns the failure's text, or empty.
QString WriteShortcut(const QString &desktop, const QString &fileName, const QString &label, const QString &target);

}  // namespace pelmar
