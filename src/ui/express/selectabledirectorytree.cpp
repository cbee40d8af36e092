/*
 * Shows the ticks of a cTickTree in a QTreeWidget and turns a click on a node's box, or Space,
 * into a cTickTree::Click. Each node keeps its path under kPathRole and, under kFilledRole,
 * whether its children were read. Fill reads children from the model only when a node is opened or
 * walked through, and Draw takes the icon, tooltip and bold face from State and
 * DescendantsSelected. After each click the whole read part of the tree is drawn again, because
 * one tick can change the boxes of nodes above and below it. Nothing is shown until SetModel is
 * given a model and a drive.
 */
#include "ui/express/selectabledirectorytree.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/express/expressrules.h"

namespace pelmar {
namespace {

// A node's path ends in "/", and the top node's is "/". Children of "/docs/" come back from the
// model as "/docs/work/", and Fill labels that node "work" by cutting off the parent path and the
// last slash.
constexpr int kPathRole = Qt::UserRole;
// Set by Fill once the children are read. Fill, Redraw and the expansion handler rely on it to
// skip nodes that are already filled and to leave unread nodes alone.
constexpr int kFilledRole = Qt::UserRole + 1;

// The enum's order is the index into m_icons, in Draw and in the constructor's list, so reordering
// it gives nodes the wrong box.
enum class eBox { Empty, Below, Alone, WithSubdirectories };

// The box is designed on a 16-unit grid and drawn at 16 and 32 pixels, with unit = size / 16 (2 at
// 32 px), so the icon has a sharp pixmap for both sizes.
QIcon BoxIcon(eBox box) {
  QIcon icon;
  for (const int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    const QRectF frame(1.5 * unit, 1.5 * unit, 13 * unit, 13 * unit);
    // Only a box ticked with subdirectories is filled blue, and its tick is drawn in white so that
    // it shows on the blue.
    const QColor fill = box == eBox::WithSubdirectories ? QColor(0x2a, 0x6f, 0xdb) : QColor(Qt::white);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), unit));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 2 * unit, 2 * unit);
    if (box == eBox::Below) painter.fillRect(QRectF(5 * unit, 5 * unit, 6 * unit, 6 * unit), QColor(0x88, 0x88, 0x88));
    if (box == eBox::Alone || box == eBox::WithSubdirectories) {
      QPainterPath tick;
      tick.moveTo(4 * unit, 8.5 * unit);
      tick.lineTo(7 * unit, 11.5 * unit);
      tick.lineTo(12 * unit, 4.5 * unit);
      painter.setPen(QPen(box == eBox::Alone ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white), 2 * unit,
                          Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(tick);
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

// A tick always wins over `below`. Only eTick::None uses it, to choose between the grey-square box
// and the empty box.
QIcon TickIcon(eTick tick, bool below) {
  switch (tick) {
    case eTick::Alone: return BoxIcon(eBox::Alone);
    case eTick::WithSubdirectories: return BoxIcon(eBox::WithSubdirectories);
    case eTick::None: break;
  }
  return BoxIcon(below ? eBox::Below : eBox::Empty);
}

TSelectableDirectoryTree::TSelectableDirectoryTree(QWidget *parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("SrcDirectoryTvw"));
  // Drawn once per tree (not as statics, which would outlive the application object).
  m_icons = {TickIcon(eTick::None, false), TickIcon(eTick::None, true), TickIcon(eTick::Alone, false),
             TickIcon(eTick::WithSubdirectories, false)};
  setHeaderHidden(true);
  setUniformRowHeights(true);
  // Opening a node reads its subdirectories. Fill returns at once for a node it has already read,
  // so opening the node again costs nothing.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { Fill(item); });
  // A null current item, as after clear(), emits nothing.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    if (item) Q_EMIT DirectoryChosen(item->data(0, kPathRole).toString());
  });
}

// clear() removes the items of the previous model first. The top node is filled before it is
// expanded, so the itemExpanded handler finds it already filled.
void TSelectableDirectoryTree::SetModel(cTickTree *ticks, const QString &drive) {
  m_ticks = ticks;
  clear();
  if (!m_ticks || drive.isEmpty()) return;
  auto *top = new QTreeWidgetItem(QStringList{drive});
  top->setData(0, kPathRole, QStringLiteral("/"));
  addTopLevelItem(top);
  Fill(top);
  Draw(top);
  top->setExpanded(true);
}

