// cDirectoriesAhead: the destination directories of later folders, made ahead of the copy loop
// so that the workers of the copy-ahead pool (copyahead.h) can write the next folder's small
// files while the loop still names and logs the files of the folder before.
//
// The log must read as in a run without workers, where a folder's directories are made and
// logged when the loop comes to the folder. So what is made ahead is only noted here; the loop
// reports it (Report) when it comes to the folder, in the place it would have made it. A level
// made for a deeper folder may be the directory (or a parent) of a folder the loop comes to
// first, one with no files written ahead: it is reported at that folder, as the loop would have
// made it there. A folder the loop never comes to (a cancelled run, a decision to end the
// copying) has its directories reported at the end of the copying (ReportRest): the log shows
// every directory the run made.
// A level that cannot be made ahead is left to the loop, which tries again and logs the failure
// in its place.
#pragma once

#include <QHash>
#include <vector>

#include "engine/fileops/fileoperations.h"

namespace pelmar {

class cDirectoriesAhead {
 public:
  // Makes the missing directories of `directory` (folder number `folder`) in `tree`, once per
  // folder; true when they all exist afterwards.
  bool Make(cDestination &tree, int folder, const cRelPath &directory);
  // Logs and counts, parents first, the levels made ahead that are `directory` (the directory of
  // folder number `folder`) or one of its parents, whichever folder they were made for; then
  // forgets `folder`. True when the folder's directories were all made ahead (nothing is left
  // for the loop to make).
  bool Report(cRun &run, int folder, const cRelPath &directory);
  // Logs and counts what was made for folders not reported yet, in the order made.
  void ReportRest(cRun &run);

 private:
  struct cFolder {
    int folder;
    std::vector<cDirectoryMade> made;  // the levels made, all with code 0
    bool complete;
  };
  std::vector<cFolder>::iterator Find(int folder);
  std::vector<cFolder> m_folders;  // a window's worth of folders at most
  QHash<QString, int> m_noted;     // each level noted (its text) and the folder that holds it
};

}  // namespace pelmar
