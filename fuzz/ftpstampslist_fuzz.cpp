// The stamps list reader: any file reads without a crash and without trusting its count for
// memory; what it keeps writes and reads back to the same entries.
#include "destinations/ftpstampslist.h"
#include "fuzzsupport.h"
#include "settings/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QStringList lines = DecodeLines(fuzz::Bytes(data, size));
  cFtpStampsList list;
  const std::uint32_t code = list.FromLines(lines);
  PELMAR_FUZZ_CHECK(code == 0 || code == kStampsListIncomplete);
  PELMAR_FUZZ_CHECK(qsizetype(list.Entries().size()) * 5 + 1 <= std::max<qsizetype>(lines.size(), 1));
  cFtpStampsList again;
  PELMAR_FUZZ_CHECK(again.FromLines(DecodeLines(EncodeLines(list.ToLines()))) == 0);
  PELMAR_FUZZ_CHECK(again.Entries().size() == list.Entries().size());
  for (std::size_t i = 0; i < list.Entries().size(); ++i)
    PELMAR_FUZZ_CHECK(again.Entries()[i].Stamp == list.Entries()[i].Stamp);
  return 0;
}
