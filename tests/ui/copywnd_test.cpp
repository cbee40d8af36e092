// The progress and information windows of a run: the rules of the bar, the labels and the clock
// with a hand-driven clock, the Interruption and Cancel ways, mute mode, and the windows in the
// middle of a real run of the main window.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "settings/parameters.h"
#include "support/qtprinters.h"
#include "ui/run/copywnd.h"
#include "ui/run/copywndrules.h"
#include "ui/run/guirunui.h"
#include "ui/run/soundplayer.h"
#include "platform/manualshell.h"
#include "uiapp.h"
#include "quietshell.h"

namespace pelmar {
namespace {

// A binary megabyte, 1024 * 1024 bytes. The rate checks below rest on it: 50 * kMB over 20 seconds
// is 52,428,800 / 20 / 1024 = 2,560 kB per second.
constexpr std::int64_t kMB = 1024 * 1024;

// Sets the default locale for one test and restores it afterwards.
struct cEnglishLocale {
  // Member initialisers run before the constructor body, so saved holds the default locale that
  // was in force before English is set.
  QLocale saved;
  // English (United States) fixes the digit grouping and the decimal point that the expected texts
  // "2,560.0 kB/sec" and "104,857,600" depend on.
  cEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~cEnglishLocale() { QLocale::setDefault(saved); }
};

// The mode texts are fixed per mode. The colour cases sweep a gradient that starts at the column-0
// colour and moves toward white at the right end: yellow when copying, green when comparing.
TEST(CopyWndRules, ModeTextsBarColoursAndFill) {
  EXPECT_EQ(CopyWndModeTexts(false).Copying, QStringLiteral("Copying"));
  EXPECT_EQ(CopyWndModeTexts(false).Rate, QStringLiteral("Write rate:"));
  EXPECT_EQ(CopyWndModeTexts(true).Copying, QStringLiteral("Comparing"));
  EXPECT_EQ(CopyWndModeTexts(true).Rate, QStringLiteral("Read rate:"));
  EXPECT_EQ(CopyWndModeTexts(true).To, QStringLiteral("to"));
  struct cColourCase {
    int column, width;
    bool compare;
    QColor colour;
  };
  // At column 99 of 100 the copying blue is 255 * 99 / 100 = 252.45 and shows as 252. In the
  // existing comment both halves, 24.5 and 127.5, land on their even neighbour. A width of 0 is
  // expected to give the column-0 colour.
  const cColourCase colours[] = {
      {0, 100, false, QColor(255, 206, 0)},   {50, 100, false, QColor(255, 230, 128)},  // 24.5 -> 24, 127.5 -> 128
      {99, 100, false, QColor(255, 255, 252)}, {0, 100, true, QColor(0, 255, 0)},
      {50, 100, true, QColor(128, 255, 128)},  {0, 0, false, QColor(255, 206, 0)},
  };
  for (const cColourCase &c : colours)
    EXPECT_EQ(CopyWndBarColor(c.column, c.width, c.compare), c.colour) << c.column << " of " << c.width;
  // The fill counts processed plus current against toProcess. For example, 40 MB plus 10 MB of 100
  // MB on a width of 400 gives 200, and 1 of 3 gives 133.
  struct cFillCase {
    int width;
    std::int64_t processed, current, toProcess;
    int fill;
  };
  // A phase size of 0 gives -1, which leaves the bar where it was (see the ReportBytes call with 0
  // below). 200 MB of 100 MB is held at the full 400, and -5 of 10 is held at 0.
  const cFillCase fills[] = {
      {400, 50 * kMB, 0, 100 * kMB, 200}, {400, 40 * kMB, 10 * kMB, 100 * kMB, 200}, {400, 1, 0, 3, 133},
      {400, 0, 0, 0, -1},                 {400, 200 * kMB, 0, 100 * kMB, 400},       {400, -5, 0, 10, 0},
  };
  for (const cFillCase &c : fills)
    EXPECT_EQ(CopyWndBarFill(c.width, c.processed, c.current, c.toProcess), c.fill) << c.processed;
}

// Each test gets its own hand-driven clock. The windows read time only through clock, which
// returns now, so a test moves time by adding milliseconds to now and then calling ClockTick.
class CopyWndTest : public ::testing::Test {
 protected:
  CopyWndTest() { test::UiApp(); }
  std::int64_t now = 1000;
  std::function<std::int64_t()> clock = [this] { return now; };
  cEnglishLocale locale;
};

TEST_F(CopyWndTest, LabelsBarAndClock) {
  TCopyWnd window(QStringLiteral("/profiles/daily.pel"), false, nullptr, clock);
  // At 480 pixels the 300-character giving directory cannot fit. The label keeps both ends of the
  // path and puts " ... " in the middle.
  window.resize(480, window.height());
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("daily.pel - Quindrel Pelmar 6"));
  EXPECT_EQ(window.Label("CopyingLbl")->text(), QStringLiteral("Copying"));
  EXPECT_EQ(window.Label("Rate1Lbl")->text(), QStringLiteral("Write rate:"));
  EXPECT_EQ(window.Label("Elapsed1Lbl")->text(), QStringLiteral("Time elapsed:"));
  EXPECT_EQ(window.Label("Left1Lbl")->text(), QStringLiteral("Time remaining:"));
  EXPECT_EQ(window.Label("ToLbl")->text(), QStringLiteral("to"));
  EXPECT_EQ(window.InterruptButton()->text(), QStringLiteral("Interruption"));
  // Being the default button is what lets Return interrupt, as the interruption test checks.
  EXPECT_TRUE(window.InterruptButton()->isDefault());

