// The rows of the batch editor's profiles list, without any window: one row per profile with
// its drive, directory, file name (as typed, variables allowed) and continue condition, the
// selected rows, and the commands on them: add (in the stored forms), remove, toggle the
// condition, move with wrap-around, the texts of a row, the checks of the three fields, and the
// copy from and into the batch file's lists.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

struct cBatchParameters;

struct cBatchRow {
  QString Drive, Directory, FileName;
  int Condition = 0;  // 0 always continue, 1 on success, 2 on failure
  bool operator==(const cBatchRow &) const = default;
};

class cBatchRows {
 public:
  cBatchRows() = default;
  explicit cBatchRows(const cBatchParameters &batch);
  // Empties the batch's three lists and fills them from the rows, in order.
  void StoreInto(cBatchParameters &batch) const;

  int Count() const { return int(m_rows.size()); }
  const cBatchRow &Row(int index) const { return m_rows[index]; }
  const QList<cBatchRow> &Rows() const { return m_rows; }
  QList<int> Selected() const;
  void Select(const QList<int> &rows);

  // Adds rows after the last selected one (at the end when none is selected), each with the
  // drive in drive form, the directory in directory form, the name in profile form and
  // condition 0; the new rows become the selection. Returns the first new row.
  int Add(const QList<cBatchRow> &rows);
  // Adds rows (in the stored forms, condition 0) where row `targetRow` is, before it; at the
  // end when `targetRow` is -1 or beyond the last row. The new rows become the selection.
  // Returns the first new row. (Available profiles dropped onto a row.)
  int InsertAt(int targetRow, const QList<cBatchRow> &rows);
  // Moves the selected rows, in their order, to where row `targetRow` is (before it; at the end
  // when it is -1 or beyond the last row). They stay selected. (Rows dragged onto a row.)
  void DropSelectedOn(int targetRow);
  void RemoveSelected();
  // 0 -> 1 -> 2 -> 0 for every selected row.
  void ToggleSelected();
  void MoveUp();
  void MoveDown();

  bool RowCommandsEnabled() const { return !Selected().isEmpty(); }
  bool MoveEnabled() const { return RowCommandsEnabled() && Count() > 1; }

 private:
  QList<cBatchRow> m_rows;
  QList<bool> m_selected;
};

// The profile form of a typed name: the name without its extension + ".pel", unless it holds a
// variable (then as typed).
QString ProfileForm(const QString &name);
// A profile name is valid when it is a file name (not empty, ".", "..", no "/" or NUL) with the
// extension ".pel" in any letter case.
bool IsValidProfileName(const QString &name);
// "Always continue", "Continue on success", "Continue on failure".
QString ConditionText(int condition);
// The colour of a condition's text, red in the low byte: 0x008080, 0x008000, 0x000080.
std::int32_t ConditionColor(int condition);

}  // namespace pelmar
