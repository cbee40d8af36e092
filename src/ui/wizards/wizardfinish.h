// What the backup and synchronisation wizards do after the profile was built: save it to the
// expanded save path, add it to the recent files, put it into the Top 12 and create the desktop
// launcher. A profile that could not be saved gets neither a Top 12 slot nor a launcher: both
// would name a file that does not exist.
#pragma once

#include <QString>
#include <functional>

#include "platform/environment.h"
#include "platform/result.h"
#include "platform/desktopentry.h"

namespace pelmar {

class cParameters;
struct cWizardAnswers;

// The services the finish needs; the window fills them in, tests replace them.
struct cWizardFinishHooks {
  // Writes the open profile to the path (WriteFile) and shows "Error writing" on failure;
  // true when it was saved.
  std::function<bool(const QString &path)> Save;
  // Shows TOPTWELVEFULL.
  std::function<void()> ReportTopTwelveFull;
  // Creates the desktop launcher for the saved profile; the error is shown by the caller.
  std::function<cError(const QString &profilePath)> CreateShortcut;
};

struct cWizardFinishOutcome {
  bool Saved = false;
  int TopSlot = -1;            // the slot (0 .. 11) the profile was put into, -1 none
  bool TopTwelveFull = false;  // the Top 12 was asked for and every slot was in use
  bool ShortcutAsked = false;  // a launcher was asked for and the profile was saved
  cError Shortcut;             // the launcher's failure, when one was made and failed
};

// Saves the profile built into `p` and does what the "Fast Access" page asks. The Top 12 slot
// gets the path as typed in the save field and, as description, the file name of the expanded
// path without extension; AddToRecentFiles follows a successful save.
cWizardFinishOutcome FinishWizard(cParameters &p, const cWizardAnswers &answers,
                                  const std::function<QString(const QString &)> &expand,
                                  const cWizardFinishHooks &hooks);

// The launcher of a saved profile: titled with the profile's file name (name and extension),
// starting `program` with the profile's path as its one argument, placed in the desktop folder
// under the same name with ".desktop" appended. Its path is empty when there is no desktop
// folder.
struct cProfileLauncher {
  QString Path;
  cDesktopEntry Entry;
};
cProfileLauncher ProfileLauncher(const cEnvironment &env, const QString &program, const QString &profilePath);
// Writes the launcher (an older launcher of the same name is replaced).
cError CreateProfileLauncher(const cEnvironment &env, const QString &program, const QString &profilePath);

}  // namespace pelmar
