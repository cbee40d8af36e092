// The rules of the Top 12 configuration window and its swap window, without widgets: the
// twelve slots are edited as copies, the current slot decides which buttons work, a chosen
// file names an unnamed slot, and two F-keys exchange two slots. Only Store() writes back.
#pragma once

#include <QString>
#include <array>

namespace pelmar {

class cParameters;

// One Top 12 slot as the dialog edits it.
struct cTopSlot {
  QString Description;
  QString Profile;    // profile or batch file; variables allowed
  int Index = -1;     // position in the built-in icon list, -1 none
  QString Image;      // picture file, used when Index is -1
  bool operator==(const cTopSlot &) const = default;
};

class cTopTwelveRules {
 public:
  // Copies the twelve slots of `p`.
  explicit cTopTwelveRules(const cParameters &p);

  // Slots are numbered 1 to 12; other numbers are ignored (Slot gives an empty one).
  const cTopSlot &Slot(int n) const;
  cTopSlot &Slot(int n);
  // The current slot: 0 (none) at opening.
  int Current() const { return m_current; }

  // A row's description field or file field received the focus, or its picture was
  // double-clicked (which counts as the description field).
  void EnterDescription(int n);
  void EnterFile(int n, bool untitled);

  // Which buttons work now.
  bool IconEnabled() const { return m_current != 0; }
  bool BrowseEnabled() const { return m_current != 0 && m_inFile; }
  bool CurrentFileEnabled() const { return m_current != 0 && m_inFile && !m_untitled; }
  bool TestEnabled() const { return m_current != 0 && !Slot(m_current).Profile.isEmpty(); }

  // "Browse ..." or "Current file" chose `path` for the current slot: it becomes the slot's
  // file, and an empty description becomes the file's name without its extension.
  void TakeFile(const QString &path);

  // Exchanges everything two slots hold (nothing when a == b or a number is out of range).
  void Swap(int a, int b);

  // Writes the twelve slots back into `p` (description, file, image index, image file).
  void Store(cParameters &p) const;

 private:
  std::array<cTopSlot, 12> m_slots;
  cTopSlot m_none;
  int m_current = 0;
  bool m_inFile = false;
  bool m_untitled = true;
};

// The folder and name "Browse ..." starts with: both taken from the expanded file field when
// that is a well-formed absolute path, neither otherwise.
struct cBrowseStart {
  QString Folder;
  QString Name;
};
cBrowseStart BrowseStartFor(const QString &expandedPath);

// The swap window: two F-keys pressed one after the other mark two slots, which are exchanged
// a moment later; the same key twice exchanges nothing.
class cTopSwap {
 public:
  enum class eStep {
    Ignored,      // not an F-key, or held with Shift, Ctrl or Alt, or a swap still pending
    FirstMarked,  // the slot is marked; the next F-key names its partner
    SecondMarked, // both are marked; Finish() follows after the pause
  };
  // `fkey` 1 to 12 for F1 to F12, anything else for other keys.
  eStep Press(int fkey, bool modifierHeld);
  // After the pause: exchanges the marked slots in `rules` unless both are the same, and
  // clears both marks. Returns the two slots that were marked (to repaint them).
  std::pair<int, int> Finish(cTopTwelveRules &rules);
  // Esc: the marks are dropped without exchanging anything; returns the slot still marked or 0.
  int Cancel();

  int First() const { return m_first; }
  int Second() const { return m_second; }
  bool IsMarked(int n) const { return n != 0 && (n == m_first || n == m_second); }

 private:
  int m_first = 0;
  int m_second = 0;
};

}  // namespace pelmar
