/*
 * Translates between the profile's Zip split and merge fields and the dialog's form, and holds the
 * dialog's rules: which sub-boxes follow which main box, how the drive text is normalized and
 * accepted, and what OK stores.
 */
#include "ui/run/spandlgrules.h"

#include "engine/reports/showreport.h"
#include "engine/search/namerules.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

cSpanForm cSpanForm::From(const cParameters &p) {
  cSpanForm f;
  f.Drive = p.ZipSplitMergeDrive;
  f.Merge = p.ZipMerge;
  f.MergeTouch = p.ZipMergeTouch;
  f.MergeNotExist = p.ZipMergeNotExist;
  f.MergeEject = p.ZipMergeEject;
  f.MergeNotLast = p.ZipMergeNotLast;
  f.Split = p.ZipSplit;
  f.SplitTouch = p.ZipSplitTouch;
  f.SplitDifferences = p.ZipSplitDifferences;
  f.SplitWarn = p.ZipSplitWarn;
  f.SplitEject = p.ZipSplitEject;
  f.SplitNotLast = p.ZipSplitNotLast;
  f.SplitDelete = p.ZipSplitDelete;
  return f;
}

QString cSpanDlgRules::Caption() { return QStringLiteral("Split & Merge - ") + kApplicationCaption; }

cSpanEnabling cSpanDlgRules::Enabling(const cSpanForm &f) {
  cSpanEnabling e;
  // Example: Merge checked with Eject disks unchecked enables Touch, NotExist and Eject but not
  // Except the last one; with Merge unchecked all four are disabled.
  e.MergeTouch = e.MergeNotExist = e.MergeEject = f.Merge;
  e.MergeNotLast = f.Merge && f.MergeEject;
  e.SplitTouch = e.SplitDifferences = e.SplitWarn = e.SplitEject = e.SplitDelete = f.Split;
  e.SplitNotLast = f.Split && f.SplitEject;
  return e;
}

cSpanDriveCheck cSpanDlgRules::CheckDrive(const QString &typed) {
  cSpanDriveCheck check;
  // Changed compares the normalized text with what was typed, so the dialog knows to replace the
  // field; a text with a variable passes without the drive name test.
  check.Text = DriveForm(typed);
  check.Changed = check.Text != typed;
  check.Accepted = ContainsVariable(check.Text) || IsValidDriveName(check.Text, false);
  return check;
}

void cSpanDlgRules::WriteBack(const cSpanForm &f, cParameters &p) {
  p.ZipSplitMergeDrive = DriveForm(f.Drive);
  p.ZipMerge = f.Merge;
  p.ZipMergeTouch = f.MergeTouch;
  p.ZipMergeNotExist = f.MergeNotExist;
  p.ZipMergeEject = f.MergeEject;
  p.ZipMergeNotLast = f.MergeNotLast;
  p.ZipSplit = f.Split;
  p.ZipSplitTouch = f.SplitTouch;
  p.ZipSplitDifferences = f.SplitDifferences;
  p.ZipSplitWarn = f.SplitWarn;
  p.ZipSplitEject = f.SplitEject;
  p.ZipSplitNotLast = f.SplitNotLast;
  p.ZipSplitDelete = f.SplitDelete;
  // Marks the profile as changed even when every value equals the old one.
  p.Modified = true;
}

}  // namespace pelmar
