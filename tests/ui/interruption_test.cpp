// The interruption dialog: its rules as tables (buttons, the question of Delete, the calls of
// "Directories"), the window's first second, and the dialog in a real run whose copy fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "quietshell.h"
#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"
#include "ui/run/guirunui.h"
#include "ui/run/interruptiondlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Builds a request for report.odt with fixed size, date and time texts. With forward the giving
// side is the source; otherwise the two directories swap, so the destination gives. takingExists
// says whether the file is present on the taking side.
cInterruptionRequest Request(eProgressMode mode, bool forward = true, bool takingExists = true) {
  cInterruptionRequest r;
  r.mode = mode;
  r.code = 5;
  r.givingIsSource = forward;
  r.takingExists = takingExists;
  const QString src = QStringLiteral("/home/anna/Documents"), dst = QStringLiteral("/media/usb/Backup/Documents");
  r.pair.givingDirectory = forward ? src : dst;
  r.pair.takingDirectory = forward ? dst : src;
  r.pair.givingName = r.pair.takingName = QStringLiteral("report.odt");
  r.pair.givingSize = QStringLiteral("12,345");
  r.pair.givingDate = QStringLiteral("01/06/2026");
  r.pair.givingTime = QStringLiteral("11:00:00");
  return r;
}

// Both modes give the same eight buttons in the same order, and only the fourth caption names the
// mode. Directories and Help carry decision 0, so they act without ending the dialog, as the
// dialog tests below show.
TEST(InterruptionRules, ButtonsAndTheirDecisions) {
  for (const eProgressMode mode : {eProgressMode::Copying, eProgressMode::Comparing}) {
    QStringList captions;
    QList<int> decisions;
    for (const cInterruptionButton &b : InterruptionButtons(mode)) {
      captions << b.caption;
      decisions << b.decision;
    }
    const QString end = mode == eProgressMode::Copying ? QStringLiteral("End of copying") : QStringLiteral("End of comparing");
    EXPECT_EQ(captions, QStringList({"Retry", "Next file", "Next folder", end, "Delete", "Directories", "Quit", "Help"}));
    EXPECT_EQ(decisions, QList<int>({11, 12, 13, 14, 15, 0, 16, 0}));
  }
  // The unlock threshold lies between 999 and 1000, which matches the one-second lock the dialog
  // test waits out.
  EXPECT_FALSE(InterruptionButtonsEnabled(0));
  EXPECT_FALSE(InterruptionButtonsEnabled(999));
  EXPECT_TRUE(InterruptionButtonsEnabled(1000));
}

// Delete names each file it removes with its side, and never the file that stays.
TEST(InterruptionRules, DeleteQuestionNamesWhatIsDeleted) {
  const QString src = QStringLiteral("/home/anna/Documents/report.odt");
  const QString dst = QStringLiteral("/media/usb/Backup/Documents/report.odt");
  struct cCase {
    const char *what;
    cInterruptionRequest request;
    QStringList contains;
    QStringList absent;
  } cases[] = {
      {"forward copy", Request(eProgressMode::Copying, true),
       {"Delete this file pair?", "Source: " + src, "Destination: " + dst,
        "the source file is the only complete copy of its content and will be lost"},
       {}},
      {"backward copy, nothing on the taking side", Request(eProgressMode::Copying, false, false),
       {"Delete this file?", "Destination: " + dst, "the destination file is the only complete copy"},
       {src}},
      {"comparing after a forward copy", Request(eProgressMode::Comparing, true),
       {"Delete this file?", "Destination: " + dst, "which is kept"},
       {"Source: ", "will be lost"}},
      {"comparing after a backward copy", Request(eProgressMode::Comparing, false),
       {"Source: " + src, "the destination file " + dst + ", which is kept"},
       {"Destination: "}},
  };
  // Each case lists texts that must appear and texts that must not. A backward copy with nothing
  // on the taking side asks about the destination alone. When comparing, only the file to delete
  // is named with its side, and the other file is called the one that is kept.
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = InterruptionDeleteQuestion(c.request);
    for (const QString &part : c.contains) EXPECT_TRUE(text.contains(part)) << text.toStdString();
    for (const QString &part : c.absent) EXPECT_FALSE(text.contains(part)) << text.toStdString();
  }
}

