#include "engine/showreport.h"

#include <gtest/gtest.h>

#include <QFile>

#include "engine/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/manualshell.h"
#include "platform/result.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::cScriptedRunUi;
using test::cTestDir;

// A scripted ui that also records whether a sound was to be played to its end.
class cSoundUi : public cScriptedRunUi {
 public:
  void PlaySound(const QString &file, bool wait) override {
    cScriptedRunUi::PlaySound(file, wait);
    Waits.push_back(wait);
  }
  std::vector<bool> Waits;
};

// Every group's sound is a real file, so a played sound shows up as "PlaySound <file>".
class ShowReportTest : public ::testing::Test {
 protected:
  // The files must exist, because PlayReportSound skips missing files and directories (see the
  // PlayReportSound test). The array order fixes the group index, so Groups[2] gets other.wav, the
  // group that Others() returns.
  ShowReportTest() {
    const char *names[] = {"nodiff.wav", "space.wav", "other.wav", "interrupt.wav"};
    for (int i = 0; i < 4; ++i) {
      QFile file(dir.file(QLatin1String(names[i])));
      file.open(QIODevice::WriteOnly);
      file.write("RIFF");
      context.Settings.Groups[i].File = QStringLiteral("%SOUNDS%/") + QLatin1String(names[i]);
    }
    // "%SOUNDS%/other.wav" expands to dir.file("other.wav"), which is the exact text that
    // SoundCall and Played look for.
    context.Expand = [this](const QString &text) {
      return QString(text).replace(QStringLiteral("%SOUNDS%"), dir.path());
    };
    // Only the file name goes into the caption: this path gives "Photos.pel - " followed by the
    // application caption.
    context.Settings.ProfileFileName = QStringLiteral("/home/anna/Profiles/Photos.pel");
  }
  cReportSettings &Settings() { return context.Settings; }
  cReportGroupSwitches &Others() { return context.Settings.Groups[2]; }
  QString SoundCall(const char *name) const { return QStringLiteral("PlaySound ") + dir.file(QLatin1String(name)); }
  bool Played(const char *name) const { return ui.Calls.contains(SoundCall(name)); }
  // Records a failure unless exactly one dialog was requested, then returns the first one.
  const cDialogRequest &OnlyDialog() const {
    EXPECT_EQ(ui.Dialogs.size(), 1u);
    return ui.Dialogs.front();
  }

  cTestDir dir;
  cSoundUi ui;
  cReportContext context{ui, {}, {}, nullptr, false};
};

// Error code 21 is turned into its text, "Device not ready." The answer scripted for the key is
// returned as is. DRIVENOTREADY belongs to the Others group, so other.wav plays.
TEST_F(ShowReportTest, ShownReportPassesTheRowToTheDialog) {
  ui.AnswerFor[QStringLiteral("DRIVENOTREADY")] = kAnswerNo;
  EXPECT_EQ(ShowReport(context, eReportKey::DRIVENOTREADY, QStringLiteral("/media/usb"), {}, {}, 21), kAnswerNo);
  const cDialogRequest &dialog = OnlyDialog();
  EXPECT_EQ(dialog.key, "DRIVENOTREADY");
  EXPECT_EQ(dialog.caption, "Photos.pel - Quindrel Pelmar 6");
  EXPECT_EQ(dialog.text, "Drive /media/usb not ready:\r\rError 21 - Device not ready.\r\rRetry?");
  EXPECT_EQ(dialog.kind, eDialogKind::Error);
  EXPECT_EQ(dialog.buttons, unsigned(kBtnYes | kBtnNo | kBtnHelp));
  EXPECT_EQ(dialog.defaultAnswer, kAnswerYes);
  EXPECT_EQ(dialog.helpKeyword, "DRIVENOTREADY");
  EXPECT_TRUE(Played("other.wav"));
  // The tray's Cancel entry and the progress clock are held for the time of the dialog.
  EXPECT_EQ(ui.Calls.first(), "SetTrayCancelEnabled 0");
  EXPECT_EQ(ui.Calls.last(), "SetTrayCancelEnabled 1");
  EXPECT_TRUE(ui.Calls.contains("ProgressQuestionMark 1"));
  // The question mark is cleared just before the tray's Cancel entry comes back, and that happens
  // after the dialog, so both are restored in the reverse of the order they were set.
  EXPECT_EQ(ui.Calls[ui.Calls.size() - 2], "ProgressQuestionMark 0");
}

