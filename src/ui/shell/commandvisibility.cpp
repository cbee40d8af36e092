/*
 * Maps a file kind to the main-window commands that are shown and tells whether Save is enabled. A
 * kind other than profile or batch leaves everything off except CreateShortcut.
 */
#include "ui/shell/commandvisibility.h"

#include "settings/parameters.h"

namespace pelmar {

cCommandVisibility VisibilityFor(std::uint8_t fileKind) {
  cCommandVisibility v;
  if (fileKind == kFileProfile) {
    v.Save = v.ProfileSetup = v.Options = v.PreviewAndLog = v.Run = true;
  } else if (fileKind == kFileBatch) {
    v.Save = v.Options = v.Profiles = v.Run = true;
  }
  return v;
}

bool SaveEnabled(const cParameters &p) { return !p.Untitled && p.Modified; }

}  // namespace pelmar
