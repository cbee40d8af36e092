// A cRunUi for tests: answers from a table and records every call in order, so a test can
// check what a run showed and asked, and steer it through its questions.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "engine/run/runui.h"

namespace pelmar::test {

class cScriptedRunUi : public cRunUi {
 public:
  // Every call, in order, as one line: "MessageDialog KEY", "InfoOpen Reading snapshot ...",
  // "ShowPreview", "ShowInterruption 5", ...
  QStringList Calls;
  // Every dialog request, in order.
  std::vector<cDialogRequest> Dialogs;
  // Every timed error, in order.
  std::vector<cTimedErrorRequest> TimedErrors;
  // The log's viewer and printer the run is offered; nullptr: none, as in the console.
  cLogPresenter *Presenter = nullptr;

  // Answers per report key; a queue per key is consumed first, then the fixed answer, then
  // the dialog's default answer (or OK when it has none).
  QMap<QString, int> AnswerFor;
  QMap<QString, std::deque<int>> AnswersFor;
  int PreviewAnswer = kAnswerOk;
  // Called while the preview is shown, before it answers: stands for what a person does
  // meanwhile (files edited while the preview is open).
  std::function<void(cRun &)> OnPreview;
  int ConflictAnswer = kAnswerOk;
  // Called while a conflict list is shown, before it answers: stands for the choices a person
  // makes in it (the run copies, the run's exclusion answer).
  std::function<void(eConflictList, cRun &)> OnConflictList;
  std::deque<int> InterruptionAnswers;  // empty: kDecisionNextFile
  QString KeyAnswer;                    // empty: the key dialog is cancelled
  QString ZipPasswordAnswer;            // empty: the Zip password dialog is cancelled
  // Answers of the disk requests (empty: Cancel). Each request is recorded (without its
  // drive reader, which lives only for the call) with one reading of the drive taken during
  // the call (INT64_MIN when the request had no reader).
  std::deque<bool> InsertDiskAnswers;
  std::vector<cInsertDiskRequest> DiskRequests;
  std::vector<std::int64_t> DiskReadings;
  QString LoginUser, LoginPassword;
  bool LoginAnswer = false;
  bool SummaryCountsAsSuccess = false;
  int SaveAnswer = kAnswerNo;
  // Called from ProcessMessages; lets a test press Cancel or Interrupt in the middle of a run.
  std::function<void()> OnProcessMessages;

  bool Called(const QString &prefix) const;
  int CountCalls(const QString &prefix) const;

  int MessageDialog(const cDialogRequest &request) override;
  void TimedError(const cTimedErrorRequest &request) override;
  int ShowPreview(cRun &run) override;
  int ShowConflictList(eConflictList list, cRun &run) override;
  int ShowInterruption(const cInterruptionRequest &request) override;
  bool AskKey(const QString &mnemonic, QString &key, cKeyTestFile *testFile) override;
  bool AskLogin(const QString &target, QString &userName, QString &password) override;
  bool AskZipPassword(const cZipPasswordRequest &request, QString &password) override;
  bool AskInsertDisk(const cInsertDiskRequest &request) override;
  void InfoOpen(const QString &caption, bool progressBar) override;
  void InfoProgress(std::int64_t, std::int64_t) override {}
  void InfoExtra(const QString &) override {}
  void InfoClose() override;
  void ProgressOpen(eProgressMode mode) override;
  void ProgressFiles(const cFilePairView &pair) override;
  // The progress reports of the copying and comparing phases: how many, and the last one.
  int ProgressBytesCalls = 0;
  std::int64_t LastProcessed = 0, LastToProcess = 0;
  void ProgressBytes(std::int64_t processed, std::int64_t toProcess) override;
  void ProgressQuestionMark(bool on) override;
  void ProgressRedLabel(const QString &) override {}
  QString ProgressClose() override;
  void EventMessage(eRunEvent event, const QString &file, bool centered) override;
  void ReleaseEventWindows() override;
  bool ShowSummary(const QStringList &rows, bool countAsSuccessOffered) override;
  int AskSaveChanges(cParameters &) override;
  void PlaySound(const QString &file, bool wait) override;
  void Beep() override;
  void ProcessMessages() override;
  void SetTrayCancelEnabled(bool enabled) override;
  bool ShiftHeld() override { return false; }
  void Sleep(int) override {}
  cLogPresenter *LogPresenter() override { return Presenter; }
  void Notice(const QString &text) override;
  // "FtpLogOpen <file name>" goes to Calls; the lines to FtpLog, "> " sent and "< " received.
  QStringList FtpLog;
  void FtpLogOpen(const QString &profileFileName) override;
  void FtpLogLine(eCommLine kind, const QString &line) override;
};

}  // namespace pelmar::test
