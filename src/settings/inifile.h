// cIniFile: the program's own INI text in memory (the options file's dialect), read from and
// turned back into lines of the shared text codec.
//
// The dialect: a line "[name]" opens a section; a line "key=value" is an entry (the key is cut
// at the first '='); any other line (blank, a comment beginning with ';', text without '=') is
// kept as it is and means nothing. Section names and keys compare ignoring letter case and the
// blanks around them. Values are read trimmed, and one pair of equal quotes (" or ') around
// the value is taken off. The first of two equal sections, and the first of two equal keys in a
// section, is the one read and changed. Lines before the first section belong to no section.
//
// Writing keeps every other line as it was. A value that would not read back unchanged (blanks
// at either end, or quotes around it) is written in double quotes. A key, section or value that
// holds a line break (or a NUL) is refused, so that no text can add lines of its own to the
// file; so is a key that is empty, holds '=' or begins with '[' or ';', and a section name that
// holds ']'.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace pelmar {

class cIniFile {
 public:
  cIniFile() : m_sections(1) {}
  explicit cIniFile(const QStringList &lines);

  // The text of the file, line by line.
  QStringList Lines() const;

  bool HasSection(QStringView section) const;
  // The keys of the section as written in the file, in file order (a repeated key once).
  QStringList Keys(QStringView section) const;
  // The value (trimmed, one pair of quotes off); nothing when the section or key is missing.
  std::optional<QString> Value(QStringView section, QStringView key) const;

  // Typed reading; a missing key gives `def`.
  QString ReadString(QStringView section, QStringView key, const QString &def) const;
  // Signed decimal, or hexadecimal after "0x"/"0X" (up to 8 digits, taken as the 32 bits of
  // the number); a value that is not such a number, or does not fit 32 bits, gives `def`.
  std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t def) const;
  // An integer by ReadInteger; anything other than 0 is true.
  bool ReadBool(QStringView section, QStringView key, bool def) const;
  // A scrambled password (five decimal digits per code unit), unscrambled; missing: `def`.
  QString ReadScrambled(QStringView section, QStringView key, const QString &def) const;
  // A check value of 19 characters ("0123 4567 89AB CDEF"); any other value gives 0.
  std::uint64_t ReadCheckValue(QStringView section, QStringView key, std::uint64_t def) const;

  // Typed writing: sets the first entry of the key, or adds it at the end of the section (the
  // section at the end of the file). False, changing nothing, when the text is refused (see
  // above).
  bool WriteString(QStringView section, QStringView key, const QString &value);
  bool WriteInteger(QStringView section, QStringView key, std::int64_t value);
  bool WriteBool(QStringView section, QStringView key, bool value);
  bool WriteScrambled(QStringView section, QStringView key, const QString &plain);
  bool WriteCheckValue(QStringView section, QStringView key, std::uint64_t value);

  // Removes every section of that name with all its lines.
  void EraseSection(QStringView section);
  // Removes every entry of the key in the first section of that name.
  void EraseKey(QStringView section, QStringView key);

  // Whether a text may be written as a key, a section name or a value.
  static bool IsValidKey(QStringView key);
  static bool IsValidSection(QStringView section);
  static bool IsValidValue(QStringView value);

 private:
  struct cLine {
    QString text;
    QString foldedKey;  // empty for lines that are no entry
  };
  struct cSection {
    QString header;  // the header line as written; empty for the lines before the first section
    QString folded;  // the folded name; empty for the lines before the first section
    QList<cLine> lines;
  };

  static QString Fold(QStringView name) { return name.trimmed().toString().toCaseFolded(); }
  const cSection *FindSection(QStringView section) const;
  cSection *FindSection(QStringView section);
  static const cLine *FindKey(const cSection &section, const QString &foldedKey);

  QList<cSection> m_sections;  // [0] always the lines before the first section
};

}  // namespace pelmar
