/*
 * Copies file data through a stage that writes a stored file (a size header, then deflate output,
 * optionally AES-encrypted) or reads one back (header, decryption, inflate, checks on the size and
 * the stream's end). A copy loop drives cStoredFileChain through Begin, then Read or Write per
 * block, then Finish, calling ReportFailure to move the stage's own error text into the shared
 * cErrorContext. MakeStoredFileChain and StoredFileChainFactory build the stage from a
 * cChainRequest. OpenStoredForReading wraps a file and its reading chain as a cReadStream.
 */
#include "destinations/storedchain.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "destinations/aestransform.h"
#include "destinations/deflatestream.h"
#include "destinations/storedheader.h"
#include "log/errordescription.h"
#include "platform/errorcodes.h"
#include "platform/fileopcodes.h"

namespace pelmar {

namespace {

// The size of each zlib input and output piece; the static_assert in Deflate holds it equal to
// cDeflateStream::kPiece.
constexpr std::int64_t kZlibPiece = 65536;

// While writing, data runs Write, Deflate, PassOn, Encrypt and then the file; while reading, Read
// runs Inflate, ReadBelow, Decrypt and then the file. The size header itself is written and read
// unencrypted.
class cStoredFileChain final : public cCopyChain {
 public:
  cStoredFileChain(const cChainRequest &request, int level, cErrorContext *errors)
      : m_request(request),
        m_compress(int(request.Compression)),
        m_encrypt(int(request.Encryption)),
        m_level(level),
        m_errors(errors) {}

  ~cStoredFileChain() override {
    if (m_inflating) inflateEnd(&m_zlib);
  }

  // Buffer sizes as powers of two: 2^20 (1 MiB) when compressing, 2^17 when expanding or
  // decrypting, otherwise 2^14.
  int DefaultBufferExponent() const override {
    if (m_compress == 1) return 20;
    if (m_compress == 2 || m_encrypt == 2) return 17;
    return 14;
  }

  std::uint32_t Begin(cFileHandle &source, cFileHandle &target) override {
    if (m_encrypt != 0) {
      const auto direction =
          m_encrypt == 1 ? cAesTransform::eDirection::Encrypt : cAesTransform::eDirection::Decrypt;
      // An AES init failure is reported through Fail so that ReportFailure can pass on the text
      // "Invalid key size".
      if (!m_aes.Init(m_request.Key, direction)) return Fail(fileop::kStreamFailed, "Invalid key size");
    }
    // zlib needs zalloc, zfree, opaque and the input fields cleared before inflateInit.
    std::memset(&m_zlib, 0, sizeof m_zlib);
    if (m_compress == 1) {
      char header[kStoredHeaderSize];
      EncodeStoredHeader(m_request.Size, header);
      auto written = target.WriteAll(header, kStoredHeaderSize);
      // A failure without its own code still reports kStreamFailed, so a failed write is never
      // returned as 0.
      if (!written) return written.error().code ? written.error().code : fileop::kStreamFailed;
      if (!m_deflate.Start(m_level)) return Fail(fileop::kCompressionFailed, m_deflate.Message());
    } else if (m_compress == 2) {
      char header[kStoredHeaderSize];
      auto read = source.ReadFull(header, kStoredHeaderSize);
      if (!read) return read.error().code ? read.error().code : fileop::kStreamFailed;
      // A file shorter than the header cannot hold a stored file at all; this check comes before
      // inflateInit, so the destructor has nothing to end.
      if (*read < kStoredHeaderSize) return Fail(fileop::kExpansionFailed, "The size header is incomplete");
      m_headerSize = StoredHeaderSize(header);
      if (inflateInit(&m_zlib) != Z_OK) return Fail(fileop::kExpansionFailed, ZlibText());
      m_inflating = true;
      // The inflate input piece is allocated only for reading; Deflate uses the buffer that
      // m_deflate keeps.
      m_input.reset(new char[std::size_t(kZlibPiece)]);
    }
    return 0;
  }

  cResult<std::int64_t> Read(cFileHandle &source, char *buffer, std::int64_t length) override {
    if (m_compress == 2) return Inflate(source, buffer, length);
    if (m_encrypt == 2) return Decrypt(source, buffer, length);
    return source.Read(buffer, length);
  }

  cResult<std::int64_t> Write(cFileHandle &target, const char *buffer, std::int64_t length) override {
    if (m_compress == 1) return Deflate(target, buffer, length, Z_NO_FLUSH);
    if (m_encrypt == 1) {
      const std::uint32_t code = Encrypt(target, buffer, length);
      if (code) return cError::failed(code);
      // Encrypt writes whatever output the cipher has ready and keeps the rest, so the whole input
      // counts as accepted.
      return length;
    }
    return target.WriteAll(buffer, length);
  }

