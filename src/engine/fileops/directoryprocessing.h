// The processing of a run whose destination is a directory, in its fixed order: the deletion
// pass, the copy loop, the verification, empty directories, all directories and directory
// properties. Each part runs only while the run is not cancelled.
#pragma once

namespace pelmar {

class cRun;

void ProcessDirectoryDestination(cRun &run);

// The parts, for the processing above and for tests.
void DeletionPass(cRun &run);
void CopyLoop(cRun &run);
void VerifyCopies(cRun &run);
void RemoveEmptyDirectories(cRun &run);
void CreateAllDirectories(cRun &run);
void TransferDirectoryProperties(cRun &run);

}  // namespace pelmar