// Without a profile-specific caption the dialog shows only the application caption. Cancel|Help
// has no default button, so the answer is None, while PERCENTAGE chooses No as a warning.
TEST_F(ShowReportTest, CaptionsAndDefaultButtons) {
  ShowReport(context, eReportKey::GOODDRIVE, QStringLiteral("/"));
  ShowReport(context, eReportKey::GENERALERROR, QStringLiteral("Overflow"));
  ShowReport(context, eReportKey::PERCENTAGE, 80, 100);
  ASSERT_EQ(ui.Dialogs.size(), 3u);
  EXPECT_EQ(ui.Dialogs[0].caption, "Quindrel Pelmar 6");
  EXPECT_EQ(ui.Dialogs[0].defaultAnswer, kAnswerOk);  // "auto": OK is among the buttons
  EXPECT_EQ(ui.Dialogs[0].helpKeyword, "Terms");
  EXPECT_EQ(ui.Dialogs[1].caption, "Quindrel Pelmar 6");
  EXPECT_EQ(ui.Dialogs[1].buttons, unsigned(kBtnCancel | kBtnHelp));
  EXPECT_EQ(ui.Dialogs[1].defaultAnswer, kAnswerNone);
  EXPECT_EQ(ui.Dialogs[2].defaultAnswer, kAnswerNo);
  EXPECT_EQ(ui.Dialogs[2].kind, eDialogKind::Warning);
}

// A switched-off report answers from its table row, which can differ from the dialog's default
// button: DRIVENOTREADY defaults to Yes in its dialog but answers No here.
TEST_F(ShowReportTest, SwitchedOffReportsAnswerWithoutDialog) {
  Others().Message = false;
  Settings().Groups[0].Message = false;
  struct cCase {
    eReportKey key;
    int answer;
  };
  const cCase cases[] = {
      {eReportKey::DRIVENOTREADY, kAnswerNo},   {eReportKey::NOLOGSPECIFIED, kAnswerYes},
      {eReportKey::LOGUNAVAILABLE, kAnswerYes}, {eReportKey::NOFILESFOUND, kAnswerOk},
      {eReportKey::PERCENTAGE, kAnswerNo},      {eReportKey::INVALIDSTAMP1, kAnswerNo},
      {eReportKey::MERGEOVERWRITE, kAnswerCancel}, {eReportKey::GENERALERROR, kAnswerOk},
  };
  for (const cCase &c : cases) {
    // Clearing the calls per case lets last() check that each report gives the tray's Cancel entry
    // back even when no dialog is shown.
    ui.Calls.clear();
    EXPECT_EQ(ShowReport(context, c.key, QStringLiteral("x"), 1), c.answer) << ReportRow(c.key).Name;
    EXPECT_FALSE(ui.Called("MessageDialog")) << ReportRow(c.key).Name;
    EXPECT_EQ(ui.Calls.last(), "SetTrayCancelEnabled 1");
  }
  // The sound plays although the dialog is switched off.
  EXPECT_TRUE(Played("other.wav"));
  // Another group's switch does not silence these.
  ui.Calls.clear();
  // NOTENOUGHSPACE is in group 1, whose sound is space.wav and whose Message switch was left on.
  ShowReport(context, eReportKey::NOTENOUGHSPACE, QStringLiteral("/"), QStringLiteral("1.000"));
  EXPECT_TRUE(ui.Called("MessageDialog NOTENOUGHSPACE"));
  EXPECT_TRUE(Played("space.wav"));
}

