/*
 * Answers whether the open file may be replaced and whether the program may close. It reaches the
 * window only through the hooks for the question, saving and shutdown reasons.
 */
#include "ui/shell/fileguard.h"

#include "engine/run/runui.h"
#include "settings/parameters.h"

namespace pelmar {

QString cFileGuard::Question() const {
  if (m_p.Untitled) return QStringLiteral("Save changes?");
  return QStringLiteral("Save changes to %1?").arg(m_p.CurrentFileName);
}

bool cFileGuard::AskSaveChanges() {
  if (!m_p.Modified) return true;
  switch (m_hooks.Ask(Question())) {
    case kAnswerNo:
      return true;
    case kAnswerYes:
      // An untitled file has no name to write to, so Yes leads to Save as.
      return m_p.Untitled ? m_hooks.SaveAs() : m_hooks.Save();
    // Cancel, or any answer the hook returns besides Yes and No, keeps the file and refuses.
    default:
      return false;
  }
}

bool cFileGuard::CloseTest(bool shutdown, cCloseState &state) {
  state.CloseTestRunning = true;
  const auto give = [this](const QString &reason) {
    if (m_hooks.GiveShutdownReason) m_hooks.GiveShutdownReason(reason);
  };
  bool allowed;
  if (state.RunInProgress) {
    give(QStringLiteral("A run is being executed."));
    allowed = false;
  } else if (state.OpenDialogCount > 0) {
    give(QStringLiteral("A configuration window is open."));
    allowed = false;
  } else {
    give(QStringLiteral("Wants to know if changes are to be saved."));
    allowed = AskSaveChanges();
  }
  const bool autoHook = m_p.FileKind == kFileBatch ? m_p.BatchParameters.AutoHook : m_p.AutoHook;
  // HookState 0 makes this refusal happen once. Once the state has moved on, a later shutdown test
  // is decided by the checks above alone.
  if (allowed && shutdown && autoHook && state.HookState == 0) {
    state.HookState = 1;
    give(QStringLiteral("An automatic run on shutdown wants to start."));
    allowed = false;
  }
  // The reason is withdrawn only on success, so a refusal leaves its last reason standing.
  if (allowed && m_hooks.WithdrawShutdownReason) m_hooks.WithdrawShutdownReason();
  state.CloseTestRunning = false;
  return allowed;
}

}  // namespace pelmar
