// The Zip archive as the run's cDestination. The search lists the archive through it, and logs
// and windows name the archive's files through Display. The processing itself is the archive's
// own task lists (ziprun.h); the per-file operations work on single entries for what the run
// does outside them (the verification reads entries back and may remove one) and write the
// archive at once: Put adds or replaces one entry, Remove removes one (a read-only entry only
// with `overwriteReadOnly`), OpenForReading gives an entry's checked content, ReadStamps its
// write time. Entries carry no other stamps or properties: SetStamps answers 50 (not
// supported), SetAttributes and TransferProperties do nothing. All of them answer 50 while the
// run has no archive.
#pragma once

#include "destinations/destination.h"

namespace pelmar {

class cRun;

class cZipDestination final : public cDestination {
 public:
  explicit cZipDestination(cRun &run) : m_run(run), m_features(KindFeatures()) {}
  // One archive file on a local drive; it keeps stamps only as its entries' times.
  static cDestinationFeatures KindFeatures() {
    cDestinationFeatures features;
    features.OnLocalDrive = true;
    features.OneArchiveFile = true;
    return features;
  }

  const cDestinationFeatures &Features() const override { return m_features; }
  // The path the file would have if the archive were a directory: drive + path.
  QString Display(const cRelPath &rel) const override;
  void Prepare(const QString &sourceRoot) override;
  // Lists the archive's directory; 3 when the archive has no such directory or is not open.
  std::uint32_t List(const cRelPath &directory, cDirListing &out) override;
  bool HasDirectory(const cRelPath &directory) override;

  std::uint32_t Put(const QString &localSource, const cRelPath &target, std::int64_t, const cTransferOptions &,
                    cTransferContext &, cTransferResult &) override;
  std::uint32_t Retrieve(const cRelPath &source, const QString &localTarget, const cTransferOptions &,
                         cTransferContext &, cTransferResult &) override;
  cResult<std::unique_ptr<cReadStream>> OpenForReading(const cRelPath &file) override;
  std::uint32_t Remove(const cRelPath &file, std::uint32_t, bool overwriteReadOnly, cTransferContext &) override;
  std::uint32_t Rename(const cRelPath &from, const cRelPath &to) override;
  std::uint32_t MakeDirectory(const cRelPath &) override;
  std::uint32_t RemoveEmptyDirectory(const cRelPath &, bool) override;
  cResult<cFileStamps> ReadStamps(const cRelPath &rel) override;
  std::uint32_t SetStamps(const cRelPath &, const cFileStamps &) override;
  std::uint32_t SetAttributes(const cRelPath &, std::uint32_t) override { return 0; }
  std::uint32_t TransferProperties(const cRelPath &, const QString &, bool, bool, bool) override { return 0; }
  std::int64_t FreeSpace() override;

 private:
  cRun &m_run;
  cDestinationFeatures m_features;
};

}  // namespace pelmar
