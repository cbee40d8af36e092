#include "engine/fileops/directoriesahead.h"

#include <algorithm>

namespace pelmar {

std::vector<cDirectoriesAhead::cFolder>::iterator cDirectoriesAhead::Find(int folder) {
  return std::find_if(m_folders.begin(), m_folders.end(), [folder](const cFolder &f) { return f.folder == folder; });
}

bool cDirectoriesAhead::Make(cDestination &tree, int folder, const cRelPath &directory) {
  const auto known = Find(folder);
  if (known != m_folders.end()) return known->complete;
  cFolder made{folder, MakeDirectoryPath(tree, directory, true), true};
  if (!made.made.empty() && made.made.back().code) {
    made.made.pop_back();  // the loop tries it again in its place
    made.complete = false;
  }
  m_folders.push_back(std::move(made));
  return m_folders.back().complete;
}

bool cDirectoriesAhead::Report(cRun &run, int folder) {
  const auto known = Find(folder);
  if (known == m_folders.end()) return false;
  ReportDirectoriesMade(run, known->made);
  const bool complete = known->complete;
  m_folders.erase(known);
  return complete;
}

void cDirectoriesAhead::ReportRest(cRun &run) {
  for (const cFolder &folder : m_folders) ReportDirectoriesMade(run, folder.made);
  m_folders.clear();
}

}  // namespace pelmar
