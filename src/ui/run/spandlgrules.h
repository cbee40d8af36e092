// The rules of the split and merge settings dialog (TSpanDlg), apart from its widgets: what the
// boxes hold, which of them are enabled, whether OK accepts the drive field and what OK writes
// back to the profile.
#pragma once

#include <QString>

namespace pelmar {

class cParameters;

// The dialog's field and its twelve boxes.
struct cSpanForm {
  QString Drive;
  bool Merge = false, MergeTouch = false, MergeNotExist = false, MergeEject = false, MergeNotLast = false;
  bool Split = false, SplitTouch = false, SplitDifferences = false, SplitWarn = false, SplitEject = false,
       SplitNotLast = false, SplitDelete = false;

  // The profile's ZipSplitMergeDrive and the Zip split and merge switches.
  static cSpanForm From(const cParameters &p);
};

// Which boxes can be changed (the two main boxes always can).
struct cSpanEnabling {
  bool MergeTouch = false, MergeNotExist = false, MergeEject = false, MergeNotLast = false;
  bool SplitTouch = false, SplitDifferences = false, SplitWarn = false, SplitEject = false, SplitNotLast = false,
       SplitDelete = false;
};

// What OK makes of the drive field.
struct cSpanDriveCheck {
  QString Text;          // the field's text in drive form
  bool Changed = false;  // the drive form differs from what was typed (it is written back)
  bool Accepted = false;  // it holds a variable or is a valid drive name; else MISSINGSPECS
};

class cSpanDlgRules {
 public:
  // "Split & Merge - Quindrel Pelmar 6".
  static QString Caption();
  static QString HelpKeyword() { return QStringLiteral("ZipOptions1"); }
  // The merge boxes follow "Merge", its "Except the last one" also "Eject disks"; likewise
  // for the split boxes.
  static cSpanEnabling Enabling(const cSpanForm &form);
  // The check of OK, the same whether merging or splitting is switched on or not.
  static cSpanDriveCheck CheckDrive(const QString &typed);
  // Stores the drive (drive form) and the twelve switches and sets Modified.
  static void WriteBack(const cSpanForm &form, cParameters &p);
};

}  // namespace pelmar
