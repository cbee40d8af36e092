// cDirectoriesAhead: the destination directories of later folders, made ahead of the copy loop
// so that the workers of the copy-ahead pool (copyahead.h) can write the next folder's small
// files while the loop still names and logs the files of the folder before.
//
// The log must read as in a run without workers, where a folder's directories are made and
// logged when the loop comes to the folder. So what is made ahead is only noted here; the loop
// reports it (Report) when it comes to the folder, in the place it would have made it. A folder
// the loop never comes to (a cancelled run, a decision to end the copying) has its directories
// reported at the end of the copying (ReportRest): the log shows every directory the run made.
// A level that cannot be made ahead is left to the loop, which tries again and logs the failure
// in its place.
#pragma once

#include <vector>

#include "engine/fileops/fileoperations.h"

namespace pelmar {

class cDirectoriesAhead {
 public:
  // Makes the missing directories of `directory` (folder number `folder`) in `tree`, once per
  // folder; true when they all exist afterwards.
  bool Make(cDestination &tree, int folder, const cRelPath &directory);
  // Logs and counts what was made ahead for `folder`, once. True when the folder's directories
  // were all made ahead (nothing is left for the loop to make).
  bool Report(cRun &run, int folder);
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
};

}  // namespace pelmar
