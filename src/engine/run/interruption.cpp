/*
 * Holds the helpers used after a failed copy or verification. AskInterruption lets the dialog
 * decide only when the report is on or an interrupt is pending. FindGroupOf and CopyBytes read the
 * run's groups and a candidate's sizes without changing them.
 */
#include "engine/run/interruption.h"

#include "engine/run/candidate.h"
#include "engine/run/run.h"
#include "settings/parameters.h"

namespace pelmar {

int AskInterruption(cRun &run, const cInterruptionRequest &request) {
  if (!run.P.Problem4Message && !run.InterruptRequested) return kDecisionNextFile;
  const int decision = run.Ui.ShowInterruption(request);
  // A dialog answer outside kDecisionRetry..kDecisionQuit is turned into Next file, so callers
  // only ever see known decisions.
  return (decision >= kDecisionRetry && decision <= kDecisionQuit) ? decision : int(kDecisionNextFile);
}

bool FindGroupOf(const cRun &run, int index, int &first, int &last) {
  // The search is linear over inclusive ranges, and the first group that holds index wins.
  for (const cFolder &group : run.Groups) {
    if (index >= group.FirstIndex && index <= group.LastIndex) {
      first = group.FirstIndex;
      last = group.LastIndex;
      return true;
    }
  }
  return false;
}

std::int64_t CopyBytes(const cCandidate &candidate) {
  // A backward copy gives from the destination, so its size counts.
  return candidate.action() == kBackward ? candidate.DestInfo.Size : candidate.SrcInfo.Size;
}

}  // namespace pelmar
