// Files of the older formats. The first byte picks the format line (so every converting reader
// is reached), the rest are the rows. A file that converts must give settings that the current
// format writes and reads back unchanged.
#include <QStringList>

#include "fuzzsupport.h"
#include "settings/batchformat.h"
#include "settings/linereader.h"
#include "settings/olderformats.h"
#include "settings/parameters.h"
#include "settings/profileformat.h"
#include "settings/textcodec.h"

namespace {

const QStringList kFormatLines = {
    QStringLiteral("Pelmar 4.00 Workfile"),   QStringLiteral("Pelmar 4.1 Profile"),
    QStringLiteral("Pelmar 4.2 Profile"),     QStringLiteral("Pelmar 5.0 Profile"),
    QStringLiteral("Pelmar 4.00 Batch File"), QStringLiteral("Pelmar 5.00 Batch File"),
    QStringLiteral("Pelmar 3.00 Workfile"),   QStringLiteral("Pelmar 3.00 Batch File"),
    QStringLiteral("0"),                      QStringLiteral("1"),
    QStringLiteral("11")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  if (size == 0) return 0;
  const QString firstLine = kFormatLines[data[0] % kFormatLines.size()];
  PELMAR_FUZZ_CHECK(IsOlderFormatLine(firstLine));
  cLineReader reader(DecodeLines(fuzz::Bytes(data + 1, size - 1)));
  cParameters p;
  const std::uint8_t kind = ReadOlderFormat(reader, firstLine, p);
  PELMAR_FUZZ_CHECK(kind == kFileUnknown || kind == kFileProfile || kind == kFileBatch);
  if (kind == kFileProfile) {
    const QStringList written = ProfileLines(p);
    cParameters again;
    again.SetProfileDefaults();
    cLineReader rows(written.mid(1));
    ReadProfileRows(rows, again);
    PELMAR_FUZZ_CHECK(ProfileLines(again) == written);
  } else if (kind == kFileBatch) {
    const QStringList written = BatchLines(p.BatchParameters);
    cParameters again;
    again.SetBatchDefaults();
    cLineReader rows(written.mid(1));
    ReadBatchRows(rows, again.BatchParameters);
    PELMAR_FUZZ_CHECK(BatchLines(again.BatchParameters) == written);
  }
  return 0;
}
