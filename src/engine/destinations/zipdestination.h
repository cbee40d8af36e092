// The Zip archive as the run's cDestination. It owns the run's archive state (cZipRun,
// ziprun.h), made with it and released at the end of the run (Commit, Abandon). The search
// lists the archive through it, and logs and windows name the archive's files through Display.
//
// Its stages are the archive's part of the run: PrepareRun the work directory and password,
// BeforeSearch the merge from disks, OpenForSearch the reading of the archive (a failure stops
// the run), ProcessRun the task lists, AfterRun the split to disks.
//
// The archive's processing does not go through the run's copy loop. The archive is rewritten
// in one commit: each per-file operation below writes the whole archive again, so a copy loop
// over them would rewrite it once per file and leave a partly updated archive behind a stop.
// Its task lists are carried out in a fixed order (delete, extract, add) with drop rules and
// count checks that look at a whole list before anything is written (too large, beyond the
// entry limit, read-only entries, missing directories) and report each rule once; the copy
// loop decides file by file. So ProcessRun keeps the task lists (ziprun.cpp).
//
// The per-file operations work on single entries for what the run does outside the task lists
// (the verification reads entries back and may remove one; the preview renames and extracts)
// and write the archive at once: Put adds or replaces one entry, Remove removes one (a
// read-only entry only with `overwriteReadOnly`), OpenForReading gives an entry's checked
// content, ReadStamps its write time. Entries carry no other stamps or properties: SetStamps
// answers 50 (not supported), SetAttributes and TransferProperties do nothing. Before the
// archive is open (OpenForSearch) they answer 2 (List 3), after the end of the run 50.
#pragma once

#include "destinations/destination.h"

namespace pelmar {

class cRun;
class cZipRun;

class cZipDestination final : public cDestination {
 public:
  explicit cZipDestination(cRun &run);
  ~cZipDestination() override;
  // One archive file on a local drive; it keeps stamps only as its entries' times, and the
  // run's decisions are carried out by its task lists.
  static cDestinationFeatures KindFeatures() {
    cDestinationFeatures features;
    features.OnLocalDrive = true;
    features.OneArchiveFile = true;
    features.ProcessesRun = true;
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

  void PrepareRun() override;
  void BeforeSearch() override;
  bool OpenForSearch() override;
  void ProcessRun() override;
  void AfterRun() override;

  std::int64_t FreeSpace() override;
  // Releases the archive; the archive was written by ProcessRun already. 0.
  std::uint32_t Commit(cTransferContext &context) override;
  // Releases the archive; an unfinished write has left it as it was.
  void Abandon() override;

 private:
  cRun &m_run;
  cDestinationFeatures m_features;
  std::unique_ptr<cZipRun> m_zip;
};

}  // namespace pelmar
