// The message file reader of the run-event windows: any content gives a text, without crashing
// or running away; rich text never yields more characters than the file has bytes.
#include "fuzzsupport.h"
#include "settings/messagetext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  const QByteArray content = fuzz::Bytes(data, size);
  const QString rich = RichTextToPlain(content);
  PELMAR_FUZZ_CHECK(rich.size() <= content.size());
  const QString text = MessageFileText(content);
  if (content.startsWith("{\\rtf")) PELMAR_FUZZ_CHECK(text == rich);
  return 0;
}
