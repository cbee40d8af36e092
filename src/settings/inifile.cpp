/*
 * Implements cIniFile by keeping every section as its header line plus its original lines, each
 * paired with the folded key it defines, or with an empty key when it is no entry. Lines returns
 * that text unchanged except for lines a write replaced or inserted. Section 0 holds the lines
 * before the first header and is never found by name, because lookups start at index 1 and reject
 * an empty folded name. Reads go through FindSection, FindKey and EntryValue before parsing.
 * Writes validate their text, then change the first matching entry or insert a new one. The line
 * classifiers below are shared by reading and writing, so written text is classified the same way
 * when read back.
 */
#include "settings/inifile.h"

#include "settings/linereader.h"
#include "settings/linewriter.h"
#include "settings/passwordscramble.h"

namespace pelmar {
namespace {

bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

bool HasLineBreak(QStringView text) {
  for (QChar c : text)
    if (c == u'\r' || c == u'\n' || c == QChar(0)) return true;
  return false;
}

// The section name of a header line ("[name]"), or nothing when the line is no header.
std::optional<QString> HeaderName(const QString &line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(u'[')) return std::nullopt;
  // The last ']' closes the name, so "[a]b]" names "a]b". Without one the rest of the line is the
  // name. "[]" gives an empty name, which FindSection never matches.
  const qsizetype close = trimmed.lastIndexOf(u']');
  const QString name = close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1);
  return name.trimmed();
}

// The folded key of an entry line, empty when the line is no entry.
QString EntryKey(const QString &line) {
  const QString trimmed = line.trimmed();
  // A comment line that contains '=' is still no entry.
  if (trimmed.startsWith(u';')) return {};
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) return {};
  // "  Path =x" gives the key "path"; "=x" gives an empty key and so counts as no entry.
  return line.left(equals).trimmed().toCaseFolded();
}

