/*
 * Implements a destination backed by a local directory tree. Local turns each relative path into a
 * file-system path below the root, and each operation forwards to a platform or copy routine and
 * returns its numeric code. Copies in both directions build their options through CopyOptionsOf,
 * which turns the stored form into a transform on the way in and its inverse on the way out. Put,
 * PutPrepared and Retrieve copy into a scratch result and hand it over only when the code is 0, so
 * a failed copy leaves the caller's result as it was. Features are fixed at construction from the
 * form.
 */
#include "destinations/directorytree.h"

#include "destinations/copyfile.h"
#include "destinations/storedchain.h"
#include "platform/directories.h"
#include "platform/errorcodes.h"
#include "platform/fileattributes.h"
#include "platform/fileopcodes.h"
#include "platform/freespace.h"
#include "platform/security.h"

namespace pelmar {

namespace {

// toTree true means the file is being written into the tree, so the form's transforms are applied;
// false reverses them. For example, a compressed, unencrypted form with toTree false gives Expand
// and leaves Encryption at its default.
cCopyOptions CopyOptionsOf(const cTransferOptions &options, const cStoredForm &form, bool toTree) {
  cCopyOptions copy;
  if (form.Compressed) copy.Compression = toTree ? eCompression::Compress : eCompression::Expand;
  if (form.Encrypted) copy.Encryption = toTree ? eEncryption::Encrypt : eEncryption::Decrypt;
  if (form.Key) {
    // The key is dereferenced on every call, so a key placed in the pointed-to array after the
    // tree is built is still used. KeyBits counts bits, so a 32-byte key gives 256.
    copy.KeyBits = std::int32_t(8 * form.Key->size());
    copy.Key = *form.Key;
  }
  copy.Chains = form.Chains;
  copy.WriteSizeHeader = true;
  copy.ShowProgress = options.ShowProgress;
  // A file read back from its stored form always goes through a temporary file: a stream that
  // turns out corrupt, or a wrong key, must not leave a damaged file in the place of a good one.
  copy.Safe = options.Safe || (!toTree && (form.Compressed || form.Encrypted));
  copy.BufferAuto = options.BufferAuto;
  copy.BufferSize = options.BufferSize;
  return copy;
}

}  // namespace

cDestinationFeatures cDirectoryTree::KindFeatures(const cStoredForm &form) {
  cDestinationFeatures features;
  features.SetsStamps = true;
  features.HoldsEmptyDirectories = true;
  // A compressed or encrypted store keeps files only; a link would lose its meaning there.
  features.HoldsLinks = !form.Compressed && !form.Encrypted;
  features.CarriesProperties = true;
  features.ListsInParallel = true;
  features.OnLocalDrive = true;
  features.LocalPaths = true;
  features.UnicodeNames = true;
  return features;
}

// m_features is computed from m_form, which has already been moved in because m_form is declared
// before m_features; reordering those members would compute features from an empty form.
cDirectoryTree::cDirectoryTree(QString root, eTimeBase timeBase, cStoredForm form)
    : m_root(std::move(root)), m_timeBase(timeBase), m_form(std::move(form)), m_features(KindFeatures(m_form)) {}

std::uint32_t cDirectoryTree::List(const cRelPath &directory, cDirListing &out) {
  return ListDirectory(Local(directory), m_timeBase, out);
}

bool cDirectoryTree::HasDirectory(const cRelPath &directory) { return IsExistingDirectory(Local(directory)); }

std::uint32_t cDirectoryTree::Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                                  const cTransferOptions &options, cTransferContext &context,
                                  cTransferResult &result) {
  // The size goes to CopyFile as an in-out value, so a local variable is used.
  std::int64_t size = expectedSize;
  cTransferResult copied;
  const std::uint32_t code =
      CopyFile(localSource, Local(target), size, CopyOptionsOf(options, m_form, true), context, &copied);
  // The caller's result is replaced only on success; on failure it keeps whatever it held.
  if (code == 0) result = copied;
  return code;
}

cPreparedCopy cDirectoryTree::PreparePut(const QString &localSource, const cRelPath &target,
                                         std::int64_t expectedSize, const cTransferOptions &options,
                                         cTransferContext &context) {
  // Only the content is written here; PutPrepared later gives the file its name and returns the
  // final code.
  return PrepareCopy(localSource, Local(target), expectedSize, CopyOptionsOf(options, m_form, true), context);
}

std::uint32_t cDirectoryTree::PutPrepared(cPreparedCopy prepared, const QString &localSource, const cRelPath &target,
                                          std::int64_t expectedSize, const cTransferOptions &options,
                                          cTransferContext &context, cTransferResult &result) {
  std::int64_t size = expectedSize;
  cTransferResult copied;
  const std::uint32_t code = FinishPreparedCopy(std::move(prepared), localSource, Local(target), size,
                                                CopyOptionsOf(options, m_form, true), context, &copied);
  if (code == 0) result = copied;
  return code;
}

