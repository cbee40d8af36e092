// "Top 12 by Date": the slots in use, the most recently run first.
#pragma once

#include <QList>
#include <cstdint>
#include <functional>

namespace pelmar {

class cParameters;

// The numbers (1 to 12) of the slots in use, ordered by the last successful run of each
// slot's file, newest first; slots with the same time (never run: 0) keep their key order.
// `lastRun` gives the stored time of a slot by its number.
QList<int> TopSlotsByDate(const cParameters &p, const std::function<std::uint64_t(int slot)> &lastRun);

}  // namespace pelmar
