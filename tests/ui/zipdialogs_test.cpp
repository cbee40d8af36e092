// The Zip run's windows: the password dialog, the disk request with its drive watch, and the
// split and merge settings. Their rules as tables, and the windows drawing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "settings/parameters.h"
#include "ui/run/guirunui.h"
#include "ui/run/insertdlg.h"
#include "ui/run/insertdlgrules.h"
#include "ui/run/spandlg.h"
#include "ui/run/spandlgrules.h"
#include "ui/run/zippassworddlg.h"
#include "ui/run/zippassworddlgrules.h"
#include "quietshell.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Lets events run until `done` or a generous deadline.
template <typename F>
bool WaitFor(F done, int ms = 10000) {
  // Events run in slices of up to 20 ms with 5 ms sleeps between them until done() holds or ms
  // milliseconds pass; the final done() is returned, so a condition met right at the deadline
  // still counts.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
  return done();
}

// ---- TZipPassword1Dlg ----

TEST(ZipPasswordDlgRules, TextsOkAndEvaluate) {
  // The caption uses only the profile's file name, not its directory.
  EXPECT_EQ(cZipPasswordDlgRules::Caption(QStringLiteral("/home/anna/Daily.pp6")), "Password - Daily.pp6 - Quindrel Pelmar 6");
  EXPECT_EQ(cZipPasswordDlgRules::Instructions(), "Please enter the password for encryption:");
  // OK needs any text; Evaluate needs a pair of percent signs with at least one character between
  // them, so "%%" and a lone "%" do not count.
  struct cCase {
    const char *typed;
    bool ok, evaluate;
  } const cases[] = {
      {"", false, false},
      {"secret", true, false},
      {"%USER%", true, true},
      {"pre%X%post", true, true},
      {"%%", true, false},     // two characters apart at least
      {"100%", true, false},   // a lone percent sign is text
  };
  for (const cCase &c : cases) {
    EXPECT_EQ(cZipPasswordDlgRules::OkEnabled(QString::fromUtf8(c.typed)), c.ok) << c.typed;
    EXPECT_EQ(cZipPasswordDlgRules::EvaluateEnabled(QString::fromUtf8(c.typed)), c.evaluate) << c.typed;
  }
}

TEST(ZipPasswordDlg, FieldButtonsCapsLockEvaluateAndHelp) {
  test::UiApp();
  QStringList opened;
  // The evaluator replaces "%USER%" with a four-letter name; the help callback records the
  // keywords it is asked for.
  TZipPassword1Dlg dialog(QStringLiteral("/p/Job.pp6"), [](const QString &t) { return QString(t).replace("%USER%", "anna"); },
                          [&](const QString &keyword) { opened << keyword; });
  // The Caps Lock hook is forced on, so the warning label shows from the start.
  dialog.CapsLock = [] { return true; };
  QStringList evaluations;
  dialog.ShowEvaluation = [&](const QString &message) { evaluations << message; };
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Password - Job.pp6 - Quindrel Pelmar 6");
  EXPECT_EQ(dialog.PasswordEdt()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dialog.OkBtn()->isEnabled());
  EXPECT_FALSE(dialog.EvaluateBtn()->isEnabled());
  EXPECT_TRUE(dialog.CapsLockLbl()->isVisible());
  QTest::keyClick(dialog.PasswordEdt(), Qt::Key_Return);  // Enter with an empty field does nothing
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClicks(dialog.PasswordEdt(), QStringLiteral("x%USER%"));
  EXPECT_TRUE(dialog.OkBtn()->isEnabled());
  EXPECT_TRUE(dialog.EvaluateBtn()->isEnabled());
  // "x%USER%" becomes "x" plus the four-letter replacement, 5 characters, and only that length is
  // reported.
  dialog.EvaluateBtn()->click();
  // The password's evaluation says how long it is, never what it is.
  EXPECT_EQ(evaluations, QStringList{"The password, with its variables replaced, evaluates to a text of 5 characters. It is not shown."});
  QTest::keyClick(dialog.PasswordEdt(), Qt::Key_F1);
  EXPECT_EQ(opened, QStringList{"ZipOptions1"});
  EXPECT_TRUE(test::SaveScreenshot(dialog, "zippassworddlg_capslock"));
  dialog.CapsLock = [] { return false; };
  // After the hook is switched off, the next key press in the field re-reads it and hides the
  // warning.
  QTest::keyClick(dialog.PasswordEdt(), Qt::Key_End);
  EXPECT_FALSE(dialog.CapsLockLbl()->isVisible());
  EXPECT_EQ(dialog.TakePassword(), "x%USER%");
  // TakePassword returns the typed text and then fills the field with as many U+00AA characters as
  // were typed, 7 here.
  EXPECT_EQ(dialog.PasswordEdt()->text(), QString(7, QChar(0x00AA)));
}