std::uint32_t cDirectoryTree::Retrieve(const cRelPath &source, const QString &localTarget,
                                       const cTransferOptions &options, cTransferContext &context,
                                       cTransferResult &result) {
  // The result doubles as input: a size the caller already knows arrives in BytesRead and is
  // overwritten only after a successful copy.
  std::int64_t size = result.BytesRead;  // the caller may give the size it knows
  cTransferResult copied;
  const std::uint32_t code =
      CopyFile(Local(source), localTarget, size, CopyOptionsOf(options, m_form, false), context, &copied);
  if (code == 0) result = copied;
  return code;
}

cResult<std::unique_ptr<cReadStream>> cDirectoryTree::OpenForReading(const cRelPath &file) {
  // A plain form needs no chain, so the file on disk is read directly.
  if (!m_form.Compressed && !m_form.Encrypted) return OpenLocalForReading(Local(file));
  // Stored files are read back plain through their chain, without a plain copy on disk.
  const cCopyOptions copy = CopyOptionsOf({}, m_form, false);
  cChainRequest request;
  request.Compression = copy.Compression;
  request.Encryption = copy.Encryption;
  request.KeyBits = copy.KeyBits;
  request.Key = copy.Key;
  return OpenStoredForReading(Local(file), request, m_form.Chains);
}

std::uint32_t cDirectoryTree::Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                                     cTransferContext &context) {
  const QString path = Local(file);
  // A read-only file is refused unless overwriting is allowed. Otherwise only the read-only bit is
  // cleared and the other attributes are kept. The result of that call is not checked, so removal
  // goes ahead and reports its own code.
  if (attributes & attr::kReadOnly) {
    if (!overwriteReadOnly) return fileop::kReadOnlyNotAllowed;
    SetFileAttributes(path, attributes & ~attr::kReadOnly);
  }
  // Whether the file goes to the trash or is deleted for good is decided by the transfer context.
  if (context.Recycle()) return context.MoveToTrash(path, nullptr);
  return RemoveFile(path).code;
}

std::uint32_t cDirectoryTree::Rename(const cRelPath &from, const cRelPath &to) {
  return RenameNoReplace(Local(from), Local(to)).code;
}

std::uint32_t cDirectoryTree::MakeDirectory(const cRelPath &directory) {
  const std::uint32_t code = CreateDirectory(Local(directory)).code;
  // The system says "no such file" when the parent is missing.
  return code == win::kFileNotFound ? win::kPathNotFound : code;
}

std::uint32_t cDirectoryTree::RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) {
  const QString path = Local(directory);
  // The checks run in order: a missing directory gives kPathNotFound and a non-empty one gives
  // kDirNotEmpty, both before any attributes are read.
  if (!IsExistingDirectory(path)) return win::kPathNotFound;
  if (!IsDirectoryEmpty(path)) return win::kDirNotEmpty;
  auto attributes = GetFileAttributes(path);
  if (!attributes) return attributes.error().code;
  if (*attributes & attr::kReadOnly) {
    if (!overwriteReadOnly) return win::kAccessDenied;
    // Unlike Remove, this clears every attribute, not just the read-only bit.
    SetFileAttributes(path, 0);
  }
  return pelmar::RemoveDirectory(path).code;
}

cResult<cFileStamps> cDirectoryTree::ReadStamps(const cRelPath &rel) { return pelmar::ReadStamps(Local(rel)); }

std::uint32_t cDirectoryTree::SetStamps(const cRelPath &rel, const cFileStamps &stamps) {
  return WriteStamps(Local(rel), stamps).code;
}

std::uint32_t cDirectoryTree::SetAttributes(const cRelPath &rel, std::uint32_t attributes) {
  return SetFileAttributes(Local(rel), attributes).code;
}

std::uint32_t cDirectoryTree::TransferProperties(const cRelPath &rel, const QString &local, bool toDestination,
                                                 bool permissions, bool owner) {
  // toDestination picks the direction: local to tree, or tree to local, with the same permission
  // and owner flags.
  return toDestination ? TransferSecurity(local, Local(rel), permissions, owner)
                       : TransferSecurity(Local(rel), local, permissions, owner);
}

std::int64_t cDirectoryTree::FreeSpace() {
  const cFreeSpace space = ReadFreeSpace(m_root);
  // Any negative byte count is reported as -1; for example, -5 becomes -1.
  return space.Bytes < 0 ? -1 : space.Bytes;
}

}  // namespace pelmar