// With Sound off, neither the file nor a beep plays. With Beep on as well, a single beep takes the
// place of the file.
TEST_F(ShowReportTest, SoundSwitches) {
  Others().Sound = false;
  ShowReport(context, eReportKey::IDENTICAL);
  EXPECT_FALSE(ui.Called("PlaySound"));
  EXPECT_FALSE(ui.Called("Beep"));
  Others().Sound = true;
  Others().Beep = true;
  ShowReport(context, eReportKey::IDENTICAL);
  EXPECT_FALSE(ui.Called("PlaySound"));
  EXPECT_EQ(ui.CountCalls("Beep"), 1);
  // Rows without a group make no sound.
  ui.Calls.clear();
  ShowReport(context, eReportKey::DORENAME, QStringLiteral("a"), QStringLiteral("b"));
  EXPECT_FALSE(ui.Called("PlaySound"));
  EXPECT_FALSE(ui.Called("Beep"));
}

TEST_F(ShowReportTest, CheckRule) {
  Others().Message = false;
  // From a dialog's check button (no A2): shown although switched off, no sound.
  EXPECT_EQ(ShowReport(context, eReportKey::BADDRIVE, QStringLiteral("C:")), kAnswerOk);
  EXPECT_TRUE(ui.Called("MessageDialog BADDRIVE"));
  EXPECT_FALSE(ui.Called("PlaySound"));
  // From a run (A2 present): the Others switches apply.
  ui.Calls.clear();
  EXPECT_EQ(ShowReport(context, eReportKey::BADDRIVE, QStringLiteral("C:"), QStringLiteral("C:")), kAnswerOk);
  EXPECT_FALSE(ui.Called("MessageDialog"));
  EXPECT_TRUE(Played("other.wav"));
}

// For these keys the answer is OK even when the scripted dialog returns Cancel.
TEST_F(ShowReportTest, AnswerOkWhateverClosedTheDialog) {
  ui.AnswerFor[QStringLiteral("BADPATH")] = kAnswerCancel;
  ui.AnswerFor[QStringLiteral("LOGCUTFAILED")] = kAnswerCancel;
  EXPECT_EQ(ShowReport(context, eReportKey::BADPATH, QStringLiteral("x")), kAnswerOk);
  EXPECT_EQ(ShowReport(context, eReportKey::LOGCUTFAILED, 1, {}, {}, 5), kAnswerOk);
}

TEST_F(ShowReportTest, LoginRule) {
  // A run (no A1): the Others sound.
  ShowReport(context, eReportKey::LOGINFAILED, {}, {}, {}, 12402);
  EXPECT_TRUE(Played("other.wav"));
  // A dialog (A1 given): no sound.
  ui.Calls.clear();
  ShowReport(context, eReportKey::LOGINFAILED, QStringLiteral("ftp.example.org"), {}, {}, 12402);
  EXPECT_FALSE(ui.Called("PlaySound"));
  EXPECT_TRUE(ui.Called("MessageDialog LOGINFAILED"));
  // The Others Report switch decides in both cases.
  Others().Message = false;
  ui.Calls.clear();
  // The switched-off login report answers OK both with and without A1.
  EXPECT_EQ(ShowReport(context, eReportKey::LOGINFAILED, QStringLiteral("ftp.example.org"), {}, {}, 12402),
            kAnswerOk);
  EXPECT_EQ(ShowReport(context, eReportKey::LOGINFAILED, {}, {}, {}, 12402), kAnswerOk);
  EXPECT_FALSE(ui.Called("MessageDialog"));
}

// When an error context records a last failure, its text replaces the description of code 12402 in
// the dialog.
TEST_F(ShowReportTest, LoginFailureShowsTheRecordedServerReply) {
  cErrorContext errors;
  errors.LastFailure = QStringLiteral("530 Login incorrect.");
  context.Errors = &errors;
  ShowReport(context, eReportKey::LOGINFAILED, {}, {}, {}, 12402);
  EXPECT_EQ(OnlyDialog().text, "Error logging in:\r\r530 Login incorrect.");
}

