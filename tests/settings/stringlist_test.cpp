// TMyTntStringList: the ordered and the sorted, duplicate-free list.
#include <gtest/gtest.h>

#include <QCollator>

#include "support/qtprinters.h"
#include "settings/stringlist.h"

namespace pelmar {
namespace {

QStringList Sorted(const QStringList &input, const QLocale &locale = QLocale::c()) {
  // true makes a sorted, duplicate-free list. The locale decides the sort order.
  TMyTntStringList list(true);
  list.SetLocale(locale);
  for (const QString &text : input) list.Add(text);
  return list.ToStringList();
}

TEST(StringListTest, SortedListIgnoresEntriesEqualAfterLowerCasing) {
  struct cCase {
    const char *name;
    QStringList input;
    QStringList expected;
  };
  // The first spelling wins, and later entries equal to it after lower-casing are dropped.
  const cCase cases[] = {
      {"upper after lower", {"*.txt", "*.TXT"}, {"*.txt"}},
      {"lower after upper", {"*.DOC", "*.doc", "*.Doc"}, {"*.DOC"}},
      {"order ignores case", {"b", "C", "a"}, {"a", "b", "C"}},
      {"non-ASCII case", {"Übersicht", "übersicht", "Zeta"}, {"Übersicht", "Zeta"}},
      {"identical twice", {"/Data/", "/Data/"}, {"/Data/"}},
  };
  for (const cCase &c : cases)
    EXPECT_EQ(Sorted(c.input, QLocale(QLocale::German)), c.expected) << c.name;
}

TEST(StringListTest, LocaleOrderIsUsedWhenSorting) {
  // In German order "ä" sorts with "a", before "b"; in code-unit order it would come last.
  EXPECT_EQ(Sorted({"b", "ä", "a"}, QLocale(QLocale::German)), (QStringList{"a", "ä", "b"}));
}

TEST(StringListTest, LocaleEqualButDifferentEntriesAreBothKept) {
  // A soft hyphen is ignorable in locale collation: the two texts rank equal but differ.
  const QString plain = QStringLiteral("report");
  const QString withSoftHyphen = QStringLiteral("re\u00ADport");
  // The collator is set up the way the list compares, to prove the two texts rank equal under the
  // locale.
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  ASSERT_EQ(collator.compare(plain, withSoftHyphen), 0) << "the locale must rank them equal";
  TMyTntStringList list(true);
  list.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  list.Add(plain);
  list.Add(withSoftHyphen);
  list.Add(withSoftHyphen.toUpper());  // equal to the second after lower-casing
  // Duplicates are judged by lower-cased equality, not by collation. That is why both soft-hyphen
  // variants stay while the upper-cased copy is refused.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Contains(plain));
  EXPECT_TRUE(list.Contains(withSoftHyphen));
  // Lookup in a sorted list ignores case, so "REPORT" finds the plain entry.
  EXPECT_EQ(list.IndexOf(QStringLiteral("REPORT")), list.IndexOf(plain));
}

TEST(StringListTest, DuplicateKeepsTheFirstEntryAndItsObject) {
  TMyTntStringList list(true);
  // The second Add returns the existing index and keeps the first text and its object.
  const int first = list.Add(QStringLiteral("ftp.example.org"), 7);
  const int again = list.Add(QStringLiteral("FTP.example.org"), 9);
  EXPECT_EQ(first, again);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], QStringLiteral("ftp.example.org"));
  EXPECT_EQ(list.Objects(0), 7);
  list.Delete(0);
  EXPECT_EQ(list.Add(QStringLiteral("FTP.example.org")), 0);  // free again after deletion
  EXPECT_EQ(list[0], QStringLiteral("FTP.example.org"));
}

TEST(StringListTest, OrderedListKeepsOrderDuplicatesAndObjects) {
  // With no argument the list is ordered. It keeps insertion order and duplicates, and empty texts
  // can carry an object.
  TMyTntStringList list;
  list.Add(QStringLiteral("backup-prepare"));
  list.Add(QString(), 30);  // a pause of 30 seconds
  list.Add(QStringLiteral("backup-prepare"));
  // Insert at 0 shifts the other entries, so the pause object moves to index 2.
  list.Insert(0, QStringLiteral("first"), 1);
  EXPECT_EQ(list.ToStringList(),
            (QStringList{"first", "backup-prepare", "", "backup-prepare"}));
  EXPECT_EQ(list.Objects(0), 1);
  EXPECT_EQ(list.Objects(2), 30);
  EXPECT_EQ(list.IndexOf(QStringLiteral("BACKUP-PREPARE")), -1);  // exact in an ordered list
  EXPECT_EQ(list.IndexOf(QStringLiteral("backup-prepare")), 1);
}

TEST(StringListTest, SortedCopiesAndReplacementsStaySorted) {
  TMyTntStringList source;
  source.Add(QStringLiteral("*.TXT"), 1);
  source.Add(QStringLiteral("*.doc"), 2);
  source.Add(QStringLiteral("*.txt"), 3);
  TMyTntStringList copy(true);
  copy.SetLocale(QLocale::c());
  // Copying into a sorted list sorts the entries and drops "*.txt" as a duplicate. The kept
  // "*.TXT" brings its object 1 along.
  copy.AddStrings(source);
  EXPECT_EQ(copy.ToStringList(), (QStringList{"*.doc", "*.TXT"}));
  EXPECT_EQ(copy.Objects(1), 1);
  // Put replaces the text and re-sorts it. The return value is the entry's new index.
  const int index = copy.Put(0, QStringLiteral("*.zip"));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(copy.ToStringList(), (QStringList{"*.TXT", "*.zip"}));
  // Replacing "*.zip" with "*.txt" duplicates "*.TXT", so the entry is removed and Put returns the
  // index of the existing one.
  EXPECT_EQ(copy.Put(1, QStringLiteral("*.txt")), 0);  // becomes a duplicate and disappears
  EXPECT_EQ(copy.ToStringList(), QStringList{"*.TXT"});
}

}  // namespace
}  // namespace pelmar
