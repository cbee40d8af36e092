// TSelectableDirectoryTree: the source tree of the express setup. It draws the ticks of a
// cTickTree (expressrules.h): an empty box for a directory not ticked, a box with a grey square
// when only directories below it are ticked, a tick for a directory ticked alone and a tick on
// blue for one ticked with all its subdirectories; a directory with ticked directories below it
// is written in bold. A click on the box (or Space) switches the tick as cTickTree::Click says,
// with Shift held for the directory alone. Subdirectories are read when a node is opened.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <array>
#include <cstdint>

namespace pelmar {

class cTickTree;
enum class eTick : std::uint8_t;

// The box a node shows for its tick; `below`: ticked directories below it (drawn for a node
// that is not ticked itself).
QIcon TickIcon(eTick tick, bool below);

class TSelectableDirectoryTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TSelectableDirectoryTree(QWidget *parent = nullptr);

  // Shows `ticks` (which must outlive the tree or the next call) for the drive `drive` (the
  // label of the top node); the top is opened. A null model or an empty drive gives an empty tree.
  void SetModel(cTickTree *ticks, const QString &drive);
  // Draws every node's tick again (after the model was changed from outside).
  void Redraw();
  // Opens the tree down to `directory` and selects it; returns whether it was found.
  bool ShowDirectory(const QString &directory);
  // The relative directory of the selected node, "" when none is selected.
  QString SelectedDirectory() const;
  // The node of a relative directory among the nodes read so far, or null.
  QTreeWidgetItem *ItemOf(const QString &directory) const;
  // A click on the tick of `directory`, as the mouse gives it.
  void ClickTick(const QString &directory, bool shift);
  // The rectangle of a node's box in viewport coordinates.
  QRect TickRect(QTreeWidgetItem *item) const;

 Q_SIGNALS:
  void TicksChanged();
  void DirectoryChosen(const QString &directory);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void Fill(QTreeWidgetItem *item);
  void Draw(QTreeWidgetItem *item);

  cTickTree *m_ticks = nullptr;
  std::array<QIcon, 4> m_icons;  // empty, directories below, alone, with subdirectories
};

}  // namespace pelmar
