/*
 * Tests the directory mapping helpers of the search. ComputeCommonRoot finds the root that a
 * folder list shares, MapToDestination swaps that root for a destination prefix, and
 * LeafDirectories reduces a list to its deepest branches. Each test walks a table of cases and
 * prints the inputs when a case fails.
 */
#include "engine/search/dirmapping.h"

#include <gtest/gtest.h>

namespace pelmar {
namespace {

// Builds a QStringList from UTF-8 literals so that the case tables can write their lists inline;
// an empty initializer gives an empty list.
QStringList L(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *s : items) out << QString::fromUtf8(s);
  return out;
}

// Shorten mode 0 gives no root, and mode 2 returns the offset whatever the list holds. Mode 1
// keeps the longest run of whole directory names that every entry shares, with no trailing slash.
// For example, "/Data/A/" and "/Data/AB/" share the text "/Data/A" but only "/Data" as whole
// names. A wildcard entry adds its fixed part and a duplicate counts once. A difference in case,
// or no shared name, gives "".
TEST(CommonRoot, FollowsShortenPaths) {
  struct Case {
    int shorten;
    const char *offset;
    QStringList dirs;
    const char *root;
  } cases[] = {
      {0, "", L({"/Data/A/"}), ""},
      {2, "/Other", L({"/Data/"}), "/Other"},
      {1, "", L({}), ""},
      {1, "", L({"/Data/A/"}), "/Data/A"},
      {1, "", L({"/Data/A/", "/Data/B/"}), "/Data"},
      {1, "", L({"/Users/Ann/Docs/", "/Users/Ann/Mail/"}), "/Users/Ann"},
      {1, "", L({"/Data/A/", "/Data/AB/"}), "/Data"},
      {1, "", L({"/Data/*", "/Data/Sub/"}), "/Data"},
      {1, "", L({"/Data/A/", "/Data/A/"}), "/Data/A"},
      {1, "", L({"/Data/", "/Etc/"}), ""},
      {1, "", L({"/data/A/", "/Data/A/"}), ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ComputeCommonRoot(c.shorten, QString::fromUtf8(c.offset), c.dirs), QString::fromUtf8(c.root))
        << c.dirs.join(u',').toStdString();
}

// The root is taken off the front of relDir and the prefix is put in its place, with slashes
// normalised. For example, root "Data/" and prefix "Backup" turn "/Data/Sub/" into "/Backup/Sub/".
// A relDir outside the root, whether by name or by case, maps to "".
TEST(MapToDestination, MapsBothWays) {
  struct Case {
    const char *relDir, *root, *prefix, *result;
  } cases[] = {
      {"/Users/Ann/Docs/", "/Users/Ann", "/Backup/", "/Backup/Docs/"},
      {"/Users/Ann/Docs/x/", "/Users/Ann", "/Backup/", "/Backup/Docs/x/"},
      {"/Data/", "", "/Backup/", "/Backup/Data/"},
      {"/Data/", "/Data", "/", "/"},
      {"/Data/Sub/", "Data/", "Backup", "/Backup/Sub/"},
      {"/Backup/Docs/", "/Backup/", "/Users/Ann", "/Users/Ann/Docs/"},
      {"/Backup/Data/", "/Backup/", "", "/Data/"},
      {"/Data/", "/Other", "/Backup/", ""},
      // The root covers whole directory names only: "/Data" is not a root of "/Database/".
      {"/Database/", "/Data", "/Backup/", ""},
      {"/Database/", "/Data", "", ""},
      {"/data/", "/Data", "/Backup/", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MapToDestination(QString::fromUtf8(c.relDir), QString::fromUtf8(c.root), QString::fromUtf8(c.prefix)),
              QString::fromUtf8(c.result))
        << c.relDir << " " << c.root;
}

// Duplicates, empty entries and any entry that is a parent of another are dropped, and the rest
// comes back sorted. Because "/a/" and "/A/b/" both stay, the parent test is case-sensitive.
TEST(LeafDirectories, KeepsOnlyTheDeepestOfEachBranch) {
  EXPECT_EQ(LeafDirectories(L({"/A/B/", "/A/", "/C/", "", "/A/B/", "/A-x/", "/C/D/E/"})),
            L({"/A-x/", "/A/B/", "/C/D/E/"}));
  EXPECT_EQ(LeafDirectories(L({})), L({}));
  EXPECT_EQ(LeafDirectories(L({"/a/", "/A/b/"})), L({"/A/b/", "/a/"}));
}

}  // namespace
}  // namespace pelmar
