/*
 * Lists the Top 12 slots in use by last run, newest first; stable_sort keeps ascending slot order
 * among equal times, so never-run slots (time 0) come last in key order.
 */
#include "ui/topconfig/topdate.h"

#include <algorithm>

#include "ui/shell/menutexts.h"

namespace pelmar {

QList<int> TopSlotsByDate(const cParameters &p, const std::function<std::uint64_t(int slot)> &lastRun) {
  QList<std::pair<std::uint64_t, int>> rows;
  for (int n = 1; n <= 12; ++n)
    if (TopSlotInUse(p, n)) rows.append({lastRun(n), n});
  std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  QList<int> slots;
  for (const auto &row : rows) slots << row.second;
  return slots;
}

}  // namespace pelmar
