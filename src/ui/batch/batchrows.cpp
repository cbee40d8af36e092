/*
 * Keeps the batch editor's rows with a parallel list of selection flags, m_selected, which every
 * command rebuilds so it stays as long as m_rows. Rows are read from and written into the batch's
 * three lists, with each condition stored as the object of its file name entry. Adding or
 * inserting puts the fields into their stored forms and selects the new rows; drops and moves keep
 * the moved rows selected. Free functions give a name's profile form, its check, and a condition's
 * text and colour.
 */
#include "ui/batch/batchrows.h"

#include <QFileInfo>

#include "platform/dirsep.h"
#include "settings/parameters.h"
#include "settings/variables.h"
#include "ui/options/movewithwrap.h"

namespace pelmar {

cBatchRows::cBatchRows(const cBatchParameters &batch) {
  const cBatchProfiles &p = batch.Profiles;
  for (int i = 0; i < p.Count(); ++i) {
    // Missing drive or directory entries are read as empty strings.
    m_rows << cBatchRow{i < p.Drives.Count() ? p.Drives[i] : QString(),
                        i < p.Directories.Count() ? p.Directories[i] : QString(), p.FileNames[i],
                        p.FileNames.Objects(i)};
  }
  m_selected = QList<bool>(m_rows.size(), false);
}

void cBatchRows::StoreInto(cBatchParameters &batch) const {
  batch.Profiles.Clear();
  for (const cBatchRow &row : m_rows) {
    batch.Profiles.Drives.Add(row.Drive);
    batch.Profiles.Directories.Add(row.Directory);
    batch.Profiles.FileNames.Add(row.FileName, row.Condition);
  }
}

QList<int> cBatchRows::Selected() const {
  QList<int> rows;
  for (int i = 0; i < m_selected.size(); ++i)
    if (m_selected[i]) rows << i;
  return rows;
}

void cBatchRows::Select(const QList<int> &rows) {
  m_selected = QList<bool>(m_rows.size(), false);
  for (int row : rows)
    if (row >= 0 && row < m_selected.size()) m_selected[row] = true;
}

int cBatchRows::Add(const QList<cBatchRow> &rows) {
  const QList<int> selected = Selected();
  // With rows 1 and 3 selected among five, the new rows go in at 4; with nothing selected they are
  // appended.
  const int at = selected.isEmpty() ? Count() : selected.last() + 1;
  for (int i = 0; i < rows.size(); ++i)
    m_rows.insert(at + i, cBatchRow{DriveForm(rows[i].Drive), DirectoryForm(rows[i].Directory),
                                    ProfileForm(rows[i].FileName), 0});
  m_selected = QList<bool>(m_rows.size(), false);
  for (int i = 0; i < rows.size(); ++i) m_selected[at + i] = true;
  return at;
}

int cBatchRows::InsertAt(int targetRow, const QList<cBatchRow> &rows) {
  // Targets below 0 or past the end append.
  const int at = targetRow < 0 || targetRow > Count() ? Count() : targetRow;
  for (int i = 0; i < rows.size(); ++i)
    m_rows.insert(at + i, cBatchRow{DriveForm(rows[i].Drive), DirectoryForm(rows[i].Directory),
                                    ProfileForm(rows[i].FileName), 0});
  m_selected = QList<bool>(m_rows.size(), false);
  for (int i = 0; i < rows.size(); ++i) m_selected[at + i] = true;
  return at;
}

void cBatchRows::DropSelectedOn(int targetRow) {
  if (!RowCommandsEnabled()) return;
  const bool toEnd = targetRow < 0 || targetRow >= Count();
  QList<cBatchRow> moving, staying;
  int insertAt = 0;
  // insertAt counts the unselected rows before the target. For A B C D E with B and D selected and
  // target 4 (E), A and C are counted, so insertAt is 2 and the result is A C B D E, with B and D
  // still selected.
  for (int row = 0; row < Count(); ++row) {
    if (m_selected[row]) {
      moving << m_rows[row];
    } else {
      if (!toEnd && row < targetRow) ++insertAt;
      staying << m_rows[row];
    }
  }
  if (toEnd) insertAt = int(staying.size());
  m_rows = staying.mid(0, insertAt) + moving + staying.mid(insertAt);
  m_selected = QList<bool>(insertAt, false) + QList<bool>(moving.size(), true) +
               QList<bool>(staying.size() - insertAt, false);
}

void cBatchRows::RemoveSelected() {
  // Walks backwards, so each removal leaves the indices still to be visited in place.
  for (int i = Count() - 1; i >= 0; --i)
    if (m_selected[i]) m_rows.removeAt(i);
  m_selected = QList<bool>(m_rows.size(), false);
}

void cBatchRows::ToggleSelected() {
  for (int i = 0; i < Count(); ++i)
    if (m_selected[i]) m_rows[i].Condition = (m_rows[i].Condition + 1) % 3;
}

void cBatchRows::MoveUp() {
  if (MoveEnabled()) MoveSelectedUp(m_rows, m_selected);
}

void cBatchRows::MoveDown() {
  if (MoveEnabled()) MoveSelectedDown(m_rows, m_selected);
}

QString ProfileForm(const QString &name) {
  // Only the part after the last separator is searched for an extension, so "report.old" and
  // "report" both give "report.pel", while a dot in a directory part is not taken as an extension.
  if (name.isEmpty() || ContainsVariable(name)) return name;
  const int slash = int(name.lastIndexOf(QChar(kDirSep)));
  const int dot = int(name.lastIndexOf(u'.'));
  const QString base = dot > slash ? name.left(dot) : name;
  return base + QStringLiteral(".pel");
}

bool IsValidProfileName(const QString &name) {
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(QChar(kDirSep)) || name.contains(QChar(0)))
    return false;
  // The length check rejects ".pel" alone, which has no name before the extension.
  return name.endsWith(QStringLiteral(".pel"), Qt::CaseInsensitive) && name.size() > 4;
}

QString ConditionText(int condition) {
  switch (condition) {
    case 1: return QStringLiteral("Continue on success");
    case 2: return QStringLiteral("Continue on failure");
    default: return QStringLiteral("Always continue");
  }
}

std::int32_t ConditionColor(int condition) {
  switch (condition) {
    case 1: return 0x008000;
    case 2: return 0x000080;
    default: return 0x008080;
  }
}

}  // namespace pelmar