  // The order matters: the deflate tail goes through Encrypt before the AES final block is
  // written, and the header is patched last.
  std::uint32_t Finish(cFileHandle &target, std::int64_t totalRead) override {
    if (m_compress == 1) {
      auto finished = Deflate(target, nullptr, 0, Z_FINISH);
      if (!finished) return finished.error().code;
      m_deflate.Release();  // on the thread that wrote the file, for its next one
    }
    if (m_encrypt == 1) {
      std::vector<char> tail(16);
      const std::int64_t length = m_aes.Final(tail.data());
      if (length > 0) {
        auto written = target.WriteAll(tail.data(), length);
        if (!written) return written.error().code ? written.error().code : fileop::kStreamFailed;
      }
    }
    // Example: the request said 1000 bytes but 900 were read, so the header is rewritten at offset
    // 2 with 900 and the reader's size check still holds.
    if (m_compress == 1 && m_request.WriteSizeHeader && totalRead != m_request.Size) {
      char header[kStoredHeaderSize];
      EncodeStoredHeader(totalRead, header);
      // The size fields only; the marker stays as written.
      if (const cError e = target.WriteAt(2, header + 2, kStoredHeaderSize - 2))
        return e.code ? e.code : fileop::kStreamFailed;
    }
    return 0;
  }

  // The stage's message is handed over only when Fail recorded one, so a plain I/O error keeps
  // whatever text the context already has.
  void ReportFailure() const override {
    if (!m_errors) return;
    m_errors->DestinationEncrypted = m_encrypt != 0;
    if (m_failed) m_errors->CompressionMessage = m_failure;
  }

 private:
  std::uint32_t Fail(std::uint32_t code, const QString &text) {
    m_failed = true;
    m_failure = text;
    return code;
  }
  QString ZlibText() const {
    return m_zlib.msg ? QString::fromUtf8(m_zlib.msg) : QStringLiteral("zlib error");
  }

  // Passes compressed (or plain, without compression) bytes on to the file, encrypting them
  // when asked.
  std::uint32_t Encrypt(cFileHandle &target, const char *data, std::int64_t length) {
    // An AES update can give up to one block more than its input, so 16 bytes of room are added.
    m_crypt.resize(std::size_t(length) + 16);
    const std::int64_t produced = m_aes.Update(data, length, m_crypt.data());
    // No output means the input is still waiting in the cipher for a whole block.
    if (produced == 0) return 0;
    auto written = target.WriteAll(m_crypt.data(), produced);
    if (!written) return written.error().code ? written.error().code : fileop::kStreamFailed;
    return 0;
  }

  std::uint32_t PassOn(cFileHandle &target, const char *data, std::int64_t length) {
    if (m_encrypt == 1) return Encrypt(target, data, length);
    auto written = target.WriteAll(data, length);
    if (!written) return written.error().code ? written.error().code : fileop::kStreamFailed;
    return 0;
  }

  // Example: a 3 GiB block goes in as three 1 GiB steps, and only the last one gets Z_FINISH. With
  // Z_FINISH and length 0 a single empty step ends the stream.
  cResult<std::int64_t> Deflate(cFileHandle &target, const char *data, std::int64_t length, int flush) {
    static_assert(cDeflateStream::kPiece == kZlibPiece);
    z_stream &zlib = m_deflate.Stream();
    std::int64_t left = length;
    const char *next = data;
    for (;;) {
      // zlib counts in 32 bits; larger blocks go in steps.
      const uInt step = uInt(std::min<std::int64_t>(left, std::int64_t(1) << 30));
      zlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(next));
      zlib.avail_in = step;
      const int lastFlush = (flush == Z_FINISH && std::int64_t(step) == left) ? Z_FINISH : Z_NO_FLUSH;
      int rc = Z_OK;
      do {
        rc = deflate(&zlib, lastFlush);
        if (rc == Z_STREAM_ERROR) return cError::failed(Fail(fileop::kCompressionFailed, m_deflate.Message()));
        // A full output piece, or the partly filled last one at the stream's end, goes on to the
        // file, and the buffer is then reset.
        if (zlib.avail_out == 0 || (rc == Z_STREAM_END && zlib.avail_out < kZlibPiece)) {
          const std::int64_t full = kZlibPiece - zlib.avail_out;
          if (const std::uint32_t code = PassOn(target, m_deflate.Piece(), full)) return cError::failed(code);
          zlib.next_out = reinterpret_cast<Bytef *>(m_deflate.Piece());
          zlib.avail_out = uInt(kZlibPiece);
        }
      } while (lastFlush == Z_FINISH ? rc != Z_STREAM_END : zlib.avail_in > 0);
      next += step;
      left -= step;
      if (left == 0) return length;
    }
  }

