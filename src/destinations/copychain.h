// The stream chain of one file copy: the stages between the source file and the target file
// (compression, expansion, encryption, decryption). The copy routine (copyfile.h) owns the two
// files and the block loop; a chain decides what comes before the data (a size header), how a
// block is read and written, and what is left to write after the last block. The compressed
// and encrypted file format provides the chains that transform; the plain chain moves bytes
// unchanged and lets the copy use the kernel's in-kernel copy.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/filecopy.h"
#include "platform/result.h"

namespace pelmar {

// What a chain does to the data on its way: nothing, the transformation while copying to a
// destination that stores files transformed, or its reversal while copying back.
enum class eCompression : std::uint8_t { None = 0, Compress = 1, Expand = 2 };
enum class eEncryption : std::uint8_t { None = 0, Encrypt = 1, Decrypt = 2 };

// What a copy asks of its chain.
struct cChainRequest {
  eCompression Compression = eCompression::None;
  eEncryption Encryption = eEncryption::None;
  std::int32_t KeyBits = 0;
  QByteArray Key;
  bool WriteSizeHeader = false;
  std::int64_t Size = 0;  // the size recorded for the source (written into a size header)
};

class cCopyChain {
 public:
  virtual ~cCopyChain() = default;

  // The exponent k of the chain's block size 2^k when the buffer size is chosen automatically.
  virtual int DefaultBufferExponent() const = 0;
  // True when blocks go from the source file to the target file unchanged, so the copy may
  // move them inside the kernel instead of through Read and Write.
  virtual bool IsPlain() const { return false; }

  // Before the loop: reads or writes what precedes the data. Returns 0 or an error code.
  virtual std::uint32_t Begin(cFileHandle &source, cFileHandle &target) = 0;
  // Reads up to `length` bytes for the loop; 0 means the end. A stage's failure carries its own
  // code (12202 expansion, 12203 any other stream failure) or the file's system code.
  virtual cResult<std::int64_t> Read(cFileHandle &source, char *buffer, std::int64_t length) = 0;
  // Writes one block; returns the count taken (12201 when compression fails).
  virtual cResult<std::int64_t> Write(cFileHandle &target, const char *buffer, std::int64_t length) = 0;
  // After the last block: writes what the stages still hold and corrects a header that depends
  // on `totalRead` (the number of bytes the loop read). Returns 0 or an error code.
  virtual std::uint32_t Finish(cFileHandle &target, std::int64_t totalRead) = 0;
  // After a failed copy or read, on the thread that reports it: hands what the chain knows of
  // the failure to whoever describes it. A chain may run on another thread (a copy written
  // ahead), so it keeps that knowledge until this call.
  virtual void ReportFailure() const {}
};

// Builds the chain of a request; returns null when it offers none for the combination asked.
using cCopyChainFactory = std::function<std::unique_ptr<cCopyChain>(const cChainRequest &)>;

// The plain chain: no header, blocks unchanged, default exponent 15 (32 KiB).
std::unique_ptr<cCopyChain> MakePlainChain();

}  // namespace pelmar
