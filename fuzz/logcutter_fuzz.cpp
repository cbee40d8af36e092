// Cutting an appended log. The first five bytes give the limit (unit, then value), the rest is
// the log. The blocks found must be in order; cutting the log as a file in the process's
// temporary directory must keep exactly the blocks from the chosen one on.
#include <QDate>
#include <QFile>
#include <cstring>

#include "fuzzsupport.h"
#include "log/logcutter.h"
#include "settings/textcodec.h"

namespace {

std::vector<pelmar::cCutInfo> BlocksOf(const QByteArray &bytes, bool *utf16) {
  using namespace pelmar;
  const eTextEncoding encoding = DetectEncoding(bytes);
  *utf16 = encoding == eTextEncoding::Utf16LE || encoding == eTextEncoding::Utf16BE;
  return FindRunBlocks(DecodeText(bytes), *utf16);
}

QByteArray Slurp(const QString &path) {
  QFile file(path);
  PELMAR_FUZZ_CHECK(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  if (size < 5) return 0;
  const std::int32_t unit = data[0] % 4;  // 3 is not a unit: nothing is cut
  std::int32_t value = 0;
  std::memcpy(&value, data + 1, sizeof value);
  const QByteArray log = fuzz::Bytes(data + 5, size - 5);
  const QDate today(2026, 3, 4);

  bool utf16 = false;
  const std::vector<cCutInfo> blocks = BlocksOf(log, &utf16);
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    PELMAR_FUZZ_CHECK(blocks[i].LineIndex > blocks[i - 1].LineIndex);
    PELMAR_FUZZ_CHECK(blocks[i].Offset > blocks[i - 1].Offset);
  }
  const int first = ChooseFirstBlock(blocks, unit, value, log.size(), 46000);
  PELMAR_FUZZ_CHECK(first >= 0 && (first == 0 || std::size_t(first) < blocks.size()));

  const QString path = fuzz::PutTempFile(QStringLiteral("log.txt"), log);
  const cCutOutcome outcome = CutLogFile(path, unit, value, today);
  if (!outcome.ok) {
    PELMAR_FUZZ_CHECK(outcome.step == 1 || outcome.step == 2);
    PELMAR_FUZZ_CHECK(Slurp(path) == log);  // a failed cut leaves the log as it was
    return 0;
  }
  const QByteArray cut = Slurp(path);
  if (outcome.blocksRemoved == 0) {
    PELMAR_FUZZ_CHECK(cut == log);
  } else {
    PELMAR_FUZZ_CHECK(cut.startsWith("\xFF\xFE"));
    bool cutUtf16 = false;
    const std::vector<cCutInfo> kept = BlocksOf(cut, &cutUtf16);
    const std::size_t expected = blocks.size() - std::size_t(outcome.blocksRemoved);
    // A log in another encoding gains line ends at U+2028 when it becomes UTF-16.
    PELMAR_FUZZ_CHECK(DetectEncoding(log) == eTextEncoding::Utf16LE ? kept.size() == expected
                                                                    : kept.size() >= expected);
  }

  if (!ConvertLogToUtf16(path)) PELMAR_FUZZ_CHECK(Slurp(path).startsWith("\xFF\xFE"));
  return 0;
}
