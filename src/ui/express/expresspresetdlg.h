// TExpressPresetDlg ("Express Setup"): before "Set other settings automatically" changes the
// profile, it lists each setting it will change with its value now and afterwards. OK lets the
// express setup go on and close; Cancel returns to it with nothing changed.
#pragma once

#include <QDialog>
#include <vector>

#include "ui/express/expressrules.h"

class QTreeWidget;

namespace pelmar {

class TExpressPresetDlg : public QDialog {
  Q_OBJECT
 public:
  TExpressPresetDlg(const std::vector<cPresetChange> &changes, QWidget *parent = nullptr);
  QTreeWidget *ChangesLvw() const { return m_changes; }

 private:
  QTreeWidget *m_changes = nullptr;
};

// Shows the list modally; true when confirmed with OK.
bool ConfirmPresetChanges(const std::vector<cPresetChange> &changes, QWidget *parent);

}  // namespace pelmar
