// TViewWnd: a window that shows the display tree of the open file as it was when the window
// was opened. It owns its copy of the tree, so a later change of the open file, or closing the
// main window's tree, leaves it untouched.
#pragma once

#include <QWidget>

#include "settings/settingstree.h"

namespace pelmar {

class TNewTreeView;

class TViewWnd : public QWidget {
  Q_OBJECT
 public:
  // `tree` is copied; `batch` expands "Profiles ..." instead of "Source" and "Destination".
  TViewWnd(const QString &caption, const cSettingsTree &tree, bool batch, QWidget *parent = nullptr);
  TNewTreeView *Tree() const { return m_tree; }

 private:
  TNewTreeView *m_tree;
};

}  // namespace pelmar
