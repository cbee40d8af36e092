// cGuiRunUi: the desktop program's cRunUi.
//
// Threading model: a run executes on the window thread, as every other command of the main
// window does. The engine already calls ProcessMessages() between its steps and inside its
// loops (every directory of the search, every block of a copy), and this class lets the
// pending window events run there, at most every kPumpIntervalMs so that a run of 100,000 files
// does not spend its time repainting. The window stays responsive: it repaints, and the tray's
// Cancel sets the run's CancelRun flag, which the engine reads after the pump. The reasons for
// this model over a worker thread: the engine's questions are modal dialogs that need the
// window thread anyway (a worker would block on every one of them); the settings object is
// shared with the window and the display tree and is not safe to share across threads; and the
// guards that keep a second run, a configuration dialog or an exit out while a run is going
// (RunInProgress, OpenDialogCount, CloseTest) are plain flags on one thread. Re-entry is kept
// out by disabling the main window during a run; only the tray menu's Cancel and the run's own
// dialogs accept input.
//
// The progress window (copying and comparing) and the information window (the other phases)
// are shown during a run, except in mute mode, where they are still kept up to date. Their
// buttons reach the run through `Interrupt` and `Cancel`. The conflict lists (conflictlistdlg.h)
// and the interruption dialog (interruptiondlg.h) are modal dialogs; the tray's Cancel is
// disabled while one is open.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/run/runui.h"
#include "ui/log/desktoplogpresenter.h"

namespace pelmar {

class TCopyWnd;
class TFtpCommWnd;
class TInfoWnd;
class TRunEventWnd;
class cManualShell;
class cParameters;
class cSoundPlayer;

class cGuiRunUi final : public cRunUi {
 public:
  static constexpr int kPumpIntervalMs = 20;

  // `window` is the parent of the dialogs (may be null); `p` gives the profile's name for the
  // captions, the log viewer's settings and the run windows' remembered places (CopyWindowPos,
  // InfoWindowPos, stored when a window is released). Both must outlive the object.
  cGuiRunUi(QWidget *window, cParameters &p, cManualShell &manual, cSoundPlayer &sounds);
  ~cGuiRunUi() override;

  // Mute mode: the run's windows are kept but never shown.
  bool Mute = false;
  // The progress window's Interruption (sets the run's InterruptRequested) and the information
  // window's Cancel (sets CancelRun); may be empty.
  std::function<void()> Interrupt;
  std::function<void()> Cancel;
  // The clock of the progress window (tests); empty: the system's steady clock.
  std::function<std::int64_t()> ProgressClockMs;

  // Status line of the phases that have no window yet; may be empty.
  std::function<void(const QString &)> Status;
  // The main window's save question before a run that ends the program; answers kAnswerYes,
  // kAnswerNo or kAnswerCancel. Empty: the file stays as it is on disk (kAnswerNo).
  std::function<int()> AskSave;
  // The key dialog's opening of a decrypted test file and its file dialog; empty: the desktop's
  // default handler and the standard file dialog (tests give their own).
  std::function<void(const QString &path)> OpenPlainCopy;
  std::function<QString(const QString &start)> ChooseTestFile;
  // The tray menu's Cancel entry; may be empty.
  std::function<void(bool)> TrayCancelEnabled;

  int MessageDialog(const cDialogRequest &request) override;
  void TimedError(const cTimedErrorRequest &request) override;
  int ShowPreview(cRun &run) override;
  int ShowConflictList(eConflictList list, cRun &run) override;
  int ShowInterruption(const cInterruptionRequest &request) override;
  // The key dialog; its test file buttons work through `testFile` when given.
  bool AskKey(const QString &mnemonic, QString &key, cKeyTestFile *testFile) override;
  bool AskLogin(const QString &target, QString &userName, QString &password) override;
  // TZipPassword1Dlg and TInsertDlg, modal on the main window.
  bool AskZipPassword(const cZipPasswordRequest &request, QString &password) override;
  bool AskInsertDisk(const cInsertDiskRequest &request) override;
  // The interval of TInsertDlg's drive readings (tests shorten it).
  int InsertDiskWatchMs = 1000;
  void InfoOpen(const QString &caption, bool progressBar) override;
  void InfoProgress(std::int64_t position, std::int64_t maximum) override;
  void InfoExtra(const QString &text) override;
  void InfoClose() override;
  void ProgressOpen(eProgressMode mode) override;
  void ProgressFiles(const cFilePairView &pair) override;
  void ProgressBytes(std::int64_t processed, std::int64_t toProcess) override;
  void ProgressQuestionMark(bool on) override;
  void ProgressRedLabel(const QString &text) override;
  QString ProgressClose() override;
  // The run-event windows, owned by `window`: shown unless muted, their places remembered in
  // RunStartedWindowPos and RunFinishedWindowPos. A failure to make one is reported as the
  // routine error "RUN EVENT".
  void EventMessage(eRunEvent event, const QString &file, bool centered) override;
  void ReleaseEventWindows() override;
  bool ShowSummary(const QStringList &rows, bool countAsSuccessOffered) override;
  int AskSaveChanges(cParameters &) override { return AskSave ? AskSave() : kAnswerNo; }
  // The log viewer and printer of the log delivery (the built-in viewer is parented to `window`).
  cLogPresenter *LogPresenter() override { return &m_logPresenter; }
  // Disables `window` while the log is mailed or printed and gives it its former state back
  // afterwards; the information window and the run-event windows (children of it) stay enabled
  // so their text reads normally and the event windows can be closed.
  void LogDeliveryBusy(bool busy) override;
  // The FTP communication window: made anew (the old one's placement stored) and shown unless
  // Mute; it stays after the run until it is closed.
  void FtpLogOpen(const QString &profileFileName) override;
  void FtpLogLine(eCommLine kind, const QString &line) override;
  void PlaySound(const QString &file, bool wait) override;
  void Beep() override;
  void ProcessMessages() override;
  void SetTrayCancelEnabled(bool enabled) override;
  bool ShiftHeld() override;
  void Sleep(int milliseconds) override;

  // Opens the manual at a help keyword (the Help buttons).
  void ShowManual(const QString &keyword);

  // How often ProcessMessages let events run (for tests of the pump).
  int Pumps() const { return m_pumps; }
  // The run's windows while they exist (null otherwise).
  TCopyWnd *CopyWindow() const { return m_copyWnd.get(); }
  TInfoWnd *InfoWindow() const { return m_infoWnd.get(); }
  TRunEventWnd *EventWindow(eRunEvent event) const {
    return event == eRunEvent::Started ? m_startedWnd.get() : m_finishedWnd.get();
  }
  TFtpCommWnd *FtpLogWindow() const { return m_ftpLogWnd.get(); }

 private:
  void SetStatus(const QString &text);

  QPointer<QWidget> m_window;
  cParameters &m_p;
  cDesktopLogPresenter m_logPresenter;
  cManualShell &m_manual;
  cSoundPlayer &m_sounds;
  QElapsedTimer m_sincePump;
  int m_pumps = 0;
  QString m_infoCaption;
  bool m_deliveryBusy = false;
  bool m_enabledBeforeDelivery = true;
  std::unique_ptr<TCopyWnd> m_copyWnd;
  std::unique_ptr<TInfoWnd> m_infoWnd;
  std::unique_ptr<TRunEventWnd> m_startedWnd;
  std::unique_ptr<TRunEventWnd> m_finishedWnd;
  std::unique_ptr<TFtpCommWnd> m_ftpLogWnd;
};

}  // namespace pelmar