  // Reads up to `length` bytes (rounded down to whole blocks) of plain data through the
  // decryptor. Every read but the one that meets the end of the file takes whole blocks, so
  // the tail is recognised by the short read.
  cResult<std::int64_t> Decrypt(cFileHandle &source, char *buffer, std::int64_t length) {
    // The request is rounded down to whole 16-byte blocks with at least one block: 100 gives 96,
    // and 10 gives 16, which takes the small-buffer path below.
    const std::int64_t want = std::max<std::int64_t>(16, length / 16 * 16);
    if (m_cipherText.size() < std::size_t(want)) m_cipherText.resize(std::size_t(want));
    auto read = source.ReadFull(m_cipherText.data(), want);
    if (!read) return read;
    if (want > length) {
      // Only for callers with a buffer below one block.
      std::vector<char> plain(std::size_t(want) + 16);
      std::int64_t produced = m_aes.Update(m_cipherText.data(), *read, plain.data());
      // A short ReadFull means the end of the file, so the cipher is finished here and its last
      // bytes are added.
      if (*read < want) produced += m_aes.Final(plain.data() + produced);
      if (produced > length) return cError::failed(Fail(fileop::kStreamFailed, "Buffer too small"));
      std::memcpy(buffer, plain.data(), std::size_t(produced));
      return produced;
    }
    // Whole blocks leave nothing pending, so the output fits `want` bytes (the tail included).
    std::int64_t produced = m_aes.Update(m_cipherText.data(), *read, buffer);
    if (*read < want) produced += m_aes.Final(buffer + produced);
    return produced;
  }

  // The inflate stage's input is plain ciphertext, or decrypted bytes when the file is encrypted.
  cResult<std::int64_t> ReadBelow(cFileHandle &source, char *buffer, std::int64_t length) {
    if (m_encrypt == 2) return Decrypt(source, buffer, length);
    return source.ReadFull(buffer, length);
  }

  cResult<std::int64_t> Inflate(cFileHandle &source, char *buffer, std::int64_t length) {
    // Once the stream has ended, every further call returns 0, and cStoredReadStream takes that as
    // the end.
    if (m_streamEnded) return std::int64_t(0);
    // The output room is capped at 1 GiB because zlib counts in 32 bits.
    const uInt room = uInt(std::min<std::int64_t>(length, std::int64_t(1) << 30));
    m_zlib.next_out = reinterpret_cast<Bytef *>(buffer);
    m_zlib.avail_out = room;
    while (m_zlib.avail_out > 0) {
      if (m_zlib.avail_in == 0 && !m_inputEnded) {
        auto read = ReadBelow(source, m_input.get(), kZlibPiece);
        if (!read) return read;
        // An empty read marks the input ended; the next Z_BUF_ERROR is then treated as truncated
        // data rather than a request for more input.
        if (*read == 0) m_inputEnded = true;
        m_zlib.next_in = reinterpret_cast<Bytef *>(m_input.get());
        m_zlib.avail_in = uInt(*read);
      }
      const int rc = inflate(&m_zlib, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        m_streamEnded = true;
        // A stream that ends cleanly is still rejected when bytes follow it in the file.
        if (const std::uint32_t code = CheckNothingFollows(source)) return cError::failed(code);
        break;
      }
      if (rc == Z_BUF_ERROR && m_zlib.avail_in == 0 && m_inputEnded)
        return cError::failed(Fail(fileop::kExpansionFailed, "Unexpected end of the compressed data"));
      if (rc != Z_OK && rc != Z_BUF_ERROR) return cError::failed(Fail(fileop::kExpansionFailed, ZlibText()));
    }
    const std::int64_t produced = std::int64_t(room - m_zlib.avail_out);
    m_plainCount += produced;
    // The running plain count is checked on every call: reading past the header's size fails at
    // once, and the end of the stream must meet that size exactly.
    if (m_plainCount > m_headerSize)
      return cError::failed(Fail(fileop::kExpansionFailed, "More data than the size header states"));
    if (m_streamEnded && m_plainCount != m_headerSize)
      return cError::failed(Fail(fileop::kExpansionFailed, "Less data than the size header states"));
    return produced;
  }

