// The extractor: any bytes as an archive file, every entry extracted below one directory.
// Nothing may appear outside it, and an extracted file always has the size its entry states.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "destinations/ziparchive.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QString root = fuzz::ProcessTempDir() + QStringLiteral("extract");
  QDir(root).removeRecursively();
  const QString target = root + QStringLiteral("/inside");
  QDir().mkpath(target);
  const QString path = root + QStringLiteral("/in.zip");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(fuzz::Bytes(data, size));
  }
  auto archive = cZipArchive::Open(path, false);
  if (!archive) return 0;
  for (const cZipEntry &e : (*archive)->Entries()) {
    if (e.IsDirectory || e.Size > (1 << 20)) continue;
    const QString to = target + u'/' + e.Name;
    if (e.Safe) QDir().mkpath(QFileInfo(to).absolutePath());
    if (!(*archive)->Extract(e, to, "password")) {
      PELMAR_FUZZ_CHECK(e.Safe && !e.Duplicate);
      PELMAR_FUZZ_CHECK(QFileInfo(to).size() == e.Size);
    }
  }
  // Only the input and the target directory lie in the root.
  const QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString &name : top) PELMAR_FUZZ_CHECK(name == u"in.zip" || name == u"inside");
  QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) PELMAR_FUZZ_CHECK(!QFileInfo(it.next()).isSymLink());
  return 0;
}
