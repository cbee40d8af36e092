// The pieces the log writer builds its lines from: escaping, abridging, the run frame lines,
// the time stamps and the lines of file-operation entries. Pure functions without I/O.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace pelmar {

// Width of the label column of file-operation, directory and snapshot entries.
constexpr int kLabelWidth = 39;
// The abridge width is kept within these bounds whatever the profile holds, so the head and
// tail lengths of an abridged path are never negative and a line stays of sane length.
constexpr int kMinAbridge = 5;
constexpr int kMaxAbridge = 4096;
// Length of the BEGIN and END lines.
constexpr int kFrameLineLength = 149;

// Names, paths and server texts go into the log escaped, so that no character of a name can
// end a log line, start a new one or disturb the columns: every control character (U+0000 to
// U+001F, U+007F to U+009F), the line and paragraph separators U+2028 and U+2029, and every
// surrogate that is not part of a pair is written as "\u" followed by four upper-case hex
// digits ("a\u000Ab" for a name holding a line feed). Other characters, the backslash
// included, stay as they are; the escaped form is for reading, not for parsing back.
QString EscapeLogText(const QString &text);

// A path longer than `width` keeps its first (width div 2) - 2 and its last
// width - (width div 2) - 1 characters with "..." between, so the result is `width` characters
// long. A cut never falls between the two halves of a surrogate pair: the cut moves by one
// character instead, and the result may then be one character shorter. Shorter paths are
// returned unchanged. `width` is clamped to kMinAbridge .. kMaxAbridge.
QString AbridgePath(QStringView path, int width);

// "%-*s" and "%*s": the text padded with blanks to `width` (never cut).
QString PadRight(QStringView text, int width);
QString PadLeft(QStringView text, int width);

// A whole number with the thousands separators of `locale` ("%.0n").
QString FormatWholeNumber(qint64 value, const QLocale &locale);

// "--- BEGIN --- " + "%05d" of the day number (DayNumber, days since 30 December 1899) + " " +
// 129 hyphens (149 characters).
QString BeginLine(const QDate &today);
// "--- END " + 141 hyphens (149 characters).
QString EndLine();

// The locale's long time format without its time-zone part ("HH:mm:ss").
QString LongTimeFormat(const QLocale &locale);
// The time-stamp line of an entry: long time, ":", milliseconds as three digits, ":".
QString StampLine(const QDateTime &now, const QLocale &locale);
// Long weekday name, short date and long time ("Sunday, 13 Dec 2026 14:05:09").
QString WeekdayDateTime(const QDateTime &moment, const QLocale &locale);
// Short date and long time ("13 Dec 2026 14:05:09").
QString ShortDateTime(const QDateTime &moment, const QLocale &locale);
// The long date as it goes into a daily log name; a directory separator in the locale's
// format is replaced by '-' so the date cannot add a directory level.
QString LongDateForName(const QDate &date, const QLocale &locale);

// One file of a file-operation entry: its path and the size, date and time texts formatted by
// the caller (all empty for a missing file or a directory).
struct cLogFileText {
  QString path, size, date, time;
  bool hasStamp() const { return !size.isEmpty() || !date.isEmpty() || !time.isEmpty(); }
};

// Appends "  %-39s %-*s" to `out` (without a line end): label and abridged path (already
// escaped). An entry's lines are made one after the other in one buffer.
void AppendShortFileLine(QString &out, QStringView label, QStringView path, int abridge);
// The short line followed by "  %14s  %15s  %12s" with size, date and time.
void AppendLongFileLine(QString &out, QStringView label, const cLogFileText &file, int abridge);
// "  %-39s %s": label and unabridged path.
QString LabelledLine(QStringView label, QStringView text);
// The label of a second line, right-aligned to the width of the first label.
QString SecondLabel(QStringView first, QStringView second);

// The values a text of the key table is filled with (see logkeys.h for the placeholders).
struct cTemplateValues {
  std::array<QString, 8> A;  // A1 .. A8, already escaped
  std::uint32_t code = 0;
  QString errorText;         // description of `code`, already escaped
  QString label;             // {L}
  int abridge = 100;
  QLocale locale;
};

// The text with its placeholders filled in; an unknown placeholder stays as written.
QString ExpandLogTemplate(QStringView text, const cTemplateValues &values);

// True when `text` is the whole number 1 (the singular of "file%s").
bool IsSingular(QStringView text);

}  // namespace pelmar
