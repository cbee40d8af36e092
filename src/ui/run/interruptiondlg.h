// TInterruptionDlg: asks how a run goes on after a file could not be copied or compared, or
// after the progress window's Interruption button. Drawn from interruptionrules.h: the pair's two
// sides (directories and names shortened in their middle), the reason, and the buttons Retry
// (default), Next file, Next folder, End of copying/comparing, Delete, Directories, Quit and Help.
//
// All buttons are disabled for the first second and no key chooses an answer meanwhile; then
// Retry gets the focus and Esc means Quit. Delete asks first (Confirm) and closes only on Yes.
// Directories starts the file manager (StartProgram, failures silent) and leaves the dialog
// open. The dialog has no close box and is centred on the screen.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMap>
#include <functional>

#include "engine/run/runui.h"
#include "ui/run/interruptionrules.h"

class QLabel;
class QPushButton;

namespace pelmar {

class cParameters;

class TInterruptionDlg final : public QDialog {
  Q_OBJECT

 public:
  TInterruptionDlg(const cInterruptionRequest &request, const cParameters &p, QWidget *parent = nullptr);

  // The question of Delete (true for Yes); the help callback (Help, F1); the start of the file
  // manager. Set by the owner; tests replace them.
  std::function<bool(const QString &text)> Confirm;
  std::function<void(const QString &keyword)> ShowManual;
  std::function<void(const cProgramCall &call)> StartProgram;

  // The decision that closed the dialog (kDecisionRetry .. kDecisionQuit); kAnswerNone while open.
  int Decision() const { return m_decision; }
  QPushButton *Button(const QString &name) const { return m_buttons.value(name); }
  bool ButtonsEnabled() const { return m_enabled; }

  // Shows the dialog modally and returns its decision.
  int Ask();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void reject() override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void Press(const cInterruptionButton &button);
  void Enable();
  void FitNames();

  cInterruptionRequest m_request;
  const cParameters &m_p;
  QMap<QString, QPushButton *> m_buttons;
  QLabel *m_givingDir = nullptr, *m_givingName = nullptr, *m_takingDir = nullptr, *m_takingName = nullptr;
  bool m_enabled = false;
  int m_decision = kAnswerNone;
};

}  // namespace pelmar
