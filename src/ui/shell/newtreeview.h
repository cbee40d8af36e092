// TNewTreeView: the display tree of the settings, drawn by the style marks of its nodes (main
// nodes bold with text and background exchanged while not selected, page nodes bold, group nodes
// underlined). The view keeps its own copy of the tree it shows, so the section references of a
// view never point into a tree that another window has refilled or freed.
#pragma once

#include <QTreeWidget>

#include "settings/settingstree.h"

namespace pelmar {

class TNewTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TNewTreeView(QWidget *parent = nullptr);

  // Replaces the contents with `tree` while repainting is suspended; nothing is selected.
  void Show(const cSettingsTree &tree);
  const cSettingsTree &Tree() const { return m_tree; }

  // The item of a node of Tree(), or null.
  QTreeWidgetItem *ItemOf(int node) const;
  // The node of an item, or -1.
  static int NodeOf(const QTreeWidgetItem *item);
  // The node of the selected item, or -1.
  int SelectedNode() const;

  // Expands the section's node with all its descendants and scrolls it to the top; a section
  // the tree does not hold does nothing.
  void ExpandSection(eTreeSection section, bool scrollToTop = true);
  // The four commands of the pop-up menu; the main-node ones act on the selected node's
  // top-level ancestor and do nothing without a selection.
  void ExpandMainNode();
  void CollapseMainNode();
  void ExpandEverything();
  void CollapseEverything();

 Q_SIGNALS:
  // A left press on a node's text or image: "&Change ..." for that node.
  void ChangeRequested(int node);

 protected:
  void mousePressEvent(QMouseEvent *event) override;

 private:
  void Restyle();
  QTreeWidgetItem *TopLevelOfSelection() const;

  cSettingsTree m_tree;
  QList<QTreeWidgetItem *> m_items;  // by node index
};

}  // namespace pelmar
