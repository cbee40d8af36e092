// Where the program options file lives, and how it is brought into place: the folder chosen by
// the command-line switches (or the portable program), the migration of an options file left by
// an older installation, and the conversion of the file to UTF-16 LE with a byte-order mark.
// Folders are returned with a trailing separator.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/environment.h"

namespace pelmar {

inline constexpr QStringView kOptionsFileName = u"Pelmar6.ini";
inline constexpr QStringView kOlderOptionsFileName = u"Pelmar50.ini";
inline constexpr QStringView kVendorFolderName = u"Vellomark";
// The program file name that makes the program portable (options beside the program).
inline constexpr QStringView kPortableProgramName = u"pelmar6portable";

// True when the program file's name (without directory) equals kPortableProgramName exactly.
bool IsPortableProgram(const QString &programFilePath);

// The folders the options file may live in (each with a trailing separator; empty when the
// environment does not allow to determine it).
QString UserOptionsFolder(const cEnvironment &env);       // config home + "Vellomark/"
QString DocumentsOptionsFolder(const cEnvironment &env);  // documents folder + "Vellomark/"
QString ProgramFolder(const QString &programFilePath);    // directory of the program file

// The options folder, first match wins: "/ini3" the documents folder; portable or "/ini2" the
// program's folder; otherwise (with "/ini1" or without a switch) the user's config folder.
QString ChooseOptionsFolder(const QStringList &arguments, const QString &programFilePath,
                            const cEnvironment &env);

// Creates every missing level of `path` from the root downward. Returns false as soon as one
// level neither exists as a directory nor can be created; true when the whole path exists.
bool ForceDirectories(const QString &path);

// Copies an options file of an older installation to `optionsFile` while that file does not
// exist yet; never overwrites it. The candidates depend on the switches (see the .cpp). Errors
// are ignored: at worst nothing is copied.
void MigrateOptionsFile(const QString &optionsFile, const QStringList &arguments,
                        const QString &programFilePath, const cEnvironment &env);

// Brings the options file into its one encoding: a file that does not begin with FF FE is read
// as text (UTF-16 of either byte order, UTF-8, or Windows-1252) and written back as UTF-16 LE
// with a byte-order mark and CR LF line ends; a missing file is created as an empty one (just
// the mark). Files written here get mode 0600 and replace the old one by rename. Returns false
// when the file could not be read, converted or created.
bool EnsureUtf16OptionsFile(const QString &optionsFile);

}  // namespace pelmar
