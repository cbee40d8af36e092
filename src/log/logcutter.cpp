#include "log/logcutter.h"

#include <bit>

#include "log/logformat.h"
#include "platform/errorcodes.h"
#include "platform/result.h"
#include "platform/safefile.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace pelmar {

namespace {

const QLatin1StringView kBeginMark("--- BEGIN --- ");

// Calls `line(text, index)` for every line of `text` (see FindRunBlocks for the line ends).
template <typename F>
void ForEachLine(QStringView text, bool utf16, F &&line) {
  const qsizetype n = text.size();
  qsizetype pos = 0;
  std::int32_t index = 0;
  while (pos < n) {
    qsizetype end = pos;
    while (end < n) {
      const char16_t c = text[end].unicode();
      if (c == u'\r' || c == u'\n' || c == 0 || (utf16 && c == 0x2028)) break;
      ++end;
    }
    line(text.sliced(pos, end - pos), index++);
    if (end >= n) break;
    pos = end + ((text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ? 2 : 1);
  }
}

void AppendUtf16Line(QByteArray &out, QStringView line) {
  static_assert(std::endian::native == std::endian::little, "the log is written in the host's order");
  out.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
  out.append("\r\0\n\0", 4);
}

}  // namespace

std::vector<cCutInfo> FindRunBlocks(QStringView text, bool utf16) {
  std::vector<cCutInfo> blocks;
  const int unitSize = utf16 ? 2 : 1;
  std::int64_t offset = 0;
  ForEachLine(text, utf16, [&](QStringView line, std::int32_t index) {
    if (line.startsWith(kBeginMark)) {
      bool ok = false;
      const int day = line.sliced(kBeginMark.size()).first(std::min<qsizetype>(5, line.size() - kBeginMark.size()))
                          .toInt(&ok);
      if (ok && day > 0) blocks.push_back({index, offset, day});
    }
    offset += (line.size() + 2) * unitSize;
  });
  return blocks;
}

int ChooseFirstBlock(const std::vector<cCutInfo> &blocks, std::int32_t unit, std::int32_t value,
                     std::int64_t fileSize, std::int32_t today) {
  const int count = int(blocks.size());
  switch (unit) {
    case kLimitRuns: {
      // In 64 bits: the limit comes from the profile and may be any 32-bit number.
      const std::int64_t index = std::int64_t(count) - value;
      return (index < 1 || index >= count) ? 0 : int(index);
    }
    case kLimitMegabytes: {
      const std::int64_t excess = fileSize - std::int64_t(value) * 1048576;
      if (excess <= 0) return 0;
      for (int i = 0; i < count; ++i)
        if (blocks[std::size_t(i)].Offset >= excess) return i;
      return 0;
    }
    case kLimitDays:
      for (int i = 0; i < count; ++i)
        if (std::int64_t(today) - blocks[std::size_t(i)].Day < value) return i;
      return 0;
    default:
      return 0;
  }
}

cCutOutcome CutLogFile(const QString &path, std::int32_t unit, std::int32_t value, const QDate &today) {
  cResult<QByteArray> read = ReadWholeFile(path);
  if (!read) return {false, 1, read.error().code, 0};
  const QByteArray &bytes = *read;

  // A log without a UTF-16LE mark (UTF-8, Windows-1252, UTF-16BE) is read in its own encoding.
  const eTextEncoding encoding = DetectEncoding(bytes);
  const bool utf16 = encoding == eTextEncoding::Utf16LE || encoding == eTextEncoding::Utf16BE;
  if (utf16 && bytes.size() % 2 != 0) return {false, 1, win::kInvalidData, 0};
  QString decoded;
  QStringView text;
  if (encoding == eTextEncoding::Utf16LE) {
    text = QStringView(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  } else {
    decoded = DecodeText(bytes);
    text = decoded;
  }

  const std::vector<cCutInfo> blocks = FindRunBlocks(text, utf16);
  const int first = ChooseFirstBlock(blocks, unit, value, bytes.size(), DayNumber(today));
  if (first <= 0) return {};

  QByteArray out("\xFF\xFE", 2);
  out.reserve(bytes.size() + 2);
  const std::int32_t fromLine = blocks[std::size_t(first)].LineIndex;
  ForEachLine(text, utf16, [&](QStringView line, std::int32_t index) {
    if (index >= fromLine) AppendUtf16Line(out, line);
  });
  if (cError e = WriteFileSafely(path, out, eFileMode::Normal)) return {false, 2, e.code, 0};
  return {true, 0, 0, first};
}

cError ConvertLogToUtf16(const QString &path) {
  cResult<QByteArray> read = ReadWholeFile(path);
  if (!read) return read.error();
  const QString text = DecodeText(*read);
  QByteArray out("\xFF\xFE", 2);
  out.reserve(text.size() * 2 + 64);
  ForEachLine(text, false, [&](QStringView line, std::int32_t) { AppendUtf16Line(out, line); });
  return WriteFileSafely(path, out, eFileMode::Normal);
}

}  // namespace pelmar
