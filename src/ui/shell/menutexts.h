// Texts and rules of the main window's menus that need no window: the recent-file captions, the
// Top 12 slots and their keys, and the tray tip.
#pragma once

#include <QKeySequence>
#include <QString>

namespace pelmar {

class cParameters;

// "&n " followed by the path with every "&" doubled; empty for an empty path (slot not shown).
QString RecentFileCaption(int n, const QString &path);

// A Top 12 slot (1 to 12) is in use when both its profile path and its description are set;
// a slot number out of range is never in use.
bool TopSlotInUse(const cParameters &p, int slot);
// The menu caption of a slot: its description with "&" doubled.
QString TopSlotCaption(const cParameters &p, int slot);

// The keys of a slot. F1 is Help everywhere on the desktop, so slot 1 runs with Ctrl+F1 and
// opens with Ctrl+Shift+F1; slots 2 to 12 run with F2 to F12 and open with Shift+F2 to Shift+F12.
QKeySequence TopSlotRunKey(int slot);
QKeySequence TopSlotOpenKey(int slot);

// A Top 12 activation from a menu tag: tags 1 to 12 run the slot, 13 to 24 only open slot
// tag - 12. Slot 0 for a tag out of range.
struct cTopActivation {
  int Slot = 0;
  bool OpenOnly = false;
};
cTopActivation TopActivationFromTag(int tag);

// The tray tip: the caption, " MUTE" appended in mute mode, and a text longer than 63
// characters shortened to its first 29 characters, "..." and its last 31 characters.
QString TrayTip(const QString &caption, bool muteMode);

// The application's title: the file-name part of the open file, " - " and the program's name.
QString WindowCaption(const QString &currentFileName);

}  // namespace pelmar
