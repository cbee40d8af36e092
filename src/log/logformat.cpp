/*
 * Builds the text pieces of log lines without any I/O: escaping of characters that could break
 * lines or columns, abridging and padding of paths, numbers with the locale's groups, the BEGIN
 * and END frame lines, time stamps, fixed-column file-operation lines and the filling of
 * placeholders in key-table texts. ExpandLogTemplate reaches the padding, abridging and number
 * helpers through PlaceholderValue. AppendShortFileLine and AppendLongFileLine share
 * AppendFileLine, which works out the whole line's length first and then fills it in place with
 * cLineFill. FormatWholeNumber keeps, per thread, the grouped form of the last locale it was
 * given.
 */
#include "log/logformat.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/dirsep.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

void AppendEscaped(QString &out, char16_t c) {
  out += QStringLiteral("\\u");
  out += QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

}  // namespace

namespace {

// The index of the first character that must be escaped, or the text's size.
qsizetype FirstToEscape(const char16_t *text, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i];
    // Checks in order: U+00A0 and above pass unless a surrogate or U+2028/U+2029; printable ASCII
    // U+0020..U+007E passes; a high surrogate directly followed by a low one is skipped as a pair.
    // Everything left (C0 controls, DEL, C1 controls, lone surrogates) stops the scan.
    if (c >= 0xA0 && !QChar::isSurrogate(c) && c != 0x2028 && c != 0x2029) continue;
    if (c >= 0x20 && c < 0x7F) continue;
    // A high surrogate at the text's end or before a non-low unit, and any lone low surrogate,
    // fall through and are escaped.
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    return i;
  }
  return n;
}

}  // namespace

QString EscapeLogText(const QString &text) {
  const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
  const qsizetype n = text.size();
  qsizetype i = FirstToEscape(p, n);
  // The argument is returned unchanged, so the caller gets the same QString back.
  if (i == n) return text;  // the usual case: nothing to escape, no copy
  QString out;
  out.reserve(n + 16);
  out.append(QStringView(p, i));
  while (i < n) {
    AppendEscaped(out, p[i]);
    const qsizetype from = i + 1;
    i = from + FirstToEscape(p + from, n - from);
    out.append(QStringView(p + from, i - from));
  }
  return out;
}

QString AbridgePath(QStringView path, int width) {
  width = std::clamp(width, kMinAbridge, kMaxAbridge);
  const qsizetype n = path.size();
  if (n <= width) return path.toString();
  // With width 10: head = 10 / 2 - 2 = 3, tail = 10 - 5 - 1 = 4, and 3 + 3 + 4 = 10 characters.
  qsizetype head = width / 2 - 2;
  qsizetype tail = width - width / 2 - 1;
  // Keep surrogate pairs whole: move the head cut left, then the tail cut right.
  if (head > 0 && QChar::isHighSurrogate(path[head - 1].unicode())) {
    --head;
    ++tail;
  }
  // When the character just after the head is a high surrogate, the head is not lengthened, since
  // that would split a pair; the result is then one shorter.
  if (tail > 0 && QChar::isLowSurrogate(path[n - tail].unicode())) {
    --tail;
    if (!QChar::isHighSurrogate(path[head].unicode())) ++head;
  }
  return path.first(head).toString() + QStringLiteral("...") + path.last(tail).toString();
}

QString PadRight(QStringView text, int width) {
  QString out = text.toString();
  if (out.size() < width) out += QString(width - out.size(), u' ');
  return out;
}

QString PadLeft(QStringView text, int width) {
  if (text.size() >= width) return text.toString();
  return QString(width - text.size(), u' ') + text.toString();
}

