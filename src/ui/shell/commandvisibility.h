// Which commands of the main window fit the open file: the profile layout, the batch layout and
// the layout after a failed read (no file). Hidden commands are also disabled.
#pragma once

#include <cstdint>

namespace pelmar {

class cParameters;

struct cCommandVisibility {
  bool Save = false;           // "&Save", "Save &as ...", "&View", "View &Log ..." and its separator
  bool CreateShortcut = true;  // always
  bool ProfileSetup = false;   // "&Express Setup ...", "&Source ...", "&Destination ..." and buttons
  bool Options = false;        // "&Options ..." and its button
  bool PreviewAndLog = false;  // "Pre&view ...", "&Log ..."
  bool Profiles = false;       // "&Profiles ..." and its button
  bool Run = false;            // "Sched&uler ...", its separator, "&Go" and the Go button
};

// The layout for FileKind 0 (no file), 1 (profile) or 2 (batch file); an unknown kind is "no file".
cCommandVisibility VisibilityFor(std::uint8_t fileKind);

// "&Save" is enabled exactly when the open file is not Untitled and is Modified.
bool SaveEnabled(const cParameters &p);

}  // namespace pelmar
