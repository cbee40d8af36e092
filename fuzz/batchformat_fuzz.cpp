// The rows of a batch file after its format line. Whatever was read must survive being written
// and read again unchanged.
#include "fuzzsupport.h"
#include "settings/batchformat.h"
#include "settings/linereader.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace {

QStringList ReadAndWrite(const QStringList &rows) {
  using namespace pelmar;
  cParameters p;
  p.SetBatchDefaults();
  cLineReader reader(rows);
  ReadBatchRows(reader, p.BatchParameters);
  return BatchLines(p.BatchParameters);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QStringList written = ReadAndWrite(DecodeLines(fuzz::Bytes(data, size)));
  PELMAR_FUZZ_CHECK(!written.isEmpty() && written.first() == kBatchFormatLine);
  PELMAR_FUZZ_CHECK(ReadAndWrite(written.mid(1)) == written);
  return 0;
}