TEST(ZipPasswordDlg, TheRunGetsTheTypedTextOrNothingOnCancel) {
  test::UiApp();
  cParameters p;
  test::cNoManual manual;
  test::cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  // The zero-delay timer fires inside AskZipPassword's modal loop, where it types the text and
  // then presses OK or cancels.
  auto answer = [](const QString &typed, bool ok) {
    QTimer::singleShot(0, [=] {
      auto *dialog = qobject_cast<TZipPassword1Dlg *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->CapsLock = [] { return false; };
      QTest::keyClicks(dialog->PasswordEdt(), typed);
      if (ok) dialog->OkBtn()->click();
      else dialog->reject();
    });
  };
  QString password = QStringLiteral("before");
  answer(QStringLiteral("pw-%DATE%"), true);
  // OK returns true and hands back the typed text as it stands, with its variable still
  // unexpanded.
  EXPECT_TRUE(ui.AskZipPassword({QStringLiteral("/p/Job.pp6"), {}}, password));
  EXPECT_EQ(password, "pw-%DATE%");  // the run expands the variables
  answer(QStringLiteral("other"), false);
  // Cancel returns false and leaves the earlier password untouched.
  EXPECT_FALSE(ui.AskZipPassword({QStringLiteral("/p/Job.pp6"), {}}, password));
  EXPECT_EQ(password, "pw-%DATE%");
}

// ---- TInsertDlg ----

TEST(InsertDlgRules, CaptionAndEstimate) {
  EXPECT_EQ(cInsertDlgRules::Caption(QStringLiteral("/home/anna/Daily.pp6")), "Next Disk - Daily.pp6 - Quindrel Pelmar 6");
  // The estimate line shows only for a positive count; zero and negative counts hide it.
  EXPECT_FALSE(cInsertDlgRules::EstimateVisible(0));
  EXPECT_FALSE(cInsertDlgRules::EstimateVisible(-1));
  EXPECT_TRUE(cInsertDlgRules::EstimateVisible(1));
}

// Readings of the drive in order (negative: no readable disk) and the reading after which the
// dialog closes (-1: it stays open).
TEST(InsertDlgRules, TheDialogClosesOnlyAfterTheDriveWasSeenEmptyAndThenReadable) {
  struct cCase {
    std::vector<std::int64_t> readings;
    int closesAt;
  } const cases[] = {
      {{100, 100, 100}, -1},        // the old disk never left
      {{100, -1, 50}, 2},           // out, then in
      {{-1, 50}, 1},                // empty at the first reading, then a disk
      {{-1, -1, -1, 0}, 3},         // a disk with no free byte is readable
      {{-1}, -1},                   // the reading that finds it empty never closes by itself
      {{100, -1, -1, 7, -1, 9}, 3},  // closes once; later readings change nothing
  };
  // Each case uses a fresh watch; Reading returns true at the reading that closes the dialog, and
  // the inner check fails if that happens twice. Example: for 100, -1, 50 the -1 marks the drive
  // empty and the next readable value, at index 2, closes.
  for (const cCase &c : cases) {
    cInsertDiskWatch watch;
    int closedAt = -1;
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
      if (watch.Reading(c.readings[i])) {
        EXPECT_EQ(closedAt, -1);
        closedAt = int(i);
      }
    }
    EXPECT_EQ(closedAt, c.closesAt) << c.readings.size();
  }
}

TEST(InsertDlg, LinesEstimateAndClosingByItself) {
  test::UiApp();
  // The reader returns the readings in order and repeats the last one once they run out; 4096, -1,
  // -1, 8192 closes at the fourth reading.
  std::vector<std::int64_t> drive{4096, -1, -1, 8192};
  std::size_t next = 0;
  TInsertDlg dialog(QStringLiteral("/p/Job.pp6"), 2, 3, QStringLiteral("/media/stick"), [&] {
    const std::int64_t v = drive[std::min(next, drive.size() - 1)];
    ++next;
    return v;
  });
  dialog.WatchIntervalMs = 5;
  EXPECT_EQ(dialog.windowTitle(), "Next Disk - Job.pp6 - Quindrel Pelmar 6");
  EXPECT_EQ(dialog.DiskLbl()->text(), "2");
  EXPECT_TRUE(dialog.DiskLbl()->font().bold());
  EXPECT_EQ(dialog.DriveLbl()->text(), "/media/stick");
  EXPECT_EQ(dialog.EstimateLbl()->text(), "3");
  // Checked once exec has shown the dialog, since the label is not visible before that.
  QTimer::singleShot(0, [&] { EXPECT_TRUE(dialog.EstimateLbl()->isVisible()); });
  // The watch accepts the dialog by itself, so exec returns Accepted without OK being pressed.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);  // closed by the watch: nobody pressed OK
  // Exactly four readings: the watch stops reading once it has closed the dialog.
  EXPECT_EQ(dialog.Readings(), 4);
  EXPECT_EQ(dialog.Phase(), cInsertDiskWatch::ePhase::Closed);
}

