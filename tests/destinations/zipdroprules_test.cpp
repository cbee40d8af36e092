// The drop rules of the three Zip phases, as tables.
#include <gtest/gtest.h>

#include "destinations/ziparchive.h"
#include "destinations/zipdroprules.h"

namespace pelmar {
namespace {

std::vector<cZipTaskItem> Items(std::initializer_list<const char *> names) {
  std::vector<cZipTaskItem> items;
  int pair = 0;
  for (const char *n : names) items.push_back({pair++, QString::fromUtf8(n), {}, 10, false});
  return items;
}

TEST(ZipDropRules, FileSizeLimitKeepsTheLargestAllowedSize) {
  auto items = Items({"a", "b", "c"});
  items[0].Size = kZipMaxFileSize;
  items[1].Size = kZipMaxFileSize + 1;
  items[2].Size = std::int64_t(1) << 33;
  EXPECT_EQ(DropAddTooLarge(items), (std::vector<int>{2, 1}));
}

TEST(ZipDropRules, EntryLimitDropsOnlyTheLastNewFiles) {
  // 65,530 entries and 10 files of which 2 replace existing entries: 8 new, 4 too many.
  cZipEntryMap entries;
  entries.insert(QStringLiteral("old1"), {});
  entries.insert(QStringLiteral("old2"), {});
  auto items = Items({"n1", "old1", "n2", "n3", "n4", "n5", "n6", "old2", "n7", "n8"});
  EXPECT_EQ(DropAddBeyondEntryLimit(items, entries, 65530), (std::vector<int>{9, 8, 6, 5}));
  // With fewer new files (some already dropped for size) only the remaining ones count.
  RemovePositions(items, {9, 8});
  EXPECT_EQ(DropAddBeyondEntryLimit(items, entries, 65530), (std::vector<int>{6, 5}));
  EXPECT_TRUE(DropAddBeyondEntryLimit(items, entries, 100).empty());
  // A full archive still takes replacements.
  auto replacing = Items({"old1", "old2"});
  EXPECT_TRUE(DropAddBeyondEntryLimit(replacing, entries, kZipMaxEntries).empty());
}

TEST(ZipDropRules, ReadOnlyRulesFollowTheAttributesFlag) {
  cZipEntryMap entries;
  entries.insert(QStringLiteral("ro"), {true});
  entries.insert(QStringLiteral("rw"), {false});
  auto items = Items({"rw", "ro", "new"});
  items[2].SourceReadOnly = true;
  struct Case {
    bool allowed;
    std::vector<int> del, add, extract;
  } cases[] = {{false, {1}, {1}, {2}}, {true, {}, {}, {}}};
  for (const Case &c : cases) {
    EXPECT_EQ(DropDeleteReadOnly(items, entries, c.allowed), c.del);
    EXPECT_EQ(DropAddReadOnlyEntry(items, entries, c.allowed), c.add);
    EXPECT_EQ(DropExtractReadOnly(items, c.allowed), c.extract);
  }
}

TEST(ZipDropRules, MissingDirectoriesAreDroppedAgainstTheLeaves) {
  auto items = Items({"a/b/f", "a/f", "x/f", "root", "a/b/c/f"});
  EXPECT_EQ(DropAddNoDirectory(items, {QStringLiteral("a/b/")}), (std::vector<int>{4, 3, 2}));
  // An empty archive has no directories at all: everything is dropped.
  EXPECT_EQ(DropAddNoDirectory(items, {}).size(), items.size());
  EXPECT_EQ(DropAddNoDirectory(Items({"root"}), {QString()}).size(), 0u);
}

}  // namespace
}  // namespace pelmar
