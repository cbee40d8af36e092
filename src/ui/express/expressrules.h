// The rules of the express setup (TExpressSetupDlg) without any window: the mask fields, the
// ticks of the source tree and their read-out into search directories, the remembered
// directories, the checks of the three direction buttons, what a confirmed dialog writes back,
// and the preset of "Set other settings automatically" with the list of what it changes.
//
// Paths of the tick tree are relative directories of the source drive: "/" is the drive's top,
// "/Data/" and "/Data/Sub/" its directories. Names are matched exactly (the file system is
// case-sensitive). Search-directory entries are such a path, followed by "*" when the
// directory is taken with all its subdirectories.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "settings/stringlist.h"
#include "ui/profile/destinationdlgrules.h"
#include "ui/profile/sourcedlgrules.h"

namespace pelmar {

class cParameters;

// ----- mask fields -----

// Splits a mask field into masks: a part in double quotes is one mask even with blanks in it
// (the quotes are removed; a lone double quote is an ordinary character); otherwise blanks
// separate masks. Runs of blanks, also at the start and end, give no empty masks.
QStringList SplitMasks(const QString &text);
// The text of a mask field for a list: each entry followed by one blank, an entry with a blank
// enclosed in double quotes.
QString MasksText(const QStringList &masks);

// ----- the tick tree -----

// The tick of one directory.
enum class eTick : std::uint8_t { None, Alone, WithSubdirectories };

// The ticks of the directories of one drive. Subdirectories are read through the lister when
// first needed; a directory read while its parent is ticked with subdirectories gets that tick
// too, any other gets none. A directory ticked with subdirectories always has all its
// descendants ticked so: when one of them loses that tick, each ancestor that had it keeps only
// its own tick, so that the read-out never takes a directory whose tick was taken away.
class cTickTree {
 public:
  // (relative directory) -> the names of its subdirectories, sorted.
  using cLister = std::function<QStringList(const QString &)>;

  cTickTree() = default;
  explicit cTickTree(cLister lister) : m_lister(std::move(lister)) {}
  // A new drive: every tick and every read directory forgotten.
  void Reset(cLister lister);

  // The subdirectories of `directory` (read on first use), as relative directories. Empty for a
  // directory the tree does not know.
  QStringList Children(const QString &directory);
  bool Knows(const QString &directory) const { return m_nodes.contains(directory); }
  // None for a directory the tree does not know.
  eTick State(const QString &directory) const;
  // Whether a descendant (read so far) of `directory` carries any tick.
  bool DescendantsSelected(const QString &directory) const;

  // A click on a directory's icon: without Shift it switches between not ticked and ticked with
  // subdirectories and gives all descendants the same; with Shift it switches only the
  // directory itself between ticked and not ticked (its descendants keep their ticks).
  // A directory the tree does not know is left alone.
  void Click(const QString &directory, bool shift);
  // Ticks a search-directory entry: one ending in "*" with subdirectories, otherwise alone. An
  // entry under a directory ticked with subdirectories is taken as shown and changes nothing.
  // Returns false, changing nothing, when the entry cannot be a tick: it holds a variable or a
  // wildcard (other than the final "*"), or the directory does not exist on this drive. A "\"
  // counts as the separator (profiles written on Windows); the tick reads out with "/".
  bool Tick(const QString &entry);
  // The ticks as search-directory entries, depth-first: a directory ticked with subdirectories
  // gives "path*" and its descendants are not looked at; one ticked alone gives "path" and its
  // descendants are looked at.
  QStringList ReadOut() const;

 private:
  struct cNode {
    eTick State = eTick::None;
    bool Loaded = false;
    QStringList Children;  // relative directories
  };
  cNode *Node(const QString &directory);
  void Load(const QString &directory);
  void SetSubtree(const QString &directory, eTick state);
  void LoosenAncestors(const QString &directory);
  void ReadOutInto(const QString &directory, QStringList &entries) const;

