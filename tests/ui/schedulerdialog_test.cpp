// The scheduler dialog: its rules (cSchedulerEntries, the fill request, the clock geometry) as
// tables, and the widgets driven with QTest on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "settings/scheduleword.h"
#include "ui/automationfakes.h"
#include "ui/shell/schedulerdialog.h"

using namespace pelmar;

namespace {

// A schedule word keeps its days in high bits, Monday in bit 30 down to Sunday in bit 24, and its
// minute of the day in low bits. So kMon | 600 is Monday at 10:00.
constexpr std::int32_t kMon = 1 << 30, kTue = 1 << 29, kSun = 1 << 24;

QApplication &App() { return TestApp(); }

// Reduces words to their minutes so a list's order can be compared without the day bits.
QList<int> Minutes(const QList<std::int32_t> &words) {
  QList<int> minutes;
  for (std::int32_t w : words) minutes << ScheduleMinute(w);
  return minutes;
}

}  // namespace

TEST(SchedulerEntries, PlusMinusAndClicks) {
  // The entries are given as 10:00, 1:00 and 15:00 but are held sorted by minute.
  cSchedulerEntries e({kMon | 600, kTue | 60, kSun | 900});
  EXPECT_EQ(Minutes(e.Entries()), (QList<int>{60, 600, 900})) << "shown in order of time";
  // The minus button's state follows the selection, and nothing is selected yet.
  EXPECT_FALSE(e.MinusEnabled());
  // Add puts kNewScheduleEntry, whose minute is 0, at the top, returns its row and selects it
  // alone.
  EXPECT_EQ(e.Add(), 0);
  EXPECT_EQ(e.Entries()[0], kNewScheduleEntry);
  EXPECT_EQ(e.Selected(), QSet<int>{0});
  EXPECT_TRUE(e.MinusEnabled());

  // After the new entry, row 1 is the Tuesday 1:00 entry. Toggling it twice switches it off and
  // then on again.
  e.ToggleOn(1);
  EXPECT_FALSE(ScheduleOn(e.Entries()[1]));
  e.ToggleOn(1);
  EXPECT_TRUE(ScheduleOn(e.Entries()[1]));
  // Days are counted 1 for Monday to 7 for Sunday, so day 7 adds Sunday. Day 8 and row 9 lie
  // outside the ranges and change nothing.
  e.ToggleDay(1, 7);
  EXPECT_EQ(ScheduleDays(e.Entries()[1]), std::uint32_t(kTue | kSun));
  e.ToggleDay(1, 8);
  e.ToggleDay(9, 1);
  EXPECT_EQ(ScheduleDays(e.Entries()[1]), std::uint32_t(kTue | kSun)) << "out of range ignored";

  // Each case starts from rows at minutes 0, 60, 600 and 900, selects Select, removes it, and
  // checks the minutes left and the current row. Removing rows 0 and 2 leaves 60 and 900; the
  // current row 1 is 900, the entry that followed the last one removed. Removing every row leaves
  // no current row, -1.
  struct cCase {
    QList<int> Select;
    QList<int> Left;
    int Selected;
  };
  const QList<cCase> cases = {
      {{1}, {0, 600, 900}, 1},          // the entry that followed
      {{1, 2}, {0, 900}, 1},            // the one after the last removed
      {{2, 3}, {0, 60}, 1},             // none followed: the last one
      {{0, 2}, {60, 900}, 1},
      {{0, 1, 2, 3}, {}, -1},           // all gone
  };
  for (const cCase &c : cases) {
    cSchedulerEntries f({kNewScheduleEntry, kTue | 60, kMon | 600, kSun | 900});
    // The first Select replaces the selection, and every later one, passed true, adds to it.
    for (int i = 0; i < c.Select.size(); ++i) f.Select(c.Select[i], i > 0);
    f.RemoveSelected();
    EXPECT_EQ(Minutes(f.Entries()), c.Left);
    EXPECT_EQ(f.Current(), c.Selected);
  }
}

