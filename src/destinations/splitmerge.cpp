#include "destinations/splitmerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "platform/filecopy.h"
#include "platform/fsidentity.h"
#include "platform/safefile.h"

namespace pelmar {

namespace {

constexpr std::int64_t kBlock = 131072;
constexpr int kYes = 6;
constexpr int kCancel = 2;

QString Num(std::int64_t n) { return QString::number(n); }

// The retry rule of a failed file operation: true when the caller repeats it.
bool RetryOrStop(cSplitMergeHost &host, const QString &key, const QString &path, std::uint32_t code, int &budget,
                 int retry) {
  host.Log(key, {path, Num(code)});
  if (budget != 0) {
    host.Log(QStringLiteral("AUTORETRY"), {Num(retry - budget + 1), Num(retry)});
    host.CountAutoRetry();
    --budget;
    return true;
  }
  host.AddErrors(1);
  if (host.Ask(key, {path, Num(code)}) == kYes) {
    host.AddErrors(-1);
    host.Log(QStringLiteral("MANUALRETRY"), {});
    budget = retry;
    return true;
  }
  host.Cancel();
  return false;
}

// A part this split has written and flushed: its name and what it looked like then.
struct cWrittenPart {
  QString path;
  cFileHandle::cVersion version;
};

// Whether `item` is one of this split's own parts, unchanged since it was written: the same
// disk may be offered again for the next part, and its earlier parts must survive that.
bool IsOwnPart(const QFileInfo &item, const std::vector<cWrittenPart> &written) {
  if (!item.isFile() || item.isSymLink()) return false;
  const QString path = QDir::cleanPath(item.absoluteFilePath());
  for (const cWrittenPart &w : written) {
    if (w.path != path) continue;
    cFileHandle::cStatus status;
    return cFileHandle::OpenForReading(path, &status).ok() && status.version == w.version;
  }
  return false;
}

// Removes `entry` (a link itself, never what it points to) without leaving the disk's file
// system `disk`: another file system mounted on a folder below is none of the split's business,
// and it stays with the folders above it.
void EraseEntry(const QFileInfo &entry, const QString &disk) {
  const QString path = entry.absoluteFilePath();
  if (!entry.isDir() || entry.isSymLink()) {
    QFile::remove(path);
    return;
  }
  if (FileSystemIdentity(path) != disk) return;
  const QFileInfoList below =
      QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo &inner : below) EraseEntry(inner, disk);
  QDir().rmdir(path);
}

// Removes `items`, the entries of the disk's directory `directory`.
void EraseItems(const QString &directory, const QFileInfoList &items) {
  const QString disk = FileSystemIdentity(directory);
  for (const QFileInfo &item : items) EraseEntry(item, disk);
}

struct cClearResult {
  bool usable = false;
  bool erased = false;
};

// The content check of a disk before a part is written to it. This split's own earlier parts
// do not count as content and are never removed.
cClearResult ClearSplitDisk(const cSplitMergeSettings &s, const std::vector<cWrittenPart> &written,
                            cSplitMergeHost &host) {
  const QString directory = SplitDiskDirectory(s.DiskPath);
  const QFileInfoList all =
      QDir(directory).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  QFileInfoList items;
  for (const QFileInfo &item : all) {
    if (!IsOwnPart(item, written)) items.append(item);
  }
  if (items.isEmpty()) return {true, false};
  if (!host.MayErase(directory)) {
    // Not an erasable disk: only parts of this very set name are replaced, the rest stays. A
    // link of such a name goes too (the link, not what it points to): the part written in its
    // place would otherwise be written through it into some other file.
    const QString base = QFileInfo(s.DiskPath).fileName();
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(base) + QStringLiteral("\\.([0-9]+|end)$"));
    bool removed = false;
    for (const QFileInfo &item : items) {
      if ((item.isSymLink() || item.isFile()) && own.match(item.fileName()).hasMatch())
        removed = QFile::remove(item.absoluteFilePath()) || removed;
    }
    return {true, removed};
  }
  if (s.SplitWarn) {
    host.Log(QStringLiteral("SPLITERASE"), {directory});
    const int answer = host.Ask(QStringLiteral("SPLITERASE"), {directory});
    if (answer == kCancel) host.Cancel();
    if (answer != kYes) return {false, false};
  }
  EraseItems(directory, items);
  return {true, true};
}

