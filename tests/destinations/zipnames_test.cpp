// Entry names, store-only suffixes and the archive's directory lists.
#include <gtest/gtest.h>

#include "destinations/zipdirectories.h"
#include "destinations/zipnames.h"
#include "support/qtprinters.h"

namespace pelmar {
namespace {

// A name is safe only as a relative path whose components are non-empty and never "." or ".."; a
// drive prefix, a trailing '/', a backslash path that climbs, or control characters make it
// unsafe, while "..a" as a component and a colon elsewhere are allowed.
TEST(ZipNames, OnlyNamesThatStayInsideTheTreeAreSafe) {
  struct Case {
    const char16_t *name;
    bool safe;
  } cases[] = {
      {u"a.txt", true},        {u"dir/a.txt", true},     {u"dir/sub/..a", true},  {u"name with: colon", true},
      {u"", false},            {u"/etc/passwd", false},  {u"../x", false},        {u"a/../../x", false},
      {u"a/./b", false},       {u"a//b", false},         {u"C:x", false},         {u"dir/", false},
      {u"a\\..\\x", false},    {u"a\u0001b", false},     {u"a\nb", false},        {u"a\u007fb", false},
      {u"..", false},          {u".", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsSafeZipEntryName(QString::fromUtf16(c.name)), c.safe) << QString::fromUtf16(c.name).toStdString();
  }
  // A NUL cannot go in the table, because fromUtf16 on a bare pointer stops at the first zero and
  // the name would become empty.
  EXPECT_FALSE(IsSafeZipEntryName(QString(QChar(0)) + QStringLiteral("a")));
  // A name written on Windows climbs once its backslashes are read as separators.
  EXPECT_FALSE(IsSafeZipEntryName(NormaliseZipEntryName(QStringLiteral("..\\..\\evil"))));
  // Normalising turns backslashes into '/', so a plain Windows path becomes an ordinary safe name.
  EXPECT_TRUE(IsSafeZipEntryName(NormaliseZipEntryName(QStringLiteral("dir\\file"))));
}

// Only the final name's extension counts, case-insensitively: a dot in a directory name does not
// match, and a bare "gz" has no suffix.
TEST(ZipNames, StoreOnlySuffixesIgnoreCaseAndDirectories) {
  EXPECT_TRUE(IsStoreOnlySuffix(QStringLiteral("a/photo.PNG")));
  EXPECT_TRUE(IsStoreOnlySuffix(QStringLiteral("x.tar.gz")));
  EXPECT_TRUE(IsStoreOnlySuffix(QStringLiteral("b.Z")));
  EXPECT_FALSE(IsStoreOnlySuffix(QStringLiteral("a.txt")));
  EXPECT_FALSE(IsStoreOnlySuffix(QStringLiteral("zip.d/readme")));
  EXPECT_FALSE(IsStoreOnlySuffix(QStringLiteral("gz")));
}

// Entry directories are unique and sorted, with "" for names at the root; leaves are those that no
// other directory extends; destination directories put the base "/var/" in front and add every
// ancestor up to "/".
TEST(ZipDirectories, ListsOfEntryLeafAndDestinationDirectories) {
  const QStringList names = {QStringLiteral("a/b/f1"), QStringLiteral("a/f2"), QStringLiteral("c/f3"),
                             QStringLiteral("root.txt"), QStringLiteral("a/b/f4")};
  const cZipDirectories d = BuildZipDirectories(names, QStringLiteral("/var/"));
  EXPECT_EQ(d.EntryDirectories, (QStringList{"", "a/", "a/b/", "c/"}));
  EXPECT_EQ(d.LeafDirectories, (QStringList{"a/b/", "c/"}));
  EXPECT_EQ(d.AllDestinationDirectories, (QStringList{"/", "/var/", "/var/a/", "/var/a/b/", "/var/c/"}));
}

// An archive with files only at the root has the single leaf "", which is not the same as no
// leaves at all.
TEST(ZipDirectories, RootOnlyArchiveHasTheEmptyLeaf) {
  const cZipDirectories d = BuildZipDirectories({QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("/"));
  EXPECT_EQ(d.LeafDirectories, QStringList{QString()});
  EXPECT_EQ(d.AllDestinationDirectories, QStringList{"/"});
  EXPECT_TRUE(BuildZipDirectories({}, QStringLiteral("/")).LeafDirectories.isEmpty());
}

// A directory exists when it equals a leaf or begins one; the empty directory counts only when ""
// is itself a leaf.
TEST(ZipDirectories, ExistingDirectoryIsALeafOrItsBeginning) {
  const QStringList leaves = {QStringLiteral("a/b/"), QStringLiteral("c/")};
  struct Case {
    const char *dir;
    bool exists;
  } cases[] = {{"a/b/", true}, {"a/", true}, {"c/", true}, {"a/b/x/", false}, {"d/", false}, {"", false}};
  for (const Case &c : cases) EXPECT_EQ(ZipDirectoryExists(QString::fromUtf8(c.dir), leaves), c.exists) << c.dir;
  EXPECT_TRUE(ZipDirectoryExists(QString(), QStringList{QString()}));
  EXPECT_FALSE(ZipDirectoryExists(QString(), QStringList{}));
}

}  // namespace
}  // namespace pelmar