  cLister m_lister;
  QMap<QString, cNode> m_nodes;  // "/" and every directory read so far
};

// The parent of a relative directory ("/Data/Sub/" gives "/Data/"); "" for "/".
QString ParentDirectory(const QString &directory);

// ----- the source side: tree plus remembered directories -----

class cExpressSource {
 public:
  cTickTree Tree;
  // Entries that are part of the job but show no tick on the current drive. Sorted, no duplicates.
  TMyTntStringList Remembered{true};

  // The selection: the ticks plus the remembered directories, sorted, without duplicates.
  QStringList Selection() const;
  // Changing the drive (also at opening): the ticks join the remembered directories, the tree
  // is read for the new drive, and each remembered entry that can be shown is ticked. The
  // entries that cannot be shown are passed to `keep` (only when there are any): true keeps
  // them remembered, false forgets them. Afterwards Remembered holds only entries not shown.
  void ChangeDrive(cTickTree::cLister lister, const std::function<bool(const QStringList &)> &keep);
  void Forget() { Remembered.Clear(); }
};

// ----- the preset of "Set other settings automatically" -----

// One setting the preset would change: its name and its value now and afterwards, in words.
struct cPresetChange {
  QString Name;
  QString Before;
  QString After;
};

// The settings of `p` that the preset would change, in the order of the preset table (settings
// that already have the preset value are left out).
std::vector<cPresetChange> PresetChanges(const cParameters &p);
// Gives every setting of the preset table its preset value. Touches nothing else.
void ApplyPreset(cParameters &p);

// ----- the three direction buttons -----

enum class eExpressDirection { Restore, Sync, Backup };

// TouchSrc and TouchDest of a direction: Restore the source only, Backup the destination only,
// Sync both.
struct cTouch {
  bool Src = false;
  bool Dest = false;
};
cTouch TouchOf(eExpressDirection direction);

// The questions a button may ask; the dialog shows them, tests answer them.
struct cExpressQuestions {
  std::function<eEmptyDirectoriesAnswer(const cEmptyDirectoriesOffer &)> AskEmptyDirectories;
  std::function<bool()> AskEmptyFiles;  // true: Yes (add "*.*")
  // Shows what the preset will change; true: go on, false: back to the dialog.
  std::function<bool(const std::vector<cPresetChange> &)> ConfirmPreset;
};

// Where the dialog stays after a button whose checks failed.
enum class eExpressStay { No, Tree, Compare, Destination, Preset };

struct cExpressOutcome {
  bool Close = false;
  eExpressStay Stay = eExpressStay::No;
  cDestinationCheck Failed;  // the destination fields that failed (red, the first gets the focus)
};

class cExpressForm {
 public:
  // The fields as the dialog opens on `p`: the destination fields as stored, the mask fields,
  // ShowPreview, the remembered directories = SearchDirectories (the tree is not read yet).
  static cExpressForm From(const cParameters &p);

  cExpressSource Source;
  QString SrcDrive;           // the drive of the source drive list
  QString SelectedDirectory;  // the directory selected in the source tree ("" none)
  std::uint8_t DestType = 0;
  QString DestDrive, DestDirectory, DestArchive, DestServer;
  QString Compare, Exclude;
  bool ShowPreview = true;
  bool SetDefaults = true;
  bool DontRun = false;

  // The offer of the empty selection question: the selected directory ("/" when none).
  cEmptyDirectoriesOffer EmptyDirectoriesOffer() const;
  // A direction button: the checks in order (empty selection, empty masks, destination fields,
  // the preset's changes); the fields are brought into their forms. With Close, ApplyTo follows.
  cExpressOutcome Press(eExpressDirection direction, const cParameters &p, const cExpressQuestions &questions);
  // Writes the confirmed dialog into `p` (SrcDrive, SearchDirectories, CompareFiles,
  // ExcludeFiles, DestType, the four destination fields as typed, ShowPreview, TouchSrc,
  // TouchDest, Modified), then the preset when SetDefaults is ticked.
  void ApplyTo(cParameters &p) const;
  // Run afterwards: unless "Do not run immediately" is ticked.
  bool RunAfterwards() const { return !DontRun; }

 private:
  eExpressDirection m_direction = eExpressDirection::Backup;
};

}  // namespace pelmar