// Sends the request for disk n: log, eject, sound and the dialog (or a stop without one).
void RequestDisk(int n, int estimate, bool eject, const cSplitMergeSettings &s, cSplitMergeHost &host) {
  host.Log(QStringLiteral("SPLITNEXTDISK"), {Num(n)});
  if (eject) host.Eject(s.Drive);
  host.Sound();
  if (s.Problem3Message) {
    if (!host.InsertDisk(n, estimate, s.Drive)) host.Cancel();
  } else {
    host.Cancel();
  }
  host.ProcessMessages();
}

std::int64_t RequestSplitDisk(int n, int estimate, std::int64_t archiveSize, const cSplitMergeSettings &s,
                              const std::vector<cWrittenPart> &written, cSplitMergeHost &host) {
  bool examine = n == 1;
  std::int64_t free = -1;
  for (;;) {
    if (examine && !host.Cancelled()) {
      bool accepted = false;
      free = host.FreeSpace(s.Drive);
      if (free >= 0 && host.HoldsJobData(SplitDiskDirectory(s.DiskPath))) {
        // Never a disk that holds the job's own data: its content could be erased.
        host.Log(QStringLiteral("SPLITCANNOTWRITE"), {s.DiskPath, Num(win::kAccessDenied)});
        free = -1;
      } else if (free >= 0) {
        const cClearResult clear = ClearSplitDisk(s, written, host);
        if (clear.usable) {
          if (clear.erased) free = host.FreeSpace(s.Drive);
          if (free >= 0) {
            if (SplitDiskLargeEnough(free, archiveSize, estimate)) {
              accepted = true;
            } else {
              const int answer =
                  host.Ask(QStringLiteral("SPLITLITTLESPACE"), {Num(SplitSpacePercentage(free, archiveSize))});
              if (answer == kYes) accepted = true;
              else if (answer == kCancel) host.Cancel();
            }
          }
        }
      }
      if (accepted) return free;
    }
    if (host.Cancelled()) return free;
    const int shown = estimate >= 1 ? std::max(estimate, n) : estimate;
    RequestDisk(n, shown, s.SplitEject, s, host);
    examine = true;
  }
}

void RequestMergeDisk(int n, const cSplitMergeSettings &s, cSplitMergeHost &host) {
  bool examine = n == 1;
  for (;;) {
    if (examine && !host.Cancelled() && host.FreeSpace(s.Drive) >= 0) return;
    if (host.Cancelled()) return;
    RequestDisk(n, 0, s.MergeEject, s, host);
    examine = true;
  }
}

}  // namespace

QString SplitDiskPath(const QString &drive, const QString &archiveName) {
  return drive.endsWith(QChar(kDirSep)) || drive.isEmpty() ? drive + archiveName : drive + QChar(kDirSep) + archiveName;
}

QString SplitDiskDirectory(const QString &diskPath) { return DirectoryPartOf(diskPath); }
QString SplitPartName(const QString &diskPath, int n) { return diskPath + u'.' + QString::number(n); }
QString SplitEndMarker(const QString &diskPath) { return diskPath + QStringLiteral(".end"); }

int EstimateDiskCount(std::int64_t archiveSize, std::int64_t firstFree) {
  if (archiveSize <= 0 || firstFree <= 0) return 0;
  const std::int64_t disks = archiveSize / firstFree + (archiveSize % firstFree ? 1 : 0);
  return int(std::min<std::int64_t>(disks, std::numeric_limits<int>::max()));
}

bool SplitDiskLargeEnough(std::int64_t freeSpace, std::int64_t archiveSize, int estimate) {
  const double f = double(freeSpace);
  const double size = double(archiveSize);
  return estimate > 1 ? f >= size / estimate / 5 : f >= size / 10;
}

