// The LIST parsers: any reply parses without a crash, and no listed entry carries a name that
// could leave its directory.
#include "destinations/ftplisting.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const cFtpListing listing = ParseFtpListing(fuzz::Bytes(data, size), QDate(2026, 6, 15));
  for (const cFtpListEntry &e : listing.Entries) {
    PELMAR_FUZZ_CHECK(IsUsableRemoteName(e.Name));
    PELMAR_FUZZ_CHECK(e.Kind != eFtpEntryKind::Other);
    PELMAR_FUZZ_CHECK(e.Size >= 0);
    PELMAR_FUZZ_CHECK(e.Date.isValid() && e.Time.isValid());
  }
  for (const QString &name : listing.Refused) PELMAR_FUZZ_CHECK(!name.contains(QChar(0)));
  return 0;
}