// The first ask, made without A2, adds Retry and a note on it and plays the Others sound. The
// repeat with A2 drops both and is silent. Both asks default to No.
TEST_F(ShowReportTest, FirstAskRule) {
  ui.AnswerFor[QStringLiteral("SPLITERASE")] = kAnswerRetry;
  EXPECT_EQ(ShowReport(context, eReportKey::SPLITERASE), kAnswerRetry);
  EXPECT_TRUE(Played("other.wav"));
  ui.Calls.clear();
  ui.AnswerFor[QStringLiteral("SPLITERASE")] = kAnswerYes;
  EXPECT_EQ(ShowReport(context, eReportKey::SPLITERASE, {}, QStringLiteral("again")), kAnswerYes);
  EXPECT_FALSE(ui.Called("PlaySound"));
  ASSERT_EQ(ui.Dialogs.size(), 2u);
  const cDialogRequest &first = ui.Dialogs[0], &second = ui.Dialogs[1];
  EXPECT_EQ(first.buttons, unsigned(kBtnYes | kBtnNo | kBtnCancel | kBtnRetry));
  EXPECT_EQ(first.defaultAnswer, kAnswerNo);
  EXPECT_EQ(first.text,
            "This disk contains data that will be deleted.\r\rUse anyway?\r\r\r(Press 'Retry' to show the disk's "
            "contents in Explorer.)");
  EXPECT_EQ(second.buttons, unsigned(kBtnYes | kBtnNo | kBtnCancel));
  EXPECT_EQ(second.defaultAnswer, kAnswerNo);
  EXPECT_EQ(second.text, "This disk contains data that will be deleted.\r\rUse anyway?");
  // Switched off, both asks answer from the table.
  Others().Message = false;
  // Switched off, MERGEOVERWRITE answers Cancel and MERGECLEANUP answers No, and neither adds a
  // dialog.
  EXPECT_EQ(ShowReport(context, eReportKey::MERGEOVERWRITE, QStringLiteral("/a.zip")), kAnswerCancel);
  EXPECT_EQ(ShowReport(context, eReportKey::MERGECLEANUP, QStringLiteral("/a.zip"), QStringLiteral("x")), kAnswerNo);
  EXPECT_EQ(ui.Dialogs.size(), 2u);
}

TEST_F(ShowReportTest, BatchRule) {
  // The batch file's switches, not the profile's: a beep, never the sound file.
  Others().Message = false;
  EXPECT_EQ(ShowReport(context, eReportKey::BATCHEMPTY), kAnswerOk);
  EXPECT_TRUE(ui.Called("MessageDialog BATCHEMPTY"));
  EXPECT_EQ(ui.CountCalls("Beep"), 1);
  EXPECT_FALSE(ui.Called("PlaySound"));
  ui.Calls.clear();
  Others().Message = true;
  // The batch switches alone now silence the report, although the profile's Others Message switch
  // is back on.
  Settings().BatchOthersMessage = false;
  Settings().BatchOthersSound = false;
  EXPECT_EQ(ShowReport(context, eReportKey::BATCHEMPTY), kAnswerOk);
  EXPECT_FALSE(ui.Called("MessageDialog"));
  EXPECT_FALSE(ui.Called("Beep"));
}

// The Others Message switch does not stop this dialog. The text shows run 2 and the description of
// error 112.
TEST_F(ShowReportTest, LogCutRule) {
  Others().Message = false;
  ShowReport(context, eReportKey::LOGCUTFAILED, 2, {}, {}, 112);
  EXPECT_EQ(OnlyDialog().text, "Cannot cut the log:\r\r  Error 112 - No more space on disk.\r\rin run 2.");
  EXPECT_TRUE(Played("other.wav"));
}

// Names without a row get None before any ui call is made. The lookup is case-sensitive, so only
// "NOTHINGTODO" finds its row.
TEST_F(ShowReportTest, UnknownKeyAnswersNoneAtOnce) {
  EXPECT_EQ(ShowReport(context, QStringLiteral("NOSUCHKEY")), kAnswerNone);
  EXPECT_EQ(ShowReport(context, QStringLiteral("nothingtodo")), kAnswerNone);
  EXPECT_TRUE(ui.Calls.isEmpty());
  EXPECT_EQ(ShowReport(context, QStringLiteral("NOTHINGTODO")), kAnswerOk);
  EXPECT_TRUE(ui.Called("MessageDialog NOTHINGTODO"));
}

