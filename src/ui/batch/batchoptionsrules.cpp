/*
 * Holds the window-free rules of the batch options dialog: its fixed page names, the clamping of a
 * requested page, which controls the override flags enable, and the copying of the dialog's batch
 * settings between two parameter sets by walking the setting registry.
 */
#include "ui/batch/batchoptionsrules.h"

#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {

const QStringList &BatchOptionsPages() {
  static const QStringList pages = {QStringLiteral("Checks"), QStringLiteral("Problems"), QStringLiteral("Automation"),
                                    QStringLiteral("Miscellaneous")};
  return pages;
}

// Any page outside 0 to kBatchOptionsPageCount - 1 falls back to the first page, so both -1 and 4
// give 0.
int BatchOptionsPageOf(std::int32_t page) { return page >= 0 && page < kBatchOptionsPageCount ? page : 0; }

bool BatchControlEnabled(QStringView control, const cBatchParameters &batch) {
  if (control == u"ShowPreview" || control == u"ShowSummary") return batch.OverrideChecks;
  if (control.startsWith(u"Problem")) return batch.OverrideProblems;
  return true;
}

bool CopyBatchOptions(const cParameters &from, cParameters &to) {
  bool changed = false;
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group != eSettingGroup::Batch || info.Name == u"Schedule") continue;
    const QVariant value = SettingValue(from, info);
    // Equal values are skipped, so the result is true only when at least one setting actually
    // changed in `to`.
    if (SettingValue(to, info) == value) continue;
    SetSettingValue(to, info, value);
    changed = true;
  }
  return changed;
}

}  // namespace pelmar
