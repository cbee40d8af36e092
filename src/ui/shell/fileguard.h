// The save question and the close test of the main window, without a window: what to ask, what
// an answer leads to, and whether the program may close. The window supplies the question, the
// save commands and the shutdown-reason calls.
#pragma once

#include <QString>
#include <functional>

namespace pelmar {

class cParameters;

struct cFileGuardHooks {
  // Shows the save question (Yes, No, Cancel) and returns kAnswerYes, kAnswerNo or kAnswerCancel.
  std::function<int(const QString &question)> Ask;
  // "&Save" of a titled file and "Save &as ..." of an untitled one; true when the file was
  // written (false: failed or the save dialog was cancelled).
  std::function<bool()> Save;
  std::function<bool()> SaveAs;
  // Gives or withdraws the reason that blocks a shutdown (may be empty).
  std::function<void(const QString &reason)> GiveShutdownReason;
  std::function<void()> WithdrawShutdownReason;
};

// The state the close test reads besides the open file.
struct cCloseState {
  bool RunInProgress = false;
  int OpenDialogCount = 0;
  int HookState = 0;  // 0 idle, 1 a run on shutdown was requested, 2 it has started
  bool CloseTestRunning = false;
};

class cFileGuard {
 public:
  cFileGuard(cParameters &p, cFileGuardHooks hooks) : m_p(p), m_hooks(std::move(hooks)) {}

  // The question for the open file: "Save changes?" for an untitled file, otherwise
  // "Save changes to <CurrentFileName>?".
  QString Question() const;

  // True when the open file may be replaced or dropped: not modified, the answer No, or the
  // answer Yes and the file was written. False when the user cancelled, and also when the save
  // failed or its dialog was cancelled, so unsaved edits are never discarded.
  bool AskSaveChanges();

  // Whether the program may close now. Refuses while a run is in progress or a configuration
  // dialog is open (no message), otherwise lets AskSaveChanges decide; for a shutdown of a file
  // whose AutoHook is set and HookState 0 it sets HookState 1 and refuses (the automatic run on
  // shutdown then starts). CloseTestRunning is set while it runs.
  bool CloseTest(bool shutdown, cCloseState &state);

 private:
  cParameters &m_p;
  cFileGuardHooks m_hooks;
};

}  // namespace pelmar
