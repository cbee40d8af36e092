// The console's run command:
//
//   run FILE [/sync|/backup|/restore] [--yes]
//
// Runs a profile or a batch file through the run dispatcher with the console's cRunUi (reports
// and progress on standard error; questions get the answers of switched-off reports, or Yes
// where offered with "--yes"). The other switches of the program ("/ini1" .. "/ini3", "/mute",
// "/notip") are accepted and choose the options folder as at start-up; the touch switches reach
// the run's command line. A relative FILE is taken from the current directory.
//
// Exit code: a profile's RunResult (0 success, 1 canceled, 2 errors); for a batch file 0 when
// every entry that ran succeeded, 1 when the batch was cancelled, otherwise 2; a batch file
// without entries exits 2 after BATCHEMPTY, as nothing that was asked for ran. A usage error or
// an unreadable FILE exits kExitUsage (3) with one line on `err`.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelmar {

class cSession;

// `arguments` are those after "run". `session` carries out a shut-down, log-off or restart wish
// of the file (the console passes the real one).
int RunCommand(const QStringList &arguments, QTextStream &err, cSession &session);

}  // namespace pelmar
