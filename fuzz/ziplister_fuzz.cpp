// The archive lister: any bytes as an archive file. Opening either fails or gives entries; the
// lister built from them lists every directory it names, and never a name that climbs out.
#include <QDir>

#include "destinations/ziparchive.h"
#include "destinations/ziplister.h"
#include "destinations/zipnames.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QString path = fuzz::PutTempFile(QStringLiteral("lister.zip"), fuzz::Bytes(data, size));
  auto archive = cZipArchive::Open(path, false);
  if (!archive) {
    PELMAR_FUZZ_CHECK(archive.error().code != 0);
    return 0;
  }
  const auto &entries = (*archive)->Entries();
  for (const cZipEntry &e : entries) {
    if (e.Safe && !e.IsDirectory) PELMAR_FUZZ_CHECK(IsSafeZipEntryName(e.Name));
    PELMAR_FUZZ_CHECK(!e.Name.contains(u'\\'));
  }
  cZipLister lister(entries, QStringLiteral("/v/"), eTimeBase::Utc);
  QString bad;
  if (lister.Validate(bad) != 0) return 0;
  cDirListing out;
  for (const QString &dir : lister.Directories().AllDestinationDirectories) {
    PELMAR_FUZZ_CHECK(dir.startsWith(u'/') && dir.endsWith(u'/'));
    PELMAR_FUZZ_CHECK(lister.List(dir, out) == 0);
    for (const auto &e : out.Entries()) {
      const QString name = out.NameString(e);
      PELMAR_FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && name != u".." && name != u".");
    }
  }
  return 0;
}
