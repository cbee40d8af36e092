// The items a phase of a Zip destination leaves out before it runs, as pure rules over the
// task lists and the archive's directory. Each rule returns the positions of the items to drop
// in descending order (lists are walked from the last item to the first), so removing them in
// that order keeps the other positions valid.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pelmar {

struct cZipTaskItem {
  int Pair = -1;         // the candidate it belongs to
  QString EntryName;     // '/'-separated, relative to the archive's root
  QString SourcePath;    // the source-side file
  std::int64_t Size = 0;        // of the source file (add list)
  bool SourceReadOnly = false;  // (extract list)
};

// What the rules need to know of one existing entry.
struct cZipEntryState {
  bool ReadOnly = false;
};
using cZipEntryMap = QHash<QString, cZipEntryState>;

// Delete: entries that are read-only (unless read-only files may be changed).
std::vector<int> DropDeleteReadOnly(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                    bool readOnlyAllowed);
// Extract: pairs whose source file is read-only (unless allowed).
std::vector<int> DropExtractReadOnly(const std::vector<cZipTaskItem> &items, bool readOnlyAllowed);
// Add: files larger than the file limit.
std::vector<int> DropAddTooLarge(const std::vector<cZipTaskItem> &items);
// Add: new files beyond the entry limit: with `entryCount` entries in the archive and M items
// without an entry, the last entryCount + M - limit of those (when positive).
std::vector<int> DropAddBeyondEntryLimit(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                         std::int64_t entryCount);
// Add: files whose existing entry is read-only (unless allowed).
std::vector<int> DropAddReadOnlyEntry(const std::vector<cZipTaskItem> &items, const cZipEntryMap &entries,
                                      bool readOnlyAllowed);
// Add: files whose directory does not exist in the archive yet (ZipDirectoryExists).
std::vector<int> DropAddNoDirectory(const std::vector<cZipTaskItem> &items, const QStringList &leafDirectories);

// Removes the positions (descending) from the list.
void RemovePositions(std::vector<cZipTaskItem> &items, const std::vector<int> &positions);

}  // namespace pelmar
