/*
 * Makes the destination directories of later folders early and holds them back so they are logged
 * only when the loop reaches them. Make builds a folder's missing levels once and notes each
 * level's text in m_noted under that folder. Report takes out, parents first, the noted levels on
 * a directory's path from whichever folder holds them, logs them, then drops the folder.
 * ReportRest logs whatever is left. Every text in m_noted names a folder still in m_folders whose
 * made list holds that level.
 */
#include "engine/fileops/directoriesahead.h"

#include <algorithm>

namespace pelmar {

std::vector<cDirectoriesAhead::cFolder>::iterator cDirectoriesAhead::Find(int folder) {
  return std::find_if(m_folders.begin(), m_folders.end(), [folder](const cFolder &f) { return f.folder == folder; });
}

bool cDirectoriesAhead::Make(cDestination &tree, int folder, const cRelPath &directory) {
  const auto known = Find(folder);
  // A second Make for the same folder makes nothing and returns the first result.
  if (known != m_folders.end()) return known->complete;
  cFolder made{folder, MakeDirectoryPath(tree, directory, true), true};
  // With stopAtFailure the failed level can only be the last entry.
  if (!made.made.empty() && made.made.back().code) {
    made.made.pop_back();  // the loop tries it again in its place
    made.complete = false;
  }
  // If folder 5 makes "a" and "a/b", both texts map to 5, and a later Report for a folder in "a"
  // takes "a" out of folder 5's list.
  for (const cDirectoryMade &level : made.made) m_noted.insert(level.level.Text(), folder);
  m_folders.push_back(std::move(made));
  return m_folders.back().complete;
}

bool cDirectoriesAhead::Report(cRun &run, int folder, const cRelPath &directory) {
  if (!m_noted.isEmpty()) {
    // The levels of `directory` from the top, built as MakeDirectoryPath builds them.
    std::vector<cDirectoryMade> levels;
    cRelPath level;
    for (const QString &part : directory.Text().split(QChar(kDirSep), Qt::SkipEmptyParts)) {
      level = cRelPath::Directory(level.Text() + part);
      const auto noted = m_noted.constFind(level.Text());
      if (noted == m_noted.cend()) continue;
      // Relies on the m_noted invariant: the folder is still listed and its list holds this level.
      std::vector<cDirectoryMade> &made = Find(*noted)->made;
      const auto entry =
          std::find_if(made.begin(), made.end(), [&level](const cDirectoryMade &m) { return m.level == level; });
      levels.push_back(std::move(*entry));
      made.erase(entry);
      m_noted.erase(noted);
    }
    ReportDirectoriesMade(run, levels);
  }
  const auto known = Find(folder);
  if (known == m_folders.end()) return false;
  const bool complete = known->complete;  // its levels, all of `directory`, are reported above
  m_folders.erase(known);
  return complete;
}

void cDirectoriesAhead::ReportRest(cRun &run) {
  for (const cFolder &folder : m_folders) ReportDirectoriesMade(run, folder.made);
  m_folders.clear();
  m_noted.clear();
}

}  // namespace pelmar
