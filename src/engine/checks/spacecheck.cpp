/*
 * Sums the byte counts of a run's planned actions, turns them into the space left on each side and
 * asks the user when that is negative; it also asks when the share of deletions reaches a
 * threshold. ComputeSpaceRequirement feeds ApplySpaceRequirement, which writes the totals into the
 * run's parameters; CheckFreeSpace runs both after reading the destination's free space, then
 * calls AskSpace for the source and, on a separate volume, for the destination. All sums go
 * through Add and Sub, so an out-of-range value throws std::overflow_error instead of wrapping.
 */
#include "engine/checks/spacecheck.h"

#include <QLocale>
#include <functional>
#include <stdexcept>

#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// Checked addition, so a huge sum never wraps into a small or negative space figure.
std::int64_t Add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("The space requirement exceeds the 64-bit range");
  return sum;
}

// Checked subtraction with the same rule as Add.
std::int64_t Sub(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference))
    throw std::overflow_error("The space requirement exceeds the 64-bit range");
  return difference;
}

// Asks about one side named `drive`; Yes reads its free space again with `reread`.
void AskSpace(cRun &run, const QString &drive, std::int64_t spaceLeft, std::int64_t &freeSpace,
              const std::function<std::int64_t()> &reread) {
  // Nothing to ask when the planned actions fit (space left 0 or more) or when the free space is
  // unknown (negative, as the -1 of a destination that cannot tell).
  if (spaceLeft >= 0 || freeSpace < 0) return;
  const QString missing = MissingMegabytes(spaceLeft, run.P.Locale);
  RunLog(run, u"NOTENOUGHSPACE", drive, 0, {missing});
  // Yes refreshes the caller's free-space field through reread; any other answer sets CancelRun.
  if (RunReport(run, eReportKey::NOTENOUGHSPACE, drive, missing) == kAnswerYes)
    freeSpace = reread();
  else
    run.CancelRun = true;
}

}  // namespace

cSpaceRequirement ComputeSpaceRequirement(const cCandidateList &candidates) {
  cSpaceRequirement need;
  for (const cCandidate &c : candidates) {
    // A side that does not exist counts as size 0, so a new file needs its full size and a missing
    // target frees nothing.
    const std::int64_t s = c.SrcInfo.exists() ? c.SrcInfo.Size : 0;
    const std::int64_t d = c.DestInfo.exists() ? c.DestInfo.Size : 0;
    const bool content = c.Flags & kCopyContent;
    switch (c.action()) {
      case kForward:
        ++need.TotalForward;
        // A forward copy needs only the growth of the destination file: 5 MB over a 3 MB file
        // needs 2 MB, while 5 MB over an 8 MB file gives -3 MB, which frees space.
        need.DestNeed = Add(need.DestNeed, Sub(s, d));
        // BytesToProcess counts the full source size, and only for candidates whose content is
        // copied.
        if (content) need.BytesToProcess = Add(need.BytesToProcess, s);
        break;
      case kSkip:
        ++need.TotalSkip;
        break;
      case kDelete:
        ++need.TotalDelete;
        // A deletion frees what exists on both sides.
        need.SrcFreed = Add(need.SrcFreed, s);
        need.DestFreed = Add(need.DestFreed, d);
        break;
      case kBackward:
        ++need.TotalBackward;
        // The mirror of the forward case: the source grows by the destination's size minus its
        // own.
        need.SrcNeed = Add(need.SrcNeed, Sub(d, s));
        if (content) need.BytesToProcess = Add(need.BytesToProcess, d);
        break;
      // Any other action leaves every sum unchanged.
      default:
        break;
    }
  }
  return need;
}

