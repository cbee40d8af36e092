// The last run's summary of a log (a temporary file), read a piece at a time, must be the one
// of the whole log's lines.
#include "fuzzsupport.h"
#include "log/logmail.h"
#include "settings/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QByteArray log = fuzz::Bytes(data, size);
  const QString path = fuzz::PutTempFile(QStringLiteral("log.txt"), log);
  const cResult<QStringList> summary = LastRunSummaryOfLog(path);
  PELMAR_FUZZ_CHECK(summary.ok() && *summary == LastRunSummary(DecodeLines(log)));
  return 0;
}
