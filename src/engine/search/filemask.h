// File masks and directory patterns of a profile.
//
// A file mask is a name with the wildcards "*" (any run of characters) and "?" (one character);
// a mask without wildcards is a plain name. Masks ignore letter case. Names without extension
// are tested with a trailing "." ("README" is tested as "README."), so "*.*" matches every file
// and "README." matches README.
//
// A search or exclude directory is a relative directory ("/Data/Temp/") or a pattern with
// wildcards in its last component ("/Data/*", "/Data/Pro*", "/Data/*log", "/Data/?Logs?").
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace pelmar {

// The regular expression of a mask: the characters \ ^ $ . + [ ] { } ( ) | escaped, "*" as
// ".*", "?" as "."; enclosed in "^" and "$" when `anchored`. "*.txt" gives "^.*\.txt$".
QString MaskToRegex(const QString &mask, bool anchored);

// The regular expression of a search or exclude directory (see the forms in filemask.cpp).
QString DirPatternToRegex(const QString &spec);

// True when `text` matches the wildcard mask as a whole, ignoring letter case.
bool WildcardMatch(QStringView mask, QStringView text);

// A list of file masks, prepared once per run.
class cMaskList {
 public:
  cMaskList() = default;
  explicit cMaskList(const QStringList &masks);
  // True when `name` (with "." appended when it has none) matches one of the masks.
  bool Matches(QStringView name) const;
  bool IsEmpty() const { return m_plain.empty() && m_wild.empty() && !m_anyName && !m_anyDotted; }

 private:
  std::vector<QString> m_plain;  // case-folded names without wildcards
  std::vector<QString> m_wild;
  // Masks that need no matching, taken out of m_wild: the common "*.*" of every profile would
  // otherwise cost a case-folding walk over every name of a search.
  bool m_anyName = false;     // a mask of stars only
  bool m_anyDotted = false;   // "*.*": every name with a "."
};

// MatchesFileMask (Name, MaskList): one-off form of cMaskList::Matches.
bool MatchesFileMask(const QString &name, const QStringList &maskList);

// A list of search or exclude directories, prepared once per run. A directory with "*" or "?"
// matches a relative directory when its pattern matches; any other when both are equal
// ignoring letter case.
class cDirPatternList {
 public:
  cDirPatternList() = default;
  explicit cDirPatternList(const QStringList &specs);
  bool Matches(const QString &relDir) const;

 private:
  std::vector<QString> m_plain;
  std::vector<QRegularExpression> m_patterns;
};

}  // namespace pelmar
