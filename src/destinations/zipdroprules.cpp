/*
 * Each rule picks the task items a Zip phase must drop, walking the list backwards so the
 * positions come out in descending order. RemovePositions then erases them in that order, which
 * keeps every remaining position valid.
 */
#include "destinations/zipdroprules.h"

#include "destinations/ziparchive.h"
#include "destinations/zipdirectories.h"
#include "destinations/zipnames.h"

namespace pelmar {

namespace {
template <typename Pred>
std::vector<int> Select(const std::vector<cZipTaskItem> &items, Pred pred) {
  std::vector<int> out;
  for (int i = int(items.size()) - 1; i >= 0; --i) {
    if (pred(items[std::size_t(i)])) out.push_back(i);
  }
  return out;
}
// An item whose name has no entry in the map counts as writable.
bool EntryReadOnly(const cZipEntryMap &entries, const QString &name) {
  const auto it = entries.constFind(name);
  return it != entries.cend() && it->ReadOnly;
}
}  // namespace

std::vector<int> DropDeleteReadOnly(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                    bool readOnlyAllowed) {
  if (readOnlyAllowed) return {};
  return Select(items, [&](const cZipTaskItem &i) { return EntryReadOnly(entries, i.EntryName); });
}

std::vector<int> DropExtractReadOnly(const std::vector<cZipTaskItem> &items, bool readOnlyAllowed) {
  if (readOnlyAllowed) return {};
  return Select(items, [](const cZipTaskItem &i) { return i.SourceReadOnly; });
}

std::vector<int> DropAddTooLarge(const std::vector<cZipTaskItem> &items) {
  return Select(items, [](const cZipTaskItem &i) { return i.Size > kZipMaxFileSize; });
}

std::vector<int> DropAddBeyondEntryLimit(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                         std::int64_t entryCount) {
  std::int64_t newFiles = 0;
  // Only items without an entry add one. Items with an entry replace it and never count against
  // the limit.
  for (const cZipTaskItem &i : items) newFiles += entries.contains(i.EntryName) ? 0 : 1;
  // With 65530 entries and 6 new items, excess is 2, so the last two new items are dropped. A zero
  // or negative excess drops nothing.
  std::int64_t excess = entryCount + newFiles - kZipMaxEntries;
  std::vector<int> out;
  for (int i = int(items.size()) - 1; i >= 0 && excess > 0; --i) {
    if (entries.contains(items[std::size_t(i)].EntryName)) continue;
    out.push_back(i);
    --excess;
  }
  return out;
}

std::vector<int> DropAddReadOnlyEntry(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                      bool readOnlyAllowed) {
  if (readOnlyAllowed) return {};
  return Select(items, [&](const cZipTaskItem &i) { return EntryReadOnly(entries, i.EntryName); });
}

std::vector<int> DropAddNoDirectory(const std::vector<cZipTaskItem> &items, const QStringList &leafDirectories) {
  return Select(items, [&](const cZipTaskItem &i) {
    // A file in the root passes only when the leaves hold the empty string, which happens only
    // when no entry lies in a subdirectory.
    return !ZipDirectoryExists(ZipEntryDirectory(i.EntryName), leafDirectories);
  });
}

void RemovePositions(std::vector<cZipTaskItem> &items, const std::vector<int> &positions) {
  // Positions must be descending: erasing a lower one first would shift the items behind it.
  for (int p : positions) items.erase(items.begin() + p);
}

}  // namespace pelmar
