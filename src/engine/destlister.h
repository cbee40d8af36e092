// The destination side of a directory pair is read through a lister: the destination
// directory on disk here, the archive's or the server's directory lists for the Zip and FTP
// destinations. The search does not know which one it talks to.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/dirlister.h"

namespace pelmar {

class cDestinationLister {
 public:
  virtual ~cDestinationLister() = default;
  // Called once by the search before the first directory, with the source root the
  // destination mirrors (source drive + common root + separator).
  virtual void Prepare(const QString &sourceRoot) { (void)sourceRoot; }
  // Lists the destination directory `destRel` (relative, starting and ending with the
  // separator) into `out`: files with their state (write times in the run's time base) and
  // the names of the subdirectories. Returns 0, 2 or 3 when the directory does not exist, or
  // the error code of a failure; `out` is empty unless 0 is returned.
  virtual std::uint32_t List(const QString &destRel, cDirListing &out) = 0;
  // True when List may run on another thread while the search lists the source.
  virtual bool ListsInParallel() const { return false; }
};

// The destination directory on a drive.
class cDirectoryLister final : public cDestinationLister {
 public:
  cDirectoryLister(QString drive, eTimeBase timeBase) : m_drive(std::move(drive)), m_timeBase(timeBase) {}
  std::uint32_t List(const QString &destRel, cDirListing &out) override;
  bool ListsInParallel() const override { return true; }

 private:
  QString m_drive;
  eTimeBase m_timeBase;
};

}  // namespace pelmar
