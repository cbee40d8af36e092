// The options file: the INI text read through ReadOptionsFile (a file in the process's
// temporary directory), then every section the settings object keeps loaded from it.
// - The text read is kept line for line (reading changes nothing).
// - The sections' settings, written into an empty file and loaded again, write the same lines.
//   (A value holding a NUL is read but never written: see below.)
// - A key and value taken from the input, when accepted for writing, read back as written.
#include <QStringList>

#include "fuzzsupport.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"

namespace {

// Every section the settings object keeps, loaded from `ini` into a new settings object and
// written into an empty file.
QStringList Sections(const pelmar::cIniFile &ini) {
  pelmar::cParameters p;
  for (int section = 0; section < pelmar::kOptionsSectionCount; ++section)
    pelmar::ReadOptionsSection(p, ini, section);
  pelmar::cIniFile written;
  for (int section = 0; section < pelmar::kOptionsSectionCount; ++section)
    pelmar::WriteOptionsSection(p, written, section);
  return written.Lines();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::PutTempFile(QStringLiteral("Pelmar6.ini"), bytes);
  const cIniFile ini = ReadOptionsFile(path);
  PELMAR_FUZZ_CHECK(ini.Lines() == DecodeLines(bytes));

  // A value holding a NUL is read but refused for writing, so its key is missing from the
  // first writing and comes back at its default: with one, the second writing must be stable.
  const bool hasNul = DecodeText(bytes).contains(QChar(0));
  QStringList written = Sections(ini);
  if (hasNul) written = Sections(cIniFile(written));
  PELMAR_FUZZ_CHECK(Sections(cIniFile(written)) == written);

  // The first line as "section", the second as key, the third as value.
  const QStringList lines = DecodeLines(bytes);
  if (lines.size() >= 3) {
    cIniFile edited = ini;
    if (edited.WriteString(lines[0], lines[1], lines[2])) {
      PELMAR_FUZZ_CHECK(edited.Value(lines[0], lines[1]) == lines[2]);
      const cIniFile reread(edited.Lines());
      PELMAR_FUZZ_CHECK(reread.Value(lines[0], lines[1]) == lines[2]);
    }
  }
  return 0;
}
