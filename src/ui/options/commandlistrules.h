// The rules of the commands editor of the options dialog ("Before & After"), without any
// window: the entries of BeforeCommands or AfterCommands with the rows that are selected, how
// entries are shown, inserted, removed, moved (with wrap-around) and dragged, and how "Test
// command" turns a command into a program and its arguments.
//
// An entry is a command (its text) or a delay (an empty text with the seconds as its object),
// as the profile stores them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "settings/stringlist.h"

namespace pelmar {

class cCommandList {
 public:
  struct cEntry {
    QString Command;  // empty for a delay
    int Delay = 0;    // seconds, for a delay
    bool operator==(const cEntry &) const = default;
  };

  cCommandList() = default;
  explicit cCommandList(const TMyTntStringList &stored);
  TMyTntStringList ToStored() const;

  int Count() const { return int(m_entries.size()); }
  const cEntry &Entry(int row) const { return m_entries[row]; }
  const QList<cEntry> &Entries() const { return m_entries; }
  // The selected rows, ascending.
  QList<int> Selected() const;
  bool IsSelected(int row) const { return m_selected.value(row); }
  void Select(const QList<int> &rows);

  // "- 3 seconds delay - " ("second" for 1), or the command's text.
  static QString DisplayText(const cEntry &entry);
  QStringList DisplayTexts() const;

  // Inserts after the last selected row, or at the end when nothing is selected; the new entry
  // becomes the only selected one. Returns its row.
  int Insert(const cEntry &entry);
  // Removes the selected rows; nothing is selected afterwards.
  void RemoveSelected();
  // Moves every selected entry up (down) by one place; selected entries at the top (bottom)
  // wrap around to the bottom (top), in their order. The selection stays with its entries.
  void MoveUp();
  void MoveDown();
  // Drops the selected entries on `targetRow`: they are placed, in their order, where the
  // entry under the mouse is (at the end when `targetRow` is beyond the last row or -1).
  void DropSelectedOn(int targetRow);

  // "Remove", "Move up"/"Move down" enabling.
  bool RemoveEnabled() const { return !Selected().isEmpty(); }
  bool MoveEnabled() const { return RemoveEnabled() && Count() >= 2; }

 private:
  QList<cEntry> m_entries;
  QList<bool> m_selected;
};

// The delay field offers 1 to 999 seconds; "Delay" is enabled while it holds a number from 1.
inline constexpr int kCommandDelayMax = 999;
inline constexpr int kCommandDelayOffered = 3;

// "Test command": the command with its variables expanded, split into the program and its
// arguments by the rules of SplitCommandLine (quotes group, no shell ever sees the text).
struct cCommandTest {
  QString Expanded;
  QString Program;  // empty when the expanded text holds nothing to run
  QStringList Arguments;
};
cCommandTest PrepareCommandTest(const QString &command, const std::function<QString(const QString &)> &expand);

// What the dialog shows after a test: "Exit status: N" for a program that ended, "The program
// crashed." for one that did not end normally, or "Cannot start \"program\": <error>".
QString CommandTestOutcome(bool started, bool crashed, int exitCode, const QString &program, const QString &error);

}  // namespace pelmar
