// pelmar6-cli show FILE: the settings of a profile or batch file in words.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelmar {

// Reads FILE (the one argument after "show") as a profile, batch file or older format and
// prints its display tree (FillTree) to `out`, one node per line, indented by two blanks per
// level; passwords appear only as a fixed mask. Returns 0; kExitUsage with one line on `err`
// when the arguments are wrong or the file cannot be read.
int ShowCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace pelmar