TEST(InsertDlg, WithoutAnEstimateTheDialogIsLowerAndCancelAnswersNo) {
  test::UiApp();
  // The second and third arguments are the disk number and the estimate; an estimate of 0 hides
  // its line and makes the dialog lower.
  TInsertDlg with(QStringLiteral("/p/Job.pp6"), 2, 3, QStringLiteral("/media/stick"), {});
  TInsertDlg without(QStringLiteral("/p/Job.pp6"), 1, 0, QStringLiteral("/media/stick"), {});
  EXPECT_TRUE(test::SaveScreenshot(with, "insertdlg_estimate"));
  EXPECT_TRUE(test::SaveScreenshot(without, "insertdlg_no_estimate"));
  EXPECT_FALSE(without.EstimateLbl()->isVisible());
  EXPECT_LT(without.height(), with.height());
  QTimer::singleShot(0, [&] { without.reject(); });
  EXPECT_EQ(without.exec(), QDialog::Rejected);
  // An empty reader means no watch, so nothing is read before the reject.
  EXPECT_EQ(without.Readings(), 0);  // no watch without a way to read the drive
}

TEST(InsertDlg, TheRunsRequestReadsTheDriveThroughTheRequest) {
  test::UiApp();
  cParameters p;
  test::cNoManual manual;
  test::cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  ui.InsertDiskWatchMs = 5;
  int reads = 0;
  // The reader reports no disk twice and then 10 free bytes, so the drive is seen empty and then
  // readable on the third read.
  cInsertDiskRequest request{QStringLiteral("/p/Job.pp6"), 2, 0, QStringLiteral("/media/stick"), [&reads] {
                               return ++reads < 3 ? std::int64_t(-1) : std::int64_t(10);
                             }};
  EXPECT_TRUE(ui.AskInsertDisk(request));
  EXPECT_EQ(reads, 3);
  // A reader that is always readable never shows the drive empty, so only the reject scheduled 50
  // ms later ends the request.
  request.freeSpace = [] { return std::int64_t(10); };  // the old disk stays: only Cancel ends it
  QTimer::singleShot(50, [] {
    if (auto *dialog = qobject_cast<TInsertDlg *>(QApplication::activeModalWidget())) dialog->reject();
  });
  EXPECT_FALSE(ui.AskInsertDisk(request));
}

// ---- TSpanDlg ----

TEST(SpanDlgRules, EnablingFollowsTheMainAndEjectBoxes) {
  // The sub-boxes follow their main box; each NotLast box needs both its main box and its eject
  // box. Example: merge on with merge eject on enables MergeNotLast, but merge eject alone enables
  // nothing.
  struct cCase {
    bool merge, mergeEject, split, splitEject;
    bool mergeSubs, mergeNotLast, splitSubs, splitNotLast;
  } const cases[] = {
      {false, false, false, false, false, false, false, false},
      {false, true, false, true, false, false, false, false},
      {true, false, false, false, true, false, false, false},
      {true, true, false, false, true, true, false, false},
      {false, false, true, false, false, false, true, false},
      {false, false, true, true, false, false, true, true},
  };
  for (const cCase &c : cases) {
    cSpanForm f;
    f.Merge = c.merge;
    f.MergeEject = c.mergeEject;
    f.Split = c.split;
    f.SplitEject = c.splitEject;
    const cSpanEnabling e = cSpanDlgRules::Enabling(f);
    // The four inputs as digits, such as "1100", identify the failing case.
    const std::string what = std::to_string(c.merge) + std::to_string(c.mergeEject) + std::to_string(c.split) +
                             std::to_string(c.splitEject);
    EXPECT_EQ(e.MergeTouch, c.mergeSubs) << what;
    EXPECT_EQ(e.MergeNotExist, c.mergeSubs) << what;
    EXPECT_EQ(e.MergeEject, c.mergeSubs) << what;
    EXPECT_EQ(e.MergeNotLast, c.mergeNotLast) << what;
    for (bool sub : {e.SplitTouch, e.SplitDifferences, e.SplitWarn, e.SplitEject, e.SplitDelete})
      EXPECT_EQ(sub, c.splitSubs) << what;
    EXPECT_EQ(e.SplitNotLast, c.splitNotLast) << what;
  }
}