// ProblemN fields map to Groups[N-1]: Problem3Message goes to Groups[2].Message, Problem4Beep to
// Groups[3].Beep and Problem1File to Groups[0].File. The batch parameters' Problem3Sound becomes
// BatchOthersSound, while BatchOthersMessage keeps true.
TEST_F(ShowReportTest, SettingsFromTheSettingsObject) {
  cParameters p;
  p.Problem3Message = false;
  p.Problem4Beep = true;
  p.Problem1File = QStringLiteral("/s/nodiff.wav");
  p.SyncSounds = true;
  p.BatchParameters.Problem3Sound = false;
  p.ProfileFileName = QStringLiteral("/p/Mail.pel");
  const cReportSettings s = ReportSettingsFrom(p);
  EXPECT_FALSE(s.Groups[2].Message);
  EXPECT_TRUE(s.Groups[3].Beep);
  EXPECT_EQ(s.Groups[0].File, "/s/nodiff.wav");
  EXPECT_TRUE(s.SyncSounds);
  EXPECT_FALSE(s.BatchOthersSound);
  EXPECT_TRUE(s.BatchOthersMessage);
  EXPECT_EQ(ProfileCaption(s.ProfileFileName), "Mail.pel - Quindrel Pelmar 6");
  EXPECT_EQ(ProfileCaption(QStringLiteral("<untitled>.pel")), "<untitled>.pel - Quindrel Pelmar 6");
}

// "%PROFILE%.wav" expands through the run's settings to the profile path plus ".wav", the file
// created here. The run's ErrorTexts supply the login text and its profile supplies the caption.
TEST(RunReportContext, UsesTheRunsSettingsVariablesAndErrorTexts) {
  cTestDir dir;
  cParameters p;
  p.ProfileFileName = dir.file(QStringLiteral("Mail.pel"));
  p.Problem3File = QStringLiteral("%PROFILE%.wav");  // a variable of the settings object
  QFile sound(p.ProfileFileName + QStringLiteral(".wav"));
  ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
  sound.close();
  cScriptedRunUi ui;
  cFixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(1, 0)));
  cFixedEnvironment environment;
  cRun run(p, ui, clock, environment);
  run.ErrorTexts.LastFailure = QStringLiteral("421 Too many connections");
  EXPECT_EQ(ShowReport(RunReportContext(run), eReportKey::LOGINFAILED, {}, {}, {}, 12402), kAnswerOk);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].text, "Error logging in:\r\r421 Too many connections");
  EXPECT_EQ(ui.Dialogs[0].caption, "Mail.pel - Quindrel Pelmar 6");
  EXPECT_TRUE(ui.Calls.contains("PlaySound " + p.ProfileFileName + ".wav")) << ui.Calls.join('|').toStdString();
  // The same settings object with the Others switch off answers without a dialog.
  p.Problem3Message = false;
  // ReportContextFor reads the same settings object, now with Problem3Message off, so
  // DRIVENOTREADY answers No and the dialog count stays at 1.
  EXPECT_EQ(ShowReport(ReportContextFor(ui, p), eReportKey::DRIVENOTREADY, QStringLiteral("/m")), kAnswerNo);
  EXPECT_EQ(ui.Dialogs.size(), 1u);
}

