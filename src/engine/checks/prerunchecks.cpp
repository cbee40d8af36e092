/*
 * Runs the checks that gate a run. Before the destination is known it checks names, labels,
 * whether there is work to do, identical paths, drive readiness and the midnight question. After
 * the search it checks that the drives are alive and that shortened paths do not overlap. Each
 * failure goes through FailCheck, which sets CancelRun, and the callers stop at the first failing
 * step.
 */
#include "engine/checks/prerunchecks.h"

#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/checks/drivereadiness.h"
#include "engine/search/namerules.h"
#include "engine/checks/pathchecks.h"
#include "engine/run/run.h"
#include "engine/run/rundestination.h"
#include "platform/clock.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

constexpr std::uint8_t kAgeModeDays = 1;  // AgeMode bits 0-1: the age limit counts in days

// A name check fails with the name as first and second argument, which marks it as a run's.
bool NameValid(cRun &run, eReportKey key, const QString &name, bool valid) {
  // The name is also the only log value.
  if (!valid) FailCheck(run, key, {name}, name, name);
  return valid;
}

bool LabelFound(cRun &run) {
  const cParameters &p = run.P;
  // Only a local destination with an empty destination drive fails here; the label is expanded for
  // the report.
  if (!RunDestinationFeatures(run).OnLocalDrive || !p.RunDestDrive.isEmpty()) return true;
  const QString label = ExpandForRun(run, p.DiskLabel);
  FailCheck(run, eReportKey::LABELNOTFOUND, {label}, label);
  return false;
}

bool NamesValid(cRun &run) {
  const cParameters &p = run.P;
  const cDestinationFeatures destination = RunDestinationFeatures(run);
  const bool unicode = destination.UnicodeNames;
  // Names are checked in this order: source drive, destination server or drive, destination
  // directory, search directories, archive name; the first invalid name ends the run.
  if (!NameValid(run, eReportKey::BADDRIVE, p.RunSrcDrive, IsValidDriveName(p.RunSrcDrive, unicode))) return false;
  if (!destination.OnLocalDrive) {
    if (!NameValid(run, eReportKey::BADSERVER, p.RunDestServer, CheckServerName(p.RunDestServer, false))) return false;
  } else if (!NameValid(run, eReportKey::BADDRIVE, p.RunDestDrive, IsValidDriveName(p.RunDestDrive, unicode))) {
    return false;
  }
  if (!NameValid(run, eReportKey::BADDIRECTORY, p.RunDestDirectory, IsValidDirectoryName(p.RunDestDirectory, unicode)))
    return false;
  // Drives are directories here, so a ".." in a search directory would leave the source drive.
  for (int i = 0; i < p.RunSearchDirectories.Count(); ++i) {
    const QString &search = p.RunSearchDirectories[i];
    if (!NameValid(run, eReportKey::BADDIRECTORY, search, !LeavesItsDrive(search))) return false;
  }
  // The archive name matters only for a destination that writes one archive file.
  if (destination.OneArchiveFile &&
      !NameValid(run, eReportKey::BADARCHIVE, p.RunDestZipName, IsValidArchiveName(p.RunDestZipName, false)))
    return false;
  return true;
}

bool DestinationLabelRight(cRun &run) {
  const cParameters &p = run.P;
  if (!RunDestinationFeatures(run).OnLocalDrive || p.DiskLabel.isEmpty()) return true;
  const cResult<QString> found = RunDrives(run).VolumeLabel(p.RunDestDrive);
  if (!found) return true;  // a label that cannot be read is not held against the disk
  const QString expected = ExpandForRun(run, p.DiskLabel);
  // Letter case is ignored, so "Backup" matches "BACKUP".
  if (found->compare(expected, Qt::CaseInsensitive) == 0) return true;
  FailCheck(run, eReportKey::WRONGLABEL, {*found, expected}, *found, expected);
  return false;
}