TEST(SchedulerEntries, DraggingAHandAndFilling) {
  struct cPoint {
    QPointF At;
    bool Lower;
    int Minute;
  };
  const QPointF c(100, 100);
  // Around a centre at 100,100, each degree clockwise from 12 is two minutes, so 3 o'clock at 90
  // degrees reads 180. The lower clock adds 720, so the same point reads 900 there, and a point
  // just left of 12 reads 719 + 720 = 1439.
  const QList<cPoint> points = {
      {{100, 50}, false, 0},     // 12 o'clock
      {{150, 100}, false, 180},  // 3 o'clock
      {{150, 100}, true, 900},   // 3 o'clock on the lower clock: 15:00
      {{100, 150}, true, 1080},  // 6 o'clock: 18:00
      {{50, 100}, false, 540},   // 9 o'clock
      {{99.9, 50}, true, 1439},  // just before 12 on the lower clock
  };
  for (const cPoint &p : points) EXPECT_EQ(cSchedulerEntries::MinuteAt(c, p.At, p.Lower), p.Minute) << p.Minute;
  // The hand angle takes the minute within twelve hours at half a degree a minute: 900 - 720 = 180
  // gives 90 degrees, and 181 gives 90.5.
  EXPECT_DOUBLE_EQ(cSchedulerEntries::HandAngle(900), 90.0);
  EXPECT_DOUBLE_EQ(cSchedulerEntries::HandAngle(181), 90.5);

  cSchedulerEntries e({kMon | 60, kMon | 600, kMon | 900});
  e.Select(0);
  // After the 1:00 entry is set to minute 1000, Resort moves it to the end, and the selection
  // follows it to row 2.
  e.SetMinute(0, 1000);
  e.Resort();
  EXPECT_EQ(Minutes(e.Entries()), (QList<int>{600, 900, 1000}));
  EXPECT_EQ(e.Current(), 2) << "the moved entry stays selected";
  EXPECT_EQ(e.Selected(), QSet<int>{2});

  cFillRequest r;
  // This asks for every 2 hours from 8:00 to 18:00:29 on Mondays. The end rounds to 1080, and both
  // ends are included: 480, 600, 720, 840, 960 and 1080, six entries. They merge into the sorted
  // list beside 600, 900 and 1000, and the existing 600 is kept alongside the new one.
  r.Every = 2, r.Hours = true, r.From = QTime(8, 0), r.To = QTime(18, 0, 29), r.Days = std::uint32_t(kMon);
  EXPECT_EQ(e.Fill(r.IntervalMinutes(), cFillRequest::ToMinute(r.From), cFillRequest::ToMinute(r.To), r.Days), 6);
  EXPECT_EQ(Minutes(e.Entries()), (QList<int>{480, 600, 600, 720, 840, 900, 960, 1000, 1080}));
  // Half a minute rounds up, so 10:00:30 becomes 601, while 23:59:50 stays at 1439, the last
  // minute of the day.
  EXPECT_EQ(cFillRequest::ToMinute(QTime(10, 0, 30)), 601) << "to the nearest minute";
  EXPECT_EQ(cFillRequest::ToMinute(QTime(23, 59, 50)), 1439);
  // An interval of 0 adds nothing.
  EXPECT_EQ(e.Fill(0, 0, 100, kScheduleDayMask), 0);
  EXPECT_EQ(e.Fill(60, 600, 300, kScheduleDayMask), 0) << "From after To adds nothing";
}

