// The Zip archive destination inside a run: preparing the work directory and the password,
// merging the archive from disks before the search, reading the archive for the search,
// carrying out the three task lists (delete, extract, add) in that order with their drop rules
// and count checks, verification by extraction, the removal of an empty archive, splitting to
// disks after the run, and the retrieval of one entry for viewing. The run's cZipDestination
// (zipdestination.h) owns it and calls it at the destination's stages.
//
// An archive that cannot be opened or listed stops the run with a clear error: it is never
// taken as empty, since an empty listing in a synchronisation would delete source files.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "destinations/ziparchive.h"
#include "destinations/zipdroprules.h"
#include "destinations/ziplister.h"

namespace pelmar {

class cRun;
class cSplitMergeHost;
struct cSplitMergeSettings;
struct cCandidate;

class cZipRun {
 public:
  explicit cZipRun(cRun &run);
  ~cZipRun();

  // The archive's path (destination drive + effective directory + effective archive name).
  QString ArchivePath() const;
  // The variation directory: the effective destination directory ('/' at both ends).
  QString VariationDirectory() const;

  // The pre-run preparation of the work directory, the password and the archive's path
  // (logs ZIPNAME). A failure stops the run.
  void Prepare();
  // The paths whose disks hold the job's data: a split never writes there, and neither a split
  // nor a merge ejects such a disk.
  QStringList JobPaths() const;
  // What the split and the merge share: the drive (its variables expanded), the parts' path on
  // it, the problem message switch and the retries.
  cSplitMergeSettings SplitMergeSettings() const;
  // Merges the archive from disks when the profile asks for it (before the search).
  void MergeStep();
  // Opens the archive and makes the lister for the search; a failure stops the run (false).
  bool OpenForSearch();
  // The lister of the open archive; null before OpenForSearch or after a failure.
  cZipLister *Lister() { return m_lister.get(); }
  // Carries out the task lists, the verification and the tidying.
  void Process();
  // Splits the archive to disks when the profile asks for it (after the run).
  void SplitStep();
  // Extracts one entry (by its destination-side path) into the instance temporary directory;
  // the extracted file's path, or empty.
  QString RetrieveZipFile(const QString &destinationPath);
  // Extracts the entry at `destinationPath` to `localTarget` (its directory exists); 0 or the
  // code.
  std::uint32_t ExtractTo(const QString &destinationPath, const QString &localTarget);
  // Renames an entry (full destination-side paths); 0 or the code (12104 when the new name
  // is taken).
  std::uint32_t RenameZipEntry(const QString &oldPath, const QString &newPath);
  // The entry at a destination-side path, for the run's verification and deletions: its
  // content (read back and checked against its CRC), its write time (seconds since 1970) and
  // its removal from the archive (12102 for a read-only entry unless `overwriteReadOnly`).
  // "Not found" is 2 throughout.
  cResult<std::unique_ptr<cReadStream>> OpenEntry(const QString &destinationPath);
  cResult<std::int64_t> EntryTime(const QString &destinationPath) const;
  std::uint32_t RemoveEntry(const QString &destinationPath, bool overwriteReadOnly);
  // Adds or replaces one entry from a local file with the profile's compression and
  // encryption, written at once; 0 or the code (the archive is as before on a failure).
  std::uint32_t PutEntry(const QString &localSource, const QString &destinationPath);

  // Testing and the disk service: the split and merge host of the run (null: the system's).
  void SetSplitMergeHost(cSplitMergeHost *host) { m_splitHost = host; }

 private:
  struct cPhaseCounts;
  QString InstanceTempDir();
  QString EntryOfSource(const QString &sourcePath) const;
  QString EntryOfDestination(const QString &destinationPath) const;
  bool OpenArchive(bool create);
  // Lets window messages run; true when the run is to stop (Cancel, or Interrupt, which then
  // becomes a stop of the run).
  bool StopRequested();
  cError CommitWithProgress(std::vector<cZipLeftOut> &leftOut);
  const cZipEntry *EntryAt(const QString &destinationPath) const;
  cZipCommitHooks BaseHooks();
  cZipAddSettings AddSettings() const;
  bool Drop(std::vector<cZipTaskItem> &items, const std::vector<int> &positions, const char *itemKey,
            const char *summaryKey, std::int32_t extraArg = -1);
  bool CountCheck(const char *key, int processed, int expected);
  void BuildTaskLists();
  bool EnsurePassword();
  void DeletePhase();
  void ExtractPhase();
  void AddPhase();
  void RemoveEmptyArchive();
  void Verify();
  void Tidy();

  cRun &m_run;
  QString m_workDir;
  QString m_sourceRoot;
  QByteArray m_password;
  std::unique_ptr<cZipArchive> m_archive;
  std::unique_ptr<cZipLister> m_lister;
  std::vector<cZipTaskItem> m_deleteList, m_extractList, m_addList;
  cSplitMergeHost *m_splitHost = nullptr;
  bool m_archiveExisted = false;
  bool m_removedEmpty = false;
  bool m_mergeFailed = false;  // the merge before this run did not end, and the run went on
};

}  // namespace pelmar
