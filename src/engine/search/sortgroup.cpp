#include "engine/search/sortgroup.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

#include "platform/filetime.h"

namespace pelmar {

namespace {

QString FolderOf(const QStringList &srcFolders, std::int32_t index) {
  return index >= 0 && index < srcFolders.size() ? srcFolders[index] : QString();
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The order of the sort modes other than path (which compares folder ranks).
int PrimaryCompare(int sortMode, const QCollator &col, const cCandidate &a, const cCandidate &b) {
  switch (sortMode) {
    case kSortName: return col.compare(a.Name(), b.Name());
    case kSortType: return col.compare(a.Extension(), b.Extension());
    case kSortSize: return Order(b.SortSize(), a.SortSize());
    case kSortDate: return Order(b.SortDate(), a.SortDate());
    case kSortCategory: return Order(a.action(), b.action());
    default: return 0;
  }
}

// The rank of each source folder in the collator's order (equal folders share a rank); the
// last entry is the rank of the empty folder, for candidates without one.
std::vector<std::int32_t> FolderRanks(const QStringList &srcFolders, const QCollator &col) {
  std::vector<std::uint32_t> byOrder(std::size_t(srcFolders.size()) + 1);
  std::iota(byOrder.begin(), byOrder.end(), std::uint32_t(0));
  const auto text = [&srcFolders](std::uint32_t i) {
    return i < std::uint32_t(srcFolders.size()) ? QStringView(srcFolders[qsizetype(i)]) : QStringView();
  };
  std::sort(byOrder.begin(), byOrder.end(),
            [&](std::uint32_t x, std::uint32_t y) { return col.compare(text(x), text(y)) < 0; });
  std::vector<std::int32_t> rank(byOrder.size());
  std::int32_t current = 0;
  for (std::size_t k = 0; k < byOrder.size(); ++k) {
    if (k > 0 && col.compare(text(byOrder[k - 1]), text(byOrder[k])) != 0) ++current;
    rank[byOrder[k]] = current;
  }
  return rank;
}

// The rank of a candidate's folder; a candidate without a folder of the list ranks as the
// empty folder (the last entry of `rank`).
std::int32_t FolderRankOf(const std::vector<std::int32_t> &rank, const cCandidate &c) {
  return c.FolderIndex >= 0 && std::size_t(c.FolderIndex) + 1 < rank.size() ? rank[std::size_t(c.FolderIndex)]
                                                                              : rank.back();
}

// Name + Extension in a buffer that keeps its capacity from one comparison to the next.
QStringView FullName(QString &buffer, const cCandidate &c) {
  buffer.resize(0);
  c.AppendFullName(buffer);
  return buffer;
}

}  // namespace

// Moves the candidates in place so that position i holds the one that was at order[i]; each
// cycle of the permutation is walked once (`order` is used up as the record of what is placed).
void ApplyCandidateOrder(cCandidateList &candidates, std::vector<std::uint32_t> &order) {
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

namespace {

// A folder holding more candidates than this has its names compared as they are needed instead
// of being made all at once, which would cost a text per candidate on top of the list.
constexpr std::size_t kFolderNamesAtOnce = 1u << 16;

// Sorts each run of `order` whose candidates share a folder rank by their full names. Each
// name of a run is made once instead of twice in every one of the run's comparisons; the
// buffers are reused from run to run. (The collator's sort keys cost more than they save for
// folders of a few dozen names, measured with ICU's English collation.)
class cFolderRunSorter {
 public:
  cFolderRunSorter(const cCandidateList &candidates, const QCollator &col, bool reverse)
      : m_candidates(candidates), m_col(col), m_reverse(reverse) {}

  void Sort(std::uint32_t *first, std::uint32_t *last) {
    const std::size_t count = std::size_t(last - first);
    if (count < 2) return;
    if (count > kFolderNamesAtOnce) return SortComparingAsNeeded(first, last);
    if (m_texts.size() < count) m_texts.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
      m_texts[k].resize(0);  // keeps its room for the next name
      m_candidates[first[k]].AppendFullName(m_texts[k]);
    }
    m_local.resize(count);
    std::iota(m_local.begin(), m_local.end(), std::uint32_t(0));
    std::sort(m_local.begin(), m_local.end(), [this](std::uint32_t x, std::uint32_t y) {
      const int r = m_col.compare(m_texts[x], m_texts[y]);
      return m_reverse ? r > 0 : r < 0;
    });
    m_members.assign(first, last);
    for (std::size_t k = 0; k < count; ++k) first[k] = m_members[m_local[k]];
  }

 private:
  void SortComparingAsNeeded(std::uint32_t *first, std::uint32_t *last) {
    QString nameA, nameB;
    std::sort(first, last, [&](std::uint32_t x, std::uint32_t y) {
      const int r = m_col.compare(FullName(nameA, m_candidates[x]), FullName(nameB, m_candidates[y]));
      return m_reverse ? r > 0 : r < 0;
    });
  }

  const cCandidateList &m_candidates;
  const QCollator &m_col;
  const bool m_reverse;
  std::vector<QString> m_texts;
  std::vector<std::uint32_t> m_local, m_members;
};

// The path order: by folder rank (whole numbers, counted into place), then by full name within
// each rank. Candidates of folders the collator calls equal share a rank and are sorted as one.
void OrderByPath(const cCandidateList &candidates, const std::vector<std::int32_t> &folderRank,
                 const QCollator &col, bool reverse, std::vector<std::uint32_t> &order) {
  const auto rankOf = [&](const cCandidate &c) { return std::size_t(FolderRankOf(folderRank, c)); };
  const std::size_t ranks = folderRank.size();  // ranks are below the number of folders + 1
  std::vector<std::uint32_t> start(ranks + 1, 0);
  for (const cCandidate &c : candidates) {
    const std::size_t r = rankOf(c);
    ++start[(reverse ? ranks - 1 - r : r) + 1];
  }
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
  for (std::uint32_t i = 0; i < std::uint32_t(candidates.size()); ++i) {
    const std::size_t r = rankOf(candidates[i]);
    order[next[reverse ? ranks - 1 - r : r]++] = i;
  }
  next = {};
  cFolderRunSorter sorter(candidates, col, reverse);
  for (std::size_t r = 0; r < ranks; ++r) sorter.Sort(order.data() + start[r], order.data() + start[r + 1]);
}

}  // namespace

// The sort keeps one 32-bit index per candidate besides the list itself: a run may hold
// millions of candidates, and a sorted copy of them would double the peak memory.
void SortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                    const QLocale &locale) {
  QCollator col(locale);
  col.setCaseSensitivity(Qt::CaseInsensitive);
  // The folders are ranked once (a few thousand collator comparisons) instead of being compared
  // by the collator in each of the n log n comparisons of the candidates.
  const std::vector<std::int32_t> rank = FolderRanks(srcFolders, col);
  std::vector<std::uint32_t> order(candidates.size());
  if (sortMode == kSortPath) {
    OrderByPath(candidates, rank, col, reverse, order);
    ApplyCandidateOrder(candidates, order);
    return;
  }
  auto folder = [&rank](const cCandidate &c) { return FolderRankOf(rank, c); };
  std::iota(order.begin(), order.end(), std::uint32_t(0));
  QString nameA, nameB;
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const cCandidate &a = candidates[x], &b = candidates[y];
    int r = PrimaryCompare(sortMode, col, a, b);
    if (r == 0) r = col.compare(FullName(nameA, a), FullName(nameB, b));
    if (r == 0) r = Order(folder(a), folder(b));
    return reverse ? r > 0 : r < 0;
  });
  ApplyCandidateOrder(candidates, order);
}