int SplitSpacePercentage(std::int64_t freeSpace, std::int64_t archiveSize) {
  if (archiveSize <= 0) return 100;
  const double p = std::trunc(double(freeSpace) * 100 / double(archiveSize) + 0.5) + 1;
  return int(std::clamp(p, 0.0, 1.0e9));
}

bool SplitArchiveToDisks(const QString &archive, const cSplitMergeSettings &s, cSplitMergeHost &host, int *partsWritten) {
  host.Log(QStringLiteral("SPLITSTART"), {archive, s.DiskPath});
  std::vector<char> buffer(kBlock);
  int budget = s.Retry;
  std::int64_t size = -1;
  for (;;) {
    const QFileInfo info(archive);
    if (info.isFile()) {
      size = info.size();
      break;
    }
    if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), archive, win::kFileNotFound, budget, s.Retry)) break;
  }
  const QString directory = SplitDiskDirectory(s.DiskPath);
  int n = 0;
  if (size >= 0) {
    const std::int64_t progressMax = size / 1024 / 10;
    host.Progress(0, progressMax);
    std::vector<cWrittenPart> written;
    const std::int64_t firstFree = RequestSplitDisk(1, 0, size, s, written, host);
    const int estimate = EstimateDiskCount(size, firstFree);
    cFileHandle in;
    budget = s.Retry;
    while (!host.Cancelled()) {
      auto opened = cFileHandle::OpenForReading(archive);
      if (opened) {
        in = std::move(*opened);
        break;
      }
      if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), archive, opened.error().code, budget, s.Retry)) break;
    }
    std::int64_t totalRead = 0, totalWritten = 0;
    std::int64_t lastRead = 0, lastWrite = 0, carry = 0;
    bool complete = false;
    while (!host.Cancelled()) {
      ++n;
      const QString partName = SplitPartName(s.DiskPath, n);
      std::int64_t partWritten = 0;
      if (n > 1) {
        RequestSplitDisk(n, estimate, size, s, written, host);
        if (host.Cancelled()) break;
      }
      QDir().mkpath(directory);
      cFileHandle part;
      budget = s.Retry;
      while (!host.Cancelled()) {
        auto created = cFileHandle::CreateForWriting(partName, 0644);
        if (created) {
          part = std::move(*created);
          break;
        }
        if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTWRITE"), s.DiskPath, created.error().code, budget, s.Retry)) break;
      }
      // Writes a block; a full disk leaves the rest of the block as the carry for the next one.
      auto writeBlock = [&](const char *data, std::int64_t length) {
        budget = s.Retry;
        while (!host.Cancelled()) {
          auto written = part.WriteAll(data, length);
          if (written.ok() && *written == length) {
            lastWrite = length;
            partWritten += length;
            totalWritten += length;
            host.Progress(totalWritten / 1024 / 10, progressMax);
            return;
          }
          const std::uint32_t code = written.ok() ? win::kDiskFull : written.error().code;
          lastWrite = written.ok() ? *written : -1;
          // What reached the file counts as written, whatever the failure.
          const std::int64_t onDisk = std::clamp<std::int64_t>(part.Version().size - partWritten, 0, length);
          partWritten += onDisk;
          totalWritten += onDisk;
          data += onDisk;
          length -= onDisk;
          if (length == 0) return;
          if (code == win::kDiskFull) {
            carry = length;
            return;
          }
          if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTWRITE"), s.DiskPath, code, budget, s.Retry)) return;
        }
      };
      if (!host.Cancelled() && carry > 0) {
        if (lastRead - carry < 0 || lastRead - carry > kBlock || lastRead > kBlock) {
          const QStringList args = {Num(lastRead), Num(lastWrite), Num(carry)};
          host.Log(QStringLiteral("SPLITBUFFERERROR"), args);
          host.Ask(QStringLiteral("SPLITBUFFERERROR"), args);
          host.AddErrors(1);
          host.Cancel();
        } else {
          const std::int64_t pending = carry;
          carry = 0;
          writeBlock(buffer.data() + lastRead - pending, pending);
        }
      }
      while (totalRead < size && carry == 0 && !host.Cancelled()) {
        budget = s.Retry;
        for (;;) {
          auto got = in.Read(buffer.data(), kBlock);
          if (got) {
            lastRead = *got;
            break;
          }
          if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), archive, got.error().code, budget, s.Retry)) {
            lastRead = 0;
            break;
          }
        }
        if (host.Cancelled()) break;
        if (lastRead == 0) {  // the archive became shorter while being split
          host.Log(QStringLiteral("SPLITCANNOTREAD"), {archive, Num(win::kHandleEof)});
          host.AddErrors(1);
          host.Cancel();
          break;
        }
        totalRead += lastRead;
        writeBlock(buffer.data(), lastRead);
      }
      // A disk that took no byte of the part would only get empty parts, one after the other.
      if (!host.Cancelled() && carry > 0 && partWritten == 0) {
        host.Log(QStringLiteral("SPLITCANNOTWRITE"), {s.DiskPath, Num(win::kDiskFull)});
        host.AddErrors(1);
        host.Cancel();
      }
      // The part must be on its disk, whole, before the split can count as done.
      cFileHandle::cVersion partVersion;
      if (!host.Cancelled()) {
        cError flushed = part.Flush();
        if (!flushed && part.Version().size != partWritten) flushed = cError::failed(win::kWriteFault, partName);
        if (flushed) {
          host.Log(QStringLiteral("SPLITCANNOTWRITE"), {s.DiskPath, Num(flushed.code)});
          host.AddErrors(1);
          host.Cancel();
        }
        partVersion = part.Version();
      }
      if (cError closed = part.Close(); closed && !host.Cancelled()) {
        host.Log(QStringLiteral("SPLITCANNOTWRITE"), {s.DiskPath, Num(closed.code)});
        host.AddErrors(1);
        host.Cancel();
      }
      if (host.Cancelled()) {
        if (QFileInfo(partName).isFile() && QFile::remove(partName)) host.Log(QStringLiteral("SPLITCLEANUP"), {partName});
        break;
      }
      written.push_back({QDir::cleanPath(QFileInfo(partName).absoluteFilePath()), partVersion});
      if (totalWritten >= size) {
        complete = true;
        break;
      }
    }
    in.Close();
    if (complete && !host.Cancelled()) {
      host.Progress(progressMax, progressMax);
      // Without its marker a merge never ends, so the set is not complete until the marker is
      // on the disk.
      const QString markerName = SplitEndMarker(s.DiskPath);
      cError failed;
      auto marker = cFileHandle::CreateForWriting(markerName, 0644);
      if (!marker) {
        failed = marker.error();
      } else {
        failed = marker->Flush();
        if (cError closed = marker->Close(); !failed) failed = closed;
      }
      if (failed) {
        host.Log(QStringLiteral("SPLITCANNOTWRITE"), {s.DiskPath, Num(failed.code)});
        host.AddErrors(1);
        host.Cancel();
        if (QFileInfo(markerName).isFile() && QFile::remove(markerName)) host.Log(QStringLiteral("SPLITCLEANUP"), {markerName});
      }
    }
  }
  if (s.SplitEject && !s.SplitNotLast && size >= 0) host.Eject(s.Drive);
  if (partsWritten) *partsWritten = n;
  if (!host.Cancelled()) host.Log(QStringLiteral("SPLITEND"), {Num(n)});
  return !host.Cancelled();
}

