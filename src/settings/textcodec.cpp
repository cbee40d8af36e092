/*
 * Implements the codec's read and write rules. DetectEncoding checks the byte-order marks in turn
 * and otherwise runs a strict UTF-8 scan to choose between UTF-8 and Windows-1252. DecodeText
 * dispatches on the result, and SplitLines cuts the text into lines. EncodeLines produces the
 * written form, and the file helpers wrap both directions around ReadWholeFile and
 * WriteFileSafely.
 */
#include "settings/textcodec.h"

#include <algorithm>
#include <iterator>

namespace pelmar {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the unassigned ones keep their own number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool StartsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark) {
  if (bytes.size() < qsizetype(mark.size())) return false;
  qsizetype i = 0;
  for (unsigned char c : mark)
    if (static_cast<unsigned char>(bytes[i++]) != c) return false;
  return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const QByteArray &bytes) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    int extra;
    char32_t cp;
    if (c < 0x80) { ++i; continue; }
    // Lead bytes C0 and C1 are excluded because they can only start overlong two-byte forms; F5
    // and above would exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
    else return false;
    // The sequence's last byte is at i + extra, so that index must be below n; a sequence cut off
    // at the end makes the whole input invalid.
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Three-byte forms must reach U+0800 and avoid the surrogates, and four-byte forms must lie
    // between U+10000 and U+10FFFF; for example, E0 80 80 decodes to 0 and is rejected.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

QString DecodeUtf16(const QByteArray &bytes, qsizetype start, bool bigEndian) {
  // The integer division drops an odd last byte: five bytes after a two-byte mark give (5 - 2) / 2
  // = 1 unit.
  const qsizetype units = (bytes.size() - start) / 2;
  QString text(units, Qt::Uninitialized);
  QChar *out = text.data();
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + start;
  for (qsizetype i = 0; i < units; ++i, p += 2)
    out[i] = QChar(bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]));
  return text;
}

}  // namespace

eTextEncoding DetectEncoding(const QByteArray &bytes) {
  if (StartsWith(bytes, {0xFF, 0xFE})) return eTextEncoding::Utf16LE;
  if (StartsWith(bytes, {0xFE, 0xFF})) return eTextEncoding::Utf16BE;
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return eTextEncoding::Utf8Bom;
  // Without a mark, anything that passes the strict scan is UTF-8, so plain ASCII and empty input
  // are both UTF-8.
  return IsValidUtf8(bytes) ? eTextEncoding::Utf8 : eTextEncoding::Windows1252;
}

QString DecodeText(const QByteArray &bytes) {
  switch (DetectEncoding(bytes)) {
    case eTextEncoding::Utf16LE: return DecodeUtf16(bytes, 2, false);
    case eTextEncoding::Utf16BE: return DecodeUtf16(bytes, 2, true);
    case eTextEncoding::Utf8Bom: return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    case eTextEncoding::Utf8: return QString::fromUtf8(bytes);
    case eTextEncoding::Windows1252: return DecodeWindows1252(bytes);
  }
  return {};
}

QStringList SplitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    // CR LF counts as one line end, while a lone CR or LF ends a line by itself, so "a\r\rb" gives
    // "a", "" and "b".
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QStringList DecodeLines(const QByteArray &bytes) { return SplitLines(DecodeText(bytes)); }

QByteArray EncodeLines(const QStringList &lines) {
  // Size in units: one for the mark, plus each line and its CR LF; reserve doubles it for bytes.
  qsizetype units = 1;
  for (const QString &line : lines) units += line.size() + 2;
  QByteArray bytes;
  bytes.reserve(units * 2);
  // Low byte first, so the output is little-endian whatever the host's byte order.
  auto put = [&bytes](char16_t u) {
    bytes.append(char(u & 0xFF));
    bytes.append(char(u >> 8));
  };
  put(0xFEFF);
  for (const QString &line : lines) {
    for (QChar c : line) put(c.unicode());
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

QString DecodeWindows1252(const QByteArray &bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Only 0x80 to 0x9F go through the table; every other byte becomes the code point of the same
    // number.
    out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
  }
  return text;
}

QByteArray EncodeWindows1252(const QString &text, bool *lossless) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  bool all = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    char b = '?';
    // The loop works per UTF-16 unit, so a character outside the Basic Multilingual Plane yields
    // two '?' bytes; other characters are looked up in the table, whose index plus 0x80 gives the
    // byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = char(u);
    } else {
      const char16_t *hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
      if (hit != std::end(kCp1252High)) b = char(0x80 + (hit - std::begin(kCp1252High)));
      else all = false;
    }
    bytes[i] = b;
  }
  if (lossless) *lossless = all;
  return bytes;
}

cResult<QStringList> ReadTextFile(const QString &path) {
  cResult<QByteArray> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.error();
  return DecodeLines(*bytes);
}

cError WriteTextFile(const QString &path, const QStringList &lines, eFileMode mode) {
  return WriteFileSafely(path, EncodeLines(lines), mode);
}

}  // namespace pelmar
