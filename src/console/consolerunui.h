// cConsoleRunUi: the console front end's cRunUi. It prints every report to a text stream
// (standard error) and answers as a switched-off report would, so an unattended run needs no
// answer; with `answerYes` (the "--yes" switch) it answers Yes where Yes is offered, else OK.
// On a terminal the information phases draw a bar, and the copying and comparing phases one
// progress line redrawn in place (files, bytes, rate, elapsed and remaining time, see
// progressline.h) at most every kRedrawMs; otherwise progress prints nothing. It plays no sounds.
#pragma once

#include <QIODevice>
#include <functional>
#include <memory>

#include "engine/run/runui.h"
#include "platform/progressclock.h"

namespace pelmar {

// The console's answer to a dialog: with `answerYes` Yes when offered, else OK when offered;
// otherwise (and when neither is offered) for a report key the row's answer when switched off,
// for a key without one the Escape answer (Cancel, No, OK), and for a dialog without key the
// default button's answer, else the Escape answer.
int ConsoleAnswer(const cDialogRequest &request, bool answerYes);

class cConsoleRunUi final : public cRunUi {
 public:
  static constexpr std::int64_t kRedrawMs = 250;

  // `out` must stay open while the object lives; `terminal` draws progress; `nowMs` is the
  // clock of the progress line (empty: the system's steady clock).
  cConsoleRunUi(QIODevice &out, bool terminal, bool answerYes, std::function<std::int64_t()> nowMs = {});
  // Writes to standard error; a bar when standard error is a terminal.
  static std::unique_ptr<cConsoleRunUi> ForStderr(bool answerYes);
  ~cConsoleRunUi() override;

  // With `answerYes`, a question that comes back unchanged right after its Yes (a drive still
  // not ready, stamps still refused) is answered Yes kMostRepeats times in all, each repeat
  // after a pause of `RepeatPauseMs`; then it gets the answer it has without `answerYes`, so
  // an unattended run never repeats a failing step forever.
  int MessageDialog(const cDialogRequest &request) override;
  static constexpr int kMostRepeats = 3;
  int RepeatPauseMs = 2000;
  void TimedError(const cTimedErrorRequest &request) override;
  // Answers OK, as a run without a person goes on, unless OnPreview is set (the console's
  // preview command prints the planned actions there and answers Cancel).
  int ShowPreview(cRun &run) override;
  std::function<int(cRun &)> OnPreview;
  int ShowConflictList(eConflictList list, cRun &run) override;
  int ShowInterruption(const cInterruptionRequest &request) override;
  bool AskKey(const QString &mnemonic, QString &key, cKeyTestFile *testFile) override;
  bool AskLogin(const QString &target, QString &userName, QString &password) override;
  // Neither waits: the console cannot be asked, so the run stops with a line that says why.
  bool AskZipPassword(const cZipPasswordRequest &request, QString &password) override;
  bool AskInsertDisk(const cInsertDiskRequest &request) override;
  void InfoOpen(const QString &caption, bool progressBar) override;
  void InfoProgress(std::int64_t position, std::int64_t maximum) override;
  void InfoExtra(const QString &text) override;
  void InfoClose() override;
  void ProgressOpen(eProgressMode mode) override;
  void ProgressFileCount(int files) override { m_filesTotal = files; }
  void ProgressFiles(const cFilePairView &pair) override;
  void ProgressBytes(std::int64_t processed, std::int64_t toProcess) override;
  void ProgressQuestionMark(bool) override {}
  void ProgressRedLabel(const QString &text) override;
  QString ProgressClose() override;
  void EventMessage(eRunEvent event, const QString &file, bool centered) override;
  bool ShowSummary(const QStringList &rows, bool countAsSuccessOffered) override;
  void Notice(const QString &text) override;
  // The FTP conversation as lines: "FTP> " before a command, "FTP< " before a reply.
  void FtpLogOpen(const QString &) override {}
  void FtpLogLine(eCommLine kind, const QString &line) override;
  void PlaySound(const QString &, bool) override {}
  void Beep() override {}
  void ProcessMessages() override {}
  void SetTrayCancelEnabled(bool) override {}
  bool ShiftHeld() override { return false; }
  void Sleep(int milliseconds) override;

 private:
  void Line(const QString &text);
  void Bar(std::int64_t position, std::int64_t maximum);
  void EndBar();
  void DrawProgressLine(bool force);

  QIODevice &m_out;
  std::unique_ptr<QIODevice> m_owned;  // standard error, when this object opened it
  bool m_terminal;
  bool m_answerYes;
  QString m_lastQuestion;  // key and text of the last question answered
  int m_repeats = 0;       // how often in a row it came back
  bool m_barShown = false;
  int m_lastPercent = -1;
  QString m_current;      // the file or caption the bar belongs to (a file: its directory)
  QString m_currentName;  // the name of that file
  // The copying or comparing phase.
  std::function<std::int64_t()> m_nowMs;
  cProgressClock m_clock;
  bool m_inPhase = false;
  int m_filesTotal = -1;
  int m_filesStarted = 0;
  std::int64_t m_processed = 0;
  std::int64_t m_toProcess = 0;
  std::int64_t m_lastDrawMs = 0;
};

}  // namespace pelmar