// Directory names with a space and a quote check that each path stays one argument in the calls;
// identity leaves all texts untranslated.
TEST(InterruptionRules, DirectoriesCalls) {
  test::cTestDir dir;
  const QString src = dir.file(QStringLiteral("my src")), dst = dir.file(QStringLiteral("dst \"q\""));
  QDir().mkpath(src);
  QDir().mkpath(dst);
  cParameters p;
  const auto identity = [](const QString &text) { return text; };
  cInterruptionRequest r;
  r.pair.givingDirectory = src;
  r.pair.takingDirectory = dst + QStringLiteral("/missing/deeper");  // shown by its nearest existing parent
  struct cCase {
    const char *what;
    bool showTwo, forward, remote;
    QString a, b, c;
    std::vector<cProgramCall> calls;
  } cases[] = {
      {"two calls, taking side first", true, true, false, "fm", "%1", "%2",
       {{"fm", {dst}}, {"fm", {src}}}},
      {"two calls after a backward copy", true, false, false, "fm", "--new %1", "--new %2",
       {{"fm", {"--new", src}}, {"fm", {"--new", dst}}}},
      {"one call", false, true, false, "fm", "--split %1 %2", "",
       {{"fm", {"--split", src, dst}}}},
      {"remote destination: the local side only", true, true, true, "fm", "%1", "%2", {{"fm", {src}}}},
      {"no program", true, true, false, "", "%1", "%2", {}},
  };
  // With ShowTwo, program A runs once with pattern B and once with C, and in both directions the
  // first call gets the taking directory. Without it, one call uses B with both directories. A
  // remote destination leaves only the local side, and an empty program makes no call.
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.what);
    p.ProgrammParameters.ShowTwo = c.showTwo;
    p.ProgrammParameters.ShowA = c.a;
    p.ProgrammParameters.ShowB = c.b;
    p.ProgrammParameters.ShowC = c.c;
    r.givingIsSource = c.forward;
    r.destinationRemote = c.remote;
    // Backward cases swap the directories so the destination gives. The swap is undone after the
    // check, so every case starts from the forward layout.
    if (!c.forward) std::swap(r.pair.givingDirectory, r.pair.takingDirectory);
    EXPECT_EQ(InterruptionDirectoryCalls(r, p, identity), c.calls);
    if (!c.forward) std::swap(r.pair.givingDirectory, r.pair.takingDirectory);
  }
}

class InterruptionDlgTest : public ::testing::Test {
 protected:
  InterruptionDlgTest() { test::UiApp(); }
  cParameters p;
};

TEST_F(InterruptionDlgTest, NothingAnswersInTheFirstSecondThenEnterIsRetry) {
  TInterruptionDlg dialog(Request(eProgressMode::Copying), p);
  dialog.show();
  // Focus follows activation; without a window manager nothing activates the window for us.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Every button starts locked.
  for (const cInterruptionButton &b : InterruptionButtons(eProgressMode::Copying))
    EXPECT_FALSE(dialog.Button(b.name)->isEnabled()) << b.name.toStdString();
  // Return, Escape and a click on a locked button all do nothing: the dialog stays up with no
  // decision.
  QTest::keyClick(&dialog, Qt::Key_Return);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.Button(QStringLiteral("NextFileBtn"))->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Decision(), kAnswerNone);
  // Waits up to five seconds for the unlock. Retry then holds focus, so Return picks it and closes
  // the dialog.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonsEnabled(); }, 5000));
  EXPECT_TRUE(dialog.Button(QStringLiteral("QuitBtn"))->isEnabled());
  // Focus is accepted from either report, since the widget and the application may not agree at
  // once.
  EXPECT_TRUE(dialog.Button(QStringLiteral("RetryBtn"))->hasFocus() ||
              QApplication::focusWidget() == dialog.Button(QStringLiteral("RetryBtn")));
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.Decision(), kDecisionRetry);
  EXPECT_FALSE(dialog.isVisible());
}

// The pair's names come from the disks: one that looks like markup is shown as it is.
TEST_F(InterruptionDlgTest, NamesAreShownAsTheyAre) {
  cInterruptionRequest request = Request(eProgressMode::Copying);
  request.pair.givingDirectory = QStringLiteral("/home/<i>anna</i>/");
  request.pair.givingName = QStringLiteral("<b>Q3</b> report.txt");
  TInterruptionDlg dialog(request, p);
  dialog.show();
  // Labels render the texts plainly, so the names that look like markup come back unchanged.
  EXPECT_EQ(test::ShownText(dialog.findChild<QLabel *>(QStringLiteral("GivingDirLbl"))), request.pair.givingDirectory);
  EXPECT_EQ(test::ShownText(dialog.findChild<QLabel *>(QStringLiteral("GivingNameLbl"))), request.pair.givingName);
  // The taking name equals the giving name because Request sets both to the same value.
  EXPECT_EQ(test::ShownText(dialog.findChild<QLabel *>(QStringLiteral("TakingNameLbl"))), request.pair.givingName);
}

