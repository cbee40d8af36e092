#include "engine/search/filemask.h"

#include "platform/dirsep.h"

namespace pelmar {

namespace {

bool HasWildcard(QStringView s) { return s.contains(u'*') || s.contains(u'?'); }

QString EscapeAndConvert(QStringView text) {
  static const QString kSpecial = QStringLiteral("\\^$.+[]{}()|");
  QString out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) {
    if (c == u'*') {
      out += QLatin1String(".*");
    } else if (c == u'?') {
      out += u'.';
    } else {
      if (kSpecial.contains(c)) out += u'\\';
      out += c;
    }
  }
  return out;
}

QChar Fold(QChar c) { return c.toCaseFolded(); }

}  // namespace

QString MaskToRegex(const QString &mask, bool anchored) {
  const QString body = EscapeAndConvert(mask);
  return anchored ? u'^' + body + u'$' : body;
}

// The forms, with P the pattern up to its last separator and N the rest (both converted):
//   N "*"          ^P.*$                          P and everything below it
//   N "*M"         ^P(|.+/).*M/(|.+/)$            directory names ending with M, at any depth
//   N "*M*"        ^P(|.+/).*M.*/(|.+/)$          names containing M
//   N "M*"         ^P(|.+/)M.*/(|.+/)$            names starting with M
//   N "?M?"        ^P(|.+/)M/(|.+/)$              names equal to M
//   otherwise      the whole spec, anchored
// "(|.+/)" stands for no or any number of intermediate directories; relative directories end
// with the separator, so a separator after a name part marks the end of that directory name.
QString DirPatternToRegex(const QString &spec) {
  const qsizetype cut = spec.lastIndexOf(QChar(kDirSep)) + 1;
  const QStringView n = QStringView(spec).mid(cut);
  const QString p = EscapeAndConvert(QStringView(spec).left(cut));
  const QString sep = EscapeAndConvert(QString(QChar(kDirSep)));
  const QString any = QStringLiteral("(|.+") + sep + u')';
  const auto starCount = n.count(u'*');
  const bool noQuestion = !n.contains(u'?');
  if (n == u"*") return u'^' + p + QLatin1String(".*") + u'$';
  if (noQuestion && n.size() > 1 && n.startsWith(u'*') && starCount == 1)
    return u'^' + p + any + QLatin1String(".*") + EscapeAndConvert(n.mid(1)) + sep + any + u'$';
  if (noQuestion && n.size() > 2 && n.startsWith(u'*') && n.endsWith(u'*') && starCount == 2)
    return u'^' + p + any + QLatin1String(".*") + EscapeAndConvert(n.mid(1, n.size() - 2)) +
           QLatin1String(".*") + sep + any + u'$';
  if (noQuestion && n.size() > 1 && n.endsWith(u'*') && starCount == 1)
    return u'^' + p + any + EscapeAndConvert(n.left(n.size() - 1)) + QLatin1String(".*") + sep +
           any + u'$';
  if (starCount == 0 && n.size() > 2 && n.startsWith(u'?') && n.endsWith(u'?') &&
      n.count(u'?') == 2)
    return u'^' + p + any + EscapeAndConvert(n.mid(1, n.size() - 2)) + sep + any + u'$';
  return MaskToRegex(spec, true);
}

// Iterative wildcard match with one backtrack point (the last star), ignoring letter case.
// "?" takes one character; a surrogate pair counts as one character.
bool WildcardMatch(QStringView mask, QStringView text) {
  qsizetype m = 0, t = 0, starM = -1, starT = 0;
  const auto step = [&text](qsizetype i) {
    return (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) ? 2 : 1;
  };
  while (t < text.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starM = m++;
      starT = t;
    } else if (m < mask.size() && mask[m] == u'?') {
      ++m;
      t += step(t);
    } else if (m < mask.size() && Fold(mask[m]) == Fold(text[t])) {
      ++m;
      ++t;
    } else if (starM >= 0) {
      m = starM + 1;
      starT += step(starT);
      t = starT;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

cMaskList::cMaskList(const QStringList &masks) {
  for (const QString &mask : masks) {
    if (mask.isEmpty()) continue;
    if (mask.count(u'*') == mask.size())
      m_anyName = true;
    else if (mask == u"*.*")
      m_anyDotted = true;
    else if (HasWildcard(mask))
      m_wild.push_back(mask);
    else
      m_plain.push_back(mask.toCaseFolded());
  }
}

bool cMaskList::Matches(QStringView name) const {
  if (m_anyName || (m_anyDotted && name.contains(u'.'))) return true;
  for (const QString &plain : m_plain)
    if (plain.size() == name.size() && QStringView(plain).compare(name, Qt::CaseInsensitive) == 0)
      return true;
  for (const QString &wild : m_wild)
    if (WildcardMatch(wild, name)) return true;
  return false;
}

bool MatchesFileMask(const QString &name, const QStringList &maskList) {
  return cMaskList(maskList).Matches(name);
}

cDirPatternList::cDirPatternList(const QStringList &specs) {
  for (const QString &spec : specs) {
    if (spec.isEmpty()) continue;
    if (HasWildcard(spec))
      m_patterns.emplace_back(DirPatternToRegex(spec), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
    else
      m_plain.push_back(spec);
  }
}

bool cDirPatternList::Matches(const QString &relDir) const {
  for (const QString &plain : m_plain)
    if (plain.compare(relDir, Qt::CaseInsensitive) == 0) return true;
  for (const QRegularExpression &re : m_patterns)
    if (re.match(relDir).hasMatch()) return true;
  return false;
}

}  // namespace pelmar