// CheckDrive accepts variables and "/", refuses an empty text and a wildcard, and rewrites
// "media//stick/" to "/media/stick", reporting it as changed.
TEST(SpanDlgRules, DriveCheckOfOk) {
  struct cCase {
    const char *typed;
    const char *text;
    bool changed, accepted;
  } const cases[] = {
      {"", "", false, false},  // refused even with both main boxes off
      {"/media/stick", "/media/stick", false, true},
      {"media//stick/", "/media/stick", true, true},
      {"/", "/", false, true},
      {"%STICK%", "%STICK%", false, true},
      {"/media/st*ck", "/media/st*ck", false, false},
  };
  for (const cCase &c : cases) {
    const cSpanDriveCheck check = cSpanDlgRules::CheckDrive(QString::fromUtf8(c.typed));
    EXPECT_EQ(check.Text, QString::fromUtf8(c.text)) << c.typed;
    EXPECT_EQ(check.Changed, c.changed) << c.typed;
    EXPECT_EQ(check.Accepted, c.accepted) << c.typed;
  }
}

TEST(SpanDlg, BoxesFollowTheProfileAndTheirRules) {
  test::UiApp();
  cParameters p;
  p.ZipSplitMergeDrive = QStringLiteral("/media/stick");
  p.ZipSplit = true;
  p.ZipSplitEject = false;
  QStringList opened;
  TSpanDlg dialog(p, [&](const QString &keyword) { opened << keyword; });
  EXPECT_EQ(dialog.windowTitle(), "Split & Merge - Quindrel Pelmar 6");
  EXPECT_EQ(dialog.DriveEdt()->text(), "/media/stick");
  EXPECT_TRUE(dialog.Box("SplitChk")->isChecked());
  // Merge is off, so its sub-boxes are disabled; Split is on, so its sub-boxes are enabled, except
  // SplitNotLast, which also needs SplitEject.
  EXPECT_FALSE(dialog.Box("MergeTouchChk")->isEnabled());
  EXPECT_TRUE(dialog.Box("SplitDeleteChk")->isEnabled());
  EXPECT_FALSE(dialog.Box("SplitNotLastChk")->isEnabled());
  dialog.Box("SplitEjectChk")->click();
  EXPECT_TRUE(dialog.Box("SplitNotLastChk")->isEnabled());
  dialog.Box("MergeChk")->click();
  EXPECT_TRUE(dialog.Box("MergeTouchChk")->isEnabled());
  EXPECT_TRUE(dialog.Box("MergeNotLastChk")->isEnabled());  // MergeEject is on by default
  EXPECT_TRUE(test::SaveScreenshot(dialog, "spandlg"));
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(opened, QStringList{"ZipOptions1"});
  // Cancel writes nothing back: ZipMerge stays off and p is not marked modified.
  dialog.reject();
  EXPECT_FALSE(p.ZipMerge);  // Cancel changes nothing
  EXPECT_FALSE(p.Modified);
}

TEST(SpanDlg, OkRefusesABadDriveAndWritesBackAGoodOne) {
  test::UiApp();
  cParameters p;
  TSpanDlg dialog(p, {});
  int missing = 0;
  // The hooks record the missing-specs message and answer the folder browser with "/".
  dialog.ShowMissingSpecs = [&missing] { ++missing; };
  dialog.BrowseFolder = [] { return QStringLiteral("/"); };
  dialog.show();
  // An empty drive is refused: the message shows once, the dialog stays open, the field gets a
  // background style and p stays unmodified.
  dialog.DriveEdt()->clear();
  dialog.accept();
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.DriveEdt()->styleSheet().contains(QStringLiteral("background")));
  EXPECT_TRUE(test::SaveScreenshot(dialog, "spandlg_refused"));
  EXPECT_FALSE(p.Modified);

  dialog.findChild<QPushButton *>(QStringLiteral("BrowseBtn"))->click();
  EXPECT_EQ(dialog.DriveEdt()->text(), "/");
  dialog.DriveEdt()->setText(QStringLiteral("media//stick/"));
  dialog.Box("MergeChk")->setChecked(true);
  dialog.Box("SplitChk")->setChecked(true);
  dialog.Box("SplitDeleteChk")->setChecked(true);
  // This time the drive is accepted: the normalized text is written back to the field and to p
  // along with the three boxes, p is marked modified, the field's style is cleared and no second
  // message appears.
  dialog.accept();
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.DriveEdt()->styleSheet().isEmpty());
  EXPECT_EQ(dialog.DriveEdt()->text(), "/media/stick");
  EXPECT_EQ(p.ZipSplitMergeDrive, "/media/stick");
  EXPECT_TRUE(p.ZipMerge);
  EXPECT_TRUE(p.ZipSplit);
  EXPECT_TRUE(p.ZipSplitDelete);
  EXPECT_TRUE(p.Modified);
}

}  // namespace
}  // namespace pelmar
