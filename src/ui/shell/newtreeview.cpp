/*
 * Shows a cSettingsTree as a single-column tree widget. Show copies the tree and creates one item
 * per node in node order. Each item stores its node index, and m_items is indexed by node, so
 * ItemOf and NodeOf map items and nodes both ways. Restyle sets fonts from each node's mark, and
 * the expand helpers act on a section, on the selection's top-level item, or on the whole tree. A
 * left click on a node's text emits ChangeRequested with that node's index.
 */
#include "ui/shell/newtreeview.h"

#include <QHeaderView>
#include <QFontMetrics>
#include <QMouseEvent>

namespace pelmar {

namespace {
// Each item stores its node index under this role.
constexpr int kNodeRole = Qt::UserRole + 1;

void SetExpandedDeep(QTreeWidgetItem *item, bool expanded) {
  item->setExpanded(expanded);
  for (int i = 0; i < item->childCount(); ++i) SetExpandedDeep(item->child(i), expanded);
}
}  // namespace

TNewTreeView::TNewTreeView(QWidget *parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(20);
  setFrameShape(QFrame::NoFrame);
  setRootIsDecorated(true);
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  setToolTip(QStringLiteral("Left-click to change\nRight-click for commands"));
}

void TNewTreeView::Show(const cSettingsTree &tree) {
  // Repainting is off during the rebuild and is switched back on at the end.
  setUpdatesEnabled(false);
  clear();
  m_items.clear();
  m_tree = tree;
  m_items.resize(m_tree.Count(), nullptr);
  for (int i = 0; i < m_tree.Count(); ++i) {
    const cTreeNode &node = m_tree.Node(i);
    // A child attaches to m_items[node.parent], which has been filled only for indices below i.
    // Each node's parent must therefore come before it.
    QTreeWidgetItem *item = node.parent < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(m_items[node.parent]);
    item->setText(0, node.text);
    item->setData(0, kNodeRole, i);
    m_items[i] = item;
  }
  Restyle();
  // After Show, no node is selected or current.
  clearSelection();
  setCurrentItem(nullptr);
  setUpdatesEnabled(true);
}

void TNewTreeView::Restyle() {
  const QPalette pal = palette();
  for (int i = 0; i < m_items.size(); ++i) {
    QTreeWidgetItem *item = m_items[i];
    // Each item starts from the widget's font, so the mark alone decides its style.
    QFont font = this->font();
    switch (m_tree.Node(i).mark) {
      case kMarkMain:
        font.setBold(true);
        // Text and background exchanged; the selection colours win while it is selected.
        item->setForeground(0, pal.color(QPalette::Base));
        item->setBackground(0, pal.color(QPalette::Text));
        break;
      case kMarkPage:
        font.setBold(true);
        break;
      case kMarkGroup:
        font.setUnderline(true);
        break;
      default:
        break;
    }
    item->setFont(0, font);
  }
}

QTreeWidgetItem *TNewTreeView::ItemOf(int node) const {
  return node >= 0 && node < m_items.size() ? m_items[node] : nullptr;
}

// A null item gives -1, the same value SelectedNode returns when nothing is selected.
int TNewTreeView::NodeOf(const QTreeWidgetItem *item) {
  return item ? item->data(0, kNodeRole).toInt() : -1;
}

int TNewTreeView::SelectedNode() const {
  const QList<QTreeWidgetItem *> selected = selectedItems();
  return selected.isEmpty() ? -1 : NodeOf(selected.first());
}

void TNewTreeView::ExpandSection(eTreeSection section, bool scrollToTop) {
  // If the section has no node, ItemOf returns null and nothing is expanded.
  QTreeWidgetItem *item = ItemOf(m_tree.Section(section));
  if (!item) return;
  setUpdatesEnabled(false);
  SetExpandedDeep(item, true);
  setUpdatesEnabled(true);
  if (scrollToTop) scrollToItem(item, QAbstractItemView::PositionAtTop);
}

QTreeWidgetItem *TNewTreeView::TopLevelOfSelection() const {
  QTreeWidgetItem *item = ItemOf(SelectedNode());
  while (item && item->parent()) item = item->parent();
  return item;
}

void TNewTreeView::ExpandMainNode() {
  if (QTreeWidgetItem *top = TopLevelOfSelection()) {
    setUpdatesEnabled(false);
    SetExpandedDeep(top, true);
    setUpdatesEnabled(true);
  }
}

void TNewTreeView::CollapseMainNode() {
  if (QTreeWidgetItem *top = TopLevelOfSelection()) {
    setUpdatesEnabled(false);
    SetExpandedDeep(top, false);
    setUpdatesEnabled(true);
  }
}

void TNewTreeView::ExpandEverything() {
  setUpdatesEnabled(false);
  for (int i = 0; i < topLevelItemCount(); ++i) SetExpandedDeep(topLevelItem(i), true);
  setUpdatesEnabled(true);
}

void TNewTreeView::CollapseEverything() {
  setUpdatesEnabled(false);
  for (int i = 0; i < topLevelItemCount(); ++i) SetExpandedDeep(topLevelItem(i), false);
  setUpdatesEnabled(true);
}

void TNewTreeView::mousePressEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // Only the text and image of a node count, not the empty area or the expand button.
  bool onItem = false;
  if (index.isValid()) {
    const QTreeWidgetItem *item = itemFromIndex(index);
    QRect textRect = visualRect(index);
    // The hit area is the text's width plus 8 pixels, measured from the item's left edge. For
    // example, 100-pixel text gives a 108-pixel area.
    textRect.setWidth(QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + 8);
    onItem = textRect.contains(event->position().toPoint());
  }
  if (event->button() == Qt::RightButton) {
    // A right click on the text selects that node. A right click anywhere else leaves the
    // selection unchanged.
    if (onItem) setCurrentIndex(index);
    event->accept();
    return;  // the pop-up menu follows through the context-menu event
  }
  QTreeWidget::mousePressEvent(event);
  // The signal is emitted after the base handler has run, so the selection has already moved to
  // the clicked node.
  if (event->button() == Qt::LeftButton && onItem) Q_EMIT ChangeRequested(NodeOf(itemFromIndex(index)));
}

}  // namespace pelmar