void ApplySpaceRequirement(cParameters &p, const cSpaceRequirement &need, bool sameVolume) {
  p.TotalForward = need.TotalForward;
  p.TotalSkip = need.TotalSkip;
  p.TotalDelete = need.TotalDelete;
  p.TotalBackward = need.TotalBackward;
  p.BytesToProcess = need.BytesToProcess;
  // On one volume the pool is the source's free space plus everything freed minus everything
  // needed on both sides; DestFreeSpace plays no part. Example: 100 free, 10 + 5 freed, 30 + 20
  // needed gives 65 on both sides.
  if (sameVolume) {
    const std::int64_t left =
        Sub(Sub(Add(Add(p.SrcFreeSpace, need.SrcFreed), need.DestFreed), need.SrcNeed), need.DestNeed);
    p.SrcSpaceLeft = left;
    p.DestSpaceLeft = left;
  } else {
    p.SrcSpaceLeft = Sub(Add(p.SrcFreeSpace, need.SrcFreed), need.SrcNeed);
    p.DestSpaceLeft = Sub(Add(p.DestFreeSpace, need.DestFreed), need.DestNeed);
  }
}

// Negates the space left, so -1,572,864 bytes gives 1.500; clearing OmitGroupSeparator forces the
// separators even when the caller's locale omits them.
QString MissingMegabytes(std::int64_t spaceLeft, const QLocale &locale) {
  const double megabytes = -double(spaceLeft) / 1024.0 / 1024.0;
  QLocale grouped = locale;
  grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouped.toString(megabytes, 'f', 3);
}

void CheckDeletionShare(cRun &run) {
  const cParameters &p = run.P;
  const std::int64_t count = std::int64_t(run.Candidates.size());
  // Skipped when the check is off, with no candidates (which also avoids a division by zero), or
  // with fewer candidates than PercentageCount.
  if (!p.Percentage || count == 0 || count < p.PercentageCount) return;
  std::int64_t deletions = 0;
  for (const cCandidate &c : run.Candidates)
    if (c.action() == kDelete) ++deletions;
  // Integer division truncates: 2 deletions of 3 candidates give 66.
  const std::int32_t share = std::int32_t(deletions * 100 / count);
  if (share < p.PercentageThreshold) return;
  RunLog(run, u"PERCENTAGE", QString::number(share), 0, {QString::number(count)});
  // Only an explicit No cancels; the run goes on after any other answer.
  if (RunReport(run, eReportKey::PERCENTAGE, share, std::int32_t(count)) == kAnswerNo) run.CancelRun = true;
}

void CheckFreeSpace(cRun &run) {
  cParameters &p = run.P;
  cDestination &destination = RunDestination(run);
  const bool localDrive = destination.Features().OnLocalDrive;
  // The destination tells its own free space now, after the search; -1 when it cannot tell.
  p.DestFreeSpace = destination.FreeSpace();
  // Both sides draw on one pool when they lie on one file system, whatever the drive texts.
  bool sameVolume = p.SameDrive;
  // Volume identities are compared only for a local destination; an empty identity counts as
  // unknown, never as a match.
  if (!sameVolume && localDrive) {
    const QString source = RunDrives(run).VolumeIdentity(p.RunSrcDrive);
    sameVolume = !source.isEmpty() && source == RunDrives(run).VolumeIdentity(p.RunDestDrive);
  }
  ApplySpaceRequirement(p, ComputeSpaceRequirement(run.Candidates), sameVolume);
  AskSpace(run, p.RunSrcDrive, p.SrcSpaceLeft, p.SrcFreeSpace,
           [&run, &p] { return RunDrives(run).GetFreeSpace(p.RunSrcDrive).Bytes; });
  // The destination is not asked about once the source question cancelled, or when both sides
  // share one pool that the source question already covered.
  if (run.CancelRun || sameVolume) return;
  // A destination that is not local is named by its display text for the root path.
  const QString name = localDrive ? p.RunDestDrive : destination.Display(cRelPath());
  AskSpace(run, name, p.DestSpaceLeft, p.DestFreeSpace, [&destination] { return destination.FreeSpace(); });
}

}  // namespace pelmar