// The cases show the default as OK when OK is present, else Yes when Yes is present, else None.
// Escape gives Cancel when present, else No, else OK: Retry alone gives OK.
TEST(MessageDialog, DefaultAndEscapeRules) {
  struct cCase {
    unsigned buttons;
    int defaultAnswer;
    int escape;
  };
  const cCase cases[] = {
      {kBtnOk, kAnswerOk, kAnswerOk},
      {kBtnOk | kBtnCancel, kAnswerOk, kAnswerCancel},
      {kBtnYes | kBtnNo, kAnswerYes, kAnswerNo},
      {kBtnYes | kBtnNo | kBtnCancel, kAnswerYes, kAnswerCancel},
      {kBtnCancel | kBtnHelp, kAnswerNone, kAnswerCancel},
      {kBtnRetry, kAnswerNone, kAnswerOk},
  };
  for (const cCase &c : cases) {
    EXPECT_EQ(DefaultButtonAnswer(c.buttons), c.defaultAnswer) << c.buttons;
    EXPECT_EQ(EscapeAnswer(c.buttons), c.escape) << c.buttons;
  }
  cScriptedRunUi ui;
  // Without an explicit default, MessageDialog takes DefaultButtonAnswer, which is Yes here. The
  // second call's No overrides it.
  MessageDialog(ui, QStringLiteral("C"), QStringLiteral("T"), eDialogKind::Warning, kBtnYes | kBtnNo);
  MessageDialog(ui, QStringLiteral("C"), QStringLiteral("T"), eDialogKind::Warning, kBtnYes | kBtnNo, kAnswerNo);
  ASSERT_EQ(ui.Dialogs.size(), 2u);
  EXPECT_EQ(ui.Dialogs[0].defaultAnswer, kAnswerYes);
  EXPECT_EQ(ui.Dialogs[1].defaultAnswer, kAnswerNo);
}

// Each \r of the text becomes \r\n and a final \r\n is added. Buttons come in the order Yes, No,
// Help, whatever order the flags are given in, each followed by three spaces, and dashed lines
// frame the caption, text and buttons.
TEST(MessageDialog, CopyText) {
  const QString dashes = QStringLiteral("---------------------------\r\n");
  EXPECT_EQ(MessageDialogCopyText(QStringLiteral("Photos.pel - Quindrel Pelmar 6"),
                                  QStringLiteral("Line 1\r\rLine 3"), kBtnHelp | kBtnNo | kBtnYes),
            dashes + "Photos.pel - Quindrel Pelmar 6\r\n" + dashes + "Line 1\r\n\r\nLine 3\r\n" + dashes +
                "Yes   No   Help   \r\n" + dashes);
}

