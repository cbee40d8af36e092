// Moving the selected rows of a list by one place with wrap-around, as the commands editor and
// the batch editor do: "up" moves every selected row up by one; the selected rows at the top
// leave and are appended at the bottom, in their order. "Down" mirrors it. The selection
// (one flag per row) moves with its rows.
#pragma once

#include <QList>
#include <algorithm>

namespace pelmar {

template <typename T>
void MoveSelectedUp(QList<T> &rows, QList<bool> &selected) {
  int top = 0;
  while (top < rows.size() && selected[top]) ++top;
  QList<T> rest = rows.mid(top);
  QList<bool> restSelected = selected.mid(top);
  for (int i = 1; i < rest.size(); ++i) {
    if (restSelected[i] && !restSelected[i - 1]) {
      rest.swapItemsAt(i, i - 1);
      restSelected.swapItemsAt(i, i - 1);
    }
  }
  rows = rest + rows.mid(0, top);
  selected = restSelected + QList<bool>(top, true);
}

template <typename T>
void MoveSelectedDown(QList<T> &rows, QList<bool> &selected) {
  std::reverse(rows.begin(), rows.end());
  std::reverse(selected.begin(), selected.end());
  MoveSelectedUp(rows, selected);
  std::reverse(rows.begin(), rows.end());
  std::reverse(selected.begin(), selected.end());
}

}  // namespace pelmar
