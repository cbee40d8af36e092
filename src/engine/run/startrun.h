// StartRun: the run dispatcher that every way of starting a run ends in. A profile runs once
// through RunProfile; a batch file runs its profiles one after the other in the settings object
// itself, each read from its file, and afterwards the batch file is again the open file. After
// the run the open file's wishes to shut down, log off, restart or exit are carried out.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/run/runprofile.h"

namespace pelmar {

class cRun;
class cSession;

// How a run was started; it reaches the log's INIT entry.
enum eStartKind : std::uint8_t {
  kStartByHand = 0,
  kStartAfterOpening = 1,
  kStartAfterApplication = 2,
  kStartWhenAvailable = 3,
  kStartAfterChange = 4,
  kStartInShutdown = 5,
  kStartByScheduler = 6,
};

// The continue conditions of batch entries.
enum eContinueCondition : std::int32_t { kContinueAlways = 0, kContinueOnSuccess = 1, kContinueOnFailure = 2 };

// What the dispatcher needs besides the run. The services must outlive the call. The hooks are
// the main window's part of a start (timers, icons, enabling of commands); each may be empty.
struct cDispatchServices {
  cRunServices Run;
  cSession &Session;
  // Before the first run: disarm and arm the trigger timers, mark the run in progress, disable
  // the commands that start or end runs.
  std::function<void()> OnRunsStarting;
  // After the last run, before the exit and shutdown wishes: enable the commands again.
  std::function<void()> OnRunsEnded;
};

struct cStartOutcome {
  // False when nothing ran: an empty batch file, or the save question was cancelled.
  bool Ran = false;
  // A profile: its RunResult. A batch file: 0 when every entry that ran succeeded (an unreadable
  // entry does not count), 1 when the batch was cancelled (BATCHCANCELED answered Yes, or its
  // last run ended canceled), otherwise 2.
  std::uint8_t Result = 0;
  // The open file asks the program to end after the run, and the Shift key was not held: the
  // caller terminates the program.
  bool ExitWished = false;
};

// Starts a run of the open file of run.P (a batch file when FileKind is 2, otherwise the
// profile). The caller checks beforehand that no configuration dialog is open and that no run
// is in progress. An empty batch file is reported with BATCHEMPTY and nothing runs. When the
// file is modified and it wishes to exit or shut down afterwards, the user is asked to save;
// Cancel stops here, and otherwise Modified is cleared. run.CancelRun is cleared before the
// first run. After the runs, unless Shift is held: AutoShutdown 1 shuts down, 2 logs off and
// 3 restarts through `services.Session`; ExitWished follows AutoExit (Shift tested again).
cStartOutcome StartRun(cRun &run, cDispatchServices &services, std::uint8_t StartKind);

// The batch loop over the entries of the open batch file (see StartRun for the result). The
// open file's names, Untitled, Modified, Converted and LastSuccessfulRun are restored
// afterwards and FileKind is 2;
// the settings of the last profile read stay in the object. When every entry that ran
// succeeded, the loop's start time becomes the batch file's LastSuccessfulRun and, unless the
// batch file is Untitled, is written to the program options file.
std::uint8_t RunBatch(cRun &run, cRunServices &services, std::uint8_t StartKind, bool AskSave);

}  // namespace pelmar
