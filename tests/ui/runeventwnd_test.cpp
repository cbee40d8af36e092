// The run-event windows: their rules as tables, and the windows the desktop's run interface
// shows before and after a run.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "settings/parameters.h"
#include "support/tempdir.h"
#include "ui/run/guirunui.h"
#include "ui/run/runeventrules.h"
#include "ui/run/runeventwnd.h"
#include "quietshell.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Builds a recorded window place from its edges, narrowing each value to int16_t. Width and height
// are Right minus Left and Bottom minus Top, so Pos(40, 50, 440, 350) is a 400 by 300 window at
// 40,50.
cWindowPos Pos(int left, int top, int right, int bottom) {
  cWindowPos pos;
  pos.Left = std::int16_t(left);
  pos.Top = std::int16_t(top);
  pos.Right = std::int16_t(right);
  pos.Bottom = std::int16_t(bottom);
  return pos;
}

// On a 1280 by 800 screen a centred window keeps its recorded size and is put in the middle: 400
// by 300 lands at (1280 - 400) / 2 = 440 and (800 - 300) / 2 = 250. A record with no size, or with
// Right and Bottom before Left and Top, gets kMinWidth by kMinHeight at its recorded corner.
// Negative corners are kept as they are.
TEST(RunEventRules, PlaceCaptionAndClosing) {
  const QRect screen(0, 0, 1280, 800);
  struct cCase {
    bool centered;
    cWindowPos remembered;
    QRect place;
  } const cases[] = {
      {false, Pos(40, 50, 440, 350), QRect(40, 50, 400, 300)},     // where it was left
      {true, Pos(40, 50, 440, 350), QRect(440, 250, 400, 300)},    // its size, in the middle
      {true, Pos(0, 0, 300, 300), QRect(490, 250, 300, 300)},      // the first run's record
      {false, Pos(0, 0, 0, 0), QRect(0, 0, cRunEventRules::kMinWidth, cRunEventRules::kMinHeight)},
      {false, Pos(500, 500, 100, 100), QRect(500, 500, cRunEventRules::kMinWidth, cRunEventRules::kMinHeight)},
      {false, Pos(-30, -20, 370, 280), QRect(-30, -20, 400, 300)},  // a second screen to the left
  };
  for (const cCase &c : cases) {
    // The streamed corner and centring flag tell which row of the table failed.
    const QRect place = cRunEventRules::Place(c.centered, c.remembered, screen);
    EXPECT_EQ(place, c.place) << c.remembered.Left << "," << c.remembered.Top << " centred " << c.centered;
  }
  cWindowPos kept;
  // Remember writes a rectangle into the record, and Place, not centred, turns that record back
  // into the same rectangle.
  cRunEventRules::Remember(QRect(12, 34, 400, 300), kept);
  EXPECT_EQ(cRunEventRules::Place(false, kept, screen), QRect(12, 34, 400, 300));  // round trip
  // The caption is the profile's file name without its folder, followed by the product name.
  EXPECT_EQ(cRunEventRules::Caption("/home/u/daily.pel"), "daily.pel - Quindrel Pelmar 6");
  // Only a window that is not centred records where it was left. The finished event is the one
  // that closes the started window.
  EXPECT_TRUE(cRunEventRules::RemembersPlace(false));
  EXPECT_FALSE(cRunEventRules::RemembersPlace(true));
  EXPECT_TRUE(cRunEventRules::ClosesStartedWindow(eRunEvent::Finished));
  EXPECT_FALSE(cRunEventRules::ClosesStartedWindow(eRunEvent::Started));
}

