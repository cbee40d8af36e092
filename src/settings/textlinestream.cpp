/*
 * Streams a file's lines, holding only the unfinished line when the file is UTF-16. ReadUtf16Lines
 * collects the first two bytes; on a UTF-16 mark it creates a cUtf16LineSplitter, Feed splits each
 * piece as it arrives, and Finish hands over the last line. Any other file is collected in Other,
 * and ForEachTextLine decodes it whole through DecodeLines.
 */
#include "settings/textlinestream.h"

#include <QSysInfo>
#include <cstring>
#include <optional>

#include "platform/safefile.h"
#include "settings/textcodec.h"

namespace pelmar {

void cUtf16LineSplitter::Feed(QByteArrayView bytes, const cLine &line) {
  const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
  qsizetype n = bytes.size();
  const std::size_t scanFrom = m_units.size();  // the line begun holds no line end
  const auto unit = [this](unsigned char first, unsigned char second) {
    return m_bigEndian ? char16_t((first << 8) | second) : char16_t((second << 8) | first);
  };
  // A byte held back from the previous piece joins this piece's first byte to form one unit, and
  // that unit is scanned too.
  if (m_oddByte >= 0 && n > 0) {
    m_units.push_back(unit((unsigned char)m_oddByte, b[0]));
    m_oddByte = -1;
    ++b;
    --n;
  }
  const std::size_t whole = std::size_t(n / 2), at = m_units.size();
  m_units.resize(at + whole);
  // An empty piece may have no data at all: memcpy is given a source only when there is one.
  if (whole > 0 && !m_bigEndian && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    std::memcpy(m_units.data() + at, b, whole * 2);
  } else {
    for (std::size_t i = 0; i < whole; ++i) m_units[at + i] = unit(b[2 * i], b[2 * i + 1]);
  }
  if (n % 2) m_oddByte = b[n - 1];

  // start stays 0 while the kept units are the unfinished line, which already holds no line end.
  std::size_t start = 0;
  for (std::size_t i = scanFrom; i < m_units.size(); ++i) {
    const char16_t u = m_units[i];
    // A CR that ended the previous piece has already ended its line, so an LF arriving first here
    // completes that CR LF and opens no empty line.
    if (m_afterCr) {
      m_afterCr = false;
      if (u == u'\n') {
        start = i + 1;
        continue;
      }
    }
    if (u != u'\r' && u != u'\n' && !(m_logLineEnds && (u == 0 || u == 0x2028))) continue;
    line(QStringView(m_units.data() + start, qsizetype(i - start)));
    if (u == u'\r') {
      // A CR at the end of the units cannot yet see whether an LF follows, so m_afterCr carries
      // that into the next Feed.
      if (i + 1 == m_units.size()) m_afterCr = true;
      else if (m_units[i + 1] == u'\n') ++i;
    }
    start = i + 1;
  }
  // Only the unfinished line is kept, so memory grows with the longest line rather than with the
  // file.
  m_units.erase(0, start);
}

void cUtf16LineSplitter::Finish(const cLine &line) {
  if (!m_units.empty()) line(QStringView(m_units.data(), qsizetype(m_units.size())));
  m_units.clear();
  m_oddByte = -1;
  m_afterCr = false;
}

cError ReadUtf16Lines(const QString &path, bool logLineEnds, const cUtf16LineSplitter::cLine &line,
                      cUtf16Reading &reading) {
  reading = {};
  bool decided = false;
  std::optional<cUtf16LineSplitter> utf16;
  const cError read = ReadFileInPieces(path, [&](QByteArrayView piece) {
    reading.Size += piece.size();
    if (utf16) {
      utf16->Feed(piece, line);
      return;
    }
    reading.Other.append(piece);
    if (decided || reading.Other.size() < 2) return;
    decided = true;
    const auto mark = [&reading](unsigned char a, unsigned char b) {
      return (unsigned char)reading.Other[0] == a && (unsigned char)reading.Other[1] == b;
    };
    // A file whose first two bytes are not a UTF-16 mark keeps collecting in Other until its end.
    if (!mark(0xFF, 0xFE) && !mark(0xFE, 0xFF)) return;
    utf16.emplace(mark(0xFE, 0xFF), logLineEnds);
    // The bytes collected so far, minus the mark, are fed first so that no line is lost.
    utf16->Feed(QByteArrayView(reading.Other).sliced(2), line);
    reading.Other.clear();
  });
  if (!read.ok()) return read;
  reading.Utf16 = utf16.has_value();
  if (utf16) utf16->Finish(line);
  return cError::none();
}

cError ForEachTextLine(const QString &path, const cUtf16LineSplitter::cLine &line) {
  cUtf16Reading reading;
  const cError read = ReadUtf16Lines(path, false, line, reading);
  if (!read.ok()) return read;
  if (!reading.Utf16)
    for (const QString &l : DecodeLines(reading.Other)) line(QStringView(l));
  return cError::none();
}

}  // namespace pelmar