QString EntryValue(const QString &line) {
  // Only the first '=' separates, so the value may contain '='. A line ending in " 'x' " reads as
  // x, while "x' keeps its unmatched quotes.
  QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

// The written form of a value: quoted when reading would otherwise change it.
QString StoredValue(const QString &value) {
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  // " a" is written as "\" a\"", and 'x' as "'x'" inside double quotes, which reads back as 'x'
  // because only the outer pair comes off.
  if (quoted || value.trimmed() != value) return u'"' + value + u'"';
  return value;
}

std::optional<std::int32_t> ParseInteger(const QString &text) {
  bool ok = false;
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const QString digits = text.mid(2);
    // At most eight digits, so the value fits 32 bits; each must be a hexadecimal digit.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    for (QChar c : digits)
      if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
        return std::nullopt;
    const std::uint32_t value = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // The 32 bits are taken as signed, so "0xFFFFFFFF" reads as -1.
    return std::int32_t(value);
  }
  // A decimal outside the 32-bit range fails here and the caller falls back to its default.
  const std::int32_t value = text.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

cIniFile::cIniFile(const QStringList &lines) {
  // Section 0 collects everything before the first header.
  m_sections.append(cSection{});
  for (const QString &line : lines) {
    if (const std::optional<QString> name = HeaderName(line)) {
      // The header is kept as written so Lines reproduces it, while the folded name serves
      // lookups.
      m_sections.append(cSection{line, name->toCaseFolded(), {}});
      continue;
    }
    m_sections.back().lines.append(cLine{line, EntryKey(line)});
  }
}

QStringList cIniFile::Lines() const {
  QStringList lines;
  for (const cSection &section : m_sections) {
    // Section 0 has an empty header and adds no line of its own.
    if (!section.header.isEmpty()) lines.append(section.header);
    for (const cLine &line : section.lines) lines.append(line.text);
  }
  return lines;
}

const cIniFile::cSection *cIniFile::FindSection(QStringView section) const {
  const QString folded = Fold(section);
  if (folded.isEmpty()) return nullptr;
  // The search starts at 1 so the headerless lines are never a named section, and the first of
  // duplicate sections wins.
  for (qsizetype i = 1; i < m_sections.size(); ++i)
    if (m_sections[i].folded == folded) return &m_sections[i];
  return nullptr;
}

cIniFile::cSection *cIniFile::FindSection(QStringView section) {
  // The non-const lookup reuses the const one; the found section belongs to this object, so
  // dropping const is sound.
  return const_cast<cSection *>(std::as_const(*this).FindSection(section));
}

const cIniFile::cLine *cIniFile::FindKey(const cSection &section, const QString &foldedKey) {
  // An empty key would match every non-entry line, whose folded key is empty.
  if (foldedKey.isEmpty()) return nullptr;
  for (const cLine &line : section.lines)
    if (line.foldedKey == foldedKey) return &line;
  return nullptr;
}

bool cIniFile::HasSection(QStringView section) const { return FindSection(section) != nullptr; }

QStringList cIniFile::Keys(QStringView section) const {
  QStringList keys;
  QStringList folded;
  if (const cSection *found = FindSection(section)) {
    for (const cLine &line : found->lines) {
      // A repeated key is listed once, spelled as at its first occurrence.
      if (line.foldedKey.isEmpty() || folded.contains(line.foldedKey)) continue;
      folded.append(line.foldedKey);
      keys.append(line.text.left(line.text.indexOf(u'=')).trimmed());
    }
  }
  return keys;
}

std::optional<QString> cIniFile::Value(QStringView section, QStringView key) const {
  const cSection *found = FindSection(section);
  if (!found) return std::nullopt;
  const cLine *line = FindKey(*found, Fold(key));
  if (!line) return std::nullopt;
  return EntryValue(line->text);
}

QString cIniFile::ReadString(QStringView section, QStringView key, const QString &def) const {
  return Value(section, key).value_or(def);
}

std::int32_t cIniFile::ReadInteger(QStringView section, QStringView key, std::int32_t def) const {
  const std::optional<QString> value = Value(section, key);
  if (!value) return def;
  // A value that is present but not a number also gives def.
  return ParseInteger(*value).value_or(def);
}

bool cIniFile::ReadBool(QStringView section, QStringView key, bool def) const {
  // The default is passed as 1 or 0, so a missing or unparsable value returns def unchanged.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QString cIniFile::ReadScrambled(QStringView section, QStringView key, const QString &def) const {
  const std::optional<QString> value = Value(section, key);
  return value ? UnscrambleDigits(*value) : def;
}

std::uint64_t cIniFile::ReadCheckValue(QStringView section, QStringView key,
                                       std::uint64_t def) const {
  const std::optional<QString> value = Value(section, key);
  if (!value) return def;
  cLineReader reader({*value});
  std::uint64_t result = 0;
  reader.CheckValue(result);
  // CheckValue sets the result to 0 before parsing, so a present but malformed value gives 0, not
  // def.
  return result;
}

bool cIniFile::IsValidKey(QStringView key) {
  const QStringView trimmed = key.trimmed();
  return !trimmed.isEmpty() && !HasLineBreak(key) && !key.contains(u'=') &&
         !trimmed.startsWith(u'[') && !trimmed.startsWith(u';');
}

bool cIniFile::IsValidSection(QStringView section) {
  return !section.trimmed().isEmpty() && !HasLineBreak(section) && !section.contains(u']');
}

bool cIniFile::IsValidValue(QStringView value) { return !HasLineBreak(value); }

bool cIniFile::WriteString(QStringView section, QStringView key, const QString &value) {
  // Nothing is changed unless all three texts pass.
  if (!IsValidSection(section) || !IsValidKey(key) || !IsValidValue(value)) return false;
  // The key is stored trimmed, so a later read finds it by the same folded name.
  const QString text = key.trimmed().toString() + u'=' + StoredValue(value);
  cSection *found = FindSection(section);
  if (!found) {
    const QString name = section.trimmed().toString();
    // A new section goes at the end of the file, its header built from the trimmed name.
    m_sections.append(cSection{u'[' + name + u']', name.toCaseFolded(), {}});
    found = &m_sections.back();
  }
  const QString folded = Fold(key);
  for (cLine &line : found->lines) {
    // Only the first entry of the key changes; later duplicates stay but are never read.
    if (line.foldedKey == folded) {
      line.text = text;
      return true;
    }
  }
  // After the last line that is not blank, so that a blank line before the next section stays.
  qsizetype at = found->lines.size();
  while (at > 0 && found->lines[at - 1].text.trimmed().isEmpty()) --at;
  // For lines "a=1" and "" the insertion point is 1, so "b=2" lands before the blank line.
  found->lines.insert(at, cLine{text, folded});
  return true;
}

bool cIniFile::WriteInteger(QStringView section, QStringView key, std::int64_t value) {
  // A value beyond 32 bits is written, but ReadInteger returns its default for it.
  return WriteString(section, key, QString::number(value));
}

bool cIniFile::WriteBool(QStringView section, QStringView key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool cIniFile::WriteScrambled(QStringView section, QStringView key, const QString &plain) {
  return WriteString(section, key, ScrambleToDigits(plain));
}

bool cIniFile::WriteCheckValue(QStringView section, QStringView key, std::uint64_t value) {
  return WriteString(section, key, cLineWriter::CheckValueText(value));
}

void cIniFile::EraseSection(QStringView section) {
  const QString folded = Fold(section);
  if (folded.isEmpty()) return;
  // Walking backwards keeps the indexes still to be visited valid after removeAt; stopping at 1
  // keeps section 0.
  for (qsizetype i = m_sections.size() - 1; i >= 1; --i)
    if (m_sections[i].folded == folded) m_sections.removeAt(i);
}

void cIniFile::EraseKey(QStringView section, QStringView key) {
  cSection *found = FindSection(section);
  if (!found) return;
  const QString folded = Fold(key);
  if (folded.isEmpty()) return;
  // Every entry of the key in that first matching section goes, and no other section is touched.
  found->lines.removeIf([&](const cLine &line) { return line.foldedKey == folded; });
}

}  // namespace pelmar
