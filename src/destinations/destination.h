// cDestination: the destination side of a run. Every kind of destination (a directory, stored
// compressed or encrypted files, a Zip archive, an FTP server) is one implementation; the
// search lists through it, and the run copies, deletes, makes and removes directories, sets
// stamps and properties, verifies and reads back through it. The run asks the features below
// instead of asking which kind it talks to.
//
// Life: the run's destination step creates one destination per run from the profile's
// settings (engine/run/rundestination.h) and the run holds it (cRun::Destination) until its end,
// where it is committed when the run went through and abandoned when it was cancelled. On the
// way the run calls the stages below (preparation, before the search, the processing of a kind
// that carries out the run itself, after the run) at fixed points for every kind, so its steps
// never ask which kind they have.
//
// Paths are cRelPath values relative to the destination's root (the destination drive for a
// directory, the archive's root, the server's start directory). Results are 0 or a 32-bit error
// code (platform/errorcodes.h, platform/fileopcodes.h); "not found" is 2 (no such file) or 3
// (no such directory) throughout. No file or directory operation logs, counts or asks anything:
// the run writes the log entries with Display(), counts its counters and asks the user, so every
// kind reports alike. Only the stages of the run log and ask, through the run a kind was made for. The operations are called from the run's thread, except List where
// Features().ListsInParallel allows another thread while the run lists the source.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "destinations/transfer.h"
#include "platform/dirlister.h"
#include "platform/filestamps.h"
#include "platform/relpath.h"
#include "platform/result.h"

namespace pelmar {

// What a destination can hold and do.
struct cDestinationFeatures {
  // SetStamps and ReadStamps work, and Put can carry the giving file's stamps.
  bool SetsStamps = false;
  // A directory exists without files in it: MakeDirectory, RemoveEmptyDirectory and
  // HasDirectory mean something (an archive or a store of files has only files' paths).
  bool HoldsEmptyDirectories = false;
  // Symbolic links are stored as links; without it the run sends what a link points to.
  bool HoldsLinks = false;
  // Attributes, permissions and owners are stored (SetAttributes, TransferProperties).
  bool CarriesProperties = false;
  // Nothing is final before Commit (an archive written at the end of the run).
  bool NeedsCommit = false;
  // List may run on another thread while the search lists the source.
  bool ListsInParallel = false;
  // The destination lies on a drive of this computer (a mount point, the destination drive):
  // the drive's name, volume label, readiness, ejecting and volume identity apply to it, and it
  // may share a volume with the source.
  bool OnLocalDrive = false;
  // Every file and directory is a path of this computer's file system (the destination drive
  // joined with its relative path): the path-length limit and the identical and overlapping
  // path checks apply to them.
  bool LocalPaths = false;
  // Names outside the ANSI code page can be stored.
  bool UnicodeNames = false;
  // The destination is one archive file (the archive name in the destination directory).
  bool OneArchiveFile = false;
  // The kind carries out the run's decisions itself in ProcessRun (an archive rewritten once
  // with its task lists in a fixed order); without it the run's copy loop calls the file
  // operations one by one.
  bool ProcessesRun = false;
};

class cDirectoryTree;

class cDestination {
 public:
  virtual ~cDestination() = default;

  virtual const cDestinationFeatures &Features() const = 0;

  // The text of `rel` in log entries and windows: the full path on disk for a directory, the
  // archive's name with the path inside, the server's address with the path. Never a password.
  virtual QString Display(const cRelPath &rel) const = 0;

  // ---- Listing (the search) ----

  // Called once by the search before the first directory, with the source root the
  // destination mirrors (source drive + common root + separator).
  virtual void Prepare(const QString &sourceRoot) { (void)sourceRoot; }
  // Lists the directory `directory` into `out` (cleared first): its files with their state
  // (sizes as the run compares them; write times in the run's time base, given when the
  // destination is made) and the names of its subdirectories. Returns 0; 2 or 3 when the
  // directory does not exist; or the failure's code. `out` is empty unless 0 is returned.
  virtual std::uint32_t List(const cRelPath &directory, cDirListing &out) = 0;
  // True when `directory` exists (HoldsEmptyDirectories; otherwise true when any file lies
  // below it).
  virtual bool HasDirectory(const cRelPath &directory) = 0;

  // ---- Files ----