TEST_F(InterruptionDlgTest, EscapeQuitsDeleteAsksAndDirectoriesStaysOpen) {
  {
    TInterruptionDlg dialog(Request(eProgressMode::Copying), p);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonsEnabled(); }, 5000));
    // Once the buttons are unlocked, Escape answers Quit.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Decision(), kDecisionQuit);
  }
  TInterruptionDlg dialog(Request(eProgressMode::Comparing), p);
  QStringList questions;
  bool yes = false;
  // Delete asks through this callback, and its return value stands for the user's answer.
  dialog.Confirm = [&](const QString &text) {
    questions << text;
    return yes;
  };
  std::vector<cProgramCall> started;
  dialog.StartProgram = [&](const cProgramCall &call) { started.push_back(call); };
  QStringList manual;
  dialog.ShowManual = [&](const QString &keyword) { manual << keyword; };
  // Set after the dialog is built; the two calls started below show that the dialog reads the
  // parameters at the click.
  p.ProgrammParameters.ShowA = QStringLiteral("fm");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ButtonsEnabled(); }, 5000));
  EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("FirstLbl"))->text(), QStringLiteral("Comparing"));
  EXPECT_EQ(dialog.Button(QStringLiteral("EndBtn"))->text(), QStringLiteral("End of comparing"));
  // Directories starts the programs and leaves the dialog open without a decision.
  dialog.Button(QStringLiteral("DirectoriesBtn"))->click();
  EXPECT_EQ(started.size(), 2u);
  dialog.Button(QStringLiteral("HelpBtn"))->click();
  EXPECT_EQ(manual, QStringList({"Interruption"}));
  dialog.Button(QStringLiteral("DeleteBtn"))->click();  // No: stays open
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Decision(), kAnswerNone);
  yes = true;
  dialog.Button(QStringLiteral("DeleteBtn"))->click();
  EXPECT_EQ(dialog.Decision(), kDecisionDelete);
  // Both Delete clicks asked the question. When comparing after a forward copy, the destination
  // file is the one deleted, so the question names it.
  ASSERT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("/media/usb/Backup/Documents/report.odt")));
}

// A real backup whose one copy fails because the source file vanished after the search: the
// desktop's run interface shows the dialog (buttons locked at first), and its answer decides.
TEST_F(InterruptionDlgTest, ShownInARunWhoseCopyFails) {
  // Runs the whole backup once per answer, each time in a fresh directory.
  for (const int answer : {int(kDecisionNextFile), int(kDecisionQuit)}) {
    SCOPED_TRACE(answer);
    test::cTestDir dir;
    // A fixed clock and a fixed environment keep the run independent of the real time and machine.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    cFixedClock clock{now};
    cFixedEnvironment env;
    cParameters run_p;
    run_p.Clock = &clock;
    run_p.Env = &env;
    run_p.SetProfileDefaults();
    run_p.ProfileFileName = dir.file(QStringLiteral("backup.pel"));
    run_p.SrcDrive = dir.file(QStringLiteral("src"));
    run_p.DestDrive = dir.file(QStringLiteral("dst"));
    run_p.DestDirectory = QStringLiteral("/");
    run_p.SearchDirectories.Add(QStringLiteral("/*"));
    run_p.CompareFiles.Add(QStringLiteral("*.*"));
    run_p.TouchSrc = false;
    run_p.ShowPreview = false;
    run_p.ShowSummary = 2;
    run_p.Retry = 0;
    run_p.Problem4Message = true;
    run_p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    QDir().mkpath(run_p.DestDrive);
    QDir().mkpath(run_p.SrcDrive + QStringLiteral("/Reports"));
    // Two source files under Reports; the run should copy both unless it is stopped.
    for (const char *name : {"/Reports/a.txt", "/Reports/b.txt"}) {
      QFile f(run_p.SrcDrive + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("content");
    }
    test::cNoManual manual;
    test::cSilence sounds;
    cGuiRunUi ui(nullptr, run_p, manual, sounds);
    cRun run(run_p, ui, clock, env);
    // At step 25 the source a.txt is removed. The expectations below show this comes after the
    // search has listed it, so its copy fails.
    run.OnStep = [&](int step) {
      if (step == 25) QFile::remove(run_p.SrcDrive + QStringLiteral("/Reports/a.txt"));
    };
    bool lockedAtFirst = false;
    QString giving;
    int shown = 0;
    // The dialog runs modally inside ExecuteRun, so a timer polling every 20 ms is how the test
    // acts while the dialog is up.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto *dialog = qobject_cast<TInterruptionDlg *>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The property marks a dialog as already seen, so the first-sight checks run once per dialog
      // and shown counts dialogs, not timer ticks.
      if (!dialog->property("seen").toBool()) {
        dialog->setProperty("seen", true);
        ++shown;
        lockedAtFirst = !dialog->Button(QStringLiteral("RetryBtn"))->isEnabled();
        giving = dialog->findChild<QLabel *>(QStringLiteral("GivingNameLbl"))->text();
      }
      // Keeps polling until the one-second lock ends, then takes the screenshot and clicks the
      // chosen answer.
      if (!dialog->ButtonsEnabled()) return;
      test::SaveScreenshot(*dialog, QStringLiteral("interruption"));
      dialog->Button(answer == kDecisionQuit ? QStringLiteral("QuitBtn") : QStringLiteral("NextFileBtn"))->click();
    });
    watcher.start(20);
    const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, 0, false);
    watcher.stop();
    // Exactly one dialog, locked at first, names a.txt, and the failed copy makes the result
    // kRunErrors whichever answer is given.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(lockedAtFirst);
    EXPECT_EQ(giving, QStringLiteral("a.txt"));
    EXPECT_EQ(result, kRunErrors);
    // Next file goes on with b.txt; Quit ends the run before it.
    EXPECT_EQ(QFile::exists(run_p.DestDrive + QStringLiteral("/Reports/b.txt")), answer == kDecisionNextFile);
  }
}

}  // namespace
}  // namespace pelmar
