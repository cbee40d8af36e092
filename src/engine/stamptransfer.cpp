/*
 * Copies the access and write stamps of a file or directory from one destination tree to another.
 * For a file, TransferStamps reads the giving tree's stamps and sets them on the taking tree, up
 * to four times. If all four fail, it falls back to the write time recorded in the file's info,
 * converted to UTC unless the run already uses UTC, again up to four times. The result keeps the
 * code of the last failed attempt.
 */
#include "engine/stamptransfer.h"

#include <QDateTime>
#include <QTimeZone>

#include "engine/candidate.h"
#include "engine/run.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

constexpr int kAttempts = 4;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr std::int64_t kUnixEpochSeconds = 11644473600LL;  // 1601-01-01 .. 1970-01-01

// Attempt 0 starts at once and attempt n waits n seconds, so four attempts wait 0+1+2+3 = 6
// seconds in all. Messages are processed after each wait so the interface stays responsive.
void PauseBeforeAttempt(cRun &run, int attempt) {
  if (attempt == 0) return;
  run.Ui.Sleep(attempt * 1000);
  run.Ui.ProcessMessages();
}

}  // namespace

// Treats the ticks as local wall-clock fields and returns the UTC ticks of that moment in the
// process's zone, keeping the sub-second rest. Zero stays zero, and a result that would fall
// before the tick origin becomes 0.
std::uint64_t LocalFileTimeToUtc(std::uint64_t localFileTime) {
  if (localFileTime == 0) return 0;
  const std::int64_t seconds = std::int64_t(localFileTime / kTicksPerSecond) - kUnixEpochSeconds;
  const std::int64_t rest = std::int64_t(localFileTime % kTicksPerSecond);
  // The wall-clock fields, read as a local time of the process's zone.
  const QDateTime fields = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
  const QDateTime local(fields.date(), fields.time(), Qt::LocalTime);
  const std::int64_t utc = local.toSecsSinceEpoch() + kUnixEpochSeconds;
  return utc < 0 ? 0 : std::uint64_t(utc * kTicksPerSecond + rest);
}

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
  const std::uint64_t recorded = run.P.UseUTC ? givingInfo.WriteTime : LocalFileTimeToUtc(givingInfo.WriteTime);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PauseBeforeAttempt(run, attempt);
    // A recorded time with either 32-bit half zero is never set, so these attempts only pause and
    // the result keeps the first loop's code.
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