QString FormatWholeNumber(qint64 value, const QLocale &locale) {
  // A run writes the sizes of thousands of files: the locale with its groups is made once.
  thread_local QLocale lastLocale;
  thread_local QLocale withGroups;
  thread_local bool made = false;
  thread_local bool asciiDigits = false;
  // The number options are compared as well as the locale, so a change of options alone also
  // rebuilds the cached copies. Being thread_local, the cache needs no locking.
  if (!made || !(lastLocale == locale) || lastLocale.numberOptions() != locale.numberOptions()) {
    withGroups = locale;
    withGroups.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The fast path below is used only when this locale writes 123 as plain ASCII "123", so that
    // QString::number gives the same text.
    asciiDigits = withGroups.zeroDigit() == QLatin1String("0") && withGroups.toString(123) == QLatin1String("123");
    lastLocale = locale;
    made = true;
  }
  // Most files of a run are smaller than a thousand bytes: no group to separate.
  if (asciiDigits && value >= 0 && value < 1000) return QString::number(value);
  return withGroups.toString(value);
}

QString BeginLine(const QDate &today) {
  // 14 + 5 + 1 + 129 = 149 characters; cBlockFinder reads back the five digits after the mark to
  // find the run's day.
  return QStringLiteral("--- BEGIN --- ") + QString::number(DayNumber(today)).rightJustified(5, u'0') +
         u' ' + QString(129, u'-');
}

// 8 + 141 = 149 characters, the same length as the BEGIN line.
QString EndLine() { return QStringLiteral("--- END ") + QString(141, u'-'); }

QString LongTimeFormat(const QLocale &locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  // One or more 't' letters with the blanks around them become a single blank, and trimmed drops
  // one left at the end: "HH:mm:ss t" gives "HH:mm:ss".
  static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
  format.replace(zone, QStringLiteral(" "));
  return format.trimmed();
}

QString StampLine(const QDateTime &now, const QLocale &locale) {
  // The milliseconds are padded to three digits: 5 ms gives "005".
  return locale.toString(now.time(), LongTimeFormat(locale)) + u':' +
         QString::number(now.time().msec()).rightJustified(3, u'0') + u':';
}

