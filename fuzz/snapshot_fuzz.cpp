// The snapshot file: read from the bytes as ReadSnapshot reads a loaded file, then read again
// against the identity it records. Trusted only then, and every name listed under the first
// item of a directory is found.
#include "engine/search/snapshot.h"
#include "fuzzsupport.h"
#include "settings/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QStringList lines = DecodeLines(fuzz::Bytes(data, size));
  cSnapshot snapshot;
  snapshot.ReadLines(lines, nullptr, cSnapIdentity{});
  PELMAR_FUZZ_CHECK(!snapshot.Trusted());
  PELMAR_FUZZ_CHECK(snapshot.DestItems().size() <= snapshot.SrcItems().size());
  const cSnapIdentity recorded = snapshot.Identity;

  snapshot.ReadLines(lines, nullptr, recorded);
  PELMAR_FUZZ_CHECK(snapshot.Trusted() == !recorded.IsEmpty());
  if (snapshot.Trusted()) {
    QSet<QString> seen;
    for (const cSnapItem &item : snapshot.SrcItems()) {
      if (seen.contains(item.Directory)) continue;
      seen.insert(item.Directory);
      for (const QString &name : item.Names) PELMAR_FUZZ_CHECK(snapshot.SnapshotHasSrcFile(item.Directory, name));
    }
    seen.clear();
    for (const cSnapItem &item : snapshot.DestItems()) {
      if (seen.contains(item.Directory)) continue;
      seen.insert(item.Directory);
      for (const QString &name : item.Names) PELMAR_FUZZ_CHECK(snapshot.SnapshotHasDestFile(item.Directory, name));
    }
  }
  snapshot.ReleaseLookups();
  PELMAR_FUZZ_CHECK(!snapshot.SnapshotHasSrcFile(QStringLiteral("/"), QStringLiteral("a.txt")));
  return 0;
}
