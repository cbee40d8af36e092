/*
 * Tests the wildcard matching of the search. MaskToRegex and DirPatternToRegex turn masks into
 * regular expression text, cDirPatternList matches directory paths against patterns, and
 * MatchesFileMask and cMaskList match file names. The cases pin down the exact regex forms and the
 * case-insensitive matching that follows from them.
 */
#include "engine/search/filemask.h"

#include <gtest/gtest.h>

namespace pelmar {
namespace {

// Every regex metacharacter in the mask is escaped with a backslash, "*" becomes ".*" and "?"
// becomes ".". Anchoring wraps the result in "^" and "$".
TEST(MaskToRegex, EscapesSpecialCharactersAndConvertsWildcards) {
  struct Case {
    const char *mask;
    bool anchored;
    const char *regex;
  } cases[] = {
      {"*.txt", true, "^.*\\.txt$"},
      {"*.txt", false, ".*\\.txt"},
      {"a?c", true, "^a.c$"},
      {"(x)[1]{2}|^$+\\", true, "^\\(x\\)\\[1\\]\\{2\\}\\|\\^\\$\\+\\\\$"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MaskToRegex(QString::fromUtf8(c.mask), c.anchored), QString::fromUtf8(c.regex)) << c.mask;
}

TEST(DirPatternToRegex, GivesTheFormOfEachPattern) {
  struct Case {
    const char *spec;
    const char *regex;
  } cases[] = {
      {"/Data/*", "^/Data/.*$"},
      {"/Data/Pro*", "^/Data/(|.+/)Pro.*/(|.+/)$"},
      {"/Data/*log", "^/Data/(|.+/).*log/(|.+/)$"},
      {"/Data/*tmp*", "^/Data/(|.+/).*tmp.*/(|.+/)$"},
      {"/Data/?Logs?", "^/Data/(|.+/)Logs/(|.+/)$"},
      {"/Data/a?b", "^/Data/a.b$"},
      {"/Da.ta/*", "^/Da\\.ta/.*$"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DirPatternToRegex(QString::fromUtf8(c.spec)), QString::fromUtf8(c.regex)) << c.spec;
}

// "Pro*" has to start a name, so "/Data/AProj/" fails. "?Logs?" needs the exact name "Logs" in any
// case, so "MyLogs" fails. A plain path matches only itself, ignoring case, and not its
// subdirectories.
TEST(DirPatternList, MatchesDirectoriesAsThePatternsSay) {
  struct Case {
    const char *spec;
    const char *relDir;
    bool matches;
  } cases[] = {
      {"/Data/*", "/Data/", true},
      {"/Data/*", "/Data/a/b/", true},
      {"/Data/*", "/Database/", false},
      {"/Data/Pro*", "/Data/Projects/", true},
      {"/Data/Pro*", "/Data/x/projects/sub/", true},
      {"/Data/Pro*", "/Data/", false},
      {"/Data/Pro*", "/Data/AProj/", false},
      {"/Data/*log", "/Data/Changelog/", true},
      {"/Data/*log", "/Data/a/syslog/b/", true},
      {"/Data/*log", "/Data/logs/", false},
      {"/Data/*tmp*", "/Data/my.tmp.dir/", true},
      {"/Data/*tmp*", "/Data/temp/", false},
      {"/Data/?Logs?", "/Data/Logs/", true},
      {"/Data/?Logs?", "/Data/x/LOGS/y/", true},
      {"/Data/?Logs?", "/Data/MyLogs/", false},
      {"/Data/Temp/", "/data/temp/", true},
      {"/Data/Temp/", "/Data/Temp/Sub/", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(cDirPatternList({QString::fromUtf8(c.spec)}).Matches(QString::fromUtf8(c.relDir)), c.matches)
        << c.spec << " " << c.relDir;
}

// "*" alone matches any name, even an empty one. A mask that ends in ".txt" must match the end of
// the name, so "a.txt.bak" fails. "*" also spans a line break.
TEST(MatchesFileMask, MatchesNamesIgnoringCase) {
  struct Case {
    const char *name;  // as the search tests it: "." appended when the name has none
    const char *mask;
    bool matches;
  } cases[] = {
      {"Makefile.", "*.*", true},
      {"Makefile", "*.*", false},  // a name given without its "."
      {"Makefile", "*", true},
      {"", "**", true},
      {".", "*.*", true},
      {"Makefile.", "*.", true},
      {"Makefile.", "Make*", true},
      {"Makefile.", "*.mk", false},
      {"README.", "README.", true},
      {"readme.", "README.", true},
      {"README.txt", "README.", false},
      {"Report.TXT", "*.txt", true},
      {"a.txt.bak", "*.txt", false},
      {"abc.doc", "a?c.doc", true},
      {"ac.doc", "a?c.doc", false},
      {"aXbXc", "a*b*c", true},
      {"aXbXd", "a*b*c", false},
      {"a(1)+[x].txt", "a(1)+[x].*", true},
      {"line\nbreak.txt", "*.txt", true},
      {"\xc3\x84rger.txt", "\xc3\xa4*", true},
      {"x\xf0\x9f\x98\x80y.txt", "x?y.txt", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MatchesFileMask(QString::fromUtf8(c.name), {QString::fromUtf8(c.mask)}), c.matches)
        << c.name << " " << c.mask;
}

// A list matches when any one entry matches. Neither the null entry nor an empty list matches
// everything: "notes.txt.old" and "a.doc" both fail.
TEST(MatchesFileMask, AnyEntryOfTheListMatches) {
  const cMaskList list({QStringLiteral("*.doc"), QStringLiteral("notes.txt"), QString()});
  EXPECT_TRUE(list.Matches(u"a.DOC"));
  EXPECT_TRUE(list.Matches(u"Notes.txt"));
  EXPECT_FALSE(list.Matches(u"notes.txt.old"));
  EXPECT_FALSE(cMaskList().Matches(u"a.doc"));
}

}  // namespace
}  // namespace pelmar