QString WeekdayDateTime(const QDateTime &moment, const QLocale &locale) {
  return locale.dayName(moment.date().dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") +
         ShortDateTime(moment, locale);
}

QString ShortDateTime(const QDateTime &moment, const QLocale &locale) {
  return locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
         locale.toString(moment.time(), LongTimeFormat(locale));
}

QString LongDateForName(const QDate &date, const QLocale &locale) {
  QString text = locale.toString(date, QLocale::LongFormat);
  text.replace(QChar(kDirSep), u'-');
  return text;
}

namespace {

// Fills a line made at its full length: a file line is written for every file of a run.
class cLineFill {
 public:
  explicit cLineFill(QChar *at) : m_at(at) {}
  void Text(QStringView text) { m_at = std::copy(text.begin(), text.end(), m_at); }
  void Blanks(qsizetype count) {
    // A text longer than its width gets no blanks and is not cut, so the line grows; PaddedSize
    // allows for this.
    if (count > 0) m_at = std::fill_n(m_at, count, QChar(u' '));
  }
  // The text and blanks up to `width` (blanks first when `right`).
  void Padded(QStringView text, qsizetype width, bool right) {
    if (right) Blanks(width - text.size());
    Text(text);
    if (!right) Blanks(width - text.size());
  }

 private:
  QChar *m_at;
};

// The same length that Padded writes, so the space reserved by AppendFileLine is filled exactly.
qsizetype PaddedSize(QStringView text, qsizetype width) { return std::max(text.size(), width); }

// "  %-39s %-*s" with label and path, then "  %14s  %15s  %12s" with size, date and time when
// `file` is given; appended to `out`, made at its full length and filled in place.
void AppendFileLine(QString &out, QStringView label, QStringView path, int abridge, const cLogFileText *file) {
  abridge = std::clamp(abridge, kMinAbridge, kMaxAbridge);
  // A path within the width is used as a view without a copy; AbridgePath's result may be one
  // shorter than `abridge`, and Padded fills the gap.
  const QString abridged = path.size() > abridge ? AbridgePath(path, abridge) : QString();
  const QStringView shown = path.size() > abridge ? QStringView(abridged) : path;
  // A 10-character label and a 20-character path with abridge 100 give 2 + 39 + 1 + 100 = 142; a
  // file adds 2 + 14 + 2 + 15 + 2 + 12 = 47, giving 189.
  qsizetype size = 2 + PaddedSize(label, kLabelWidth) + 1 + PaddedSize(shown, abridge);
  if (file)
    size += 2 + PaddedSize(file->size, 14) + 2 + PaddedSize(file->date, 15) + 2 + PaddedSize(file->time, 12);
  const qsizetype at = out.size();
  out.resize(at + size);
  // The pointer is taken after the resize, which may move the buffer.
  cLineFill fill(out.data() + at);
  fill.Blanks(2);
  fill.Padded(label, kLabelWidth, false);
  fill.Blanks(1);
  fill.Padded(shown, abridge, false);
  if (file) {
    fill.Blanks(2);
    fill.Padded(file->size, 14, true);
    fill.Blanks(2);
    fill.Padded(file->date, 15, true);
    fill.Blanks(2);
    fill.Padded(file->time, 12, true);
  }
}

}  // namespace

void AppendShortFileLine(QString &out, QStringView label, QStringView path, int abridge) {
  AppendFileLine(out, label, path, abridge, nullptr);
}

void AppendLongFileLine(QString &out, QStringView label, const cLogFileText &file, int abridge) {
  AppendFileLine(out, label, file.path, abridge, &file);
}

QString LabelledLine(QStringView label, QStringView text) {
  return QStringLiteral("  ") + PadRight(label, kLabelWidth) + u' ' + text.toString();
}

QString SecondLabel(QStringView first, QStringView second) { return PadLeft(second, int(first.size())); }

bool IsSingular(QStringView text) {
  bool ok = false;
  // Leading and trailing blanks are ignored, so " 1 " and "01" count as singular, while "1.0" does
  // not.
  const qlonglong value = text.trimmed().toLongLong(&ok);
  return ok && value == 1;
}

namespace {

// The value of one placeholder name (the text between the braces); false when unknown.
bool PlaceholderValue(QStringView name, const cTemplateValues &v, QString &out) {
  auto slot = [&](QStringView digit) -> int {
    // Maps "1" to "8" onto the indexes 0 to 7 of A; anything else gives -1.
    if (digit.size() != 1 || digit[0] < u'1' || digit[0] > u'8') return -1;
    return digit[0].unicode() - u'1';
  };
  if (name == u"E") return out = v.errorText, true;
  if (name == u"C") return out = QString::number(v.code), true;
  if (name == u"L") return out = PadRight(v.label, kLabelWidth), true;
  // A single digit gives A's value as it is, with no formatting.
  if (int i = slot(name); i >= 0) return out = v.A[i], true;
  if (name.size() != 2) return false;
  const int i = slot(name.mid(1));
  if (i < 0) return false;
  const QString &value = v.A[i];
  const int abridge = std::clamp(v.abridge, kMinAbridge, kMaxAbridge);
  // Two-character names are a letter and a digit: P abridges the value and pads it to the abridge
  // width, N groups it as a number when it parses ("12345" gives "12,345" in an English locale,
  // otherwise the text stays), s gives "" for 1 and "s" for anything else.
  switch (name[0].unicode()) {
    case u'P':
      out = PadRight(AbridgePath(value, abridge), abridge);
      return true;
    case u'N': {
      bool ok = false;
      const qlonglong number = value.trimmed().toLongLong(&ok);
      out = ok ? FormatWholeNumber(number, v.locale) : value;
      return true;
    }
    case u's':
      out = IsSingular(value) ? QString() : QStringLiteral("s");
      return true;
    default:
      return false;
  }
}

}  // namespace

QString ExpandLogTemplate(QStringView text, const cTemplateValues &values) {
  QString out;
  out.reserve(text.size() + 64);
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype open = text.indexOf(u'{', i);
    if (open < 0) break;
    const qsizetype close = text.indexOf(u'}', open + 1);
    // A '{' without a later '}' ends the scan, and the rest is copied unchanged by the append
    // after the loop.
    if (close < 0) break;
    out += text.mid(i, open - i);
    QString value;
    if (PlaceholderValue(text.mid(open + 1, close - open - 1), values, value))
      out += value;
    else
      out += text.mid(open, close - open + 1);
    i = close + 1;
  }
  out += text.mid(i);
  return out;
}

}  // namespace pelmar
