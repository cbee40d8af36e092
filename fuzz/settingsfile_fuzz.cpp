// ReadFile over a whole profile, batch file or file of an older format: the bytes as a file in
// the process's temporary directory, read the way the program opens a file. The outcome must
// keep ReadFile's contract: a profile or batch kind on success, no file and a failure (a code, or
// the text of an unknown first line) otherwise.
#include <QString>

#include "fuzzsupport.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QString path = fuzz::PutTempFile(QStringLiteral("input.pel"), fuzz::Bytes(data, size));
  cParameters p;
  cError failure;
  if (ReadFile(p, path, &failure)) {
    PELMAR_FUZZ_CHECK(p.FileKind == kFileProfile || p.FileKind == kFileBatch);
    PELMAR_FUZZ_CHECK(!p.Untitled && !p.Modified);
  } else {
    PELMAR_FUZZ_CHECK(p.FileKind == kFileUnknown);
    PELMAR_FUZZ_CHECK(p.Untitled && !p.Modified);
    PELMAR_FUZZ_CHECK(!failure.ok());
  }
  return 0;
}
