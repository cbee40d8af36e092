// Cutting old runs off an appended log. The run blocks are found by their BEGIN lines, and the
// blocks to keep are written as a new UTF-16 log that replaces the old one only when everything
// was read and written: a log that cannot be read to its end, or a cut copy that cannot be
// written, leaves the old log byte for byte as it was. A UTF-16 log (the program's own
// form) is read twice in pieces, once to find the blocks and once to copy the lines kept, so
// that a log of any size is cut in the memory of a few pieces (a run of a million files writes
// hundreds of megabytes of log); a log in another encoding is read whole, once.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "platform/result.h"

namespace pelmar {

// One run block found in the log.
struct cCutInfo {
  std::int32_t LineIndex = 0;  // 0-based line number of the block's BEGIN line
  std::int64_t Offset = 0;     // (characters + 2) x 2 summed over the preceding lines of a UTF-16
                               // log, characters + 2 for a log in another encoding
  std::int32_t Day = 0;        // day number of the BEGIN line
};

// Units of the log's size limit (the log setting LimitUnit).
enum eLimitUnit : std::int32_t { kLimitRuns = 0, kLimitMegabytes = 1, kLimitDays = 2 };

// The run blocks of a decoded log. Lines end at CR LF, CR, LF and NUL, and in a UTF-16 log also
// at U+2028. A line starting with "--- BEGIN --- " whose next five characters read as a number
// above 0 opens a block.
std::vector<cCutInfo> FindRunBlocks(QStringView text, bool utf16);

// The index of the first block to keep; 0 when nothing is to be cut.
// - runs: the last `value` blocks are kept;
// - megabytes: the first block at or beyond the bytes by which `fileSize` exceeds `value` MiB;
// - days: the first block whose day lies less than `value` days before `today`.
int ChooseFirstBlock(const std::vector<cCutInfo> &blocks, std::int32_t unit, std::int32_t value,
                     std::int64_t fileSize, std::int32_t today);

// The outcome of cutting a log file.
struct cCutOutcome {
  bool ok = true;          // false: the log could not be read or the cut copy not written
  int step = 0;            // when !ok: 1 reading, 2 writing
  std::uint32_t code = 0;  // when !ok: the error code
  int blocksRemoved = 0;   // runs cut off (0 when nothing had to be cut)
};

// Cuts the log file `path` by the limit. A log without a UTF-16LE byte-order mark is read in
// its own encoding and the cut copy is UTF-16LE with a mark. A UTF-16 log whose length is odd
// is taken as damaged and counts as unreadable (step 1, win::kInvalidData).
cCutOutcome CutLogFile(const QString &path, std::int32_t unit, std::int32_t value, const QDate &today);

// Rewrites a log that is not UTF-16LE (UTF-8, Windows-1252, UTF-16BE) as UTF-16LE with a mark
// and CR LF line ends, through a temporary file renamed over it, so that new entries can be
// appended without mixing two encodings in one file. Errors: those of reading or writing; the
// old log is then left as it was.
cError ConvertLogToUtf16(const QString &path);

}  // namespace pelmar