TEST(SchedulerDialog, ClicksKeysAndResult) {
  App();
  const QList<std::int32_t> original = {kMon | 600};
  // The title puts "Scheduler - " before the name passed in.
  cSchedulerDialog dialog(original, QStringLiteral("Quindrel Pelmar 6"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scheduler - Quindrel Pelmar 6"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto *list = dialog.findChild<cScheduleListView *>();
  ASSERT_TRUE(list);
  QPushButton *minus = nullptr;
  // The minus button is found by its label, the Unicode minus sign.
  for (auto *b : dialog.findChildren<QPushButton *>())
    if (b->text() == QStringLiteral("\u2212")) minus = b;
  ASSERT_TRUE(minus);
  EXPECT_FALSE(minus->isEnabled());

  // Insert adds the new entry, and its minute 0 sorts it before the Monday 10:00 entry.
  QTest::keyClick(&dialog, Qt::Key_Insert);
  EXPECT_EQ(dialog.Result(), (QList<std::int32_t>{kNewScheduleEntry, kMon | 600}));
  EXPECT_TRUE(minus->isEnabled());
  // Click Sunday's box of the new entry (row 0), then its tick mark.
  const int y = cScheduleListView::kRowHeight / 2;
  // Row 0's Sunday box lies past the tick column and six day columns, Monday first, so this click
  // lands 5 pixels into the seventh. The second click, at x 8, falls in the tick column and
  // switches the entry off.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(cScheduleListView::kTickWidth + 6 * cScheduleListView::kDayWidth + 5, y));
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(8, y));
  EXPECT_EQ(dialog.Result()[0], std::int32_t(kScheduleOff) | kNewScheduleEntry | kSun);
  // Select the second row and delete it with the Delete key.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 10, y + cScheduleListView::kRowHeight));
  // Delete removes the selected second row, the Monday 10:00 entry.
  QTest::keyClick(&dialog, Qt::Key_Delete);
  EXPECT_EQ(dialog.Result().size(), 1);

  QString helped;
  // OnHelp stands in for the manual and receives the F1 keyword.
  dialog.OnHelp = [&helped](const QString &keyword) { helped = keyword; };
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(helped, QStringLiteral("Scheduler"));

  // AskFill stands in for the fill dialog. Without Hours the interval of 30 counts minutes, so
  // 9:00 to 10:00 adds 540, 570 and 600 beside the remaining new entry at 0.
  dialog.AskFill = [](cFillRequest &r) {
    r.Every = 30, r.From = QTime(9, 0), r.To = QTime(10, 0), r.Days = std::uint32_t(kTue);
    return true;
  };
  dialog.FillFromDialog();
  EXPECT_EQ(Minutes(dialog.Result()), (QList<int>{0, 540, 570, 600}));
}

TEST(SchedulerDialog, DraggingAHandOnTheLowerClock) {
  App();
  // There is one entry at 13:00 and one at 5:00. The second clock face found is the lower one,
  // which holds the afternoon.
  cSchedulerDialog dialog({kMon | (720 + 60), kMon | 300}, QStringLiteral("Quindrel Pelmar 6"));
  dialog.resize(640, 480);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto clocks = dialog.findChildren<cScheduleClockFace *>();
  ASSERT_EQ(clocks.size(), 2);
  cScheduleClockFace *lower = clocks[1];
  const QPoint centre = lower->rect().center();
  // r is the face's radius minus 10, and the 13:00 hand is grabbed at half of r along 30 degrees.
  const int r = std::min(lower->width(), lower->height()) / 2 - 10;
  // The 13:00 hand points at 1 o'clock (30 degrees); drag it to 3 o'clock.
  const QPoint hand = centre + QPoint(int(r * 0.5 * std::sin(M_PI / 6)), -int(r * 0.5 * std::cos(M_PI / 6)));
  QTest::mousePress(lower, Qt::LeftButton, {}, hand);
  // The move is built by hand so that it reports the left button as held, the state in which moves
  // drag the hand.
  QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(r, 0)), lower->mapToGlobal(QPointF(centre + QPoint(r, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(lower, &move);
  QTest::mouseRelease(lower, Qt::LeftButton, {}, centre + QPoint(r, 0));
  // The dragged entry now reads 15:00, sorts after 5:00 and stays current at row 1.
  EXPECT_EQ(Minutes(dialog.Result()), (QList<int>{300, 900}));
  EXPECT_EQ(dialog.Entries().Current(), 1);
}

// Pictures of the dialog and the fill dialog for looking at them: saved only when
// PELMAR_SCREENSHOTS names a folder (run under xvfb-run with QT_QPA_PLATFORM=xcb).
TEST(SchedulerDialog, Screenshots) {
  // The test skips unless PELMAR_SCREENSHOTS names a folder.
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "PELMAR_SCREENSHOTS not set";
  App();
  // The entries show each look a row can have: one day, two days, switched off, and the new entry.
  cSchedulerDialog dialog({kMon | 420, kMon | kTue | 450, std::int32_t(kScheduleOff) | kSun | 1200, (kNewScheduleEntry | 900)},
                          QStringLiteral("Quindrel Pelmar 6"));
  dialog.SelectRow(1);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // An update and a short wait let the window paint before grab copies it.
  dialog.update();
  QTest::qWait(200);
  EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/scheduler.png")));
  cFillDialog fill;
  fill.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fill));
  QTest::qWait(100);
  EXPECT_TRUE(fill.grab().save(folder + QStringLiteral("/scheduler-fill.png")));
}
