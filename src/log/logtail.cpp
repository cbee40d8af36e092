#include "log/logtail.h"

#include <algorithm>

#include "platform/errorcodes.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

}  // namespace

cLogTailReader::cLogTailReader(const QString &path, qint64 pieceBytes)
    : m_file(path), m_pieceBytes(std::max<qint64>(2, pieceBytes + (pieceBytes & 1))) {}

cError cLogTailReader::Open() {
  if (!m_file.open(QIODevice::ReadOnly)) return cError::failed(win::kReadFault, m_file.fileName(), m_file.errorString());
  const QByteArray mark = m_file.read(2);
  const eTextEncoding encoding = mark.size() == 2 ? DetectEncoding(mark) : eTextEncoding::Utf8;
  if (encoding == eTextEncoding::Utf16LE || encoding == eTextEncoding::Utf16BE) {
    m_bigEndian = encoding == eTextEncoding::Utf16BE;
    m_textStart = 2;
    m_readFrom = m_textStart + (m_file.size() - m_textStart) / 2 * 2;  // an odd last byte is no unit
    return {};
  }
  m_file.seek(0);
  const QByteArray whole = m_file.readAll();
  if (m_file.error() != QFileDevice::NoError)
    return cError::failed(win::kReadFault, m_file.fileName(), m_file.errorString());
  m_wholeLines = DecodeLines(whole);
  m_wholeDecoded = true;
  return {};
}

bool cLogTailReader::ReadPieceBefore() {
  // A line longer than a piece is gathered in pieces as long as what is gathered, so that its
  // units are moved a few times and not once for every piece.
  const qint64 from = std::max(m_textStart, m_readFrom - std::max(m_pieceBytes, qint64(m_end) * 2));
  const qint64 bytes = m_readFrom - from;
  QByteArray piece(bytes, Qt::Uninitialized);
  if (!m_file.seek(from) || m_file.read(piece.data(), bytes) != bytes) {
    m_error = cError::failed(win::kReadFault, m_file.fileName(),
                             m_file.errorString().isEmpty() ? QStringLiteral("The log became shorter while it was read.")
                                                            : m_file.errorString());
    return false;
  }
  const qsizetype units = qsizetype(bytes / 2);
  QString text(units + m_end, Qt::Uninitialized);
  QChar *out = text.data();
  const auto *p = reinterpret_cast<const unsigned char *>(piece.constData());
  for (qsizetype i = 0; i < units; ++i, p += 2)
    out[i] = QChar(m_bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]));
  std::copy_n(m_text.constData(), m_end, out + units);
  m_text = std::move(text);
  m_end += units;
  m_scanFloor += units;
  m_readFrom = from;
  return true;
}

bool cLogTailReader::DropLastLineEnd() {
  m_hasText = m_readFrom > m_textStart;
  while (m_end < 2 && m_readFrom > m_textStart)
    if (!ReadPieceBefore()) return false;
  if (m_end >= 2 && m_text[m_end - 2] == u'\r' && m_text[m_end - 1] == u'\n')
    m_end -= 2;
  else if (m_end >= 1 && IsLineEnd(m_text[m_end - 1]))
    m_end -= 1;
  m_scanFloor = m_end;
  m_lastLineEndDropped = true;
  return true;
}

bool cLogTailReader::Previous(QString &line) {
  if (m_wholeDecoded) {
    if (m_wholeLines.isEmpty()) return false;
    line = m_wholeLines.takeLast();
    return true;
  }
  if (!m_lastLineEndDropped && !DropLastLineEnd()) return false;
  for (;;) {
    // Units from m_scanFloor to m_end hold no line end; look below them.
    qsizetype i = m_scanFloor - 1;
    while (i >= 0 && !IsLineEnd(m_text[i])) --i;
    const bool atStart = m_readFrom == m_textStart;
    // An LF first in what was read may be the second half of a CR LF whose CR is not read yet.
    if (i > 0 || (i == 0 && (atStart || m_text[0] == u'\r'))) {
      line = m_text.mid(i + 1, m_end - i - 1);
      m_end = m_text[i] == u'\n' && i > 0 && m_text[i - 1] == u'\r' ? i - 1 : i;
      m_scanFloor = m_end;
      return true;
    }
    if (i < 0 && atStart) {
      if (m_firstLineGiven || !m_hasText) return false;
      m_firstLineGiven = true;
      line = m_text.left(m_end);
      return true;
    }
    m_scanFloor = i == 0 ? 1 : 0;
    if (!ReadPieceBefore()) return false;
  }
}

}  // namespace pelmar
