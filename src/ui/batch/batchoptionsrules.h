// The rules of the batch options dialog (TBatchOptionsDlg), without any window: its pages, the
// page it opens on, what is enabled, and which settings OK takes back.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace pelmar {

struct cBatchParameters;
class cParameters;

inline constexpr int kBatchOptionsPageCount = 4;  // "Checks", "Problems", "Automation", "Miscellaneous"
const QStringList &BatchOptionsPages();
// The page shown for OptionsPage or a requested page: 0 to 3, anything else 0.
int BatchOptionsPageOf(std::int32_t page);
// The controls of "Checks" ("ShowPreview", "ShowSummary") need OverrideChecks, those of
// "Problems" ("Problem1Message" ... "Problem4Sound") OverrideProblems; the rest is enabled.
bool BatchControlEnabled(QStringView control, const cBatchParameters &batch);
// Copies the batch settings the dialog edits (all but the schedule, which the scheduler dialog
// edits, and the profiles list); returns whether any differed.
bool CopyBatchOptions(const cParameters &from, cParameters &to);

}  // namespace pelmar
