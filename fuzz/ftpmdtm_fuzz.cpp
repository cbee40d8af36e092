// The MDTM reply parser: a time it accepts lies between 1980 and the end of 9999 and reads back
// as the same fields.
#include "destinations/ftpstamprules.h"
#include "fuzzsupport.h"
#include "platform/filetime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QString reply = QString::fromLatin1(fuzz::Bytes(data, size));
  const std::uint64_t stamp = ParseMdtmReply(reply);
  if (stamp != 0) {
    const QDateTime fields = FileTimeToFields(stamp);
    PELMAR_FUZZ_CHECK(fields.date().year() >= 1980);
    PELMAR_FUZZ_CHECK(fields.toString(u"yyyyMMddHHmmss") == reply.mid(4, 14));
  }
  return 0;
}