QString SizeGroupCaption(std::int64_t size, const QLocale &locale) {
  int digits = 0;
  for (std::int64_t s = size; s > 0; s /= 10) ++digits;
  const QString bytes = QStringLiteral(" Bytes");
  if (digits == 0) return locale.toString(0) + bytes;
  if (digits >= 12) return locale.toString(qlonglong(100000000000LL)) + QStringLiteral(" or more") + bytes;
  qlonglong low = 1;
  for (int i = 1; i < digits; ++i) low *= 10;
  return locale.toString(low) + QStringLiteral(" ... ") + locale.toString(low * 10 - 1) + bytes;
}

namespace {

int SizeDigits(std::int64_t size) {
  int digits = 0;
  for (std::int64_t s = size; s > 0; s /= 10) ++digits;
  return std::min(digits, 12);
}

QString ActionCaption(std::uint16_t action) {
  switch (action) {
    case kForward: return QStringLiteral("Forward");
    case kSkip: return QStringLiteral("Skip");
    case kDelete: return QStringLiteral("Delete");
    case kBackward: return QStringLiteral("Backward");
    default: return QString();
  }
}

QString NameOrPlaceholder(const QString &name) { return name.isEmpty() ? QStringLiteral("<without name>") : name; }

// The grouping key of one candidate and the caption of a group that starts with it.
struct cGroupKey {
  qint64 Number = 0;
  QString Text;
  bool operator==(const cGroupKey &) const = default;
};

cGroupKey KeyOf(int sortMode, const cCandidate &c, std::size_t index, std::size_t blockSize) {
  switch (sortMode) {
    case kSortPath: return {c.FolderIndex, {}};
    case kSortName: return {qint64(index / blockSize), {}};
    case kSortType: return {0, c.Extension().toLower()};
    case kSortSize: return {SizeDigits(c.SortSize()), {}};
    case kSortDate: return {qint64(c.SortDate() / std::uint64_t(kFileTimeTicksPerDay)), {}};
    default: return {c.action(), {}};
  }
}

QString CaptionOf(int sortMode, const cCandidate &c, const QStringList &srcFolders, const QString &commonRoot,
                  const QLocale &locale) {
  switch (sortMode) {
    case kSortPath: {
      QString folder = FolderOf(srcFolders, c.FolderIndex);
      if (!commonRoot.isEmpty() && folder.startsWith(commonRoot, Qt::CaseInsensitive))
        folder = folder.mid(commonRoot.size());
      return QStringLiteral("... ") + folder;
    }
    case kSortType: {
      const QString ext = c.Extension().toLower();
      return ext.size() < 2 ? QStringLiteral("<without type>") : ext;
    }
    case kSortSize: return SizeGroupCaption(c.SortSize(), locale);
    case kSortDate: {
      const QDate day = FileTimeToFields(c.SortDate()).date();
      return locale.toString(day, QStringLiteral("dddd")) + u' ' + locale.toString(day, QLocale::ShortFormat);
    }
    case kSortCategory: return ActionCaption(c.action());
    default: return QString();
  }
}

}  // namespace

