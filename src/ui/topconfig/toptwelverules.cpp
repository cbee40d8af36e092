/*
 * Keeps the twelve Top 12 slots as copies of the parameters, together with the current slot and
 * the kind of field that holds the focus. The window's button states are derived from these, and
 * only Store writes back. cTopSwap is a small state machine, with states none, one and two slots
 * marked; Finish hands the marked pair to cTopTwelveRules::Swap.
 */
#include "ui/topconfig/toptwelverules.h"

#include <QFileInfo>

#include "settings/parameters.h"

namespace pelmar {

cTopTwelveRules::cTopTwelveRules(const cParameters &p) {
  for (int i = 0; i < 12; ++i)
    m_slots[i] = cTopSlot{p.TopDescription[i], p.TopProfile[i], p.TopIndex[i], p.TopImage[i]};
}

const cTopSlot &cTopTwelveRules::Slot(int n) const { return n >= 1 && n <= 12 ? m_slots[n - 1] : m_none; }

cTopSlot &cTopTwelveRules::Slot(int n) {
  // m_none is reset on every call, so a write made through an out-of-range number is gone by the
  // next read.
  m_none = cTopSlot{};  // writes into an out-of-range slot go nowhere
  return n >= 1 && n <= 12 ? m_slots[n - 1] : m_none;
}

void cTopTwelveRules::EnterDescription(int n) {
  if (n < 1 || n > 12) return;
  m_current = n;
  m_inFile = false;
}

void cTopTwelveRules::EnterFile(int n, bool untitled) {
  if (n < 1 || n > 12) return;
  m_current = n;
  m_inFile = true;
  m_untitled = untitled;
}

void cTopTwelveRules::TakeFile(const QString &path) {
  // Without a current slot, or with an empty path, nothing is taken.
  if (m_current == 0 || path.isEmpty()) return;
  cTopSlot &slot = Slot(m_current);
  slot.Profile = path;
  // completeBaseName drops only the last extension: "/a/b/report.v2.pel" gives "report.v2". An
  // existing description is kept.
  if (slot.Description.isEmpty()) slot.Description = QFileInfo(path).completeBaseName();
}

void cTopTwelveRules::Swap(int a, int b) {
  if (a == b || a < 1 || a > 12 || b < 1 || b > 12) return;
  std::swap(m_slots[a - 1], m_slots[b - 1]);
}

void cTopTwelveRules::Store(cParameters &p) const {
  for (int i = 0; i < 12; ++i) {
    p.TopDescription[i] = m_slots[i].Description;
    p.TopProfile[i] = m_slots[i].Profile;
    p.TopIndex[i] = m_slots[i].Index;
    p.TopImage[i] = m_slots[i].Image;
  }
}

cBrowseStart BrowseStartFor(const QString &expandedPath) {
  const QFileInfo info(expandedPath);
  // Returns nothing unless the path starts with '/', names a file (so "/home/u/" fails), and
  // contains no "//".
  if (!expandedPath.startsWith(u'/') || info.fileName().isEmpty() || expandedPath.contains(QStringLiteral("//")))
    return {};
  return {info.path(), info.fileName()};
}

cTopSwap::eStep cTopSwap::Press(int fkey, bool modifierHeld) {
  // Once a second slot is marked, every press is ignored until Finish or Cancel clears both.
  if (fkey < 1 || fkey > 12 || modifierHeld || m_second != 0) return eStep::Ignored;
  if (m_first == 0) {
    m_first = fkey;
    return eStep::FirstMarked;
  }
  m_second = fkey;
  return eStep::SecondMarked;
}

std::pair<int, int> cTopSwap::Finish(cTopTwelveRules &rules) {
  const std::pair<int, int> marked{m_first, m_second};
  // With both marks set, the slots are exchanged; Swap ignores a == b. The marks are cleared
  // either way.
  if (m_first != 0 && m_second != 0) rules.Swap(m_first, m_second);
  m_first = m_second = 0;
  return marked;
}

int cTopSwap::Cancel() {
  const int still = m_first;
  m_first = m_second = 0;
  return still;
}

}  // namespace pelmar
