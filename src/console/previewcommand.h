// The console's preview command, the dry run:
//
//   preview FILE [/sync|/backup|/restore] [--yes] [--json]
//
// Runs the profile FILE up to the preview, exactly as "run" would (the same switches, the same
// answers to the questions before it), prints every planned action and stops there: nothing is
// copied, deleted, renamed or created on either side. The profile's before- and after-commands
// are not started, no log is written, the destination is neither formatted nor ejected, and no
// successful run is recorded. "--json" prints one JSON object (previewprint.h) instead of text.
//
// Destinations that a search alone would change are refused (exit 3): a Zip archive (built in
// a work directory, possibly merged from disks), an FTP server (its stamps list is locked while
// a run reads it) and the rotating generations variation (the search renames the generations).
//
// Exit code: 0 when the preview was reached and printed; otherwise the run's result (1 when it
// was stopped before the preview, 2 after errors); kExitUsage (3) for a usage or read error, a
// batch file, or a refused destination.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelmar {

int PreviewCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace pelmar