bool MergeArchiveFromDisks(const cSplitMergeSettings &s, const QString &archive, cSplitMergeHost &host, int *partsRead) {
  host.Log(QStringLiteral("MERGESTART"), {archive, s.DiskPath});
  const QString archiveDir = DirectoryPartOf(archive);
  if (QFileInfo(archive).isFile()) {
    host.Log(QStringLiteral("MERGEOVERWRITE"), {archive});
    if (host.Ask(QStringLiteral("MERGEOVERWRITE"), {archive}) == kCancel) host.Cancel();
    // The existing archive stays until the merged one has been checked.
  } else {
    QDir().mkpath(archiveDir);
  }
  bool created = false;
  int n = 0;
  if (!host.Cancelled()) {
    std::vector<char> buffer(kBlock);
    int budget = s.Retry;
    QString tempPath;
    cFileHandle out;
    while (!host.Cancelled()) {
      auto made = cFileHandle::CreateUniqueTemp(archiveDir, QStringLiteral(".pelmar-merge-"), 0644, tempPath);
      if (made) {
        out = std::move(*made);
        created = true;
        break;
      }
      if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTWRITE"), archive, made.error().code, budget, s.Retry)) break;
    }
    bool complete = false;
    while (created && !host.Cancelled()) {
      ++n;
      const QString partName = SplitPartName(s.DiskPath, n);
      // A disk with room takes the next part too: a part already on the disk in the drive is
      // read without asking for another one.
      if (n == 1 || !QFileInfo(partName).isFile()) RequestMergeDisk(n, s, host);
      if (host.Cancelled()) break;
      std::int64_t partSize = -1;
      budget = s.Retry;
      while (!host.Cancelled()) {
        const QFileInfo info(partName);
        if (info.isFile()) {
          partSize = info.size();
          break;
        }
        if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), partName, win::kFileNotFound, budget, s.Retry)) break;
      }
      cFileHandle in;
      budget = s.Retry;
      while (!host.Cancelled()) {
        auto opened = cFileHandle::OpenForReading(partName);
        if (opened) {
          in = std::move(*opened);
          break;
        }
        if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), partName, opened.error().code, budget, s.Retry)) break;
      }
      std::int64_t partRead = 0;
      while (partRead < partSize && !host.Cancelled()) {
        budget = s.Retry;
        std::int64_t got = -1;
        while (!host.Cancelled()) {
          auto r = in.Read(buffer.data(), kBlock);
          std::uint32_t code = r ? 0 : r.error().code;
          if (r && *r == 0) code = win::kHandleEof;  // the part is shorter than it said
          if (code == 0) {
            got = *r;
            break;
          }
          if (!RetryOrStop(host, QStringLiteral("SPLITCANNOTREAD"), partName, code, budget, s.Retry)) break;
        }
        if (got <= 0) break;
        partRead += got;
        budget = s.Retry;
        while (!host.Cancelled()) {
          auto w = out.WriteAll(buffer.data(), got);
          if (w && *w == got) break;
          // Nothing partial may stay behind: the merge is repeated from a clean state only by
          // the user, so a failed write ends it.
          const std::uint32_t code = w ? win::kDiskFull : w.error().code;
          host.Log(QStringLiteral("SPLITCANNOTWRITE"), {archive, Num(code)});
          host.AddErrors(1);
          host.Cancel();
        }
        host.ProcessMessages();
      }
      in.Close();
      if (host.Cancelled()) break;
      if (QFileInfo(SplitEndMarker(s.DiskPath)).isFile() && !QFileInfo(SplitPartName(s.DiskPath, n + 1)).isFile()) {
        complete = true;
        break;
      }
    }
    if (created) {
      cError flushed = out.Flush();
      if (cError closed = out.Close(); !flushed) flushed = closed;
      if (!host.Cancelled() && complete) {
        std::uint32_t code = flushed.code;
        if (code == 0) code = host.CheckArchive(tempPath);
        // An archive someone made private stays private when the merged one replaces it.
        if (code == 0) KeepPermissionsOf(archive, tempPath);
        if (code == 0) code = RenameReplacing(tempPath, archive).code;
        if (code != 0) {
          host.Log(QStringLiteral("SPLITCANNOTREAD"), {archive, Num(code)});
          host.AddErrors(1);
          host.Cancel();
        }
      }
      if (QFileInfo::exists(tempPath) && QFile::remove(tempPath)) host.Log(QStringLiteral("MERGECLEANUP"), {tempPath});
    }
  }
  if (created && s.MergeEject && !s.MergeNotLast) host.Eject(s.Drive);
  if (partsRead) *partsRead = n;
  if (!host.Cancelled()) host.Log(QStringLiteral("MERGEEND"), {Num(n)});
  return !host.Cancelled();
}

}  // namespace pelmar
