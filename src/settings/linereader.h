// cLineReader: the reading side of the line kinds shared by profiles and batch files. The file
// is a list of lines read by position through a cursor.
//
// Reading past the last line leaves the setting at the value it had, so a file that ends early
// keeps the defaults set before reading. A list whose count is larger than the number of lines
// left reads the lines that exist.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "settings/stringlist.h"

namespace pelmar {

class cLineReader {
 public:
  explicit cLineReader(QStringList lines) : m_lines(std::move(lines)) {}

  bool AtEnd() const { return m_next >= m_lines.size(); }
  qsizetype Position() const { return m_next; }

  // The next line, consumed; false (line untouched) at the end.
  bool Next(QString &line);
  // Consumes one line without looking at it ("const" and "header" rows).
  void Skip();
  // Consumes one line and tells whether it equals `marker`; false at the end.
  bool Marker(const QString &marker);
  // A "const" or "header" row: consumed, not checked.
  void Fixed(const QString &) { Skip(); }
  // The marker line that opens a block: consumed; true when it matches, so the block is read.
  // When it does not, the block's rows are passed over and the next marker is compared with
  // the following line.
  bool Block(const QString &marker) { return Marker(marker); }

  // The whole line.
  void String(QString &value);
  // A relative directory: the whole line with every '\' turned into the native separator, so
  // that a profile written on Windows still names the same directories.
  void Directory(QString &value);
  // Signed decimal as a 32-bit integer; a line that is not one gives 0. The narrow overloads
  // leave the setting as it was when the number does not fit the field: cut to its low bits, a
  // damaged line could turn into any mode (an orphan mode that deletes, say).
  void Int(std::int32_t &value);
  void Int(std::uint8_t &value);
  void Int(std::uint16_t &value);
  // An integer; anything other than 0 is true.
  void Bool(bool &value);
  // The count, then that many entries (added through TMyTntStringList::Add, so a sorted list
  // sorts and drops duplicates). `directories` converts each entry as Directory does.
  void List(TMyTntStringList &list, bool directories = false);
  // The count, then that many integers.
  void IntList(QList<std::int32_t> &list);
  // The count, then per entry: "*" and seconds (the rest of the line, at most 259 characters,
  // not a number gives 0) for a delay, stored as an empty text with the seconds as the object;
  // any other non-empty line a command line; an empty line counts as an entry but adds nothing.
  void Commands(TMyTntStringList &list);
  // A scrambled password (UnscrambleDigits).
  void Scrambled(QString &value);
  // 16 hexadecimal digits in four groups of four separated by blanks (19 characters); any other
  // line gives 0.
  void CheckValue(std::uint64_t &value);

  // The integer value of a line by the rules of Int.
  static std::int32_t ToInt(const QString &line);

 private:
  // A number into a narrow field, when it fits.
  template <typename T>
  void Narrow(T &value);

  QStringList m_lines;
  qsizetype m_next = 0;
};

}  // namespace pelmar
