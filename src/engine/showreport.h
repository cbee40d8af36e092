// ShowReport and its companions: the keyed reports and questions of the program, the generic
// message dialog, the report sounds, the manual behind every Help button and the texts of
// caught failures.
//
// A caller writes the log entry first and then calls ShowReport with the same key; ShowReport
// never writes to the log. Whether a report's dialog is shown is decided by the report switch
// of its group (reporttable.h); a report that is switched off returns the row's fixed answer,
// so a run whose reports are all switched off needs no answer from anyone.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

#include "engine/reporttable.h"
#include "engine/runui.h"
#include "log/errordescription.h"

namespace pelmar {

class cManualShell;
class cParameters;
class cRun;
struct cError;

inline const QString kApplicationCaption = QStringLiteral("Quindrel Pelmar 6");

// A date-time broken into calendar fields (the argument of INVALIDSTAMP1).
struct cStampFields {
  std::uint16_t Year = 0, Month = 0, DayOfWeek = 0, Day = 0;
  std::uint16_t Hour = 0, Minute = 0, Second = 0, Milliseconds = 0;
};

// The fields shown for a stamp beyond the range of the calendar.
constexpr cStampFields kStampOutOfRange{30000, 1, 0, 1, 0, 0, 0, 0};

// One optional argument of a report: absent, a text, a 32-bit whole number, a date-time or a
// one-byte flag. Absent is not the same as an empty text.
class cReportArg {
 public:
  cReportArg() = default;
  cReportArg(const QString &text) : m_value(text) {}
  cReportArg(const char *text) : m_value(QString::fromUtf8(text)) {}
  cReportArg(std::int32_t number) : m_value(number) {}
  cReportArg(const cStampFields &stamp) : m_value(stamp) {}
  static cReportArg Flag(bool flag) {
    cReportArg arg;
    arg.m_value = std::uint8_t(flag ? 1 : 0);
    return arg;
  }

  bool Present() const { return !std::holds_alternative<std::monostate>(m_value); }
  // The value read as the row's type; a value of another type reads as "" / 0 / zero fields.
  QString Text() const;
  std::int32_t Int() const;
  cStampFields Stamp() const;
  bool FlagValue() const;

