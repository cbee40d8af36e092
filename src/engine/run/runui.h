// cRunUi: the one way the engine reaches a person. The desktop program draws these requests
// as windows; the console front end prints them and answers as a suppressed report would; the
// scripted fake of the tests answers from a table and records every call.
//
// The engine never includes a widget header. Everything a run shows or asks goes through here,
// and the run acts only on the returned answers.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pelmar {

class cRun;
class cParameters;
class cLogPresenter;

enum class eDialogKind { Warning, Error, Information, Confirmation };

// Buttons of a message dialog, laid out left to right in this order.
enum eButton : unsigned {
  kBtnYes = 0x001,
  kBtnNo = 0x002,
  kBtnOk = 0x004,
  kBtnCancel = 0x008,
  kBtnAbort = 0x010,
  kBtnRetry = 0x020,
  kBtnIgnore = 0x040,
  kBtnAll = 0x080,
  kBtnNoToAll = 0x100,
  kBtnYesToAll = 0x200,
  kBtnHelp = 0x400,
};

// Answers of reports and dialogs, and the decisions of the interruption dialog.
enum eAnswer : int {
  kAnswerNone = 0,
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerRetry = 4,
  kAnswerYes = 6,
  kAnswerNo = 7,
  kDecisionRetry = 11,
  kDecisionNextFile = 12,
  kDecisionNextFolder = 13,
  kDecisionEndOfCopying = 14,
  kDecisionDelete = 15,
  kDecisionQuit = 16,
};

// One modal message dialog. `key` names the report it belongs to (empty for a generic
// message), so scripted answers and logs can refer to it without parsing the text.
struct cDialogRequest {
  QString key;
  QString caption;
  QString text;  // lines are separated by '\r'
  eDialogKind kind = eDialogKind::Information;
  unsigned buttons = kBtnOk;
  int defaultAnswer = kAnswerNone;  // answer of the default button; kAnswerNone: none
  QString helpKeyword;
};

// A failure that is reported without a question and closes itself after a countdown.
struct cTimedErrorRequest {
  QString caption;
  QString what;     // "Error reading", "Error writing", ...
  QString file;
  QString failure;  // the failure's text
};

// The phases of the progress window.
enum class eProgressMode { Copying, Comparing };

// What the progress window and the interruption dialog show about one file pair.
struct cFilePairView {
  QString givingDirectory, givingName, givingSize, givingDate, givingTime;
  QString takingDirectory, takingName, takingSize, takingDate, takingTime;
};

struct cInterruptionRequest {
  eProgressMode mode = eProgressMode::Copying;
  cFilePairView pair;
  std::uint32_t code = 0;
  // The giving side is the source (a forward copy); false: the destination.
  bool givingIsSource = true;
  // Whether the taking side holds a file (Delete then removes it too in copying mode).
  bool takingExists = true;
  // The destination side is a server: its directory cannot be shown in the file manager.
  bool destinationRemote = false;
  // What Delete removes: in copying mode every existing file of the pair, the giving one (the
  // only complete copy of its content) included; in comparing mode only the copy that failed
  // the comparison, on the taking side.
};

// What the key dialog's test file buttons need from the run that asks for the key. The object
// lives while the dialog is open; plain copies it made are removed when it goes.
class cKeyTestFile {
 public:
  virtual ~cKeyTestFile() = default;
  // `text` with the profile's variables expanded.
  virtual QString Expand(const QString &text) const = 0;
  // Where the file dialog starts when the test file does not exist: the destination drive and
  // directory with variables expanded.
  virtual QString DestinationDirectory() const = 0;
  // Decrypts (and expands) the stored file `fileName` (variables allowed) with the key made from
  // `keyText` into the private temporary directory. A failure is shown to the user as the run
  // shows a failed retrieval, and gives an empty path; otherwise the plain copy's path.
  virtual QString Decrypt(const QString &keyText, const QString &fileName) = 0;
};

// The two run events that can show a message window.
enum class eRunEvent { Started, Finished };
// A line of an FTP server conversation: a command sent or a reply received.
enum class eCommLine { Sent, Reply };
// The password question of a Zip run that is to encrypt what it adds and has no password.
struct cZipPasswordRequest {
  QString profileFileName;                        // for the caption
  std::function<QString(const QString &)> expand;  // the run's variable expansion ("Evaluate")
};

// The request for the next disk of a split or merge. The desktop dialog closes itself with OK
// once the drive was seen without a readable disk and then with one again; `freeSpace` reads
// the drive for that (negative: no readable disk) and lives only for the request.
struct cInsertDiskRequest {
  QString profileFileName;  // for the caption
  int disk = 1;
  int estimate = 0;  // the estimated number of disks; below 1: none is shown
  QString drive;
  std::function<std::int64_t()> freeSpace;
};

// The three conflict lists shown before the preview.
enum class eConflictList { PathTooLong, DoubleModifications, SizeDifferences, UnstorableNames };

class cRunUi {
 public:
  virtual ~cRunUi() = default;

