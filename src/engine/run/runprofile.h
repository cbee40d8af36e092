// RunProfile: one run of the profile held in the settings object with everything around the
// run driver: the use count, the run lists, the run-started and run-finished events, the
// before- and after-commands, the summary, the last successful run and the log delivery.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pelmar {

class cRun;
class cProcessStarter;
class TMyTntStringList;

// What the run wrapper needs besides the run. The starter must outlive the call.
struct cRunServices {
  cProcessStarter &Processes;
};

// Runs the profile held in run.P once and returns its RunResult (0 success, 1 canceled,
// 2 errors), which the summary may have turned into 0. A success becomes the profile's
// LastSuccessfulRun and, unless the profile is Untitled, is written to the program options file
// run.P.OptionsFile (a failure to write it is not reported; no file name: nothing written). `ContinueCondition` is the batch entry's
// condition (kNoBatchCondition outside a batch file); `StartKind` and `AskSave` go to ExecuteRun.
// A failing command never stops the run.
std::uint8_t RunProfile(cRun &run, cRunServices &services, std::uint8_t ContinueCondition, std::uint8_t StartKind,
                        bool AskSave);

// Runs a list of commands in order (the BeforeCommands or AfterCommands): an entry with an empty
// text waits the seconds attached to it, one second at a time through the run's ui, letting
// pending messages run after each second; any other entry has its variables expanded, is split
// by SplitCommandLine and started without waiting; when that fails, the expanded text is handed
// to the desktop's default handler. Failures are ignored. Pending messages run after each entry.
void RunCommands(cRun &run, cProcessStarter &processes, const TMyTntStringList &commands);

// The rows of the summary, each the label, a blank and the count with thousands separators,
// in the fixed order; the rows of options that are off are left out. "Errors:" is always last.
QStringList SummaryRows(const cRun &run);

}  // namespace pelmar
