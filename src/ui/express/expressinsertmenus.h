// The insert menus of the express setup's destination fields: each field offers its own choice
// of variables, constants and functions (a drive field the drive names, the directory field the
// folder, date and time names, the archive field the user, profile, date and time names), plus
// its commands ("Set to /", "Zip options ...", "FTP options ...").
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace pelmar {

enum class eExpressField { Drive, Directory, Archive, Server };

// The names the field's menus offer, in menu order; a name ending in "()" is a function.
// Empty for the server field, which offers only its command.
QStringList ExpressInsertNames(eExpressField field);

// One extra command at the end of a field's menu.
struct cFieldCommand {
  QString Text;
  std::function<void()> Run;
};

// Gives `edit` the context menu: the standard entries, and above them "Insert variable",
// "Insert constant" and "Insert auxiliary function" with the field's names (each left out when
// it would be empty), then the commands. `value` gives a constant's value.
void AddExpressInsertMenus(QLineEdit *edit, eExpressField field, std::function<QString(const QString &)> value,
                           QList<cFieldCommand> commands);

}  // namespace pelmar
