// The programs named in the section "Program Options" (the program that shows directories, the
// one that compares files, the default program that opens a file) and how their parameters are
// used.
//
// An options file written on Windows names Windows programs; on reading they are replaced by
// their counterparts here (Explorer by the desktop's file manager through xdg-open, Notepad by
// the desktop's editor through xdg-open). The parameters hold the placeholders "%1" and "%2";
// they are put into single arguments of an argument list, never into a text that a shell reads,
// so a file name can never become a command.
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

struct cProgrammParameters;

// The program of the Reset command of the program options dialog, and its parameters.
inline constexpr QStringView kDefaultShowProgram = u"xdg-open";
inline constexpr QStringView kDefaultShowSource = u"%1";
inline constexpr QStringView kDefaultShowDestination = u"%2";

// Replaces Windows programs and their Windows switches by the counterparts above: ShowA
// "Explorer.exe" (any case, with or without ".exe" or a folder) becomes xdg-open, and its
// parameters "/e, %1" and "/e, %2" become "%1" and "%2"; OpenA or CompareA naming Notepad
// becomes xdg-open. Other values stay.
void MapWindowsPrograms(cProgrammParameters &o);

// The argument list for `parameters`: the text is cut into arguments at blanks (double quotes
// group blanks into one argument, as a command line does), then "%1" and "%2" in each argument
// are replaced by `first` and `second`. A placeholder never splits: a name with blanks stays
// one argument. An argument that was only a placeholder for an empty value is dropped.
QStringList ProgramArguments(const QString &parameters, const QString &first,
                             const QString &second = QString());

}  // namespace pelmar
