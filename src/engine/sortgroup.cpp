/*
 * Orders comparison candidates by a chosen sort mode and then cuts the ordered list into captioned
 * groups for display. SortCandidates builds each candidate's folder text and full name once, sorts
 * a list of indices with a case-insensitive locale collator, and moves the candidates into that
 * order. BuildGroups must run on the already sorted list: it starts a new group wherever the
 * grouping key of the same mode changes, so each group is a contiguous index range. CountGroups
 * resets and recounts the actions inside each range, so it can be called again after actions
 * change.
 */
#include "engine/sortgroup.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

#include "platform/filetime.h"

namespace pelmar {

namespace {

QString FolderOf(const QStringList &srcFolders, std::int32_t index) {
  // An index outside the folder list gives an empty folder text.
  return index >= 0 && index < srcFolders.size() ? srcFolders[index] : QString();
}

template <typename T>
int Order(T a, T b) {
  // Gives a three-way result of -1, 0 or 1 without subtraction, so large 64-bit sizes and dates
  // cannot overflow the int.
  return a < b ? -1 : (a > b ? 1 : 0);
}

struct cSortKeys {
  QString Folder;
  QString FullName;
};

int PrimaryCompare(int sortMode, const QCollator &col, const cCandidate &a, const cCandidate &b,
                   const cSortKeys &ka, const cSortKeys &kb) {
  switch (sortMode) {
    case kSortPath: return col.compare(ka.Folder, kb.Folder);
    case kSortName: return col.compare(a.Name, b.Name);
    case kSortType: return col.compare(a.Extension, b.Extension);
    // Size and date compare b against a, so larger files and later dates come first before any
    // reversal.
    case kSortSize: return Order(b.SortSize, a.SortSize);
    case kSortDate: return Order(b.SortDate, a.SortDate);
    case kSortCategory: return Order(a.action(), b.action());
    default: return 0;
  }
}

}  // namespace

void SortCandidates(cCandidateList &candidates, const QStringList &srcFolders, int sortMode, bool reverse,
                    const QLocale &locale) {
  QCollator col(locale);
  col.setCaseSensitivity(Qt::CaseInsensitive);
  // The folder and full-name keys are built once per candidate instead of in every comparison.
  std::vector<cSortKeys> keys(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i)
    keys[i] = {FolderOf(srcFolders, candidates[i].FolderIndex), candidates[i].Name + candidates[i].Extension};
  // Sorting indices instead of the candidates lets the comparator read the precomputed keys by
  // position.
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const cCandidate &a = candidates[x], &b = candidates[y];
    int r = PrimaryCompare(sortMode, col, a, b, keys[x], keys[y]);
    // Ties fall back to the name with its extension and then to the folder, so candidates that
    // differ in either of these get a fixed order.
    if (r == 0) r = col.compare(keys[x].FullName, keys[y].FullName);
    if (r == 0) r = col.compare(keys[x].Folder, keys[y].Folder);
    // reverse flips the whole comparison, tie-breakers included.
    return reverse ? r > 0 : r < 0;
  });
  cCandidateList sorted;
  sorted.reserve(candidates.size());
  for (std::size_t i : order) sorted.push_back(std::move(candidates[i]));
  candidates = std::move(sorted);
}

QString SizeGroupCaption(std::int64_t size, const QLocale &locale) {
  int digits = 0;
  // The caption names the decimal order of magnitude: 4567 has 4 digits and gives "1,000 ... 9,999
  // Bytes" under an English locale. Zero and negative sizes give "0 Bytes", and 12 or more digits
  // give one open-ended group.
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
  // Capped at 12, so all sizes of 100,000,000,000 bytes and more share one group, as in
  // SizeGroupCaption.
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
    // Name groups are fixed blocks of positions in the sorted list, not letters of the alphabet.
    case kSortName: return {qint64(index / blockSize), {}};
    // Extensions are lowercased, so extensions that differ only in case share a group.
    case kSortType: return {0, c.Extension.toLower()};
    case kSortSize: return {SizeDigits(c.SortSize), {}};
    // Dates are grouped by whole days of file-time ticks.
    case kSortDate: return {qint64(c.SortDate / std::uint64_t(kFileTimeTicksPerDay)), {}};
    // Any other mode, the category mode included, groups by action.
    default: return {c.action(), {}};
  }
}

QString CaptionOf(int sortMode, const cCandidate &c, const QStringList &srcFolders, const QString &commonRoot,
                  const QLocale &locale) {
  switch (sortMode) {
    case kSortPath: {
      QString folder = FolderOf(srcFolders, c.FolderIndex);
      // The common root is removed case-insensitively, so the caption shows only the part below
      // it.
      if (!commonRoot.isEmpty() && folder.startsWith(commonRoot, Qt::CaseInsensitive))
        folder = folder.mid(commonRoot.size());
      return QStringLiteral("... ") + folder;
    }
    case kSortType: {
      const QString ext = c.Extension.toLower();
      // Extensions shorter than two characters, such as an empty one or a lone dot, are shown as
      // without type.
      return ext.size() < 2 ? QStringLiteral("<without type>") : ext;
    }
    case kSortSize: return SizeGroupCaption(c.SortSize, locale);
    case kSortDate: {
      const QDate day = FileTimeToFields(c.SortDate).date();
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
  // The block size is one fiftieth of the candidate count, kept within 20 to 100: 300 candidates
  // give 20, 2,500 give 50 and 10,000 give 100.
  const std::size_t blockSize = std::min<std::size_t>(std::max<std::size_t>(candidates.size() / 50, 20), 100);
  cGroupKey current;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const cGroupKey key = KeyOf(sortMode, candidates[i], i, blockSize);
    // The first candidate always starts a group. After that a group starts only where the key
    // differs from the previous one, so equal keys separated by other keys form separate groups.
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
  // Name captions need the group's last member, so they are set only once LastIndex is known, for
  // example "Alpha ... Delta".
  if (sortMode == kSortName)
    for (cFolder &group : groups)
      group.Caption = NameOrPlaceholder(candidates[std::size_t(group.FirstIndex)].Name) + QStringLiteral(" ... ") +
                      NameOrPlaceholder(candidates[std::size_t(group.LastIndex)].Name);
  return groups;
}

void CountGroups(cFolderList &groups, const cCandidateList &candidates) {
  for (cFolder &g : groups) {
    g.CountForward = g.CountSkip = g.CountDelete = g.CountBackward = 0;
    // The second bound stops at the end of the list if the groups reach past it.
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
