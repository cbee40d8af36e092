// The selection summary of the preview and the enable rules of its commands, computed on every
// selection change from the selected rows alone.
#pragma once

#include <cstdint>

#include "engine/preview/previewrows.h"

namespace pelmar {

// What the selected rows are. "Pair" fields are candidate indexes (-1: none).
struct cSelectionSummary {
  int FileRows = 0;
  int FolderRows = 0;
  bool AnySource = false;       // a selected pair has a source file
  bool AnyDestination = false;  // a selected pair has a destination file
  int FirstPair = -1, SecondPair = -1;      // the first two selected file rows
  int FirstGroup = -1, SecondGroup = -1;    // the first two selected folder rows
  // Two file rows: how many of their four sides exist; when exactly two exist, whether each
  // row has one file and they lie on opposite sides.
  int ExistingSides = 0;
  bool OppositeSides = false;
  bool SizesEqual = false;     // one pair with both files, or the two existing files of two pairs
  bool SameDirectory = false;  // two file rows of one directory pair
  bool BothFiles = false;      // one file row with both files
  int SortMode = 0;

  int Rows() const { return FileRows + FolderRows; }
  bool FilesOnly() const { return FileRows > 0 && FolderRows == 0; }
};

// Sums up `selectedRows` (row values as in previewrows.h) of the run's lists.
cSelectionSummary SummarizeSelection(const cPreviewRowList &selectedRows, const cCandidateList &candidates,
                                     int sortMode);

// What the enable rules read beyond the selection.
struct cEnableContext {
  bool FileManagerSet = false;    // the program option ShowA is not empty
  bool CompareProgramSet = false; // CompareA is not empty
  bool ZipDestination = false;
  bool FtpDestination = false;
  bool Comparing = false;         // a comparison is running
};

struct cPreviewEnables {
  bool Category = false;  // Forward, Skip, Delete, Backward, Open folder, Close folder
  bool FolderTree = false;  // with subdirectories, path
  bool Open = false, OpenSource = false, OpenDestination = false;
  bool ShowDirectories = false;
  bool CopyPathsAndNames = false, CopyPaths = false, CopyNames = false;
  bool Shortcuts = false;
  bool IdentifyType = false;
  bool SourceDirectories = false;  // the Directories submenus of Expand and Reduce source
  bool SourceFiles = false;        // Add / Remove of the Files submenus
  bool SourceFileTypes = false;    // Add as type / Remove as type
  bool CompareFileNames = false, CompareDirectoryNames = false;
  bool RenameBoth = false, RenameSourceLikeDestination = false, RenameDestinationLikeSource = false;
  bool CompareExternally = false, CompareInternally = false;
};

cPreviewEnables ComputeEnables(const cSelectionSummary &s, const cEnableContext &context);

}  // namespace pelmar