cFolderList BuildGroups(const cCandidateList &candidates, const QStringList &srcFolders, const QString &commonRoot,
                        int sortMode, bool openFolders, const QLocale &locale) {
  cFolderList groups;
  const std::size_t blockSize = std::min<std::size_t>(std::max<std::size_t>(candidates.size() / 50, 20), 100);
  cGroupKey current;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const cGroupKey key = KeyOf(sortMode, candidates[i], i, blockSize);
    if (i > 0 && key == current) continue;
    current = key;
    cFolder group;
    group.Caption = CaptionOf(sortMode, candidates[i], srcFolders, commonRoot, locale);
    group.FirstIndex = std::int32_t(i);
    group.Open = openFolders;
    group.GroupFolderIndex = sortMode == kSortPath ? candidates[i].FolderIndex : -1;
    groups.push_back(group);
  }
  for (std::size_t g = 0; g < groups.size(); ++g)
    groups[g].LastIndex = g + 1 < groups.size() ? groups[g + 1].FirstIndex - 1 : std::int32_t(candidates.size()) - 1;
  if (sortMode == kSortName)
    for (cFolder &group : groups)
      group.Caption = NameOrPlaceholder(candidates[std::size_t(group.FirstIndex)].Name()) + QStringLiteral(" ... ") +
                      NameOrPlaceholder(candidates[std::size_t(group.LastIndex)].Name());
  return groups;
}

void CountGroups(cFolderList &groups, const cCandidateList &candidates) {
  for (cFolder &g : groups) {
    g.CountForward = g.CountSkip = g.CountDelete = g.CountBackward = 0;
    for (std::int32_t i = g.FirstIndex; i <= g.LastIndex && i < std::int32_t(candidates.size()); ++i) {
      switch (candidates[std::size_t(i)].action()) {
        case kForward: ++g.CountForward; break;
        case kSkip: ++g.CountSkip; break;
        case kDelete: ++g.CountDelete; break;
        case kBackward: ++g.CountBackward; break;
        default: break;
      }
    }
  }
}

}  // namespace pelmar