// Each test starts from a profile whose started window was left as 400 by 300 at 60,70 and whose
// finished-window record is 300 by 100. It also gets an RTF start message and a plain-text finish
// message in a temporary folder.
class RunEventWindows : public ::testing::Test {
 protected:
  RunEventWindows() {
    test::UiApp();
    p.ProfileFileName = QStringLiteral("/home/u/daily.pel");
    p.RunStartedWindowPos = Pos(60, 70, 460, 370);
    p.RunFinishedWindowPos = Pos(0, 0, 300, 100);
    Write("started.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 The backup of \\b Documents\\b0  has "
                         "started.\\par Please leave the disk connected.}");
    Write("finished.txt", "The backup has finished.\nYou may unplug the disk.");
  }
  void Write(const QString &name, const QByteArray &content) {
    QFile file(dir.file(name));
    // A failed open records a fatal failure and leaves this helper only, so the fixture goes on
    // building.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // The null check lets a missing window fail the ASSERT rather than crash.
  static bool Shown(TRunEventWnd *window) { return window && window->isVisible(); }

  test::cTestDir dir;
  cParameters p;
  // The run interface is handed these so the tests neither open a manual nor play a sound.
  test::cNoManual manual;
  test::cSilence sounds;
};

TEST_F(RunEventWindows, StartedThenFinishedWithTheirMessages) {
  cGuiRunUi ui(nullptr, p, manual, sounds);
  // With the last argument false the window takes its recorded place. The finished message below
  // passes true and is centred, as the geometry checks show.
  ui.EventMessage(eRunEvent::Started, dir.file("started.rtf"), false);
  TRunEventWnd *started = ui.EventWindow(eRunEvent::Started);
  ASSERT_TRUE(Shown(started));
  EXPECT_FALSE(started->isModal());
  EXPECT_EQ(started->windowTitle(), "daily.pel - Quindrel Pelmar 6");
  // The RTF markup, font table and bold switches are gone, and the paragraph mark became a line
  // break.
  EXPECT_EQ(started->TextPane()->toPlainText(),
            "The backup of Documents has started.\nPlease leave the disk connected.");
  EXPECT_TRUE(started->TextPane()->isReadOnly());
  EXPECT_EQ(started->geometry(), QRect(60, 70, 400, 300));
  EXPECT_TRUE(test::SaveScreenshot(*started, "runevent_started"));

  // The window is moved as a person would move it, so the place written back on closing differs
  // from the one it opened at.
  started->move(90, 110);  // moved by the person (the frame's place)
  const QRect moved = started->geometry();
  ui.EventMessage(eRunEvent::Finished, dir.file("finished.txt"), true);
  EXPECT_EQ(ui.EventWindow(eRunEvent::Started), nullptr) << "the finished window closes the started one";
  // Place with an empty screen reads the record back as a rectangle. This shows the started
  // window's record was updated to where it was moved before it was closed.
  EXPECT_EQ(cRunEventRules::Place(false, p.RunStartedWindowPos, QRect()), moved)
      << "the started window kept its place when it went";
  TRunEventWnd *finished = ui.EventWindow(eRunEvent::Finished);
  ASSERT_TRUE(Shown(finished));
  EXPECT_EQ(finished->TextPane()->toPlainText(), "The backup has finished.\nYou may unplug the disk.");
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::center of a 300 by 100 rectangle at the origin is (149, 49). Subtracting that from the
  // area's centre gives the top-left corner of a rectangle centred the same way.
  EXPECT_EQ(finished->geometry(), QRect(area.center() - QPoint(149, 49), QSize(300, 100))) << "centred";
  EXPECT_TRUE(test::SaveScreenshot(*finished, "runevent_finished"));

  // Close: hidden, and a centred window leaves its record alone.
  finished->CloseBtn()->click();
  EXPECT_FALSE(finished->isVisible());
  // The centred window's record still has the 0 to 300 span the fixture set.
  EXPECT_EQ(p.RunFinishedWindowPos.Left, 0);
  EXPECT_EQ(p.RunFinishedWindowPos.Right, 300);

  // The next run releases what is left.
  ui.ReleaseEventWindows();
  // After release the slot is empty, even though the window had only been hidden.
  EXPECT_EQ(ui.EventWindow(eRunEvent::Finished), nullptr);
}

TEST_F(RunEventWindows, ReplacedInItsSlotEscClosesUnreadableFileLeavesThePaneEmpty) {
  cGuiRunUi ui(nullptr, p, manual, sounds);
  ui.EventMessage(eRunEvent::Started, dir.file("started.rtf"), false);
  // A QPointer turns null when the window it watches is deleted, which is how the test sees the
  // first window replaced.
  QPointer<TRunEventWnd> first = ui.EventWindow(eRunEvent::Started);
  // A file that does not exist still opens a window in the same slot, with an empty text pane.
  ui.EventMessage(eRunEvent::Started, dir.file("missing.rtf"), false);
  EXPECT_TRUE(first.isNull()) << "a second start message replaces the first window";
  TRunEventWnd *second = ui.EventWindow(eRunEvent::Started);
  ASSERT_TRUE(Shown(second));
  EXPECT_TRUE(second->TextPane()->toPlainText().isEmpty());
  second->move(200, 220);
  const QRect moved = second->geometry();
  // Escape hides the window and, as the window is not centred, writes its moved place into the
  // profile.
  QTest::keyClick(second, Qt::Key_Escape);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(cRunEventRules::Place(false, p.RunStartedWindowPos, QRect()), moved) << "hidden: its place is remembered";
}

TEST_F(RunEventWindows, TheFinishedWindowStaysUsableWhileTheLogIsDelivered) {
  QWidget mainWindow;
  mainWindow.show();
  // The run interface gets the main window as the parent of its event windows.
  cGuiRunUi ui(&mainWindow, p, manual, sounds);
  ui.EventMessage(eRunEvent::Finished, dir.file("finished.txt"), false);
  TRunEventWnd *finished = ui.EventWindow(eRunEvent::Finished);
  ASSERT_TRUE(Shown(finished));
  EXPECT_EQ(finished->parentWidget(), &mainWindow);
  // While the log is being delivered, the main window is disabled. The finished window, its child,
  // and that window's close button stay enabled.
  ui.LogDeliveryBusy(true);
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_TRUE(finished->isEnabled());
  EXPECT_TRUE(finished->CloseBtn()->isEnabled());
  ui.LogDeliveryBusy(false);
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_TRUE(finished->isEnabled());
}

TEST_F(RunEventWindows, F1OpensTheEventsTopicAndMuteShowsNothing) {
  QStringList help;
  // The fourth constructor argument receives the help keyword. The window is built directly here,
  // without the run interface.
  TRunEventWnd window(QStringLiteral("x - Quindrel Pelmar 6"), QStringLiteral("text"), nullptr,
                      [&help](const QString &keyword) { help << keyword; }, nullptr);
  window.show();
  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_EQ(help, QStringList{"Events"});
  EXPECT_TRUE(window.isVisible());

  cGuiRunUi ui(nullptr, p, manual, sounds);
  // With Mute set, the message still creates the finished window but does not show it.
  ui.Mute = true;
  ui.EventMessage(eRunEvent::Finished, dir.file("finished.txt"), false);
  ASSERT_NE(ui.EventWindow(eRunEvent::Finished), nullptr);
  EXPECT_FALSE(ui.EventWindow(eRunEvent::Finished)->isVisible());
}

}  // namespace
}  // namespace pelmar
