// The reader of stored files: header plus zlib stream, plain and encrypted. The first input
// byte picks the chain (expanding, or expanding after decrypting with a fixed key); the rest is
// the stored file. Whatever the bytes, reading ends with an error code or with exactly the
// plain size the header states, and never reads past it.
#include <vector>

#include "destinations/storedchain.h"
#include "destinations/storedheader.h"
#include "fuzzsupport.h"
#include "log/errordescription.h"
#include "platform/filecopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace pelmar;
  if (size < 1) return 0;
  const bool encrypted = data[0] & 1;
  const QByteArray stored = fuzz::Bytes(data + 1, size - 1);
  const QString path = fuzz::PutTempFile(QStringLiteral("stored"), stored);

  const cStoredSize header = ReadStoredHeader(path);
  PELMAR_FUZZ_CHECK((header.state == eStoredHeader::Ok) ==
                    (stored.size() >= 10 && stored.startsWith("ZL") && StoredHeaderSize(stored.constData()) >= 0));

  cChainRequest request;
  request.Compression = eCompression::Expand;
  request.Encryption = encrypted ? eEncryption::Decrypt : eEncryption::None;
  request.Key = QByteArray("0123456789abcdef");
  request.KeyBits = 128;
  cErrorContext errors;
  auto chain = MakeStoredFileChain(request, 9, &errors);
  PELMAR_FUZZ_CHECK(chain != nullptr);
  auto source = cFileHandle::OpenForReading(path);
  PELMAR_FUZZ_CHECK(source.ok());
  cFileHandle unused;
  if (chain->Begin(*source, unused) != 0) return 0;
  std::vector<char> buffer(1 << 17);
  std::int64_t total = 0;
  for (;;) {
    auto read = chain->Read(*source, buffer.data(), std::int64_t(buffer.size()));
    if (!read) {
      PELMAR_FUZZ_CHECK(read.error().code != 0);
      return 0;
    }
    if (*read == 0) break;
    total += *read;
    PELMAR_FUZZ_CHECK(total <= StoredHeaderSize(stored.constData()));
  }
  PELMAR_FUZZ_CHECK(total == StoredHeaderSize(stored.constData()));
  return 0;
}
