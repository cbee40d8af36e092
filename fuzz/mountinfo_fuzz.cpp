// The mount table as the kernel lists it (/proc/self/mountinfo): parsed, normalised, and
// asked for the mount point of a path. A mount point found is always one of the table's.
#include <algorithm>
#include "fuzzsupport.h"
#include "platform/mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QList<cMountInfoLine> lines = ParseMountInfo(fuzz::Bytes(data, size));
  QList<cMount> mounts;
  for (const cMountInfoLine &line : lines) {
    mounts.append({line.mountPoint, line.source, line.fsType, {}, DriveTypeOf(line.fsType, line.source, false)});
  }
  mounts = NormaliseMounts(mounts);
  for (const cMount &mount : mounts) {
    const QString path = mount.mountPoint + QStringLiteral("/a/b");
    const QString found = MountPointOf(path, mounts);
    PELMAR_FUZZ_CHECK(found.isEmpty() || found == QStringLiteral("/") ||
                      std::any_of(mounts.begin(), mounts.end(), [&](const cMount &m) { return m.mountPoint == found; }));
  }
  return 0;
}