void AskMidnight(cRun &run) {
  cParameters &p = run.P;
  // Asks only when the age limit counts in days and there is no relative age: AgeMode & 3 equal to
  // 1 and RelativeAge 0.
  if ((p.AgeMode & 3) != kAgeModeDays || p.RelativeAge != 0) return;
  // With MidnightHours 3, a run at 02:30 (hour 2) asks and one at 03:00 does not.
  if (run.Clock.Now().time().hour() >= p.MidnightHours) return;
  if (RunReport(run, eReportKey::MIDNIGHT) != kAnswerYes) return;
  RunLog(run, u"MIDNIGHT");
  p.DateOffset = 1.0;
}

}  // namespace

bool NothingToDo(const cParameters &p) {
  const int c = p.RunCompareFiles.Count();
  const int e = p.RunEnforceFiles.Count();
  const int d = p.RunDeleteFiles.Count();
  const int s = p.RunSearchDirectories.Count();
  // Delete masks count only when both sides may be touched; with no compare masks and RunTouchDest
  // off, masks is 0 and the run has nothing to do.
  const int masks = c + (p.RunTouchDest ? e : 0) + (p.RunTouchSrc && p.RunTouchDest ? d : 0);
  return masks == 0 || s == 0;
}

void CheckDialUp(cRun &run) {
  // An unknown dial-up state (-1) never fails the run.
  if (!run.P.NoDialup || RunDrives(run).IsDialUpActive() != 1) return;
  FailCheck(run, eReportKey::DIALUPACTIVE, {}, {});
}

void ChecksBeforeDestination(cRun &run) {
  cParameters &p = run.P;
  const cDestinationFeatures destination = RunDestinationFeatures(run);
  const bool labelFound = LabelFound(run);
  // Computed even after a failure; the identical and overlap checks compare resolved paths.
  p.SameDrive = destination.OnLocalDrive && p.RunSrcDrive == p.RunDestDrive;
  // LabelFound runs first, so its failure is reported before any name check.
  if (!labelFound || !NamesValid(run)) return;
  if (NothingToDo(p)) return FailCheck(run, eReportKey::NOTHINGTODO, {}, {});
  if (IdenticalBeforeDestination(p, destination)) return FailCheck(run, eReportKey::IDENTICAL, {}, {});
  // The source side is waited for first; the destination label is checked only once the source is
  // ready.
  WaitUntilDriveReady(run, p.RunSrcDrive, p.SrcFreeSpace, p.RunSrcUserName, p.RunSrcPassword);
  if (run.CancelRun || !DestinationLabelRight(run)) return;
  if (destination.OnLocalDrive) {
    // The format offer, when set, comes before the wait for the destination.
    if (p.DiskFormat) RunDrives(run).OfferFormat(p.RunDestDrive);
    WaitUntilDriveReady(run, p.RunDestDrive, p.DestFreeSpace, p.RunDestUserName, p.RunDestPassword);
    if (run.CancelRun) return;
  }
  AskMidnight(run);
}

void CheckOverlap(cRun &run) {
  if (SourceAndDestinationOverlap(run.P, RunDestinationFeatures(run))) FailCheck(run, eReportKey::OVERLAP, {}, {});
}

bool CheckDrivesAlive(cRun &run) {
  cParameters &p = run.P;
  cDriveServices &drives = RunDrives(run);
  QStringList sides{p.RunSrcDrive};
  // The source drive comes first, then the destination drive for local destinations; the first
  // dead drive stops the check.
  if (RunDestinationFeatures(run).OnLocalDrive) sides << p.RunDestDrive;
  for (const QString &drive : sides) {
    if (const std::uint32_t code = drives.IsDriveAlive(drive); code != 0) {
      FailCheck(run, eReportKey::DRIVEDEAD, {drive}, drive, {}, code);
      return false;
    }
  }
  return true;
}

void ChecksAfterSearch(cRun &run) {
  if (!CheckDrivesAlive(run)) return;
  const cDestinationFeatures &features = RunDestinationFeatures(run);
  // The two shortened checks exclude each other, so at most one report is shown.
  if (IdenticalAfterShortening(run.P, features)) FailCheck(run, eReportKey::IDENTICAL, {}, {});
  else if (ShortenedDestinationHoldsSource(run.P, features)) FailCheck(run, eReportKey::OVERLAP, {}, {});
}

}  // namespace pelmar
