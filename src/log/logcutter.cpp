#include "log/logcutter.h"

#include <algorithm>
#include <bit>

#include "log/logformat.h"
#include "platform/errorcodes.h"
#include "platform/result.h"
#include "platform/safefile.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "settings/textlinestream.h"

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

// Collects the run blocks line by line, in the order of the log's lines.
class cBlockFinder {
 public:
  explicit cBlockFinder(bool utf16) : m_unitSize(utf16 ? 2 : 1) {}

  void Line(QStringView line) {
    if (line.startsWith(kBeginMark)) {
      bool ok = false;
      const int day = line.sliced(kBeginMark.size()).first(std::min<qsizetype>(5, line.size() - kBeginMark.size()))
                          .toInt(&ok);
      if (ok && day > 0) Blocks.push_back({m_index, m_offset, day});
    }
    ++m_index;
    m_offset += (line.size() + 2) * m_unitSize;
  }

  std::vector<cCutInfo> Blocks;

 private:
  int m_unitSize;
  std::int32_t m_index = 0;
  std::int64_t m_offset = 0;
};

// The cut copy is written in pieces of about this size.
constexpr qsizetype kWritePiece = 1 << 16;

// Cuts a UTF-16 log as it is read, twice: once to find the blocks, once to copy the lines kept
// into the new log. Neither the log nor its copy is ever held whole, so a log of any size is
// cut in the memory of a few pieces. `scan` is the first reading, already done.
cCutOutcome CutUtf16Log(const QString &path, const cUtf16Reading &scan, const std::vector<cCutInfo> &blocks,
                        std::int32_t unit, std::int32_t value, const QDate &today) {
  if (scan.Size % 2 != 0) return {false, 1, win::kInvalidData, 0};
  const int first = ChooseFirstBlock(blocks, unit, value, scan.Size, DayNumber(today));
  if (first <= 0) return {};

  cSafeFileWriter file;
  if (const cError opened = file.Open(path, eFileMode::Normal); !opened.ok()) return {false, 2, opened.code, 0};
  QByteArray out("\xFF\xFE", 2);
  const std::int32_t fromLine = blocks[std::size_t(first)].LineIndex;
  std::int32_t index = 0;
  const auto keep = [&](QStringView line) {
    if (index++ < fromLine) return;
    AppendUtf16Line(out, line);
    if (out.size() < kWritePiece) return;
    file.Write(out);
    out.resize(0);
  };
  cUtf16Reading copy;
  const cError copied = ReadUtf16Lines(path, cUtf16LineSplitter::kLogLineEnds, keep, copy);
  // A failure, or a log replaced in between, leaves the old log as it was (the writer is dropped).
  if (!copied.ok()) return {false, 1, copied.code, 0};
  if (!copy.Utf16) return {false, 1, win::kInvalidData, 0};
  file.Write(out);
  if (const cError committed = file.Commit(); !committed.ok()) return {false, 2, committed.code, 0};
  return {true, 0, 0, first};
}

// Cuts a log in another encoding (UTF-8, Windows-1252), given whole, into a UTF-16LE log.
cCutOutcome CutOtherLog(const QString &path, const QByteArray &bytes, std::int32_t unit, std::int32_t value,
                        const QDate &today) {
  const QString text = DecodeText(bytes);
  const std::vector<cCutInfo> blocks = FindRunBlocks(text, false);
  const int first = ChooseFirstBlock(blocks, unit, value, bytes.size(), DayNumber(today));
  if (first <= 0) return {};
  QByteArray out("\xFF\xFE", 2);
  out.reserve(bytes.size() * 2 + 2);
  const std::int32_t fromLine = blocks[std::size_t(first)].LineIndex;
  ForEachLine(text, false, [&](QStringView line, std::int32_t index) {
    if (index >= fromLine) AppendUtf16Line(out, line);
  });
  if (cError e = WriteFileSafely(path, out, eFileMode::Normal)) return {false, 2, e.code, 0};
  return {true, 0, 0, first};
}

}  // namespace

std::vector<cCutInfo> FindRunBlocks(QStringView text, bool utf16) {
  cBlockFinder finder(utf16);
  ForEachLine(text, utf16, [&finder](QStringView line, std::int32_t) { finder.Line(line); });
  return std::move(finder.Blocks);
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
  // A UTF-16 log (the program's own form) is scanned as it is read; a log in another encoding
  // comes back whole from the same reading.
  cBlockFinder finder(true);
  cUtf16Reading scan;
  const cError read =
      ReadUtf16Lines(path, cUtf16LineSplitter::kLogLineEnds, [&finder](QStringView line) { finder.Line(line); }, scan);
  if (!read.ok()) return {false, 1, read.code, 0};
  if (scan.Utf16) return CutUtf16Log(path, scan, finder.Blocks, unit, value, today);
  return CutOtherLog(path, scan.Other, unit, value, today);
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
