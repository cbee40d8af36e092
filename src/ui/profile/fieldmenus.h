// The right-click menus of the drive, directory, archive, server and file fields of the
// configuration dialogs. Each kind of field offers only the variables that make sense in it (a
// drive field the drive variables, a directory field the directory, date and time variables,
// an archive field the user, profile, date and time variables), plus its own commands: "Set to"
// for the directory and file fields, "Zip options ..." for the archive field and "FTP options
// ..." for the server field. Fields of no particular kind offer the whole variable list. A field
// may also offer only its commands (the express setup's server field offers just "FTP options ...").
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace pelmar {

enum class eFieldMenu { All, Drive, Directory, Archive, Server, File };

struct cFieldMenu {
  QStringList Variables;  // for "Insert variable" and "Insert constant", in menu order
  QStringList Functions;  // for "Insert auxiliary function", with their "()"
  QString SetTo;          // "Set to " + this text; empty: no such entry
  QString OptionsCaption; // "Zip options ..." or "FTP options ..."; empty: none
  int OptionsPage = -1;   // the options page that entry opens (32 Zip, 48 FTP)
};

// Whether a field offers the insert menus of its kind, or only its commands.
enum class eFieldInserts { Offered, None };

// The menu of a kind of field. With eFieldInserts::None, Variables and Functions are empty and
// only the commands remain. `root` is what "Set to" puts into a directory field.
cFieldMenu FieldMenuOf(eFieldMenu field, eFieldInserts inserts = eFieldInserts::Offered,
                       const QString &root = QStringLiteral("/"));

// Gives `edit` the menu of `field` (above the standard editing entries, hint "Right-click for
// commands"); an insert menu with no entries is left out. `value` gives a constant's value by the
// variable's name. `openOptions` is called with the page of the options entry; without it the
// entry is shown disabled.
void AddFieldMenus(QLineEdit *edit, eFieldMenu field, std::function<QString(const QString &)> value,
                   std::function<void(int page)> openOptions = {}, eFieldInserts inserts = eFieldInserts::Offered);

}  // namespace pelmar
