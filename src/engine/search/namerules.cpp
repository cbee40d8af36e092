/*
 * Checks drive, directory, file, archive and FTP server names as pure text, without touching the
 * file system. Drive and directory names share the forbidden-character test and the component
 * test. File and archive names also refuse the separator. The non-ANSI test, a round trip through
 * the locale encoding, applies only when unicodeAllowed is false.
 */
#include "engine/search/namerules.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/dirsep.h"

namespace pelmar {
namespace {

bool HasForbidden(const QString &text, QStringView forbidden) {
  for (const QChar c : text)
    if (c.unicode() == 0 || forbidden.contains(c)) return true;
  return false;
}

constexpr QStringView kForbidden = u"\"*?<|>";

// The components between the separators of an absolute text are all proper names.
bool ComponentsProper(QStringView inner) {
  // Empty inner text passes, so the directory "/" is valid.
  if (inner.isEmpty()) return true;
  for (const QStringView part : inner.split(QChar(kDirSep))) {
    // A doubled or trailing separator yields an empty part and fails.
    if (part.isEmpty() || part == u"." || part == u"..") return false;
  }
  return true;
}

}  // namespace

bool HasNonAnsiCharacters(const QString &text) { return QString::fromLocal8Bit(text.toLocal8Bit()) != text; }

bool IsValidDriveName(const QString &text, bool unicodeAllowed) {
  if (!unicodeAllowed && HasNonAnsiCharacters(text)) return false;
  if (HasForbidden(text, kForbidden)) return false;
  if (text == QStringLiteral("/")) return true;
  if (!text.startsWith(QChar(kDirSep)) || text.endsWith(QChar(kDirSep))) return false;
  // "/Data/A" is tested as "Data/A".
  return ComponentsProper(QStringView(text).mid(1));
}

bool IsValidDirectoryName(const QString &text, bool unicodeAllowed) {
  if (text.isEmpty()) return false;
  if (!unicodeAllowed && HasNonAnsiCharacters(text)) return false;
  if (HasForbidden(text, kForbidden)) return false;
  if (!text.startsWith(QChar(kDirSep)) || !text.endsWith(QChar(kDirSep))) return false;
  if (text.size() == 1) return true;
  // "/A/B/" is tested as "A/B".
  return ComponentsProper(QStringView(text).mid(1, text.size() - 2));
}

bool IsValidFileName(const QString &text, bool unicodeAllowed) {
  if (text.isEmpty() || text == QStringLiteral(".") || text == QStringLiteral("..")) return false;
  if (!unicodeAllowed && HasNonAnsiCharacters(text)) return false;
  return !HasForbidden(text, u"\"*?<|>/");
}

bool IsValidArchiveName(const QString &text, bool unicodeAllowed) {
  if (text.isEmpty()) return false;
  if (!unicodeAllowed && HasNonAnsiCharacters(text)) return false;
  const qsizetype dot = text.lastIndexOf(QChar(u'.'));
  // A last dot before the last separator ("a.zip/b") means the name has no extension.
  if (dot < 0 || dot < text.lastIndexOf(QChar(kDirSep))) return false;
  if (text.mid(dot).compare(QStringLiteral(".zip"), Qt::CaseInsensitive) != 0) return false;
  return IsValidFileName(text, unicodeAllowed);
}

bool LeavesItsDrive(const QString &searchDirectory) {
  for (const QStringView part : QStringView(searchDirectory).split(QChar(kDirSep))) {
    // Only an exact ".." component counts; "..." or "a.." does not.
    if (part == u"..") return true;
  }
  return false;
}

bool CheckServerName(const QString &text, bool unicodeAllowed) {
  const QString name = text.toLower();
  if (name.isEmpty()) return false;
  if (!unicodeAllowed && HasNonAnsiCharacters(name)) return false;
  static const QRegularExpression kAddress(QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$"));
  if (kAddress.match(name).hasMatch()) return true;
  const auto letter = [](QChar c) { return c >= u'a' && c <= u'z'; };
  // front() is reached only after the empty test above.
  if (!letter(name.front())) return false;
  for (const QChar c : name)
    if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.') return false;
  return !name.contains(QStringLiteral("..")) && !name.endsWith(QChar(u'.'));
}

}  // namespace pelmar
