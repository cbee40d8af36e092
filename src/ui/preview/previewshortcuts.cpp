/*
 * Writes desktop links to files and directories: a file name free of characters Windows forbids,
 * and a Type=Link desktop entry with an escaped name and a file URL, written through QSaveFile.
 */
#include "ui/preview/previewshortcuts.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace pelmar {
namespace {

// A desktop entry value: line breaks and backslashes escaped as the format asks.
QString EntryValue(QString text) {
  // Backslashes are doubled first, so the backslashes the later escapes add are not doubled again.
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'\n', QStringLiteral("\\n"));
  text.replace(u'\r', QStringLiteral("\\r"));
  text.replace(u'\t', QStringLiteral("\\t"));
  return text;
}

}  // namespace

QString ShortcutFileName(const QString &directory, const QString &name) {
  QString text = directory + name;
  // The replacement covers the whole joined text, the name as well as the directory.
  for (QChar &c : text)
    if (QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
  return text + QStringLiteral(".desktop");
}

QString WriteShortcut(const QString &desktop, const QString &fileName, const QString &label, const QString &target) {
  if (!QDir().mkpath(desktop)) return QStringLiteral("The desktop folder cannot be made.");
  // QSaveFile writes to a temporary file, and only commit replaces the target, so a failed write
  // leaves any existing shortcut untouched.
  QSaveFile file(QDir(desktop).filePath(fileName));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QString entry = QStringLiteral("[Desktop Entry]\nType=Link\nName=") + EntryValue(label) + QStringLiteral("\nURL=") +
                        EntryValue(QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded)) + u'\n';
  file.write(entry.toUtf8());
  return file.commit() ? QString() : file.errorString();
}

}  // namespace pelmar