// Each child is added with an expand indicator before its own children are known. A node that
// turns out to be empty loses its indicator once it has been read.
void TSelectableDirectoryTree::Fill(QTreeWidgetItem *item) {
  if (!m_ticks || item->data(0, kFilledRole).toBool()) return;
  item->setData(0, kFilledRole, true);
  while (item->childCount() > 0) delete item->takeChild(0);
  const QString path = item->data(0, kPathRole).toString();
  for (const QString &child : m_ticks->Children(path)) {
    auto *node = new QTreeWidgetItem(QStringList{child.mid(path.size()).chopped(1)});
    node->setData(0, kPathRole, child);
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item->addChild(node);
    Draw(node);
  }
  if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Draw uses m_ticks without a check. Every caller returns early on a null model. A ticked node
// still turns bold when directories below it are ticked.
void TSelectableDirectoryTree::Draw(QTreeWidgetItem *item) {
  const QString path = item->data(0, kPathRole).toString();
  const bool below = m_ticks->DescendantsSelected(path);
  eBox box = below ? eBox::Below : eBox::Empty;
  QString hint = below ? QStringLiteral("Directories below are selected") : QStringLiteral("Not selected");
  switch (m_ticks->State(path)) {
    case eTick::Alone:
      box = eBox::Alone;
      hint = QStringLiteral("Selected without subdirectories");
      break;
    case eTick::WithSubdirectories:
      box = eBox::WithSubdirectories;
      hint = QStringLiteral("Selected with all subdirectories");
      break;
    case eTick::None: break;
  }
  item->setIcon(0, m_icons[size_t(box)]);
  item->setToolTip(0, hint);
  QFont font = item->font(0);
  font.setBold(below);
  item->setFont(0, font);
}

// Walks the tree with a stack and visits the children only of filled nodes, since unfilled nodes
// have none read yet.
void TSelectableDirectoryTree::Redraw() {
  if (!m_ticks) return;
  QList<QTreeWidgetItem *> pending;
  for (int i = 0; i < topLevelItemCount(); ++i) pending << topLevelItem(i);
  while (!pending.isEmpty()) {
    QTreeWidgetItem *item = pending.takeLast();
    Draw(item);
    if (item->data(0, kFilledRole).toBool())
      for (int i = 0; i < item->childCount(); ++i) pending << item->child(i);
  }
}

// Reads nothing. At each level it matches a child whose path ends in "/part/", so "docs/work" goes
// through "docs" and then "work". An empty path or "/" gives the top node, and a part not read yet
// gives null.
QTreeWidgetItem *TSelectableDirectoryTree::ItemOf(const QString &directory) const {
  if (topLevelItemCount() == 0) return nullptr;
  QTreeWidgetItem *node = topLevelItem(0);
  for (const QString &part : directory.split(u'/', Qt::SkipEmptyParts)) {
    QTreeWidgetItem *next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->child(i)->data(0, kPathRole).toString().endsWith(u'/' + part + u'/')) next = node->child(i);
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// Fills each node on the way and matches the exact path, parent + part + "/". If a part is
// missing, it stops and still selects the deepest node it found, returning false.
bool TSelectableDirectoryTree::ShowDirectory(const QString &directory) {
  if (topLevelItemCount() == 0) return false;
  QTreeWidgetItem *node = topLevelItem(0);
  bool found = true;
  for (const QString &part : directory.split(u'/', Qt::SkipEmptyParts)) {
    Fill(node);
    QTreeWidgetItem *next = nullptr;
    const QString wanted = node->data(0, kPathRole).toString() + part + u'/';
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->child(i)->data(0, kPathRole).toString() == wanted) next = node->child(i);
    if (!next) {
      found = false;
      break;
    }
    node->setExpanded(true);
    node = next;
  }
  // Making the node current emits DirectoryChosen through the currentItemChanged connection.
  setCurrentItem(node);
  scrollToItem(node);
  return found;
}

QString TSelectableDirectoryTree::SelectedDirectory() const {
  const QTreeWidgetItem *item = currentItem();
  return item ? item->data(0, kPathRole).toString() : QString();
}

// The model changes first, then every node is drawn again, then TicksChanged is emitted, so
// listeners see the tree already drawn.
void TSelectableDirectoryTree::ClickTick(const QString &directory, bool shift) {
  if (!m_ticks) return;
  m_ticks->Click(directory, shift);
  Redraw();
  Q_EMIT TicksChanged();
}

// The width is the icon side plus a 6 px margin, so a 16 px icon gives 22 px. The rectangle starts
// at the row's visual left and is as tall as the row.
QRect TSelectableDirectoryTree::TickRect(QTreeWidgetItem *item) const {
  const QRect row = visualItemRect(item);
  const int side = iconSize().isValid() ? iconSize().height() : style()->pixelMetric(QStyle::PM_SmallIconSize);
  // The icon sits at the start of the row's text area, after a small margin.
  return QRect(row.left(), row.top(), side + 6, row.height());
}

void TSelectableDirectoryTree::mousePressEvent(QMouseEvent *event) {
  QTreeWidgetItem *item = itemAt(event->position().toPoint());
  // Only a left press inside the box ticks. Every other press goes to QTreeWidget for selection
  // and expansion.
  if (item && event->button() == Qt::LeftButton && TickRect(item).contains(event->position().toPoint())) {
    // The node becomes current so that Space and the arrow keys carry on from it.
    setCurrentItem(item);
    ClickTick(item->data(0, kPathRole).toString(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void TSelectableDirectoryTree::keyPressEvent(QKeyEvent *event) {
  // Without a current item, Space goes to QTreeWidget unchanged.
  if (event->key() == Qt::Key_Space && currentItem()) {
    ClickTick(SelectedDirectory(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace pelmar
