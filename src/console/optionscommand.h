// The console command that shows and sets the user's defaults for new profiles (the section
// "Options" of the program options file), so that a machine without a display can be
// configured:
//
//   options [--reveal]            the defaults as one JSON object, keyed by the setting's name
//                                 (passwords and the key hidden unless --reveal)
//   options NAME=VALUE ...        sets these defaults; the other keys of the file stay
//
// The options file is the one the program's start-up chooses without switches: the user's
// config folder ($XDG_CONFIG_HOME, else ~/.config) + "Vellomark/Pelmar6.ini", or the program's
// folder for the portable program. The values take the forms of `set` (settingforms.h).
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pelmar {

class cParameters;

// The options file of the console front end (see above); empty when none can be determined.
QString CliOptionsFile();
// Points `p` at CliOptionsFile(), so that new profiles get the user's defaults.
void UseCliOptionsFile(cParameters &p);

// `arguments` are those after "options". Returns 0, or kExitUsage after one line on `err` for
// an unknown name, a setting that is no user default, a value of the wrong form, or a file that
// cannot be written; nothing is written unless every assignment is valid.
int OptionsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace pelmar