 private:
  std::variant<std::monostate, QString, std::int32_t, cStampFields, std::uint8_t> m_value;
};

// The switches of one report group.
struct cReportGroupSwitches {
  bool Message = true;  // show the dialog
  bool Sound = true;    // play a sound
  bool Beep = false;    // the system's simple beep instead of the sound file
  QString File;         // sound file, with variables
};

// What ShowReport reads from the settings.
struct cReportSettings {
  // No differences found, Not enough storage space, Others, Interruption on error.
  std::array<cReportGroupSwitches, 4> Groups;
  bool SyncSounds = false;
  // The batch file's own switches of the group Others (only BATCHEMPTY reads them).
  bool BatchOthersMessage = true;
  bool BatchOthersSound = true;
  QString ProfileFileName;  // for the profile caption
};

// The report settings of the open file: the profile's switches (which a batch run has already
// overridden with the batch file's where it asks for that), the batch file's own Others
// switches, SyncSounds and the profile's file name.
cReportSettings ReportSettingsFrom(const cParameters &parameters);

// Expands the variables of a text (sound file names); an empty function leaves texts as they are.
using cVariableExpander = std::function<QString(const QString &)>;

// Everything a report needs besides its arguments. The run builds one for its reports; the
// configuration dialogs build one for their checks.
struct cReportContext {
  cRunUi &Ui;
  cReportSettings Settings;
  cVariableExpander Expand;
  const cErrorContext *Errors = nullptr;  // for the texts of 12201-12203 and 12402
  bool LogWriting = false;                // a run's log is being written (SPLITBUFFERERROR)
};

// The context for reports of the configuration dialogs: the report settings of `parameters` and
// its variables for the sound files. `parameters` must outlive the context.
cReportContext ReportContextFor(cRunUi &ui, const cParameters &parameters);
// The context for the reports of a run: as above with the run's settings object and ui, the
// run's recorded error texts, and whether its log is being written. `run` must outlive it.
cReportContext RunReportContext(cRun &run);

// Shows the report `key` and returns its answer (kAnswerOk, kAnswerCancel, kAnswerRetry,
// kAnswerYes, kAnswerNo). What each caller relies on is given with the table. While it runs the
// tray menu's Cancel entry is disabled and the progress window's question mark is set; both are
// restored before it returns, also when the report is switched off.
int ShowReport(const cReportContext &context, eReportKey key, const cReportArg &a1 = {},
               const cReportArg &a2 = {}, const cReportArg &a3 = {}, std::uint32_t code = 0);
// The same by the key's name (compared exactly); an unknown key returns kAnswerNone with no
// sound and no dialog.
int ShowReport(const cReportContext &context, const QString &key, const cReportArg &a1 = {},
               const cReportArg &a2 = {}, const cReportArg &a3 = {}, std::uint32_t code = 0);

// The text of a report as its dialog shows it ('\r' breaks lines). For a row of the first-ask
// rule the hint is included when `a2` is absent (the first ask).
QString ReportText(const cReportRow &row, const cReportArg &a1, const cReportArg &a2, const cReportArg &a3,
                   std::uint32_t code, const cErrorContext &errors, bool logWriting);

// The seven lines of a date-time as INVALIDSTAMP1 shows them.
QString StampLines(const cStampFields &stamp);

// The caption of the profile's reports: its file name, " - ", the application caption.
QString ProfileCaption(const QString &profileFileName);

// The answer of the default button when none is given: OK if among the buttons, else Yes, else
// none (kAnswerNone).
int DefaultButtonAnswer(unsigned buttons);
// The answer Escape and the close box stand for: Cancel if present, else No, else OK.
int EscapeAnswer(unsigned buttons);
// The answer of one button (kAnswerNone for the buttons the reports do not use and for Help).
int ButtonAnswer(eButton button);
// The platform's caption of a button ("Yes", "No", "OK", ...).
QString ButtonCaption(eButton button);

// The generic modal dialog: fills in the default button by the rule above when `defaultAnswer`
// is not given and lets `ui` draw it. Returns the answer of the button pressed.
int MessageDialog(cRunUi &ui, const QString &caption, const QString &text, eDialogKind kind, unsigned buttons,
                  std::optional<int> defaultAnswer = std::nullopt, const QString &helpKeyword = {},
                  const QString &key = {});

// The text Ctrl+C copies from a message dialog: dash lines of 27 dashes around the caption, the
// message and the button captions (each followed by three blanks), every line ended by CR LF.
// The message's own '\r' breaks become CR LF as well.
QString MessageDialogCopyText(const QString &caption, const QString &text, unsigned buttons);

// Plays a report or event sound: nothing unless `soundOn`; the simple beep when `beep`;
// otherwise the file (variables expanded by `expand`) when it is an existing file, to its end
// when `syncSounds`, and then lets pending window messages run once.
void PlayReportSound(cRunUi &ui, bool soundOn, bool beep, const QString &file, bool syncSounds,
                     const cVariableExpander &expand = {});

// Opens the manual at the anchor named `keyword`. Its three failures (no viewer, no manual,
// the viewer cannot be started) are shown as message dialogs; nothing is returned.
void ShowManual(const QString &keyword, cManualShell &shell, cRunUi &ui);

// A failure whose message carries a system error code: the failure of a file stream to create
// or open its file.
class cFileStreamFailure : public std::runtime_error {
 public:
  cFileStreamFailure(std::uint32_t code, const std::string &message) : std::runtime_error(message), Code(code) {}
  std::uint32_t Code;
};

// The message of a caught failure; for a cFileStreamFailure the description of its code.
QString FailureText(const std::exception &failure);
// The text of an error value: the description of its code, or its detail when it has no code.
QString FailureText(const cError &failure);

// Shows the timed message of a failed profile or batch file operation, captioned with the
// application's caption: `what` ("Error reading", "Error writing"), the path and
// FailureText(failure).
void ReportFileFailure(cRunUi &ui, const QString &what, const QString &path, const cError &failure);

// Shows "Error ... occurred in routine ..." for a failure that a dialog or step caught, with
// the application caption, OK and Help ("Contact"). Writes nothing to the log.
void ReportRoutineError(cRunUi &ui, const QString &failureText, const QString &routineName);
void ReportRoutineError(cRunUi &ui, const std::exception &failure, const QString &routineName);

}  // namespace pelmar
