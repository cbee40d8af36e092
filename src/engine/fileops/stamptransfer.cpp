/*
 * Copies date-time stamps from a giving entry to a taking entry through cDestination's ReadStamps
 * and SetStamps. Files get repeated attempts and then a fallback to the recorded write time;
 * directories get a single attempt.
 */
#include "engine/fileops/stamptransfer.h"

#include "engine/run/candidate.h"
#include "engine/run/run.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

constexpr int kAttempts = 4;

// Attempt 0 runs at once; attempt n waits n seconds, then lets queued messages run.
void PauseBeforeAttempt(cRun &run, int attempt) {
  if (attempt == 0) return;
  run.Ui.Sleep(attempt * 1000);
  run.Ui.ProcessMessages();
}

}  // namespace

cStampsResult TransferStamps(cRun &run, cDestination &givingTree, const cRelPath &giving, cDestination &takingTree,
                             const cRelPath &taking, const cFileInfo &givingInfo) {
  cStampsResult result;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PauseBeforeAttempt(run, attempt);
    auto stamps = givingTree.ReadStamps(giving);
    const std::uint32_t code =
        stamps ? takingTree.SetStamps(taking, {0, stamps->LastAccess, stamps->LastWrite}) : stamps.error().code;
    if (code == 0) return {true, 0};
    result.Code = code;
  }
  // The recorded time is brought to UTC before it is passed to SetStamps.
  const std::uint64_t recorded = run.P.UseUTC ? givingInfo.WriteTime : FileTimeLocalToUtc(givingInfo.WriteTime);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PauseBeforeAttempt(run, attempt);
    // A recorded time with either 32-bit half zero is never written, yet the pauses still run, so
    // the fallback then takes 6 seconds and keeps the first loop's last code.
    if ((recorded >> 32) == 0 || (recorded & 0xFFFFFFFFu) == 0) continue;
    const std::uint32_t code = takingTree.SetStamps(taking, {0, 0, recorded});
    if (code == 0) return {true, 0};
    result.Code = code;
  }
  return result;
}

std::uint32_t TransferDirectoryStamps(cDestination &sourceTree, const cRelPath &source, cDestination &targetTree,
                                      const cRelPath &target) {
  auto stamps = sourceTree.ReadStamps(source);
  if (!stamps) return stamps.error().code;
  return targetTree.SetStamps(target, {0, stamps->LastAccess, stamps->LastWrite});
}

}  // namespace pelmar
