// Reading a log from its end. The first byte picks the size of the pieces read, the rest is
// the log (a temporary file). The lines read from the end must be the whole log's lines in
// reverse, and the last run's summary read that way the one of the whole log.
#include "fuzzsupport.h"
#include "log/logmail.h"
#include "log/logtail.h"
#include "settings/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  if (size < 1) return 0;
  const qint64 pieceBytes = 1 + data[0] % 64;
  const QByteArray log = fuzz::Bytes(data + 1, size - 1);
  const QString path = fuzz::PutTempFile(QStringLiteral("log.txt"), log);

  cLogTailReader reader(path, pieceBytes);
  PELMAR_FUZZ_CHECK(!reader.Open());
  QStringList fromEnd;
  QString line;
  while (reader.Previous(line)) fromEnd.prepend(line);
  PELMAR_FUZZ_CHECK(!reader.error());
  const QStringList lines = DecodeLines(log);
  PELMAR_FUZZ_CHECK(fromEnd == lines);

  const cResult<QStringList> summary = LastRunSummaryOfLog(path, pieceBytes);
  PELMAR_FUZZ_CHECK(summary.ok() && *summary == LastRunSummary(lines));
  return 0;
}
