/*
 * Starts a run of the open file: a profile runs once through RunProfile, while a batch file runs
 * its listed profiles in turn, reading each into the shared parameters and applying the batch's
 * overrides. Each entry's condition decides whether the batch goes on. Because reading a profile
 * replaces the open file's names and flags, cOpenFileState saves them before the loop and puts
 * them back after it. StartRun refuses an empty batch and asks to save changes when the run may
 * end the program or the session. Afterwards it carries out the automatic shutdown and reports
 * whether the program should exit.
 */
#include "engine/run/startrun.h"

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/reports/showreport.h"
#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/filetime.h"
#include "platform/session.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/variables.h"

namespace pelmar {
namespace {

// The names and flags of the open file that reading the batch's profiles would change.
struct cOpenFileState {
  explicit cOpenFileState(const cParameters &p)
      : Batch(p.BatchParameters), BatchFileName(p.BatchFileName), LastFile(p.ProgrammParameters.LastFile),
        CurrentFileName(p.CurrentFileName), Untitled(p.Untitled), Modified(p.Modified), Converted(p.Converted),
        LastSuccessfulRun(p.LastSuccessfulRun) {}
  // An entry that named a batch file replaced the batch's settings and names on reading.
  void RestoreBatch(cParameters &p) const {
    // Only the batch's part is restored here; the profile names and flags stay those of the entry
    // just read until Restore runs at the end.
    p.BatchParameters = Batch;
    p.BatchFileName = BatchFileName;
    p.ProgrammParameters.LastFile = LastFile;
  }
  void Restore(cParameters &p) const {
    RestoreBatch(p);
    p.CurrentFileName = CurrentFileName;
    p.LastSuccessfulRun = LastSuccessfulRun;
    p.Untitled = Untitled;
    p.Modified = Modified;
    p.Converted = Converted;
  }
  cBatchParameters Batch;
  QString BatchFileName, LastFile;
  QString CurrentFileName;
  bool Untitled, Modified, Converted;
  // Reading a profile replaces it with the profile's; the batch file stays the open file, so
  // it shows its own last successful run again afterwards.
  std::uint64_t LastSuccessfulRun;
};

// The batch file's checks and problem reports imposed on the profile just read.
void ApplyOverrides(cParameters &p) {
  const cBatchParameters &b = p.BatchParameters;
  if (b.OverrideChecks) {
    p.ShowPreview = b.ShowPreview;
    p.ShowSummary = b.ShowSummary;
  }
  if (b.OverrideProblems) {
    p.Problem1Message = b.Problem1Message;
    p.Problem1Sound = b.Problem1Sound;
    p.Problem2Message = b.Problem2Message;
    p.Problem2Sound = b.Problem2Sound;
    p.Problem3Message = b.Problem3Message;
    p.Problem3Sound = b.Problem3Sound;
    p.Problem4Message = b.Problem4Message;
    p.Problem4Sound = b.Problem4Sound;
  }
}

QString EntryPath(const cParameters &p, const cBatchProfiles &entries, int index) {
  const QString joined =
      joinDrive(joinDrive(entries.Drives.Strings(index), entries.Directories.Strings(index)),
                entries.FileNames.Strings(index));
  return ExpandVariables(joined, p);
}

// After a run, an entry marked kContinueOnSuccess goes on only on kRunSuccess, and
// kContinueOnFailure only on any other result; every other condition value goes on. Example:
// kContinueOnFailure with kRunSuccess stops the batch.
bool Goes(std::int32_t condition, std::uint8_t result) {
  if (condition == kContinueOnSuccess) return result == kRunSuccess;
  if (condition == kContinueOnFailure) return result != kRunSuccess;
  return true;
}

// This start time is stored as LastSuccessfulRun only when the batch succeeds.
std::uint64_t LocalFileTimeNow(const cClock &clock) {
  const QDateTime now = clock.Now();
  return FileTimeFromFields(now.date(), now.time());
}

}  // namespace

std::uint8_t RunBatch(cRun &run, cRunServices &services, std::uint8_t StartKind, bool AskSave) {
  cParameters &p = run.P;
  const std::uint64_t startTime = LocalFileTimeNow(run.Clock);
  bool allSucceeded = true;
  bool canceled = false;
  std::uint8_t lastResult = kRunSuccess;
  const cOpenFileState openFile(p);
  p.BatchRunning = true;
  // The entries are copied: a profile read in between never changes them, but the loop must
  // not depend on that.
  const cBatchProfiles entries = p.BatchParameters.Profiles;
  for (int index = 0; index < entries.Count(); ++index) {
    // A cancel in the previous entry asks whether to cancel the whole batch. The flag is cleared
    // either way, so the next profile starts uncancelled, and only Yes ends the loop.
    if (run.CancelRun) {
      const int answer = ShowReport(ReportContextFor(run.Ui, p), eReportKey::BATCHCANCELED);
      run.CancelRun = false;
      if (answer == kAnswerYes) {
        canceled = true;
        break;
      }
    }
    // The entry's condition is stored as the object of its file name.
    const std::int32_t condition = entries.FileNames.Objects(index);
    const QString path = EntryPath(p, entries, index);
    cError failure;
    bool read = ReadFile(p, path, &failure);
    if (read && p.FileKind != kFileProfile) {
      // A batch file where a profile belongs: running would repeat the profile read before.
      openFile.RestoreBatch(p);
      p.FileKind = kFileUnknown;
      p.ProfileFileName = kNoFile.toString();
      // The entry is then handled as a failed read with kInvalidFileFormat as the reason.
      failure = cError::failed(0, path, kInvalidFileFormat);
      read = false;
    }
    if (!read) {
      ReportFileFailure(run.Ui, QStringLiteral("Error reading"), path, failure);
      // An entry that goes on only on success ends the batch here; under any other condition the
      // next entry is tried.
      if (condition == kContinueOnSuccess) break;
      continue;
    }
    ApplyOverrides(p);
    const std::uint8_t result = RunProfile(run, services, std::uint8_t(condition), StartKind, AskSave);
    lastResult = result;
    if (result != kRunSuccess) allSucceeded = false;
    if (!Goes(condition, result)) break;
  }
  // This runs however the loop ended, so the batch file is again the open file.
  openFile.Restore(p);
  p.FileKind = kFileBatch;
  p.BatchRunning = false;
  // This is true when no entry that ran returned anything but kRunSuccess. The batch file then
  // gets the start time, which is also written to it unless it is untitled.
  if (allSucceeded) {
    p.LastSuccessfulRun = startTime;
    if (!p.Untitled) WriteLastSuccessfulRun(p, p.BatchFileName);
    return kRunSuccess;
  }
  // Example: entry 1 fails and entry 2 is cancelled, which gives kRunCanceled; entry 1 cancelled
  // and entry 2 failed gives kRunErrors.
  return canceled || lastResult == kRunCanceled ? kRunCanceled : kRunErrors;
}

cStartOutcome StartRun(cRun &run, cDispatchServices &services, std::uint8_t StartKind) {
  cParameters &p = run.P;
  cStartOutcome outcome;
  const bool batch = p.FileKind == kFileBatch;
  if (batch && p.BatchParameters.Profiles.Count() == 0) {
    ShowReport(ReportContextFor(run.Ui, p), eReportKey::BATCHEMPTY);
    return outcome;
  }
  const bool autoExit = batch ? p.BatchParameters.AutoExit : p.AutoExit;
  const std::int32_t autoShutdown = batch ? p.BatchParameters.AutoShutdown : p.AutoShutdown;
  // The same flag is passed on to every profile run.
  const bool askSave = autoExit || autoShutdown != 0;
  if (p.Modified && askSave) {
    if (run.Ui.AskSaveChanges(p) == kAnswerCancel) return outcome;
    p.Modified = false;
  }

  if (services.OnRunsStarting) services.OnRunsStarting();
  run.CancelRun = false;
  outcome.Ran = true;
  outcome.Result = batch ? RunBatch(run, services.Run, StartKind, askSave)
                         : RunProfile(run, services.Run, kNoBatchCondition, StartKind, askSave);
  if (services.OnRunsEnded) services.OnRunsEnded();

  // A value of 1, 2 or 3 selects shut down, log off or restart, and any other value does nothing.
  // Holding Shift at this point skips the shutdown and also the exit wish below.
  if (!run.Ui.ShiftHeld()) {
    switch (autoShutdown) {
      case 1: services.Session.ExitWindows(kExitShutDown); break;
      case 2: services.Session.ExitWindows(kExitLogOff); break;
      case 3: services.Session.ExitWindows(kExitRestart); break;
      default: break;
    }
  }
  outcome.ExitWished = autoExit && !run.Ui.ShiftHeld();
  return outcome;
}

}  // namespace pelmar
