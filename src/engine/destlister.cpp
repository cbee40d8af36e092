/*
 * Lists one destination directory on disk by joining the drive and the relative path.
 */
#include "engine/destlister.h"

#include "platform/dirsep.h"

namespace pelmar {

std::uint32_t cDirectoryLister::List(const QString &destRel, cDirListing &out) {
  return ListDirectory(joinDrive(m_drive, destRel), m_timeBase, out);
}

}  // namespace pelmar
