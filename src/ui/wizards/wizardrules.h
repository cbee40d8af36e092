// The rules of the backup and synchronisation wizards that need no window: their pages and
// the lights, the answers with their defaults, the checks made when a page is left, the file
// masks of the "Files" page, the profile built from the answers on "Finish", the free Top 12
// slot, and the plain warning that a synchronisation deletes on both sides.
//
// The widgets (wizarddlg.h) only show these rules; nothing here shows a window or touches the
// file system except through the functions a caller passes in.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "ui/run/interruptionrules.h"

namespace pelmar {

class cParameters;

enum class eWizardKind { Backup, Synchronization };

// The nine pages, in order.
enum eWizardPage : int {
  kPageWelcome,
  kPageSource,
  kPageFiles,
  kPageDestination,
  kPageOptions,
  kPageSave,
  kPageAccess,
  kPageDone,
  kPageEnd,
  kWizardPageCount
};

// The page captions ("Welcome!", "Source", "Files", ...).
QString WizardPageCaption(int page);

// The answers as the controls hold them.
struct cWizardAnswers {
  QString Path;                        // PathEdt
  bool IncludeSubdirectories = true;   // PathChk
  bool AllFiles = true;                // Files1Rdo; false: Files2Rdo
  QStringList Files;                   // the entries of FilesCbo
  QString Destination;                 // DestinationEdt
  std::array<bool, 3> Options{};       // Options1Chk .. Options3Chk
  QString SavePath;                    // SaveEdt
  bool TopTwelve = false;              // Access1Chk
  bool Shortcut = false;               // Access2Chk
  bool View = true;                    // End1Chk
  bool Run = true;                     // End2Chk
};

// The answers a wizard opens with: the source is `documents` (the user's documents folder) with
// a trailing separator, the profile is saved there as "My Backup Profile.pel" or
// "My Synchronization Profile.pel", the options are the kind's defaults (the synchronisation
// wizard ticks its first two).
cWizardAnswers DefaultWizardAnswers(eWizardKind kind, const QString &documents);
// The preset entries of the file list.
QStringList DefaultFileList();
// The captions of Options1Chk .. Options3Chk (index 0 .. 2).
QString WizardOptionCaption(eWizardKind kind, int index);
// The file name the profile is saved under by default.
QString DefaultProfileName(eWizardKind kind);

// `path` with a trailing separator, unless it is empty or holds a variable, "*" or "?".
QString WithTrailingSeparator(const QString &path);

// The mask of a file-list entry: the text up to its first blank, the name after the last
// separator ("/" or "\"), its extension in lower case, and a final "." when the result holds
// no ".", "*" or "?" (so "*.DOC (Word)" gives "*.doc" and "Makefile" gives "Makefile.").
QString WizardMask(const QString &entry);
// "&Add": the text typed up to its first blank, in lower case; empty when nothing is typed or
// an entry with the same mask (WizardMask) is already in `list` (nothing is to be added).
QString EntryToAdd(const QString &typed, const QStringList &list);

// What leaving a page with "&Next >" needs.
enum class eLeaveVerdict {
  Go,            // move on
  BadPath,       // stay, focus the field, report BADPATH with Expanded
  AskOverwrite,  // ask FILEEXISTS with Expanded; No stays on the page
};
struct cLeaveCheck {
  eLeaveVerdict Verdict = eLeaveVerdict::Go;
  QString Field;     // the field's text after leaving (the trailing separator added)
  QString Expanded;  // the field's text with its variables expanded
};
using cExpander = std::function<QString(const QString &)>;
using cFileExists = std::function<bool(const QString &)>;
// The check of leaving `page` with the answers given: "Source" and "Destination" need a
// well-formed absolute directory path without "*" or "?" after expansion, "Save" a well-formed
// absolute file path and asks before overwriting an existing file. Every other page always goes on.
cLeaveCheck CheckLeavingPage(int page, const cWizardAnswers &answers, const cExpander &expand,
                             const cFileExists &exists);

// The step of the notebook and its lights: a light is on for every page reached so far (Back
// does not switch lights off).
class cWizardSteps {
 public:
  int Page() const { return m_page; }
  bool BackEnabled() const { return m_page > 0; }
  bool NextVisible() const { return m_page < kWizardPageCount - 1; }
  bool FinishVisible() const { return m_page == kWizardPageCount - 1; }
  bool LightOn(int page) const { return page >= 0 && page <= m_reached; }
  // Moves one page on (nothing on the last page) or back (nothing on the first).
  void Next();
  void Back();

 private:
  int m_page = 0;
  int m_reached = 0;
};

// The drive of a path: its mount point (MountPointOf in tests and the system's mounts in the
// program).
using cDriveOf = std::function<QString(const QString &)>;

// A path split into the drive and the directory below it (beginning and ending with the
// separator). A path that holds a variable is kept whole below the root "/", so its variables
// are expanded when the profile runs.
struct cSplitPath {
  QString Drive;
  QString Directory;
};
cSplitPath SplitWizardPath(const QString &path, const cDriveOf &driveOf);

// Builds the profile of the answers into `p` (the steps before saving): a new profile with the
// user's defaults, the source drive and its only search directory (with "*" when subdirectories
// are included), the compare masks, the destination, the direction and the kind's options, and
// Modified set. The file is not written.
void BuildWizardProfile(cParameters &p, eWizardKind kind, const cWizardAnswers &answers, const cDriveOf &driveOf);

// The first Top 12 slot (0 .. 11) whose profile path is empty; -1 when all twelve are in use.
int FreeTopTwelveSlot(const cParameters &p);
// The description a slot gets for a profile path: its file name without the extension.
QString TopTwelveDescription(const QString &profilePath);

// The plain warning shown before a profile is saved when it changes both sides and its orphan
// setting deletes there (OrphanModeB 2, delete, or 5, deletions found by the snapshot); empty
// otherwise. `built` is the profile BuildWizardProfile made from the answers.
QString BothSidesDeletionWarning(const cParameters &built);

// The program and arguments that "&Show contents" starts for a folder: the desktop's file
// manager through xdg-open, with the folder as its one argument (never a shell string).
cProgramCall ShowContentsCall(const QString &folder);

}  // namespace pelmar