  // A modal message dialog; returns the answer of the button pressed (never kAnswerNone when
  // a dialog was shown).
  virtual int MessageDialog(const cDialogRequest &request) = 0;
  // A timed error dialog (30-second countdown, only Cancel).
  virtual void TimedError(const cTimedErrorRequest &request) = 0;

  // The preview of a run; returns kAnswerOk to process, kAnswerCancel to stop the run.
  // It may change the candidates' actions and the run's preview copies.
  virtual int ShowPreview(cRun &run) = 0;
  // A conflict list; returns kAnswerOk to go on, kAnswerCancel to stop the run.
  virtual int ShowConflictList(eConflictList list, cRun &run) = 0;
  // The interruption dialog after a failed copy or comparison; returns kDecisionRetry ..
  // kDecisionQuit.
  virtual int ShowInterruption(const cInterruptionRequest &request) = 0;
  // Asks for an encryption key; false when the user cancelled. `key` receives the text.
  // `testFile` (may be null: no test file can be tried) serves the dialog's test file buttons.
  virtual bool AskKey(const QString &mnemonic, QString &key, cKeyTestFile *testFile) = 0;
  // Asks for a user name and password for `target`; false when the user cancelled.
  virtual bool AskLogin(const QString &target, QString &userName, QString &password) = 0;
  // Asks for the password of a Zip archive's new entries; false when the user cancelled or
  // nobody can be asked. `password` receives the typed text, variables not yet expanded.
  virtual bool AskZipPassword(const cZipPasswordRequest &, QString &) { return false; }
  // Asks for the next disk of a split or merge; true on OK (or when the dialog closed itself
  // because a new disk arrived), false on Cancel or when nobody can be asked (the run stops).
  virtual bool AskInsertDisk(const cInsertDiskRequest &) { return false; }

  // The information window of the phases that do not copy.
  virtual void InfoOpen(const QString &caption, bool progressBar) = 0;
  virtual void InfoProgress(std::int64_t position, std::int64_t maximum) = 0;
  virtual void InfoExtra(const QString &text) = 0;
  virtual void InfoClose() = 0;

  // The progress window of the copying and comparing phases.
  virtual void ProgressOpen(eProgressMode mode) = 0;
  // Before ProgressOpen: the number of file pairs the phase will copy or compare.
  virtual void ProgressFileCount(int) {}
  virtual void ProgressFiles(const cFilePairView &pair) = 0;
  // After every block of a copy or comparison: the bytes of the phase done so far (the run's
  // BytesProcessed plus the bytes of the current pair) out of the phase's BytesToProcess.
  virtual void ProgressBytes(std::int64_t processed, std::int64_t toProcess) = 0;
  virtual void ProgressQuestionMark(bool on) = 0;
  virtual void ProgressRedLabel(const QString &text) = 0;
  // Closes the window; returns the text of its rate label ("" when it shows none).
  virtual QString ProgressClose() = 0;

  // A run-event message window showing a message file (`file` with variables expanded): the
  // run-started window before the run, the run-finished window after it (which closes the
  // run-started window first). A window still shown from the same event is replaced.
  virtual void EventMessage(eRunEvent event, const QString &file, bool centered) = 0;
  // Releases both event windows of the previous run (called as a run begins).
  virtual void ReleaseEventWindows() {}
  // The summary of a run; returns true when the user counts the run as a success.
  virtual bool ShowSummary(const QStringList &rows, bool countAsSuccessOffered) = 0;

  // The main window's save question for the open profile, asked only when it is modified;
  // returns kAnswerYes (saved), kAnswerNo or kAnswerCancel. Without a person to ask, the
  // profile is left as it is on disk.
  virtual int AskSaveChanges(cParameters &) { return kAnswerNo; }

  // The viewer and printer of the finished log; nullptr where the front end has none (the
  // console), which then only mails the log.
  virtual cLogPresenter *LogPresenter() { return nullptr; }
  // While the finished log is mailed or printed (true) and afterwards, also after a failure
  // (false): a window front end closes its main window to input meanwhile and opens it again.
  virtual void LogDeliveryBusy(bool) {}
  // One line for whoever follows the run without a window (the console prints it).
  virtual void Notice(const QString &) {}

  // The communication log of an FTP destination (FtpLogComm). Opened, empty, before the login
  // with the profile's file name for the caption (a window front end creates its window anew);
  // then every line sent and received, the password already masked by the caller.
  virtual void FtpLogOpen(const QString &profileFileName) { (void)profileFileName; }
  virtual void FtpLogLine(eCommLine kind, const QString &line) { (void)kind, (void)line; }

  // Sounds: a wave file (synchronously when `wait`), or the system's simple beep.
  virtual void PlaySound(const QString &file, bool wait) = 0;
  virtual void Beep() = 0;

  // Lets pending window messages run; the point where Cancel and Interrupt can be pressed.
  virtual void ProcessMessages() = 0;
  virtual void SetTrayCancelEnabled(bool enabled) = 0;
  // True while the Shift key is held down (it skips the diagnostic pause).
  virtual bool ShiftHeld() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace pelmar
