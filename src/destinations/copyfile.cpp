#include "destinations/copyfile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/directories.h"
#include "platform/errorcodes.h"
#include "platform/fileopcodes.h"
#include "platform/filestamps.h"
#include "platform/pendingflush.h"

namespace pelmar {

namespace {

constexpr std::int64_t kKernelStep = 1 << 20;
constexpr std::int64_t kCompareBlock = 131072;

// The running totals of one copy and what it reports after each block.
struct cLoopState {
  cTransferContext &context;
  bool showProgress;
  std::int64_t totalRead = 0;
  std::int64_t totalWritten = 0;
  std::int64_t writebackStarted = 0;  // bytes whose device writes have been started
  int blocks = 0;                     // blocks reported to the context
};

// Progress, pending messages and the run's stop flags after one block.
std::uint32_t AfterBlock(cLoopState &s) {
  ++s.blocks;
  return s.context.AfterBlock(s.totalRead, s.showProgress) ? fileop::kInterrupted : 0;
}

std::uint32_t CodeOr(const cError &error, std::uint32_t fallback) {
  return error.code ? error.code : fallback;
}

// A large copy starts the device writes of what it has written so far every kWritebackStep
// bytes, so that the device works while the copy goes on and the flush at the end has little
// left to wait for.
constexpr std::int64_t kWritebackStep = 8 << 20;

void StartWritebackBehind(cFileHandle &dst, cLoopState &s) {
  const std::int64_t due = s.totalWritten / kWritebackStep * kWritebackStep;
  if (due <= s.writebackStarted) return;
  dst.StartWriteback(s.writebackStarted, due - s.writebackStarted);
  s.writebackStarted = due;
}

// The block loop through the chain's streams.
// The buffer holds one block, or less where the whole file fits (with a byte to spare, so that
// the end shows at the next read); it is not zeroed. A megabyte zeroed for every small file cost
// more than compressing it.
std::uint32_t BufferLoop(cCopyChain &chain, cFileHandle &src, cFileHandle &dst, std::int64_t blockSize,
                         std::int64_t expected, cLoopState &s) {
  constexpr std::int64_t kPage = 4096;
  if (expected >= 0 && expected < blockSize) blockSize = std::min(blockSize, (expected + kPage) / kPage * kPage);
  const std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(blockSize)]);
  char *const buffer = bytes.get();
  for (;;) {
    auto read = chain.Read(src, buffer, blockSize);
    if (!read) return CodeOr(read.error(), fileop::kNegativeRead);
    if (*read == 0) return 0;
    if (*read < 0) return fileop::kNegativeRead;
    s.totalRead += *read;
    auto written = chain.Write(dst, buffer, *read);
    if (!written) return CodeOr(written.error(), fileop::kNegativeWrite);
    if (*written < 0) return fileop::kNegativeWrite;
    if (*written != *read) return fileop::kBlockLengthDiffers;
    s.totalWritten += *written;
    if (s.totalRead != s.totalWritten) return fileop::kTotalsDiffer;
    StartWritebackBehind(dst, s);
    if (const std::uint32_t code = AfterBlock(s)) return code;
  }
}

// The plain copy inside the kernel; sets `fallback` when the kernel cannot copy between these
// files (the buffer loop then goes on from the same positions). It stops once `expected` bytes
// (the size at the start) have moved: a source that grew meanwhile has a new version, which
// the caller refuses.
std::uint32_t KernelLoop(cFileHandle &src, cFileHandle &dst, std::int64_t step, std::int64_t expected,
                         cLoopState &s, bool &fallback) {
  for (;;) {
    auto moved = cFileHandle::KernelCopy(src, dst, step, fallback);
    if (!moved) return CodeOr(moved.error(), fileop::kNegativeRead);
    if (fallback || *moved == 0) return 0;
    s.totalRead += *moved;
    s.totalWritten += *moved;
    StartWritebackBehind(dst, s);
    if (const std::uint32_t code = AfterBlock(s)) return code;
    if (expected > 0 && s.totalRead >= expected) return 0;
  }
}

