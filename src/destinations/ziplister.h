// The search's view of a Zip archive: the archive read as if it were the destination
// directory. Destination directories are the variation directory + the entry directories.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "destinations/zipdirectories.h"
#include "destinations/ziparchive.h"
#include "platform/dirlister.h"

namespace pelmar {

class cZipLister {
 public:
  // `entries` as the archive listed them; `variationDir` relative, beginning and ending with
  // '/'. With eTimeBase::Utc the entries' MS-DOS times (local times) are handed over as UTC,
  // with Local as they are.
  cZipLister(const std::vector<cZipEntry> &entries, const QString &variationDir, eTimeBase timeBase);

  // 0 when every entry may be handed to the search; otherwise 13 (invalid data) with `badName`
  // set to the first entry whose name could climb out of the tree, holds control characters
  // or repeats an earlier name. The run stops on such an archive rather than guess.
  std::uint32_t Validate(QString &badName) const;

  // Remembers the source root the archive mirrors (entry names are relative to it).
  void Prepare(const QString &sourceRoot) { m_sourceRoot = sourceRoot; }
  const QString &SourceRoot() const { return m_sourceRoot; }

  // Lists one destination directory: 0, or 3 when the archive holds no such directory.
  std::uint32_t List(const QString &destRel, cDirListing &out);

  const cZipDirectories &Directories() const { return m_dirs; }

 private:
  struct cFile {
    QString name;
    cListedInfo info;
  };
  QString m_variationDir;
  cZipDirectories m_dirs;
  QHash<QString, std::vector<cFile>> m_files;   // by destination directory
  QHash<QString, QStringList> m_subdirs;         // by destination directory
  QString m_badName;
  QString m_sourceRoot;
};

}  // namespace pelmar
