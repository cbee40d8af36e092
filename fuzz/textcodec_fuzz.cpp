// The text codec every text file goes through. Besides not failing on any bytes: lines decoded
// and encoded again decode to the same lines, and Windows-1252 gives every byte a character
// that encodes back to that byte.
#include <QStringList>

#include "fuzzsupport.h"
#include "settings/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QByteArray bytes = fuzz::Bytes(data, size);
  (void)DetectEncoding(bytes);
  const QStringList lines = DecodeLines(bytes);
  PELMAR_FUZZ_CHECK(lines == SplitLines(DecodeText(bytes)));
  const QByteArray encoded = EncodeLines(lines);
  PELMAR_FUZZ_CHECK(DetectEncoding(encoded) == eTextEncoding::Utf16LE);
  PELMAR_FUZZ_CHECK(DecodeLines(encoded) == lines);

  bool lossless = false;
  PELMAR_FUZZ_CHECK(EncodeWindows1252(DecodeWindows1252(bytes), &lossless) == bytes);
  PELMAR_FUZZ_CHECK(lossless);
  (void)EncodeWindows1252(DecodeText(bytes));
  return 0;
}
