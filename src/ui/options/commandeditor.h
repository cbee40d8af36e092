// TCommandEditor: one list of the commands editor ("Before & After") of the options dialog,
// drawing a cCommandList (commandlistrules.h) and writing it into its command list at every
// change: the entries, the delay field with "Delay", the command field with "Comm.", "Browse for
// program ...", "Test command", and "Remove", "Move up", "Move down". Entries are moved by
// dragging too.
//
// "Test command" (and a double click on a command) expands the command's variables, splits it
// into the program and its arguments and starts it without any shell; when the program ends,
// the line under the buttons shows its exit status.
#pragma once

#include <QGroupBox>
#include <QLocale>
#include <functional>
#include <optional>

#include "ui/options/commandlistrules.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProcess;
class QPushButton;

namespace pelmar {

class TMyTntStringList;

class TCommandEditor : public QGroupBox {
  Q_OBJECT

 public:
  // `list` is the command list of the dialog's copy; `expand` expands variables.
  TCommandEditor(const QString &title, TMyTntStringList &list, std::function<QString(const QString &)> expand,
                 QLocale locale, QWidget *parent = nullptr);
  ~TCommandEditor() override;

  // Shows the list again (after "Read").
  void Reload();
  const cCommandList &Rules() const { return m_rules; }
  QListWidget *List() const { return m_list; }
  QLineEdit *DelayEdt() const { return m_delay; }
  QLineEdit *CommandEdt() const { return m_command; }
  QPushButton *DelayBtn() const { return m_delayBtn; }
  QPushButton *CommandBtn() const { return m_commandBtn; }
  QPushButton *TestBtn() const { return m_testBtn; }
  QPushButton *RemoveBtn() const { return m_removeBtn; }
  QPushButton *UpBtn() const { return m_upBtn; }
  QPushButton *DownBtn() const { return m_downBtn; }
  QLabel *OutcomeLbl() const { return m_outcome; }
  // Selects rows as a click would (tests).
  void SelectRows(const QList<int> &rows);
  // Drops the selected rows on a row (tests; the list's drag and drop calls it too).
  void DropOn(int row);
  // Starts the test of the command field's command.
  void TestCommand(const QString &command);

  // Browse dialog for a program; tests replace it. Empty: cancelled.
  std::function<QString(const QString &startFolder)> ChooseProgram;

 Q_SIGNALS:
  void TestFinished();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void Show();
  void Store();
  void UpdateEnabled();
  void TakeSelection();
  void InsertDelay();
  void InsertCommand();
  void Browse();
  std::optional<int> DelayValue() const;

  TMyTntStringList &m_stored;
  std::function<QString(const QString &)> m_expand;
  QLocale m_locale;
  cCommandList m_rules;
  QListWidget *m_list = nullptr;
  QLineEdit *m_delay = nullptr;
  QLabel *m_delayUnit = nullptr;
  QLineEdit *m_command = nullptr;
  QPushButton *m_delayBtn = nullptr;
  QPushButton *m_commandBtn = nullptr;
  QPushButton *m_browseBtn = nullptr;
  QPushButton *m_testBtn = nullptr;
  QPushButton *m_removeBtn = nullptr;
  QPushButton *m_upBtn = nullptr;
  QPushButton *m_downBtn = nullptr;
  QLabel *m_outcome = nullptr;
  QProcess *m_process = nullptr;
  bool m_showing = false;
};

}  // namespace pelmar