std::uint32_t MoveData(cCopyChain &chain, cFileHandle &src, cFileHandle &dst, std::int64_t expected,
                       const cCopyOptions &options, cLoopState &s) {
  const int k = CopyBlockExponent(chain.DefaultBufferExponent(), options.BufferAuto, options.BufferSize);
  const std::int64_t blockSize = std::int64_t(1) << k;
  if (chain.IsPlain()) {
    bool fallback = false;
    const std::uint32_t code = KernelLoop(src, dst, std::max(blockSize, kKernelStep), expected, s, fallback);
    // The kernel's copy ended short of the size: the reads go on from there, to the real end.
    if (code || (!fallback && s.totalRead >= expected)) return code;
  }
  return BufferLoop(chain, src, dst, blockSize, expected, s);
}

// The finished temporary file replaces the target.
std::uint32_t PutInPlace(cTransferContext &context, const QString &temp, const QString &target) {
  if (context.Recycle() && IsExistingFile(target)) {
    cError reason;
    const std::uint32_t code = context.MoveToTrash(target, &reason);
    if (code != 0) {
      RemoveFile(temp);
      return CodeOr(reason, code) | fileop::kTempNotRenamedFlag;
    }
  }
  // rename() replaces an existing target in one step, so it is never missing in between.
  if (const cError e = RenameReplacing(temp, target)) return CodeOr(e, win::kAccessDenied) | fileop::kTempNotRenamedFlag;
  return 0;
}

// Hands the flush of a new copy to the context's deferred flush (platform/pendingflush.h) where
// it offers one (cRunTransfer says when).
bool DeferFlush(cTransferContext &context, const cFileHandle &dst, const QString &directory, std::int64_t bytes) {
  cPendingFlush *pending = context.DeferredFlush();
  return pending && pending->Defer(dst, directory, bytes);
}

// A safe copy that replaces a file flushes its data before the rename, so that a crash leaves
// the old version or the new one. A new file has no earlier version to lose: its flush may be
// deferred, and a copy written in place is not flushed by itself.
std::uint32_t FlushOrDefer(cTransferContext &context, cFileHandle &dst, std::int64_t bytes, const QString &target,
                           bool safe) {
  if (safe && IsExistingFile(target)) return dst.Flush().code;
  if (DeferFlush(context, dst, DirectoryPartOf(target), bytes) || !safe) return 0;
  return dst.Flush().code;
}

// Names a complete unnamed copy. Where no target exists the copy gets the target's name at
// once (an existing name is never replaced by this) and its flush is deferred; otherwise it
// is flushed and named "Cpy<random>.tmp" for the rename over the target. `written` receives
// the name given; `placed` tells that it is the target's.
std::uint32_t NameUnnamedCopy(cTransferContext &context, cFileHandle &dst, std::int64_t bytes, const QString &directory,
                              const QString &target, QString &written, bool &placed) {
  const cError linked = dst.LinkAs(target);
  if (linked.ok()) {
    written = target;
    placed = true;
    return DeferFlush(context, dst, directory, bytes) ? 0 : dst.Flush().code;
  }
  if (linked.code != win::kAlreadyExists) return linked.code | fileop::kTempNotCreatedFlag;
  if (const cError flushed = dst.Flush()) return flushed.code;
  const cError named = dst.LinkUniqueName(directory, QStringLiteral("Cpy"), written);
  return named ? named.code | fileop::kTempNotCreatedFlag : 0;
}

// The temporary file of a safe copy. Where the file system allows it the file has no name
// until its content is complete (`createdPath` stays empty), so a run killed during the copy
// leaves no temporary file behind; elsewhere it is a named "Cpy<random>.tmp".
cResult<cFileHandle> CreateSafeTemp(const QString &directory, unsigned permissions, QString &createdPath) {
  auto unnamed = cFileHandle::CreateUnnamedTemp(directory, permissions);
  if (unnamed || unnamed.error().code != win::kNotSupported) return unnamed;
  return cFileHandle::CreateUniqueTemp(directory, QStringLiteral("Cpy"), permissions, createdPath);
}

std::unique_ptr<cCopyChain> ChainFor(const cChainRequest &request, const cCopyChainFactory &chains) {
  if (request.Compression == eCompression::None && request.Encryption == eEncryption::None) return MakePlainChain();
  return chains ? chains(request) : nullptr;
}

}  // namespace

