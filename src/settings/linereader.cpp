/*
 * Implements cLineReader: every reader consumes lines through Next, which advances the cursor and
 * leaves its target untouched at the end. Numbers go through ToInt and directories through
 * NativeDirectory. List readers first take a count line, then stop early when lines run out.
 * Reading is strictly positional, so the calls must follow the row order the writer used.
 */
#include "settings/linereader.h"

#include <limits>

#include "platform/dirsep.h"
#include "settings/passwordscramble.h"

namespace pelmar {
namespace {

// The longest delay text a command list entry is read with.
constexpr qsizetype kMaxDelayText = 259;

QString NativeDirectory(QString text) {
  // Every foreign separator becomes the native one.
  return text.replace(QChar(kForeignDirSep), QChar(kDirSep));
}

}  // namespace

bool cLineReader::Next(QString &line) {
  if (AtEnd()) return false;
  line = m_lines[m_next++];
  return true;
}

void cLineReader::Skip() {
  // At the end the cursor stays put.
  if (!AtEnd()) ++m_next;
}

bool cLineReader::Marker(const QString &marker) {
  QString line;
  // The line is consumed whether or not it matches.
  return Next(line) && line == marker;
}

void cLineReader::String(QString &value) { Next(value); }

void cLineReader::Directory(QString &value) {
  QString line;
  if (Next(line)) value = NativeDirectory(line);
}

std::int32_t cLineReader::ToInt(const QString &line) {
  bool ok = false;
  // Blanks are trimmed, so " 12 " gives 12; "abc" or a number beyond 32 bits gives 0.
  const std::int32_t value = line.trimmed().toInt(&ok, 10);
  return ok ? value : 0;
}

void cLineReader::Int(std::int32_t &value) {
  QString line;
  if (Next(line)) value = ToInt(line);
}

void cLineReader::Int(std::uint8_t &value) { Narrow(value); }

void cLineReader::Int(std::uint16_t &value) { Narrow(value); }

template <typename T>
void cLineReader::Narrow(T &value) {
  QString line;
  if (!Next(line)) return;
  const std::int32_t number = ToInt(line);
  // For a uint8_t field, "300" or "-1" leaves the field unchanged, and "200" stores 200.
  if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) value = T(number);
}

void cLineReader::Bool(bool &value) {
  QString line;
  if (Next(line)) value = ToInt(line) != 0;
}

void cLineReader::List(TMyTntStringList &list, bool directories) {
  QString line;
  if (!Next(line)) return;
  // The list is cleared only once a count line exists, so at the end of the file it keeps its
  // contents.
  list.Clear();
  for (std::int32_t count = ToInt(line); count > 0 && Next(line); --count)
    list.Add(directories ? NativeDirectory(line) : line);
}

void cLineReader::IntList(QList<std::int32_t> &list) {
  QString line;
  if (!Next(line)) return;
  list.clear();
  for (std::int32_t count = ToInt(line); count > 0 && Next(line); --count) list.append(ToInt(line));
}

void cLineReader::Commands(TMyTntStringList &list) {
  QString line;
  if (!Next(line)) return;
  list.Clear();
  for (std::int32_t count = ToInt(line); count > 0 && Next(line); --count) {
    // "*15" adds an empty text with 15 as its object; characters after the first 259 following "*"
    // are ignored.
    if (line.startsWith(u'*'))
      list.Add(QString(), ToInt(line.mid(1, kMaxDelayText)));
    else if (!line.isEmpty())
      list.Add(line);
  }
}

void cLineReader::Scrambled(QString &value) {
  QString line;
  if (Next(line)) value = UnscrambleDigits(line);
}

void cLineReader::CheckValue(std::uint64_t &value) {
  QString line;
  if (!Next(line)) return;
  // Once a line exists the value is reset, so a malformed line gives 0 rather than the previous
  // value.
  value = 0;
  if (line.size() != 19 || line[4] != u' ' || line[9] != u' ' || line[14] != u' ') return;
  // "0123 4567 89AB CDEF" gives "0123456789ABCDEF", parsed as 0x0123456789ABCDEF.
  const QString digits = line.left(4) + line.mid(5, 4) + line.mid(10, 4) + line.mid(15, 4);
  bool ok = false;
  const qulonglong parsed = digits.toULongLong(&ok, 16);
  // toULongLong accepts a sign or blanks inside the groups; only hexadecimal digits count.
  for (QChar c : digits)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
      ok = false;
  if (ok) value = parsed;
}

}  // namespace pelmar