  std::uint32_t CheckNothingFollows(cFileHandle &source) {
    // Input left over from the current piece is enough to count as trailing data; otherwise one
    // more piece is read to check.
    bool more = m_zlib.avail_in > 0;
    if (!more && !m_inputEnded) {
      auto read = ReadBelow(source, m_input.get(), kZlibPiece);
      if (!read) return read.error().code ? read.error().code : fileop::kStreamFailed;
      more = *read > 0;
    }
    return more ? Fail(fileop::kExpansionFailed, "Data after the end of the compressed stream") : 0;
  }

  cChainRequest m_request;
  int m_compress, m_encrypt;  // 0 none, 1 write a stored file, 2 read one
  int m_level;
  cErrorContext *m_errors;
  bool m_failed = false;
  QString m_failure;  // the stage's own failure, for ReportFailure
  cAesTransform m_aes;
  cDeflateStream m_deflate;
  z_stream m_zlib{};  // the inflate stream
  bool m_inflating = false;
  std::unique_ptr<char[]> m_input;  // the inflate stage's input piece
  std::vector<char> m_crypt, m_cipherText;
  // m_headerSize is the plain size that the stored header states; m_plainCount is the plain bytes
  // inflated so far.
  std::int64_t m_headerSize = 0, m_plainCount = 0;
  // m_inputEnded means the reader below returned 0; m_streamEnded means inflate returned
  // Z_STREAM_END.
  bool m_inputEnded = false, m_streamEnded = false;
};

}  // namespace

// Rate 1 gives the fastest zlib level, rate 2 the zlib default, and every other rate level 9.
int ZlibLevelForRate(int rate) {
  if (rate == 1) return 1;
  if (rate == 2) return Z_DEFAULT_COMPRESSION;
  return Z_BEST_COMPRESSION;
}

// Returns null when a mode lies outside 0 to 2 or when both modes are 0, so the caller copies
// without a stage.
std::unique_ptr<cCopyChain> MakeStoredFileChain(const cChainRequest &request, int zlibLevel, cErrorContext *errors) {
  const int compress = int(request.Compression), encrypt = int(request.Encryption);
  const bool known = compress >= 0 && compress <= 2 && encrypt >= 0 && encrypt <= 2;
  if (!known || (compress == 0 && encrypt == 0)) return nullptr;
  // A chain writes or reads stored files, never both at once.
  if (compress && encrypt && compress != encrypt) return nullptr;
  return std::make_unique<cStoredFileChain>(request, zlibLevel, errors);
}

// The factory captures the level and the error context by value, so every request gets a chain
// with the same settings.
cCopyChainFactory StoredFileChainFactory(int zlibLevel, cErrorContext *errors) {
  return [zlibLevel, errors](const cChainRequest &request) { return MakeStoredFileChain(request, zlibLevel, errors); };
}

namespace {

// The stored file and the chain that reads it, as one stream.
class cStoredReadStream final : public cReadStream {
 public:
  cStoredReadStream(cFileHandle file, std::unique_ptr<cCopyChain> chain)
      : m_file(std::move(file)), m_chain(std::move(chain)) {}
  // Calls the chain until `length` bytes are gathered or it returns 0; after that first 0, later
  // calls return 0 without asking the chain again.
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) override {
    std::int64_t total = 0;
    while (total < length && !m_ended) {
      auto read = m_chain->Read(m_file, buffer + total, length - total);
      if (!read) {
        m_chain->ReportFailure();
        return read;
      }
      if (*read == 0) m_ended = true;
      total += *read;
    }
    return total;
  }

 private:
  cFileHandle m_file;
  std::unique_ptr<cCopyChain> m_chain;
  bool m_ended = false;
};

}  // namespace

// Fails with kNotSupported when there is no factory or the factory returns no chain for the
// request.
cResult<std::unique_ptr<cReadStream>> OpenStoredForReading(const QString &path, const cChainRequest &request,
                                                          const cCopyChainFactory &chains) {
  std::unique_ptr<cCopyChain> chain = chains ? chains(request) : nullptr;
  if (!chain) return cError::failed(win::kNotSupported, path);
  auto file = cFileHandle::OpenForReading(path);
  if (!file) return file.error();
  // Reading never writes, so Begin gets an empty target handle.
  cFileHandle noTarget;
  if (const std::uint32_t code = chain->Begin(*file, noTarget)) {
    chain->ReportFailure();
    return cError::failed(code, path);
  }
  return std::unique_ptr<cReadStream>(std::make_unique<cStoredReadStream>(std::move(*file), std::move(chain)));
}

}  // namespace pelmar
