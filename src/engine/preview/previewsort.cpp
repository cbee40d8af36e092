#include "engine/preview/previewsort.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

#include "engine/search/sortgroup.h"

namespace pelmar {
namespace {

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Ranks the texts of `members` (candidate indexes) by the collator: equal ranks for texts the
// collator calls equal, rank order the collator's order. Each member's text is made once. In a
// locale other than C the texts' sort keys are compared; in the C locale QCollator compares the
// texts themselves (without case) while its sort keys would be case-sensitive, so the texts
// are compared there.
template <typename TextOf>
void RankTexts(const QCollator &collator, const std::vector<std::uint32_t> &members, const TextOf &text,
               std::vector<std::uint32_t> &rank) {
  if (members.empty()) return;
  const bool useKeys = collator.locale().language() != QLocale::C;
  std::vector<QString> texts(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) text(members[i], texts[i]);
  std::vector<QCollatorSortKey> keys;
  if (useKeys) {
    keys.reserve(members.size());
    for (const QString &t : texts) keys.push_back(collator.sortKey(t));
  }
  std::vector<std::uint32_t> order(members.size());
  std::iota(order.begin(), order.end(), std::uint32_t(0));
  auto compare = [&](std::uint32_t x, std::uint32_t y) {
    if (!useKeys) return collator.compare(texts[x], texts[y]);
    // An empty text comes before every other one, as QCollator::compare has it.
    if (texts[x].isEmpty() || texts[y].isEmpty()) return texts[x].isEmpty() ? (texts[y].isEmpty() ? 0 : -1) : 1;
    return keys[x].compare(keys[y]);
  };
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) { return compare(x, y) < 0; });
  std::uint32_t current = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && compare(order[i - 1], order[i]) != 0) ++current;
    rank[members[order[i]]] = current;
  }
}

}  // namespace

// The order compares (primary key, name + extension, folder). The primary key becomes one
// 64-bit number per candidate; the full names are ranked only among candidates whose primary
// keys tie (for size or date sorts usually few), and the folders once per folder.
void ResortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                      const QLocale &locale) {
  // The run's path order already ranks the folders once and makes each name once per folder.
  if (sortMode == kSortPath) return SortCandidates(candidates, srcFolders, sortMode, reverse, locale);
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const std::size_t n = candidates.size();
  std::vector<std::uint32_t> all(n);
  std::iota(all.begin(), all.end(), std::uint32_t(0));

  // Folder ranks, one per folder index; an index outside the list stands for the empty text.
  const auto folderCount = std::uint32_t(srcFolders.size());
  std::vector<std::uint32_t> folderIndexes(folderCount + 1);
  std::iota(folderIndexes.begin(), folderIndexes.end(), std::uint32_t(0));
  std::vector<std::uint32_t> folderRankOf(folderCount + 1);
  RankTexts(collator, folderIndexes,
            [&](std::uint32_t f, QString &out) { out = f < folderCount ? srcFolders[qsizetype(f)] : QString(); },
            folderRankOf);
  std::vector<std::uint32_t> folder(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t index = candidates[i].FolderIndex;
    folder[i] = folderRankOf[index >= 0 && std::uint32_t(index) < folderCount ? std::uint32_t(index) : folderCount];
  }

  // The primary key as one unsigned number, smaller first (exact for every stamp and size).
  std::vector<std::uint64_t> primary(n, 0);
  if (sortMode == kSortName || sortMode == kSortType) {
    std::vector<std::uint32_t> rank(n);
    RankTexts(collator, all,
              [&](std::uint32_t i, QString &out) {
                out = sortMode == kSortName ? candidates[i].Name() : candidates[i].Extension();
              },
              rank);
    for (std::size_t i = 0; i < n; ++i) primary[i] = rank[i];
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const cCandidate &c = candidates[i];
      switch (sortMode) {
        case kSortPath: primary[i] = folder[i]; break;
        // Larger first: the signed size moved into unsigned order, then turned round.
        case kSortSize: primary[i] = ~(std::uint64_t(c.SortSize()) ^ (std::uint64_t(1) << 63)); break;
        case kSortDate: primary[i] = ~c.SortDate(); break;  // newer first
        case kSortCategory: primary[i] = c.action(); break;
        default: break;
      }
    }
  }

  // Full-name ranks among the candidates whose primary keys tie.
  std::vector<std::uint32_t> byPrimary = all;
  std::sort(byPrimary.begin(), byPrimary.end(), [&](std::uint32_t x, std::uint32_t y) { return primary[x] < primary[y]; });
  std::vector<std::uint32_t> tied;
  for (std::size_t i = 0; i < n; ++i) {
    const bool before = i > 0 && primary[byPrimary[i - 1]] == primary[byPrimary[i]];
    const bool after = i + 1 < n && primary[byPrimary[i + 1]] == primary[byPrimary[i]];
    if (before || after) tied.push_back(byPrimary[i]);
  }
  std::vector<std::uint32_t> full(n, 0);
  RankTexts(collator, tied,
            [&](std::uint32_t i, QString &out) { out = candidates[i].Name() + candidates[i].Extension(); },
            full);

  std::vector<std::uint32_t> order = std::move(all);
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    int r = Order(primary[x], primary[y]);
    if (r == 0) r = Order(full[x], full[y]);
    if (r == 0) r = Order(folder[x], folder[y]);
    return reverse ? r > 0 : r < 0;
  });
  ApplyCandidateOrder(candidates, order);
}

}  // namespace pelmar
