// TConflictListDlg: one of the four conflict lists shown before the preview, drawn from
// cConflictListState and cConflictListLayout (conflictlistrules.h). Modal; OK (the default
// button) writes the state back into the run, Cancel (and Esc) writes nothing and the run then
// ends. F1 and Help call the help callback with the list's help keyword.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/search/conflictchecks.h"
#include "ui/run/conflictlistrules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace pelmar {

class TConflictListDlg final : public QDialog {
  Q_OBJECT

 public:
  // `content` is the run's heading and lines of `list`; `run` gives the run copies the
  // controls start from and the profile's name for the caption.
  TConflictListDlg(eConflictList list, const cConflictListContent &content, const cRun &run,
                   std::function<void(const QString &)> showManual, QWidget *parent = nullptr);

  const cConflictListState &State() const { return m_state; }
  const cConflictListLayout &Layout() const { return m_layout; }

  // Shows the list for `run` modally; OK stores the choices (kAnswerOk), anything else
  // stores nothing (kAnswerCancel).
  static int Show(eConflictList list, cRun &run, std::function<void(const QString &)> showManual,
                  QWidget *parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void Refresh();

  cConflictListLayout m_layout;
  cConflictListState m_state;
  std::function<void(const QString &)> m_showManual;
  QListWidget *m_files = nullptr;
  QComboBox *m_action = nullptr;
  QCheckBox *m_preview = nullptr;
  QCheckBox *m_filter = nullptr;
  QCheckBox *m_exclude = nullptr;
};

}  // namespace pelmar
