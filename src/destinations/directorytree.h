// cDirectoryTree: a tree of files on a local file system below a root directory. It is the
// source side of every run, and the destination of a profile whose destination is a directory.
// Its files are copied with the copy routine of copyfile.h (in-kernel copies, unnamed temporary
// files, atomic replacement, deferred flush), listed with platform/dirlister.h, and removed
// to the trash or for good as the transfer context says.
#pragma once

#include "destinations/destination.h"
#include "destinations/copychain.h"
#include "destinations/copyfile.h"

namespace pelmar {

// How the tree stores the content of its files: plain, or transformed by a stream chain on the
// way in and back on the way out (the settings DirZlib and DirAes). A transforming form without
// a chain that offers it refuses every copy with 50.
struct cStoredForm {
  bool Compressed = false;
  bool Encrypted = false;
  // The key of the encryption, read at each copy (the run asks for it after the tree is made).
  const QByteArray *Key = nullptr;
  cCopyChainFactory Chains;
};

class cDirectoryTree : public cDestination {
 public:
  // `root`: an absolute directory (the run's drive); listed write times in `timeBase`.
  cDirectoryTree(QString root, eTimeBase timeBase, cStoredForm form = {});
  // The features of a directory tree whose files have `form`: everything a local directory
  // holds; links only when files are stored as they are.
  static cDestinationFeatures KindFeatures(const cStoredForm &form);

  const QString &Root() const { return m_root; }
  // The path of `rel` on the file system.
  QString Local(const cRelPath &rel) const { return JoinRoot(m_root, rel); }

  const cDestinationFeatures &Features() const override { return m_features; }
  QString Display(const cRelPath &rel) const override { return Local(rel); }
  std::uint32_t List(const cRelPath &directory, cDirListing &out) override;
  bool HasDirectory(const cRelPath &directory) override;
  std::uint32_t Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                    const cTransferOptions &options, cTransferContext &context, cTransferResult &result) override;
  std::uint32_t Retrieve(const cRelPath &source, const QString &localTarget, const cTransferOptions &options,
                         cTransferContext &context, cTransferResult &result) override;
  cResult<std::unique_ptr<cReadStream>> OpenForReading(const cRelPath &file) override;
  std::uint32_t Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                       cTransferContext &context) override;
  std::uint32_t Rename(const cRelPath &from, const cRelPath &to) override;
  std::uint32_t MakeDirectory(const cRelPath &directory) override;
  std::uint32_t RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) override;
  cResult<cFileStamps> ReadStamps(const cRelPath &rel) override;
  std::uint32_t SetStamps(const cRelPath &rel, const cFileStamps &stamps) override;
  std::uint32_t SetAttributes(const cRelPath &rel, std::uint32_t attributes) override;
  std::uint32_t TransferProperties(const cRelPath &rel, const QString &local, bool toDestination, bool permissions,
                                   bool owner) override;
  std::int64_t FreeSpace() override;

  // Put in two halves (copyfile.h PrepareCopy): the content of a new file written on any
  // thread, stored as the form says, and named by PutPrepared on the run's thread, which also
  // hears of a failure of the form's chain (cCopyChain::ReportFailure). PutPrepared returns
  // what Put would have returned.
  cDirectoryTree *TwoStepPuts() override { return this; }
  cPreparedCopy PreparePut(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                           const cTransferOptions &options, cTransferContext &context);
  std::uint32_t PutPrepared(cPreparedCopy prepared, const QString &localSource, const cRelPath &target,
                            std::int64_t expectedSize, const cTransferOptions &options, cTransferContext &context,
                            cTransferResult &result);

 private:
  QString m_root;
  eTimeBase m_timeBase;
  cStoredForm m_form;
  cDestinationFeatures m_features;
};

}  // namespace pelmar