  // Puts the local file `localSource` at `target`, replacing an existing file there. The
  // destination opens the source itself, so that it can move the bytes the cheapest way, take
  // its permission bits and stamps, and refuse a source that changes while it is read (32).
  // `expectedSize` is the size the search saw. With options.Safe no partial or half-replaced
  // file ever carries the target's name, also when the process is killed; with context.Recycle
  // a replaced target goes to the trash first. Returns 0 and fills `result`, 1235 when the
  // context stopped it, 16387 when the target's directory does not exist (safe), or the
  // failure's code; on a failure nothing new stays behind and an existing target is as before.
  virtual std::uint32_t Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                            const cTransferOptions &options, cTransferContext &context,
                            cTransferResult &result) = 0;
  // Copies the destination's file `source` to the local file `localTarget` by the same rules
  // as Put (safety, trash, stop, result). It serves the copies back to the source side, and,
  // with options.Safe false, the retrieval of a plain copy into a temporary file. Returns 0, 2
  // or 3 when `source` does not exist, or the failure's code.
  virtual std::uint32_t Retrieve(const cRelPath &source, const QString &localTarget,
                                 const cTransferOptions &options, cTransferContext &context,
                                 cTransferResult &result) = 0;
  // Opens the destination's file `file` for reading its content as the source had it (a
  // destination that stores files transformed gives them back plain). Fails with 2 or 3 when
  // it does not exist, or the failure's code.
  virtual cResult<std::unique_ptr<cReadStream>> OpenForReading(const cRelPath &file) = 0;
  // Removes the file `file`. A file with the read-only attribute (`attributes`, as listed) is
  // removed only when `overwriteReadOnly` (its attribute is cleared first), else 12102 without
  // trying. With context.Recycle it goes to the trash where the destination has one. Returns
  // 0, 2 when it does not exist, 12101 when it still exists after the trash, or the code.
  virtual std::uint32_t Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                               cTransferContext &context) = 0;
  // Renames `from` to `to` in one step; never replaces: 183 when `to` exists, 2 or 3 when
  // `from` does not.
  virtual std::uint32_t Rename(const cRelPath &from, const cRelPath &to) = 0;

  // ---- Directories ----

  // Makes the one directory `directory` (its parent exists). 0, 183 when it exists already, 3
  // when its parent does not, or the code.
  virtual std::uint32_t MakeDirectory(const cRelPath &directory) = 0;
  // Removes `directory` when it is empty (a hidden entry makes it non-empty). A read-only
  // directory is removed only when `overwriteReadOnly` (else 5). Returns 0, 2 or 3 when it is
  // not an existing directory, 145 when it is not empty, or the code.
  virtual std::uint32_t RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) = 0;

  // ---- Stamps and properties ----

  // The stamps of a file or directory (SetsStamps); 2 or 3 when it does not exist, 50 when the
  // destination keeps none.
  virtual cResult<cFileStamps> ReadStamps(const cRelPath &rel) = 0;
  // Sets the last-access and last-write times of a file or directory (a 0 leaves that time
  // as it is); 2 or 3, 50 without SetsStamps, or the code.
  virtual std::uint32_t SetStamps(const cRelPath &rel, const cFileStamps &stamps) = 0;
  // Sets the attributes (platform/fileattributes.h) of a file or directory; 0 without
  // CarriesProperties (there is nothing to keep them).
  virtual std::uint32_t SetAttributes(const cRelPath &rel, std::uint32_t attributes) = 0;
  // Copies permissions and/or owner between `rel` and the local file or directory `local`:
  // to the destination when `toDestination`, else from it. 0 without CarriesProperties.
  virtual std::uint32_t TransferProperties(const cRelPath &rel, const QString &local, bool toDestination,
                                           bool permissions, bool owner) = 0;

  // ---- Stages of the run ----
  // The run calls each stage at its point for every kind; the defaults do nothing. A kind made
  // for a run (engine/destinations/) logs, asks and counts there through that run, and stops it
  // (cRun::CancelRun) when it cannot go on, so the stages return nothing.

  // After the checks of the destination's path (the expanded values and the overlap check):
  // an archive's work directory and password, a server's login and stamps list.
  virtual void PrepareRun() {}
  // Before the snapshot and the search: an archive merged back from removable disks.
  virtual void BeforeSearch() {}
  // At the start of the search step: opens what List reads. False when it cannot (the run has
  // stopped then and the search does not begin).
  virtual bool OpenForSearch() { return true; }
  // The wake-up before the processing, for what is not a local drive (a server reconnects);
  // the run wakes local drives itself.
  virtual void WakeUp() {}
  // Carries out the run's decisions (Features().ProcessesRun); never called otherwise.
  virtual void ProcessRun() {}
  // After the processing and the snapshot, when the run was not cancelled: an archive split to
  // removable disks.
  virtual void AfterRun() {}

  // ---- Copies written ahead ----

  // The local tree whose new files may be written on worker threads without a name and named
  // later on the run's thread (cDirectoryTree::PreparePut / PutPrepared); null where the kind
  // writes each file in one step.
  virtual cDirectoryTree *TwoStepPuts() { return nullptr; }

  // ---- Space and the end of the run ----

  // The bytes the destination can still take; -1 when it cannot tell.
  virtual std::int64_t FreeSpace() = 0;
  // Makes the run's changes final (NeedsCommit) and ends the destination's part of the run (a
  // server writes back its stamps list, gives its lock back and logs out); 0 or the code. Called
  // once at the end of a run that was not cancelled; nothing may be called afterwards.
  virtual std::uint32_t Commit(cTransferContext &context) { (void)context; return 0; }
  // Drops what Commit would have made final and ends the destination's part of the run (a
  // server gives its lock back and logs out); the end of a cancelled run or of one that failed
  // unexpectedly. Never fails.
  virtual void Abandon() {}
};

}  // namespace pelmar
