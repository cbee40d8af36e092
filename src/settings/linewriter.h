// cLineWriter: the writing side of the line kinds shared by profiles and batch files (the
// reading side, with the rules of each kind, is cLineReader).
//
// A value never spans lines: a carriage return or line feed inside a text is written as a blank,
// because one extra line would shift every following setting of the positional file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "settings/stringlist.h"

namespace pelmar {

class cLineWriter {
 public:
  const QStringList &Lines() const { return m_lines; }
  QStringList TakeLines() { return std::move(m_lines); }

  void Line(const QString &fixed);
  // A "const" or "header" row, written as given.
  void Fixed(const QString &text) { Line(text); }
  // The marker line of a block; always true, as every block is written.
  bool Block(const QString &marker) {
    Line(marker);
    return true;
  }
  void String(const QString &value);
  void Directory(const QString &value) { String(value); }
  void Int(std::int64_t value);
  void Bool(bool value);
  void List(const TMyTntStringList &list, bool directories = false);
  void IntList(const QList<std::int32_t> &list);
  // A delay (an entry with an empty text) is written "*" + seconds; others as the command line.
  void Commands(const TMyTntStringList &list);
  void Scrambled(const QString &value);
  void CheckValue(std::uint64_t value);

  // The 19-character text of a check value ("0123 4567 89AB CDEF").
  static QString CheckValueText(std::uint64_t value);
  // The text of a command list entry as stored ("*5" for a delay of five seconds).
  static QString CommandText(const QString &text, std::int32_t object);

 private:
  QStringList m_lines;
};

}  // namespace pelmar