int CopyBlockExponent(int chainDefault, bool bufferAuto, int bufferSize) {
  const int k = bufferAuto ? chainDefault : bufferSize;
  return (k < 10 || k > 30) ? 20 : k;
}

namespace {

// The first half of a copy: the source opened, the file written (a safe copy's unnamed or named
// temporary file, or the target itself), its content complete and checked against the source's
// version, its stamps set. `unnamedOnly`: a safe copy refuses with 50 before anything is created
// where the file system has no unnamed files. On failure the file written is removed.
std::uint32_t WriteContent(const QString &source, const QString &target, std::int64_t size,
                           const cCopyOptions &options, cTransferContext &context, bool unnamedOnly,
                           cPreparedCopy &out) {
  const bool safe = options.Safe;
  const cChainRequest request{options.Compression, options.Encryption, options.KeyBits, options.Key,
                              options.WriteSizeHeader, size};
  out.Chain = ChainFor(request, options.Chains);
  if (!out.Chain) return win::kNotSupported;
  const QString directory = DirectoryPartOf(target);

  cFileHandle::cStatus status;
  auto src = cFileHandle::OpenForReading(source, &status);
  if (!src) return src.error().code;
  out.Source = std::move(*src);
  // Writing in place onto the source itself (another name or link of it) would empty it.
  if (!safe && out.Source.IsSameFileAs(target)) return win::kSharingViolation;
  // The file being written, by name; empty while a safe copy's temporary file has no name yet.
  out.Written = safe ? QString() : target;
  auto dst = !safe        ? cFileHandle::CreateForWriting(target, status.permissions)
             : unnamedOnly ? cFileHandle::CreateUnnamedTemp(directory, status.permissions)
                           : CreateSafeTemp(directory, status.permissions, out.Written);
  if (!dst) {
    if (unnamedOnly && dst.error().code == win::kNotSupported) return win::kNotSupported;
    if (safe && !IsExistingDirectory(directory)) return fileop::kSafeTargetDirMissing;
    return safe ? (dst.error().code | fileop::kTempNotCreatedFlag) : dst.error().code;
  }
  out.Target = std::move(*dst);
  // Read from the file itself: an existing target written in place keeps its own bits, and the
  // umask trims those of a new one.
  out.TargetPermissions = out.Target.Permissions();

  cLoopState state{context, options.ShowProgress};
  std::uint32_t code = out.Chain->Begin(out.Source, out.Target);
  if (!code) code = MoveData(*out.Chain, out.Source, out.Target, status.version.size, options, state);
  // A source written to during the copy gave a mixture of its old and new content: the copy
  // is refused as if the writer had held the file, and a later attempt copies one version.
  if (!code && out.Source.Version() != status.version) code = win::kSharingViolation;
  // An unchanged file that ended before its size (a stale size of a network or user-space file
  // system) was not copied whole.
  if (!code && out.Chain->IsPlain() && state.totalRead < status.version.size) code = fileop::kSizesDiffer;
  if (!code) code = out.Chain->Finish(out.Target, state.totalRead);
  // The stamps go on through the open file, before it has a name; the caller sets them by name
  // where this fails.
  out.Stamped = !code && WriteStamps(out.Target, StampsOf(status)).ok();
  out.BytesRead = state.totalRead;
  out.BytesWritten = state.totalWritten;
  out.Blocks = state.blocks;
  if (code) {
    out.Target.Close();
    if (!out.Written.isEmpty()) RemoveFile(out.Written);  // no partial file stays behind
  }
  return code;
}

// The second half of a copy: the complete file named (or flushed) and closed, and a safe
// copy's temporary file put in the target's place.
std::uint32_t PlaceContent(cPreparedCopy &content, const QString &target, std::int64_t &size,
                           const cCopyOptions &options, cTransferContext &context, cTransferResult *result) {
  const bool safe = options.Safe;
  const QString directory = DirectoryPartOf(target);
  std::uint32_t code = 0;
  bool placed = false;
  if (content.Written.isEmpty())
    code = NameUnnamedCopy(context, content.Target, content.BytesWritten, directory, target, content.Written, placed);
  else
    code = FlushOrDefer(context, content.Target, content.BytesWritten, target, safe);
  const cError closed = content.Target.Close();
  if (!code) code = closed.code;
  content.Chain.reset();
  content.Source.Close();
  if (code) {
    if (!content.Written.isEmpty()) RemoveFile(content.Written);  // no partial file stays behind
    return code;
  }
  size = content.BytesRead;
  if (result) *result = {content.BytesRead, content.Stamped, content.TargetPermissions};
  return (safe && !placed) ? PutInPlace(context, content.Written, target) : 0;
}

}  // namespace

