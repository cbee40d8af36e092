// The rows of a profile after its format line. Whatever was read must survive being written and
// read again unchanged: the lines written for the settings read equal the lines written after
// reading those lines back.
#include "fuzzsupport.h"
#include "settings/linereader.h"
#include "settings/parameters.h"
#include "settings/profileformat.h"
#include "settings/textcodec.h"

namespace {

QStringList ReadAndWrite(const QStringList &rows) {
  using namespace pelmar;
  cParameters p;
  p.SetProfileDefaults();
  cLineReader reader(rows);
  ReadProfileRows(reader, p);
  return ProfileLines(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QStringList written = ReadAndWrite(DecodeLines(fuzz::Bytes(data, size)));
  PELMAR_FUZZ_CHECK(!written.isEmpty() && written.first() == kProfileFormatLine);
  PELMAR_FUZZ_CHECK(ReadAndWrite(written.mid(1)) == written);
  return 0;
}
