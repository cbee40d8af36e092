/*
 * Implements cCommandList. m_entries and m_selected are parallel lists of equal length, and each
 * operation that changes the entries rebuilds or reorders m_selected to match. Conversion to and
 * from TMyTntStringList keeps a delay only for entries with an empty text. The two free functions
 * turn a command into a program with its arguments and word the outcome of a test.
 */
#include "ui/options/commandlistrules.h"

#include <algorithm>

#include "platform/process.h"
#include "ui/options/movewithwrap.h"

namespace pelmar {

cCommandList::cCommandList(const TMyTntStringList &stored) {
  for (const TMyTntStringList::cEntry &entry : stored.Entries())
    m_entries << cEntry{entry.Text, entry.Text.isEmpty() ? entry.Object : 0};
  m_selected = QList<bool>(m_entries.size(), false);
}

TMyTntStringList cCommandList::ToStored() const {
  TMyTntStringList stored;
  for (const cEntry &entry : m_entries) stored.Add(entry.Command, entry.Command.isEmpty() ? entry.Delay : 0);
  return stored;
}

QList<int> cCommandList::Selected() const {
  QList<int> rows;
  for (int row = 0; row < m_selected.size(); ++row)
    if (m_selected[row]) rows << row;
  return rows;
}

void cCommandList::Select(const QList<int> &rows) {
  m_selected = QList<bool>(m_entries.size(), false);
  for (int row : rows)
    if (row >= 0 && row < m_selected.size()) m_selected[row] = true;
}

QString cCommandList::DisplayText(const cEntry &entry) {
  if (!entry.Command.isEmpty()) return entry.Command;
  // For example, Delay 1 gives "- 1 second delay - " and Delay 5 gives "- 5 seconds delay - ".
  return QStringLiteral("- %1 second%2 delay - ").arg(entry.Delay).arg(entry.Delay == 1 ? QString() : QStringLiteral("s"));
}

QStringList cCommandList::DisplayTexts() const {
  QStringList texts;
  for (const cEntry &entry : m_entries) texts << DisplayText(entry);
  return texts;
}

int cCommandList::Insert(const cEntry &entry) {
  const QList<int> selected = Selected();
  // With rows 1 and 3 of 5 selected, the entry goes to row 4; with nothing selected, it is
  // appended at row 5.
  const int row = selected.isEmpty() ? Count() : selected.last() + 1;
  m_entries.insert(row, entry);
  m_selected = QList<bool>(m_entries.size(), false);
  m_selected[row] = true;
  return row;
}

void cCommandList::RemoveSelected() {
  // Removing from the back keeps the rows not yet visited at their indices.
  for (int row = Count() - 1; row >= 0; --row)
    if (m_selected[row]) m_entries.removeAt(row);
  m_selected = QList<bool>(m_entries.size(), false);
}

void cCommandList::MoveUp() {
  if (MoveEnabled()) MoveSelectedUp(m_entries, m_selected);
}

void cCommandList::MoveDown() {
  if (MoveEnabled()) MoveSelectedDown(m_entries, m_selected);
}

void cCommandList::DropSelectedOn(int targetRow) {
  if (!RemoveEnabled()) return;
  QList<cEntry> moving, staying;
  int insertAt = 0;
  const bool toEnd = targetRow < 0 || targetRow >= Count();
  for (int row = 0; row < Count(); ++row) {
    if (m_selected[row]) {
      moving << m_entries[row];
    } else {
      // insertAt counts the unselected entries above the target. For example, with A B C D E, B
      // and D selected and target 3: staying is A C E, insertAt is 2, and the result is A C B D E
      // with rows 2 and 3 selected.
      if (!toEnd && row < targetRow) ++insertAt;
      staying << m_entries[row];
    }
  }
  if (toEnd) insertAt = int(staying.size());
  m_entries = staying.mid(0, insertAt) + moving + staying.mid(insertAt);
  m_selected = QList<bool>(insertAt, false) + QList<bool>(moving.size(), true) +
               QList<bool>(staying.size() - insertAt, false);
}

cCommandTest PrepareCommandTest(const QString &command, const std::function<QString(const QString &)> &expand) {
  cCommandTest test;
  test.Expanded = expand(command);
  const QStringList parts = SplitCommandLine(test.Expanded);
  // An empty split leaves Program empty, which TestCommand takes as nothing to run.
  if (parts.isEmpty()) return test;
  test.Program = parts.first();
  test.Arguments = parts.mid(1);
  return test;
}

QString CommandTestOutcome(bool started, bool crashed, int exitCode, const QString &program, const QString &error) {
  if (!started) return QStringLiteral("Cannot start \"%1\": %2").arg(program, error);
  if (crashed) return QStringLiteral("The program crashed.");
  return QStringLiteral("Exit status: %1").arg(exitCode);
}

}  // namespace pelmar