std::uint32_t CopyFile(const QString &source, const QString &target, std::int64_t &size, const cCopyOptions &options,
                       cTransferContext &context, cTransferResult *result) {
  if (result) *result = {};
  cPreparedCopy content;
  if (const std::uint32_t code = WriteContent(source, target, size, options, context, false, content)) {
    if (content.Chain) content.Chain->ReportFailure();
    return code;
  }
  return PlaceContent(content, target, size, options, context, result);
}

cPreparedCopy PrepareCopy(const QString &source, const QString &target, std::int64_t size,
                          const cCopyOptions &options, cTransferContext &context) {
  cPreparedCopy prepared;
  if (!options.Safe) {
    prepared.Code = win::kNotSupported;
    prepared.Fallback = true;
    return prepared;
  }
  prepared.Code = WriteContent(source, target, size, options, context, true, prepared);
  // Nothing was created: the copy is made whole on the run's thread.
  prepared.Fallback = prepared.Code == win::kNotSupported && !prepared.Target.isOpen();
  return prepared;
}

std::uint32_t FinishPreparedCopy(cPreparedCopy prepared, const QString &source, const QString &target,
                                 std::int64_t &size, const cCopyOptions &options, cTransferContext &context,
                                 cTransferResult *result) {
  if (prepared.Fallback) return CopyFile(source, target, size, options, context, result);
  if (result) *result = {};
  // The progress and the stop request of the run, as after the copy's block on this thread.
  if (prepared.Blocks > 0 && context.AfterBlock(prepared.BytesRead, options.ShowProgress))
    return fileop::kInterrupted;  // the unnamed file goes with its handle
  if (prepared.Code) {
    if (prepared.Chain) prepared.Chain->ReportFailure();
    return prepared.Code;
  }
  return PlaceContent(prepared, target, size, options, context, result);
}

namespace {

class cLocalReadStream final : public cReadStream {
 public:
  explicit cLocalReadStream(cFileHandle file) : m_file(std::move(file)) {}
  cResult<std::int64_t> ReadFull(char *buffer, std::int64_t length) override { return m_file.ReadFull(buffer, length); }

 private:
  cFileHandle m_file;
};

}  // namespace

cResult<std::unique_ptr<cReadStream>> OpenLocalForReading(const QString &path) {
  auto file = cFileHandle::OpenForReading(path);
  if (!file) return file.error();
  return std::unique_ptr<cReadStream>(std::make_unique<cLocalReadStream>(std::move(*file)));
}

std::uint32_t CompareContents(cReadStream &a, cReadStream &b, std::int64_t &count, bool showProgress,
                              cTransferContext &context) {
  count = 0;
  std::vector<char> bufferA(kCompareBlock), bufferB(kCompareBlock);
  for (;;) {
    auto readA = a.ReadFull(bufferA.data(), kCompareBlock);
    if (!readA) return readA.error().code;
    auto readB = b.ReadFull(bufferB.data(), kCompareBlock);
    if (!readB) return readB.error().code;
    count += *readB;
    if (context.AfterBlock(count, showProgress)) return fileop::kInterrupted;
    if (*readA != *readB) return fileop::kSizesDiffer;
    if (std::memcmp(bufferA.data(), bufferB.data(), std::size_t(*readA)) != 0) return fileop::kContentsDiffer;
    if (*readA == 0) return 0;
  }
}

std::uint32_t CompareFileContents(const QString &a, const QString &b, std::int64_t &count, bool showProgress,
                                  cTransferContext &context) {
  count = 0;
  auto streamA = OpenLocalForReading(a);
  if (!streamA) return streamA.error().code;
  auto streamB = OpenLocalForReading(b);
  if (!streamB) return streamB.error().code;
  return CompareContents(**streamA, **streamB, count, showProgress, context);
}

}  // namespace pelmar