// Arguments in order: ui, sound switch, beep switch, file, wait and expander. A switched-off
// sound, a missing file and a directory all make no call.
TEST(PlayReportSound, OnlyExistingFilesAndTheSwitches) {
  cTestDir dir;
  QFile file(dir.file(QStringLiteral("a.wav")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const cVariableExpander expand = [&](const QString &text) {
    return QString(text).replace(QStringLiteral("%D%"), dir.path());
  };
  cSoundUi ui;
  PlayReportSound(ui, false, false, QStringLiteral("%D%/a.wav"), false, expand);
  PlayReportSound(ui, true, false, QStringLiteral("%D%/missing.wav"), false, expand);
  PlayReportSound(ui, true, false, QStringLiteral("%D%"), false, expand);  // a directory
  EXPECT_TRUE(ui.Calls.isEmpty());
  PlayReportSound(ui, true, false, QStringLiteral("%D%/a.wav"), true, expand);
  PlayReportSound(ui, true, false, QStringLiteral("%D%/a.wav"), false, expand);
  EXPECT_EQ(ui.Calls, QStringList({"PlaySound " + dir.file("a.wav"), "PlaySound " + dir.file("a.wav")}));
  // Each PlaySound receives the wait flag it was given, first true and then false.
  EXPECT_EQ(ui.Waits, std::vector<bool>({true, false}));
  PlayReportSound(ui, true, true, QStringLiteral("%D%/a.wav"), false, expand);
  // With the beep switch on, a Beep is recorded in place of the file.
  EXPECT_EQ(ui.Calls.last(), "Beep");
}

// Records viewer and URL instead of starting anything, and returns OpenResult as the error code of
// the start.
class cFakeManualShell : public cManualShell {
 public:
  QString ManualFile() override { return Manual; }
  QString Viewer() override { return ViewerPath; }
  std::uint32_t Open(const QString &viewer, const QString &url) override {
    Opened << viewer + QLatin1Char(' ') + url;
    return OpenResult;
  }
  QString Manual, ViewerPath = QStringLiteral("/usr/bin/xdg-open");
  std::uint32_t OpenResult = 0;
  QStringList Opened;
};

TEST(ShowManual, OpensTheManualAtTheKeyword) {
  cTestDir dir;
  cFakeManualShell shell;
  shell.Manual = dir.file(QStringLiteral("Pelmar6.html"));
  QFile manual(shell.Manual);
  ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
  manual.close();
  cScriptedRunUi ui;
  ShowManual(QStringLiteral("DRIVENOTREADY"), shell, ui);
  EXPECT_EQ(shell.Opened, QStringList("/usr/bin/xdg-open file://" + shell.Manual + "#DRIVENOTREADY"));
  EXPECT_TRUE(ui.Dialogs.empty());
}

// Each failure gives one error dialog with the application caption and OK only: a missing manual
// names its path, a failed start describes the code (2 gives "File not found."), and an empty
// viewer path reports that no browser was found.
TEST(ShowManual, Failures) {
  cTestDir dir;
  cFakeManualShell shell;
  shell.Manual = dir.file(QStringLiteral("Pelmar6.html"));
  cScriptedRunUi ui;
  ShowManual(QStringLiteral("Terms"), shell, ui);  // the manual is missing
  QFile manual(shell.Manual);
  ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
  manual.close();
  shell.OpenResult = 2;
  ShowManual(QStringLiteral("Terms"), shell, ui);  // the viewer cannot be started
  shell.ViewerPath.clear();
  ShowManual(QStringLiteral("Terms"), shell, ui);  // no viewer
  ASSERT_EQ(ui.Dialogs.size(), 3u);
  EXPECT_EQ(ui.Dialogs[0].text, "Cannot find the manual in the program directory:\r\r" + shell.Manual);
  EXPECT_EQ(ui.Dialogs[1].text, "Cannot start /usr/bin/xdg-open:\r\rError 2 - File not found.");
  EXPECT_TRUE(ui.Dialogs[2].text.startsWith("Cannot find a web browser."));
  for (const cDialogRequest &dialog : ui.Dialogs) {
    EXPECT_EQ(dialog.caption, kApplicationCaption);
    EXPECT_EQ(dialog.kind, eDialogKind::Error);
    EXPECT_EQ(dialog.buttons, unsigned(kBtnOk));
  }
}

// A plain exception gives its message unchanged. Failures with a code give "Error <code> -
// <description>", and code 0 with a text gives the text alone.
TEST(FailureText, StreamFailuresAreDescribedByTheirCode) {
  EXPECT_EQ(FailureText(std::runtime_error("Overflow in size product")), "Overflow in size product");
  EXPECT_EQ(FailureText(cFileStreamFailure(32, "Cannot open file")),
            "Error 32 - File is being used by another process.");
  EXPECT_EQ(FailureText(cError::failed(2, QStringLiteral("/a"))), "Error 2 - File not found.");
  EXPECT_EQ(FailureText(cError::failed(0, {}, QStringLiteral("bad line"))), "bad line");
}

// The exception's message is quoted and the routine is named. Its Help button leads to the
// "Contact" keyword.
TEST(ReportRoutineError, ShowsTheRoutineAndTheFailure) {
  cScriptedRunUi ui;
  ReportRoutineError(ui, std::runtime_error("Index out of range"), QStringLiteral("COMPARENAMES"));
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  const cDialogRequest &dialog = ui.Dialogs.front();
  EXPECT_EQ(dialog.text,
            "Error \"Index out of range\" occurred in routine COMPARENAMES!\r\rPlease contact the manufacturer. "
            "Contact information is available via the Help button.");
  EXPECT_EQ(dialog.caption, kApplicationCaption);
  EXPECT_EQ(dialog.buttons, unsigned(kBtnOk | kBtnHelp));
  EXPECT_EQ(dialog.helpKeyword, "Contact");
  EXPECT_EQ(dialog.kind, eDialogKind::Error);
}

}  // namespace
}  // namespace pelmar
