// Transferring date-time stamps after a copy and between directories.
#pragma once

#include <QString>
#include <cstdint>

#include "destinations/destination.h"

namespace pelmar {

class cRun;
struct cFileInfo;

struct cStampsResult {
  bool Ok = false;
  std::uint32_t Code = 0;  // the last system code when not Ok
};

// Gives the taking file of `takingTree` the last-access and last-write times of the giving file
// of `givingTree` (the creation time cannot be set here). Up to four attempts, the n-th after a pause of n seconds with messages
// let run, read the giving file's stamps and flush and stamp the taking file. When all fail,
// up to four more attempts set only the last-write time recorded in `givingInfo` (in the run's
// time base: UTC with UseUTC, else local time, which is converted to UTC).
cStampsResult TransferStamps(cRun &run, cDestination &givingTree, const cRelPath &giving, cDestination &takingTree,
                             const cRelPath &taking, const cFileInfo &givingInfo);

// Copies the stamps of one directory to another; 0 or the code of the failure.
std::uint32_t TransferDirectoryStamps(cDestination &sourceTree, const cRelPath &source, cDestination &targetTree,
                                      const cRelPath &target);

}  // namespace pelmar
