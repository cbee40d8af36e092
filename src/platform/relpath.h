// A path inside a tree, relative to the tree's root: it begins with the separator, and a
// directory's path also ends with it ("/" is the root, "/docs/" a directory, "/docs/a.txt" a
// file). The run names every file and directory of both sides this way and joins it with a
// side's root only where a file system is reached, through JoinRoot.
#pragma once

#include <QString>

#include "platform/dirsep.h"

namespace pelmar {

class cRelPath {
 public:
  // The root.
  cRelPath() : m_text(QChar(kDirSep)) {}

  // A directory from its relative text; a missing leading or trailing separator is added.
  static cRelPath Directory(const QString &text) {
    QString t = text;
    if (!t.startsWith(QChar(kDirSep))) t.prepend(QChar(kDirSep));
    if (!t.endsWith(QChar(kDirSep))) t.append(QChar(kDirSep));
    return cRelPath(std::move(t));
  }
  // The file `name` in the directory `directory` (a relative directory text as the run's folder
  // lists hold it).
  static cRelPath File(const QString &directory, const QString &name) {
    return cRelPath(Directory(directory).m_text + name);
  }
  // A relative file or directory text taken as it is; a missing leading separator is added.
  static cRelPath FromText(const QString &text) {
    return cRelPath(text.startsWith(QChar(kDirSep)) ? text : QChar(kDirSep) + text);
  }

  const QString &Text() const { return m_text; }
  bool IsRoot() const { return m_text.size() == 1; }
  bool IsDirectory() const { return m_text.endsWith(QChar(kDirSep)); }
  // The last name (without a separator); empty for the root.
  QString Name() const {
    const QString t = IsDirectory() ? m_text.chopped(1) : m_text;
    return t.mid(t.lastIndexOf(QChar(kDirSep)) + 1);
  }
  // The directory that holds this file or directory; the root for the root.
  cRelPath Parent() const {
    if (IsRoot()) return {};
    const QString t = IsDirectory() ? m_text.chopped(1) : m_text;
    return cRelPath(t.left(t.lastIndexOf(QChar(kDirSep)) + 1));
  }
  // The file `name` inside this directory.
  cRelPath Child(const QString &name) const { return File(m_text, name); }

  bool operator==(const cRelPath &) const = default;

 private:
  explicit cRelPath(QString text) : m_text(std::move(text)) {}
  QString m_text;
};

// The path of `rel` below `root` (an absolute directory such as "/" or "/media/anna/USB"),
// without doubling the separator.
inline QString JoinRoot(const QString &root, const cRelPath &rel) { return joinDrive(root, rel.Text()); }

}  // namespace pelmar
