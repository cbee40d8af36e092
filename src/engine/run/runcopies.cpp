/*
 * Prepares the settings object for one run. TakeRunCopies copies the user's settings into their
 * Run fields and resets the state each run recomputes. ApplyTouchOverride then lets a command-line
 * switch replace the copied touch settings. The override writes only the Run fields, so calling
 * TakeRunCopies after it would undo the switch.
 */
#include "engine/run/runcopies.h"

#include "settings/commandline.h"
#include "settings/parameters.h"

namespace pelmar {

void TakeRunCopies(cParameters &p) {
  p.DateOffset = 0;
  p.RunTouchSrc = p.TouchSrc;
  p.RunTouchDest = p.TouchDest;
  p.RunShowPreview = p.ShowPreview;
  p.RunSortMode = p.SortMode;
  p.RunReverseOrder = p.ReverseOrder;
  p.RunDoubleModificationsDefault = p.DoubleModificationsDefault;
  p.RunSizeDifferencesDefault = p.SizeDifferencesDefault;
  // The preview filters live in the nested preview parameters but are flattened into Run fields of
  // p.
  const cPreviewParameters &preview = p.PreviewParameters;
  p.RunOneLine = preview.OneLine;
  p.RunFilterDoubleModifications = preview.FilterDoubleModifications;
  p.RunFilterSizeDifferences = preview.FilterSizeDifferences;
  p.RunFilterDifferentProperties = preview.FilterDifferentProperties;
  p.RunFilterPathTooLong = preview.FilterPathTooLong;
  p.RunFilterForward = preview.FilterForward;
  p.RunFilterSkip = preview.FilterSkip;
  p.RunFilterDelete = preview.FilterDelete;
  p.RunFilterBackward = preview.FilterBackward;
  p.RunSrcUserName = p.SrcUserName;
  p.RunSrcPassword = p.SrcPassword;
  p.RunDestUserName = p.DestUserName;
  p.RunDestPassword = p.DestPassword;
  p.SameDrive = false;
  p.CommonRoot.clear();
  p.EffectiveDestDir.clear();
  p.EffectiveZipName.clear();
  // Free space starts at -1, which no measured size takes; the space-left figures, byte counts and
  // action totals start at zero.
  p.SrcFreeSpace = p.DestFreeSpace = -1;
  p.SrcSpaceLeft = p.DestSpaceLeft = 0;
  p.BytesToProcess = p.BytesProcessed = 0;
  p.TotalForward = p.TotalSkip = p.TotalDelete = p.TotalBackward = 0;
}

QString ApplyTouchOverride(cParameters &p, const QStringList &commandLine) {
  const auto given = [&](const char *name) { return IsSwitchGiven(commandLine, QString::fromLatin1(name)); };
  // The checks run in a fixed order, so "/backup /sync" on one line still applies /sync, touching
  // both sides.
  if (given("/sync")) {
    p.RunTouchSrc = true;
    p.RunTouchDest = true;
    return QStringLiteral("/sync");
  }
  if (given("/backup")) {
    p.RunTouchSrc = false;
    p.RunTouchDest = true;
    return QStringLiteral("/backup");
  }
  if (given("/restore")) {
    p.RunTouchSrc = true;
    p.RunTouchDest = false;
    return QStringLiteral("/restore");
  }
  // With no switch the copied touch settings stay as TakeRunCopies left them.
  return {};
}

}  // namespace pelmar
