#include "engine/preview/previewsort.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/search/sortgroup.h"

namespace pelmar {
namespace {

// Ranks texts by the collator: equal ranks for texts the collator calls equal, and rank order
// the collator's order. Each distinct text is looked at once.
class cRanker {
 public:
  explicit cRanker(const QCollator &collator) : m_collator(collator) {}

  // The slot of a text; its rank is known after Rank().
  std::uint32_t Add(const QString &text) {
    const auto it = m_slots.constFind(text);
    if (it != m_slots.constEnd()) return *it;
    const auto slot = std::uint32_t(m_texts.size());
    m_slots.insert(text, slot);
    m_texts.push_back(text);
    return slot;
  }

  // Sorts the distinct texts once and returns the rank of every slot.
  std::vector<std::uint32_t> Rank() const {
    const std::size_t n = m_texts.size();
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    // In the C locale QCollator compares the texts themselves (without case), while its sort
    // keys would compare them case-sensitively; there the texts are compared directly.
    const bool useKeys = m_collator.locale().language() != QLocale::C;
    std::vector<std::optional<QCollatorSortKey>> keys;
    if (useKeys) {
      keys.reserve(n);
      for (const QString &text : m_texts) keys.emplace_back(m_collator.sortKey(text));
    }
    auto compare = [&](std::uint32_t a, std::uint32_t b) {
      if (!useKeys) return m_collator.compare(m_texts[a], m_texts[b]);
      // An empty text comes before every other one, as QCollator::compare has it.
      if (m_texts[a].isEmpty() || m_texts[b].isEmpty())
        return m_texts[a].isEmpty() ? (m_texts[b].isEmpty() ? 0 : -1) : 1;
      return keys[a]->compare(*keys[b]);
    };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    std::vector<std::uint32_t> rank(n);
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && compare(order[i - 1], order[i]) != 0) ++current;
      rank[order[i]] = current;
    }
    return rank;
  }

 private:
  const QCollator &m_collator;
  QHash<QString, std::uint32_t> m_slots;
  std::vector<QString> m_texts;
};

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Moves the candidates so that position i holds the one that was at order[i].
void ApplyOrder(cCandidateList &candidates, std::vector<std::uint32_t> &order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == i) continue;
    cCandidate first = std::move(candidates[i]);
    std::size_t j = i;
    for (;;) {
      const std::size_t from = order[j];
      order[j] = std::uint32_t(j);
      if (from == i) {
        candidates[j] = std::move(first);
        break;
      }
      candidates[j] = std::move(candidates[from]);
      j = from;
    }
  }
}

}  // namespace

void ResortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                      const QLocale &locale) {
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const std::size_t n = candidates.size();

  // Folder ranks: one per folder index (an index outside the list stands for the empty text).
  cRanker folders(collator);
  const std::uint32_t noFolder = folders.Add(QString());
  std::vector<std::uint32_t> folderSlot(std::size_t(srcFolders.size()));
  for (qsizetype i = 0; i < srcFolders.size(); ++i) folderSlot[std::size_t(i)] = folders.Add(srcFolders[i]);
  const std::vector<std::uint32_t> folderRank = folders.Rank();

  cRanker fullNames(collator), parts(collator);
  std::vector<std::uint32_t> folder(n), full(n), primary(n, 0);
  QString buffer;
  for (std::size_t i = 0; i < n; ++i) {
    const cCandidate &c = candidates[i];
    const bool known = c.FolderIndex >= 0 && c.FolderIndex < srcFolders.size();
    folder[i] = folderRank[known ? folderSlot[std::size_t(c.FolderIndex)] : noFolder];
    buffer.resize(0);
    buffer.append(c.Name);
    buffer.append(c.Extension);
    full[i] = fullNames.Add(buffer);
    if (sortMode == kSortName) primary[i] = parts.Add(c.Name);
    else if (sortMode == kSortType) primary[i] = parts.Add(c.Extension);
  }
  const std::vector<std::uint32_t> fullRank = fullNames.Rank();
  for (std::uint32_t &slot : full) slot = fullRank[slot];
  if (sortMode == kSortName || sortMode == kSortType) {
    const std::vector<std::uint32_t> partRank = parts.Rank();
    for (std::uint32_t &slot : primary) slot = partRank[slot];
  } else if (sortMode == kSortPath) {
    primary = folder;
  }

  auto primaryCompare = [&](std::uint32_t x, std::uint32_t y) {
    const cCandidate &a = candidates[x], &b = candidates[y];
    switch (sortMode) {
      case kSortPath:
      case kSortName:
      case kSortType: return Order(primary[x], primary[y]);
      case kSortSize: return Order(b.SortSize, a.SortSize);
      case kSortDate: return Order(b.SortDate, a.SortDate);
      case kSortCategory: return Order(a.action(), b.action());
      default: return 0;
    }
  };
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), std::uint32_t(0));
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    int r = primaryCompare(x, y);
    if (r == 0) r = Order(full[x], full[y]);
    if (r == 0) r = Order(folder[x], folder[y]);
    return reverse ? r > 0 : r < 0;
  });
  ApplyOrder(candidates, order);
}

}  // namespace pelmar
