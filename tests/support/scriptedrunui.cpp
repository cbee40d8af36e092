/*
 * Each override of the scripted run UI appends one line to Calls, and each question takes its
 * answer from public fields a test fills beforehand. Queues are consumed front first and then fall
 * back to fixed answers (the default answer, kDecisionNextFile, Cancel), so a test scripts only
 * the questions it cares about. The hooks OnPreview, OnConflictList and OnProcessMessages run
 * inside the call, before any answer, so a test can edit files or press buttons in the middle of a
 * run. FTP log lines go to FtpLog, not Calls.
 */
#include "support/scriptedrunui.h"

#include <cstdint>

namespace pelmar::test {

// A prefix match: "MessageDialog" matches a dialog with any key, "MessageDialog KEY" only that
// key.
bool cScriptedRunUi::Called(const QString &prefix) const { return CountCalls(prefix) > 0; }

// Counts by prefix over Calls; an empty prefix counts every call.
int cScriptedRunUi::CountCalls(const QString &prefix) const {
  int count = 0;
  for (const QString &call : Calls)
    if (call.startsWith(prefix)) ++count;
  return count;
}

// Answer order, for example with AnswersFor[k] = {2} and AnswerFor[k] = 3: the first call gives 2,
// every later one 3; with neither set it gives the request's default, or kAnswerOk when that is
// kAnswerNone.
int cScriptedRunUi::MessageDialog(const cDialogRequest &request) {
  Calls << QStringLiteral("MessageDialog ") + request.key;
  Dialogs.push_back(request);
  auto queued = AnswersFor.find(request.key);
  // A queue that has run empty stays in the map and simply falls through to the next source.
  if (queued != AnswersFor.end() && !queued->empty()) {
    const int answer = queued->front();
    queued->pop_front();
    return answer;
  }
  if (AnswerFor.contains(request.key)) return AnswerFor.value(request.key);
  return request.defaultAnswer != kAnswerNone ? request.defaultAnswer : int(kAnswerOk);
}

// Only recorded; a timed error has no answer to script.
void cScriptedRunUi::TimedError(const cTimedErrorRequest &request) {
  Calls << QStringLiteral("TimedError ") + request.what;
  TimedErrors.push_back(request);
}

void cScriptedRunUi::Notice(const QString &text) { Calls << QStringLiteral("Notice ") + text; }

// Each open starts FtpLog afresh, so it holds only the lines since the latest open.
void cScriptedRunUi::FtpLogOpen(const QString &profileFileName) {
  Calls << QStringLiteral("FtpLogOpen ") + profileFileName;
  FtpLog.clear();
}

void cScriptedRunUi::FtpLogLine(eCommLine kind, const QString &line) {
  FtpLog << (kind == eCommLine::Sent ? QStringLiteral("> ") : QStringLiteral("< ")) + line;
}

// The hook runs before the answer is returned, so the run sees its changes as made while the
// preview was open.
int cScriptedRunUi::ShowPreview(cRun &run) {
  Calls << QStringLiteral("ShowPreview");
  if (OnPreview) OnPreview(run);
  return PreviewAnswer;
}

int cScriptedRunUi::ShowConflictList(eConflictList list, cRun &run) {
  // The list kind is recorded as its number.
  Calls << QStringLiteral("ShowConflictList %1").arg(int(list));
  if (OnConflictList) OnConflictList(list, run);
  return ConflictAnswer;
}

int cScriptedRunUi::ShowInterruption(const cInterruptionRequest &request) {
  Calls << QStringLiteral("ShowInterruption %1").arg(request.code);
  // Once the queue is empty, every further interruption gets kDecisionNextFile.
  if (InterruptionAnswers.empty()) return kDecisionNextFile;
  const int answer = InterruptionAnswers.front();
  InterruptionAnswers.pop_front();
  return answer;
}

// key is set even when KeyAnswer is empty; the false result then stands for a cancelled dialog.
bool cScriptedRunUi::AskKey(const QString &, QString &key, cKeyTestFile *) {
  Calls << QStringLiteral("AskKey");
  key = KeyAnswer;
  return !KeyAnswer.isEmpty();
}

bool cScriptedRunUi::AskLogin(const QString &target, QString &userName, QString &password) {
  Calls << QStringLiteral("AskLogin ") + target;
  // With LoginAnswer false, userName and password are left as they were.
  if (!LoginAnswer) return false;
  userName = LoginUser;
  password = LoginPassword;
  return true;
}

bool cScriptedRunUi::AskZipPassword(const cZipPasswordRequest &request, QString &password) {
  Calls << QStringLiteral("AskZipPassword ") + request.profileFileName;
  password = ZipPasswordAnswer;
  return !ZipPasswordAnswer.isEmpty();
}

bool cScriptedRunUi::AskInsertDisk(const cInsertDiskRequest &request) {
  Calls << QStringLiteral("AskInsertDisk %1 %2 %3").arg(request.disk).arg(request.estimate).arg(request.drive);
  // The drive reader is called exactly once, here, while it still exists; the stored copy has it
  // cleared so nothing can call it after this call returns.
  DiskReadings.push_back(request.freeSpace ? request.freeSpace() : INT64_MIN);
  DiskRequests.push_back(request);
  DiskRequests.back().freeSpace = nullptr;
  // An empty queue answers false, which is Cancel.
  if (InsertDiskAnswers.empty()) return false;
  const bool answer = InsertDiskAnswers.front();
  InsertDiskAnswers.pop_front();
  return answer;
}

// Not added to Calls; only the number of reports and the last pair of values are kept.
void cScriptedRunUi::ProgressBytes(std::int64_t processed, std::int64_t toProcess) {
  ++ProgressBytesCalls;
  LastProcessed = processed;
  LastToProcess = toProcess;
}

void cScriptedRunUi::InfoOpen(const QString &caption, bool) { Calls << QStringLiteral("InfoOpen ") + caption; }
void cScriptedRunUi::InfoClose() { Calls << QStringLiteral("InfoClose"); }
void cScriptedRunUi::ProgressOpen(eProgressMode mode) {
  Calls << (mode == eProgressMode::Copying ? QStringLiteral("ProgressOpen Copying")
                                           : QStringLiteral("ProgressOpen Comparing"));
}
void cScriptedRunUi::ProgressFiles(const cFilePairView &pair) {
  Calls << QStringLiteral("ProgressFiles ") + pair.givingName;
}
void cScriptedRunUi::ProgressQuestionMark(bool on) {
  Calls << QStringLiteral("ProgressQuestionMark %1").arg(on ? 1 : 0);
}
// Always returns empty text.
QString cScriptedRunUi::ProgressClose() {
  Calls << QStringLiteral("ProgressClose");
  return {};
}
void cScriptedRunUi::EventMessage(eRunEvent event, const QString &file, bool) {
  Calls << QStringLiteral("EventMessage ") + (event == eRunEvent::Started ? QStringLiteral("started ") : QStringLiteral("finished ")) + file;
}

void cScriptedRunUi::ReleaseEventWindows() { Calls << QStringLiteral("ReleaseEventWindows"); }
bool cScriptedRunUi::ShowSummary(const QStringList &, bool) {
  Calls << QStringLiteral("ShowSummary");
  // The answer is SummaryCountsAsSuccess whether or not counting as success was offered.
  return SummaryCountsAsSuccess;
}
int cScriptedRunUi::AskSaveChanges(cParameters &) {
  Calls << QStringLiteral("AskSaveChanges");
  return SaveAnswer;
}
void cScriptedRunUi::PlaySound(const QString &file, bool) { Calls << QStringLiteral("PlaySound ") + file; }
void cScriptedRunUi::Beep() { Calls << QStringLiteral("Beep"); }
// Records nothing; only runs the hook, which is where a test cancels or interrupts a run.
void cScriptedRunUi::ProcessMessages() {
  if (OnProcessMessages) OnProcessMessages();
}
void cScriptedRunUi::SetTrayCancelEnabled(bool enabled) {
  Calls << QStringLiteral("SetTrayCancelEnabled %1").arg(enabled ? 1 : 0);
}

}  // namespace pelmar::test
