/*
 * Collects the lines of a profile or batch file in m_lines, one line per call, so the order of
 * calls is the order of the file and a reader must take the values back in the same order. Texts
 * are flattened to a single line by OneLine. Numbers and booleans become decimal text. Lists are
 * written as a count line followed by one line per entry.
 */
#include "settings/linewriter.h"

#include "settings/passwordscramble.h"

namespace pelmar {
namespace {

// Takes the text by value and overwrites each CR or LF in place, so "a\r\nb" comes out as "a  b"
// with two blanks and the same length.
QString OneLine(QString text) {
  for (QChar &c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  return text;
}

}  // namespace

void cLineWriter::Line(const QString &fixed) { m_lines.append(fixed); }

void cLineWriter::String(const QString &value) { m_lines.append(OneLine(value)); }

void cLineWriter::Int(std::int64_t value) { m_lines.append(QString::number(value)); }

void cLineWriter::Bool(bool value) { m_lines.append(value ? QStringLiteral("1") : QStringLiteral("0")); }

void cLineWriter::List(const TMyTntStringList &list, bool directories) {
  Int(list.Count());
  // With directories set, each entry goes through Directory instead of String; both end as one
  // flattened line.
  for (int i = 0; i < list.Count(); ++i) directories ? Directory(list[i]) : String(list[i]);
}

void cLineWriter::IntList(const QList<std::int32_t> &list) {
  Int(list.size());
  for (std::int32_t value : list) Int(value);
}

QString cLineWriter::CommandText(const QString &text, std::int32_t object) {
  return text.isEmpty() ? QStringLiteral("*") + QString::number(object) : text;
}

void cLineWriter::Commands(const TMyTntStringList &list) {
  Int(list.Count());
  for (int i = 0; i < list.Count(); ++i) String(CommandText(list[i], list.Objects(i)));
}

void cLineWriter::Scrambled(const QString &value) { m_lines.append(ScrambleToDigits(value)); }

QString cLineWriter::CheckValueText(std::uint64_t value) {
  const QString hex = QStringLiteral("%1").arg(qulonglong(value), 16, 16, QChar(u'0')).toUpper();
  return hex.left(4) + u' ' + hex.mid(4, 4) + u' ' + hex.mid(8, 4) + u' ' + hex.mid(12, 4);
}

void cLineWriter::CheckValue(std::uint64_t value) { m_lines.append(CheckValueText(value)); }

}  // namespace pelmar