  cFilePairView pair;
  pair.givingDirectory = QStringLiteral("/home/user/") + QString(300, QLatin1Char('d')) + QStringLiteral("/end/");
  pair.givingName = QStringLiteral("report.txt");
  pair.givingSize = QStringLiteral("104,857,600");
  pair.givingDate = QStringLiteral("12/13/2026");
  pair.givingTime = QStringLiteral("06:00:00");
  pair.takingDirectory = QStringLiteral("/backup/");
  pair.takingName = QStringLiteral("other.txt");
  window.ShowPair(pair);
  const QString dir = window.Label("FromDirLbl")->text();
  EXPECT_TRUE(dir.startsWith(QStringLiteral("/home/user/"))) << dir.toStdString();
  EXPECT_TRUE(dir.endsWith(QStringLiteral("/end/"))) << dir.toStdString();
  EXPECT_TRUE(dir.contains(QStringLiteral(" ... ")));
  EXPECT_EQ(window.Label("FromFileLbl")->text(), QStringLiteral("report.txt"));
  // The target file label shows the giving name, not takingName. The target size label stays
  // empty.
  EXPECT_EQ(window.Label("ToFileLbl")->text(), QStringLiteral("report.txt"));  // the giving name
  EXPECT_EQ(window.Label("ToDirLbl")->text(), QStringLiteral("/backup/"));
  EXPECT_EQ(window.Label("FromSizeLbl")->text(), QStringLiteral("104,857,600"));
  EXPECT_EQ(window.Label("ToSizeLbl")->text(), QString());

  // Half of 100 MB fills exactly half of the bar's inner width.
  window.ReportBytes(50 * kMB, 100 * kMB);
  EXPECT_EQ(window.Bar()->Fill(), window.Bar()->InnerWidth() / 2);
  window.ReportBytes(50 * kMB, 0);  // no phase size: the bar stays
  EXPECT_EQ(window.Bar()->Fill(), window.Bar()->InnerWidth() / 2);
  window.ReportBytes(50 * kMB, 100 * kMB);

