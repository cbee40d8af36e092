/*
 * Carries out the end of a wizard and builds the desktop launcher for a saved profile.
 * FinishWizard saves through the Save hook first and returns at once on failure, so the recent
 * files, the Top 12 and the launcher are only touched for a saved profile. It then fills the first
 * free Top 12 slot or reports that none is free, and last asks the CreateShortcut hook.
 * ProfileLauncher only computes the launcher's entry and path; CreateProfileLauncher writes it.
 */
#include "ui/wizards/wizardfinish.h"

#include <QFileInfo>

#include "platform/dirsep.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "ui/wizards/wizardrules.h"

namespace pelmar {

cWizardFinishOutcome FinishWizard(cParameters &p, const cWizardAnswers &answers,
                                  const std::function<QString(const QString &)> &expand,
                                  const cWizardFinishHooks &hooks) {
  cWizardFinishOutcome outcome;
  // A missing Save hook counts as a failed save, so the outcome then stays all defaults.
  outcome.Saved = hooks.Save && hooks.Save(expand(answers.SavePath));
  if (!outcome.Saved) return outcome;
  p.AddToRecentFiles();
  if (answers.TopTwelve) {
    const int slot = FreeTopTwelveSlot(p);
    if (slot < 0) {
      outcome.TopTwelveFull = true;
      if (hooks.ReportTopTwelveFull) hooks.ReportTopTwelveFull();
    } else {
      p.TopProfile[slot] = answers.SavePath;
      p.TopDescription[slot] = TopTwelveDescription(expand(answers.SavePath));
      // The slot's index and image are reset rather than kept from whatever the slot held before.
      p.TopIndex[slot] = -1;
      p.TopImage[slot].clear();
      outcome.TopSlot = slot;
    }
  }
  if (answers.Shortcut && hooks.CreateShortcut) {
    outcome.ShortcutAsked = true;
    // The launcher is made for p.CurrentFileName, not for the save path as typed.
    outcome.Shortcut = hooks.CreateShortcut(p.CurrentFileName);
  }
  return outcome;
}

cProfileLauncher ProfileLauncher(const cEnvironment &env, const QString &program, const QString &profilePath) {
  cProfileLauncher launcher;
  const QString title = QFileInfo(profilePath).fileName();
  launcher.Entry.name = title;
  launcher.Entry.command = {program, profilePath};
  launcher.Entry.workingFolder = QFileInfo(program).absolutePath();
  const QString folder = DesktopEntryFolder(env, eEntryPlace::Desktop);
  if (!folder.isEmpty()) launcher.Path = folder + QChar(kDirSep) + DesktopEntryFileName(title);
  return launcher;
}

cError CreateProfileLauncher(const cEnvironment &env, const QString &program, const QString &profilePath) {
  const cProfileLauncher launcher = ProfileLauncher(env, program, profilePath);
  // With no desktop folder nothing is written and a path-not-found error naming "Desktop" is
  // returned.
  if (launcher.Path.isEmpty()) return cError::failed(win::kPathNotFound, QStringLiteral("Desktop"));
  return WriteDesktopEntry(launcher.Path, launcher.Entry, eExistingEntry::Replace);
}

}  // namespace pelmar
