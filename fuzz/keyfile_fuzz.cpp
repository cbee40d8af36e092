// The key-file parser: for each key length and form, the key has at most the key length, the
// code says 12601 exactly when it is shorter, and the text agrees with the key bytes.
#include "destinations/keymaterial.h"
#include "fuzzsupport.h"
#include "log/errordescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QByteArray content = fuzz::Bytes(data, size);
  for (const int keyBytes : {16, 24, 32}) {
    for (const bool binary : {false, true}) {
      const cKeyFileContent found = ParseKeyFile(content, keyBytes, binary);
      PELMAR_FUZZ_CHECK(found.key.size() <= keyBytes);
      PELMAR_FUZZ_CHECK((found.code == owncode::kKeyTooShort) == (found.key.size() < keyBytes));
      PELMAR_FUZZ_CHECK(found.bitsRead == 8 * found.key.size());
      if (binary) PELMAR_FUZZ_CHECK(found.text.isEmpty() && content.startsWith(found.key));
      const bool wide = !binary && content.startsWith("\xff\xfe");
      if (wide) PELMAR_FUZZ_CHECK(found.key.size() == 2 * found.text.size());
      if (!binary && !wide) PELMAR_FUZZ_CHECK(found.key.size() == found.text.size());
      for (char c : found.key)
        if (!binary && !wide) PELMAR_FUZZ_CHECK(c != '\0' && c != '\n' && c != '\r');
    }
  }
  return 0;
}
