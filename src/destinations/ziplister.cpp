/*
 * Indexes an archive's entries once by destination directory, keeping files and subdirectory names
 * apart, so List answers each directory from hash lookups. Entries with unsafe or repeated names
 * are left out of the index, and the first of them is kept for Validate.
 */
#include "destinations/ziplister.h"

#include "destinations/zipnames.h"
#include "platform/errorcodes.h"
#include "platform/filetime.h"

namespace pelmar {

cZipLister::cZipLister(const std::vector<cZipEntry> &entries, const QString &variationDir, eTimeBase timeBase)
    : m_variationDir(variationDir) {
  QStringList names;
  for (const cZipEntry &e : entries) {
    // Only the first bad name is kept; later ones are skipped without being recorded.
    if ((!e.Safe || e.Duplicate) && m_badName.isEmpty()) m_badName = e.Name;
    if (!e.Safe || e.Duplicate) continue;
    names.append(e.Name);
    if (e.IsDirectory) continue;
    const QString dir = ZipEntryDirectory(e.Name);
    cFile f;
    f.name = e.Name.mid(dir.size());
    const std::uint64_t utc = FileTimeFromUnix(e.ModTime, 0);
    f.info.WriteTime = timeBase == eTimeBase::Utc ? utc : FileTimeUtcToLocal(utc);
    f.info.Size = std::int64_t(std::uint32_t(e.Size));  // low 32 bits: entries never exceed them
    f.info.FileAttributes = e.Attributes;
    m_files[variationDir + dir].push_back(std::move(f));
  }
  m_dirs = BuildZipDirectories(names, variationDir);
  for (const QString &dir : m_dirs.AllDestinationDirectories) {
    if (dir == u"/") continue;
    const qsizetype slash = dir.lastIndexOf(u'/', dir.size() - 2);
    if (slash < 0) continue;
    // "/v/a/" is listed under "/v/" as "a". The root "/" has no parent and is skipped.
    m_subdirs[dir.left(slash + 1)].append(dir.mid(slash + 1).chopped(1));
  }
}

std::uint32_t cZipLister::Validate(QString &badName) const {
  badName = m_badName;
  return m_badName.isEmpty() ? 0 : win::kInvalidData;
}

std::uint32_t cZipLister::List(const QString &destRel, cDirListing &out) {
  out.Clear();
  const auto files = m_files.constFind(destRel);
  const auto subdirs = m_subdirs.constFind(destRel);
  // A known destination directory that holds neither files nor subdirectories still lists as empty
  // instead of failing with kPathNotFound.
  if (files == m_files.cend() && subdirs == m_subdirs.cend() && !m_dirs.AllDestinationDirectories.contains(destRel))
    return win::kPathNotFound;
  if (subdirs != m_subdirs.cend()) {
    for (const QString &name : *subdirs) out.Add(QStringView(name), true);
  }
  if (files != m_files.cend()) {
    for (const cFile &f : *files) out.Add(QStringView(f.name), false, f.info);
  }
  return 0;
}

}  // namespace pelmar
