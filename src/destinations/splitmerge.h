// Splitting an archive file into parts on a set of removable disks, and merging the parts back.
// The archive is treated as a plain file: part n is the n-th byte range of it, written as
// D + "." + n on the disk in the drive (a disk with room left may hold several parts in a row),
// and an empty D + ".end" beside the last part marks the end of the set. Joining the parts in
// order gives the archive again.
//
// Everything that reaches a person, the log, the drive or the disk service goes through
// cSplitMergeHost, so that the run can connect it to its log, questions and eject, and tests to
// file systems they make themselves.
//
// Safer than a plain "erase the disk": a disk is only ever erased when it is a removable mount
// that holds none of the data of the job (source, destination, profile, home directory, "/"),
// and then only inside the part directory; on any other disk only old parts of this very name
// are replaced. Every part is flushed to its disk and its size checked before the split counts
// as complete, so the caller may delete the archive only after that. A merge is written to a
// temporary file beside the archive and replaces the archive only after the merged file has
// been checked (it opens and lists as an archive).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

struct cSplitMergeSettings {
  QString Drive;          // the disk drive (a mount point)
  QString DiskPath;       // D: the drive + the archive name
  bool SplitWarn = true;  // ask before erasing a disk that is not empty
  bool SplitEject = false;
  bool SplitNotLast = false;
  bool MergeEject = false;
  bool MergeNotLast = false;
  bool Problem3Message = true;  // ask for the next disk; without it a run needing one stops
  int Retry = 0;                // automatic retries of a failed file operation
};

class cSplitMergeHost {
 public:
  virtual ~cSplitMergeHost() = default;
  // Writes a log entry under `key` with its arguments.
  virtual void Log(const QString &key, const QStringList &args) = 0;
  // Asks the question `key` (its arguments as for the log); returns the answer (6 Yes, 7 No,
  // 2 Cancel, 1 OK).
  virtual int Ask(const QString &key, const QStringList &args) = 0;
  // The disk request dialog for disk `n` in `drive` (`estimate` below 1: none); false on Cancel.
  virtual bool InsertDisk(int n, int estimate, const QString &drive) = 0;
  // The sound of the "Others" reports.
  virtual void Sound() = 0;
  virtual void Eject(const QString &drive) = 0;
  // Free bytes on `drive`; negative when the drive holds no readable disk.
  virtual std::int64_t FreeSpace(const QString &drive) = 0;
  // Whether `directory` lies on a removable disk that holds none of the job's data, so that it
  // may be erased.
  virtual bool MayErase(const QString &directory) = 0;
  // Whether `directory` lies on a file system that holds the job's data; a split never writes
  // its parts there.
  virtual bool HoldsJobData(const QString &directory) = 0;
  // 0 when `path` opens and lists as an archive, else the error code.
  virtual std::uint32_t CheckArchive(const QString &path) = 0;
  virtual void Progress(std::int64_t position, std::int64_t maximum) { (void)position, (void)maximum; }
  virtual void ProcessMessages() {}
  // The run's state.
  virtual bool Cancelled() = 0;
  virtual void Cancel() = 0;
  virtual void AddErrors(int count) = 0;
  virtual void CountAutoRetry() {}
};

// The disk path D for a drive and an archive name: the drive, a separator unless the drive
// ends with one, and the name.
QString SplitDiskPath(const QString &drive, const QString &archiveName);
// The directory part of a disk path, with its trailing separator.
QString SplitDiskDirectory(const QString &diskPath);
// D + "." + n, and D + ".end".
QString SplitPartName(const QString &diskPath, int n);
QString SplitEndMarker(const QString &diskPath);

// The estimated number of disks for an archive of `archiveSize` bytes when the first disk has
// `firstFree` bytes: ceil(size / free), 0 (none) for an empty archive or a disk without space,
// at most INT32_MAX.
int EstimateDiskCount(std::int64_t archiveSize, std::int64_t firstFree);

// Whether a disk with `freeSpace` bytes is large enough for a part of an archive of
// `archiveSize` bytes with the estimate `estimate`.
bool SplitDiskLargeEnough(std::int64_t freeSpace, std::int64_t archiveSize, int estimate);
// The percentage shown by SPLITLITTLESPACE.
int SplitSpacePercentage(std::int64_t freeSpace, std::int64_t archiveSize);

// Splits `archive` into parts; returns true when it ended without a stop. `partsWritten`
// receives the number of parts.
bool SplitArchiveToDisks(const QString &archive, const cSplitMergeSettings &settings, cSplitMergeHost &host,
                         int *partsWritten = nullptr);

// Merges the parts into `archive`; returns true when it ended without a stop.
bool MergeArchiveFromDisks(const cSplitMergeSettings &settings, const QString &archive, cSplitMergeHost &host,
                           int *partsRead = nullptr);

}  // namespace pelmar
