/*
 * Helpers on '/'-separated entry names: normalising separators, refusing names unsafe to write
 * below a target directory, taking a name's directory part, and spotting already-compressed
 * suffixes.
 */
#include "destinations/zipnames.h"

#include <QStringList>

namespace pelmar {

QString NormaliseZipEntryName(const QString &name) {
  QString result = name;
  result.replace(u'\\', u'/');
  return result;
}

bool IsSafeZipEntryName(const QString &name) {
  if (name.isEmpty() || name.startsWith(u'/') || name.endsWith(u'/')) return false;
  if (name.contains(u'\\')) return false;  // callers normalise first; a raw one is refused
  // Any letter followed by ':' counts as a drive prefix, so "C:x" is refused even without a
  // separator.
  if (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter()) return false;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  // Splitting "a//b" yields an empty part, which is refused just like "." and "..".
  for (const QStringView part : QStringView(name).split(u'/')) {
    if (part.isEmpty() || part == u"." || part == u"..") return false;
  }
  return true;
}

QString ZipEntryDirectory(const QString &name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  return slash < 0 ? QString() : name.left(slash + 1);
}

bool IsStoreOnlySuffix(const QString &name) {
  static const char *const kSuffixes[] = {"gif", "png", "z",   "zip", "zoo", "arc", "lzh", "arj", "taz",
                                          "tgz", "lha", "rar", "ace", "cab", "gz",  "gzip", "jar"};
  const qsizetype dot = name.lastIndexOf(u'.');
  const qsizetype slash = name.lastIndexOf(u'/');
  // A dot before the last '/' belongs to a directory, so "d.zip/f" has no suffix. "f." gives an
  // empty suffix, which matches none.
  if (dot < 0 || dot < slash) return false;
  const QString suffix = name.mid(dot + 1);
  for (const char *s : kSuffixes) {
    if (suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace pelmar
