/*
 * Builds a separate top-level window that shows a settings tree in a TNewTreeView. The four expand
 * and collapse commands are offered twice, in a right-click menu and in a row of buttons, and both
 * call the same slots of the view. Which sections start expanded depends on whether the file is a
 * batch. A Close button ends the row.
 */
#include "ui/shell/viewwnd.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/newtreeview.h"

namespace pelmar {

TViewWnd::TViewWnd(const QString &caption, const cSettingsTree &tree, bool batch, QWidget *parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ViewWnd"));
  setWindowTitle(caption);
  // With this off, Close and the window's close box only hide the window, and the object and its
  // tree stay alive.
  setAttribute(Qt::WA_DeleteOnClose, false);  // the main window's timer releases hidden ones
  auto *layout = new QVBoxLayout(this);
  m_tree = new TNewTreeView(this);
  m_tree->setToolTip(QStringLiteral("Right-click for commands"));
  // The tree is shown once here; the window never refreshes it afterwards.
  m_tree->Show(tree);
  if (batch) {
    m_tree->ExpandSection(eTreeSection::Profiles, false);
  } else {
    m_tree->ExpandSection(eTreeSection::Source, false);
    m_tree->ExpandSection(eTreeSection::Destination, false);
  }
  // Gives the view a current item when the tree has one; an empty tree leaves none.
  if (m_tree->topLevelItemCount() > 0) m_tree->setCurrentItem(m_tree->topLevelItem(0));
  layout->addWidget(m_tree, 1);

  // The menu is owned by the window and built once, then reused for every right-click.
  auto *menu = new QMenu(this);
  menu->addAction(QStringLiteral("&Expand this main node"), m_tree, &TNewTreeView::ExpandMainNode);
  menu->addAction(QStringLiteral("C&ollapse this main node"), m_tree, &TNewTreeView::CollapseMainNode);
  menu->addAction(QStringLiteral("Expand &all"), m_tree, &TNewTreeView::ExpandEverything);
  menu->addAction(QStringLiteral("Collapse a&ll"), m_tree, &TNewTreeView::CollapseEverything);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request position is in viewport coordinates, so it is mapped through the viewport to place
  // the popup under the cursor.
  connect(m_tree, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint &at) { menu->popup(m_tree->viewport()->mapToGlobal(at)); });

  auto *buttons = new QHBoxLayout;
  // A generic lambda, so each pointer to a TNewTreeView slot keeps its own type for connect;
  // clicked's bool argument is dropped because the slots take none.
  const auto add = [&](const QString &text, const QString &tip, auto slot) {
    auto *button = new QPushButton(text, this);
    button->setToolTip(tip);
    connect(button, &QPushButton::clicked, m_tree, slot);
    buttons->addWidget(button);
  };
  add(QStringLiteral("+ Main node"), QStringLiteral("Expand this main node"), &TNewTreeView::ExpandMainNode);
  add(QStringLiteral("- Main node"), QStringLiteral("Collapse this main node"), &TNewTreeView::CollapseMainNode);
  add(QStringLiteral("+ All"), QStringLiteral("Expand all"), &TNewTreeView::ExpandEverything);
  add(QStringLiteral("- All"), QStringLiteral("Collapse all"), &TNewTreeView::CollapseEverything);
  buttons->addStretch();
  // Added after the stretch, so Close sits at the right edge, apart from the tree commands.
  auto *close = new QPushButton(QStringLiteral("Close"), this);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  resize(520, 560);
}

}  // namespace pelmar