  // Nine seconds after the start, the elapsed time is shown, but the rate and the remaining time
  // wait until 10 seconds have passed.
  now += 9000;
  window.ClockTick();
  EXPECT_EQ(window.Label("Elapsed2Lbl")->text(), QStringLiteral("00:00:09"));
  EXPECT_EQ(window.RateText(), QString());  // not in the first 10 seconds
  EXPECT_EQ(window.Label("Left2Lbl")->text(), QString());
  // A question of 30 seconds is not counted.
  window.SetQuestionMark(true);
  now += 30000;
  window.ClockTick();
  EXPECT_EQ(window.Label("Elapsed2Lbl")->text(), QStringLiteral("00:00:09"));
  window.SetQuestionMark(false);
  // Another 11 counted seconds make 20. 50 MB in 20 s is 2,560 kB/sec, and the other 50 MB at that
  // rate takes 20 more seconds, which is the remaining time expected.
  now += 11000;
  window.ClockTick();
  EXPECT_EQ(window.Label("Elapsed2Lbl")->text(), QStringLiteral("00:00:20"));
  EXPECT_EQ(window.RateText(), QStringLiteral("2,560.0 kB/sec"));
  EXPECT_EQ(window.Label("Left2Lbl")->text(), QStringLiteral("00:00:20"));
  window.SetRedText(QStringLiteral("Verifying error ..."));
  EXPECT_EQ(window.Label("RedLbl")->text(), QStringLiteral("Verifying error ..."));
}

// The names come from the disks: one that looks like markup is shown as it is, not formatted.
TEST_F(CopyWndTest, NamesAreShownAsTheyAre) {
  // At 600 pixels the short names need no eliding, so each label can be compared with the name
  // exactly.
  TCopyWnd window(QStringLiteral("/profiles/daily.pel"), false, nullptr, clock);
  window.resize(600, window.height());
  window.show();
  cFilePairView pair;
  pair.givingDirectory = QStringLiteral("/home/<i>anna</i>/");
  pair.givingName = QStringLiteral("<b>Q3</b> report.txt");
  pair.takingDirectory = QStringLiteral("/backup/<u>x</u>/");
  window.ShowPair(pair);
  // Each label must show the raw string with its angle brackets. A label that read the text as
  // rich text would drop the tags.
  EXPECT_EQ(test::ShownText(window.Label("FromDirLbl")), pair.givingDirectory);
  EXPECT_EQ(test::ShownText(window.Label("FromFileLbl")), pair.givingName);
  EXPECT_EQ(test::ShownText(window.Label("ToDirLbl")), pair.takingDirectory);
  EXPECT_EQ(test::ShownText(window.Label("ToFileLbl")), pair.givingName);

  // true shows the extra label; the information window test covers both settings.
  TInfoWnd info(QStringLiteral("/profiles/daily.pel"), true);
  info.resize(600, info.height());
  info.show();
  // The phase text holds tags and a part in angle brackets, and both must appear verbatim.
  info.SetPhase(QStringLiteral("Sending log to <b>Anna</b> <anna@example.org>"), false);
  info.SetExtra(QStringLiteral("/home/<i>anna</i>/a.txt"));
  EXPECT_EQ(test::ShownText(info.TextLabel()), QStringLiteral("Sending log to <b>Anna</b> <anna@example.org>"));
  EXPECT_EQ(test::ShownText(info.ExtraLabel()), QStringLiteral("/home/<i>anna</i>/a.txt"));
}

TEST_F(CopyWndTest, ComparingModeReadsItsOwnTexts) {
  // true selects comparing mode, which puts Comparing and Read rate: in the labels.
  TCopyWnd window(QStringLiteral("x.pel"), true, nullptr, clock);
  EXPECT_EQ(window.Label("CopyingLbl")->text(), QStringLiteral("Comparing"));
  EXPECT_EQ(window.Label("Rate1Lbl")->text(), QStringLiteral("Read rate:"));
}

TEST_F(CopyWndTest, InterruptionByButtonEscapeAndCloseBox) {
  TCopyWnd window(QStringLiteral("x.pel"), false, nullptr, clock);
  int interrupts = 0;
  window.Interrupted = [&interrupts] { ++interrupts; };
  window.show();
  window.ShowPair({});
  // The first click counts once and disables the button for the rest of the current pair.
  QTest::mouseClick(window.InterruptButton(), Qt::LeftButton);
  EXPECT_EQ(interrupts, 1);
  EXPECT_FALSE(window.InterruptButton()->isEnabled());
  QTest::keyClick(&window, Qt::Key_Escape);  // also while the button is disabled
  EXPECT_EQ(interrupts, 2);
  EXPECT_TRUE(window.isVisible());
  // Closing is a third way to interrupt. The close is turned into an interruption and the window
  // is not hidden.
  window.close();
  EXPECT_EQ(interrupts, 3);
  EXPECT_TRUE(window.isVisible());  // the window stays until the phase ends
  window.ShowPair({});              // the next pair enables the button again
  EXPECT_TRUE(window.InterruptButton()->isEnabled());
  QTest::keyClick(&window, Qt::Key_Return);  // the default button
  EXPECT_EQ(interrupts, 4);
}

TEST_F(CopyWndTest, InformationWindow) {
  // Both settings go through the same steps; only the visibility and text of the extra label
  // differ.
  for (const bool showExtra : {true, false}) {
    TInfoWnd window(QStringLiteral("/p/daily.pel"), showExtra);
    int cancels = 0;
    window.Cancelled = [&cancels] { ++cancels; };
    window.show();
    window.SetPhase(QStringLiteral("Searching ..."), true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("daily.pel - Quindrel Pelmar 6"));
    EXPECT_TRUE(window.TextLabel()->font().bold());
    EXPECT_EQ(window.ExtraLabel()->isVisible(), showExtra);
    window.SetExtra(QStringLiteral("/data/photos/"));
    if (showExtra) {
      EXPECT_EQ(window.ExtraLabel()->text(), QStringLiteral("/data/photos/"));
    }
    // Three and six billion bytes are beyond int, the range of a QProgressBar value. The gauge is
    // therefore checked by ratio: at half-way, value * 2 equals maximum.
    window.SetProgress(3'000'000'000LL, 6'000'000'000LL);
    EXPECT_EQ(window.Gauge()->value() * 2, window.Gauge()->maximum());
    // Moving to a phase without progress hides the gauge and clears the extra text left by the
    // phase before.
    window.SetPhase(QStringLiteral("Creating directories ..."), false);
    EXPECT_FALSE(window.Gauge()->isVisible());
    EXPECT_EQ(window.ExtraLabel()->text(), QString());
    // As in the copy window, a click counts once and disables Cancel. Closing then counts again
    // and leaves the window shown.
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(window.CancelButton()->isEnabled());
    window.close();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(window.isVisible());
  }
}

using test::cNoManual;
using test::cSilence;

// In mute mode the run UI still creates and updates both windows but keeps them hidden. The
// callbacks, the stored position and the returned rate work the same as when not muted.
TEST_F(CopyWndTest, TheRunUiShowsTheWindowsUnlessMute) {
  cParameters p;
  p.ProfileFileName = QStringLiteral("/p/daily.pel");
  cNoManual manual;
  cSilence sounds;
  for (const bool mute : {false, true}) {
    SCOPED_TRACE(mute);
    // Reset on each pass, because the first pass stores the moved position 200, 150, and the
    // second pass would otherwise open there.
    p.CopyWindowPos = {120, 90, 0, 0, false};
    p.InfoWindowPos = {};
    cGuiRunUi ui(nullptr, p, manual, sounds);
    ui.Mute = mute;
    // The copy window created by ProgressOpen reads time from this clock, so advancing now drives
    // its elapsed time and rate.
    ui.ProgressClockMs = clock;
    int interrupts = 0, cancels = 0;
    ui.Interrupt = [&interrupts] { ++interrupts; };
    ui.Cancel = [&cancels] { ++cancels; };
    ui.InfoOpen(QStringLiteral("Searching ..."), true);
    ASSERT_NE(ui.InfoWindow(), nullptr);
    EXPECT_EQ(ui.InfoWindow()->isVisible(), !mute);
    ui.InfoExtra(QStringLiteral("/data/"));
    ui.InfoProgress(1, 4);
    EXPECT_EQ(ui.InfoWindow()->Gauge()->value(), 250);
    ui.InfoWindow()->CancelButton()->click();
    EXPECT_EQ(cancels, 1);
    // InfoClose hides the information window but keeps the object. ProgressClose below instead
    // releases the copy window.
    ui.InfoClose();
    EXPECT_FALSE(ui.InfoWindow()->isVisible());

    ui.ProgressOpen(eProgressMode::Copying);
    ASSERT_NE(ui.CopyWindow(), nullptr);
    EXPECT_EQ(ui.CopyWindow()->pos(), QPoint(120, 90));  // the remembered place
    ui.CopyWindow()->move(200, 150);
    EXPECT_EQ(ui.CopyWindow()->isVisible(), !mute);
    ui.ProgressFiles({});
    ui.ProgressBytes(50 * kMB, 100 * kMB);
    // 20 seconds with 50 MB done gives the rate 2,560 kB/sec that ProgressClose returns.
    now += 20000;
    ui.CopyWindow()->ClockTick();  // the window is updated in mute mode too
    ui.CopyWindow()->InterruptButton()->click();
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(ui.ProgressClose(), QStringLiteral("2,560.0 kB/sec"));
    EXPECT_EQ(ui.CopyWindow(), nullptr);
    // The position is written back into the parameters when ProgressClose releases the window, so
    // the move to 200, 150 shows here. Right lies past Left because the window has a positive
    // width.
    EXPECT_EQ(p.CopyWindowPos.Left, 200);  // stored when the window is released
    EXPECT_EQ(p.CopyWindowPos.Top, 150);
    EXPECT_GT(p.CopyWindowPos.Right, 200);
  }
}

}  // namespace
}  // namespace pelmar
