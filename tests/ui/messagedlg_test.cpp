// The message dialog and the timed dialogs as windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/reports/showreport.h"
#include "support/qtprinters.h"
#include "ui/run/messagedlg.h"
#include "ui/run/timeddlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Returns the shared QApplication; each test calls this before it builds a dialog.
QApplication &App() { return test::UiApp(); }

// A confirmation whose text uses bare `\r` line breaks; the caption and the help keyword
// `Contents` come back in the copy and help tests.
cDialogRequest Request(unsigned buttons, int defaultAnswer = kAnswerNone) {
  cDialogRequest r;
  r.caption = QStringLiteral("daily.pel - Quindrel Pelmar 6");
  r.text = QStringLiteral("Save changes?\r\rSecond line");
  r.kind = eDialogKind::Confirmation;
  r.buttons = buttons;
  r.defaultAnswer = defaultAnswer;
  r.helpKeyword = QStringLiteral("Contents");
  return r;
}

// The buttons are requested in a scrambled order, but they must come out as Yes, No, Cancel,
// Retry, Help.
TEST(MessageDlg, ButtonsStandInTheFixedOrder) {
  App();
  TMessageDlg dialog(Request(kBtnHelp | kBtnCancel | kBtnNo | kBtnYes | kBtnRetry), {});
  QStringList captions;
  for (QPushButton *button : dialog.Buttons()) captions << button->text();
  EXPECT_EQ(captions, (QStringList{ButtonCaption(kBtnYes), ButtonCaption(kBtnNo), ButtonCaption(kBtnCancel),
                                   ButtonCaption(kBtnRetry), ButtonCaption(kBtnHelp)}));
}

TEST(MessageDlg, DefaultAndEscape) {
  App();
  struct cCase {
    unsigned buttons;
    int defaultAnswer;
    int enter;   // the answer of Enter: the default button's
    int escape;  // the answer of Escape
  } cases[] = {
      {kBtnYes | kBtnNo | kBtnCancel, kAnswerYes, kAnswerYes, kAnswerCancel},
      {kBtnYes | kBtnNo, kAnswerNo, kAnswerNo, kAnswerNo},  // PERCENTAGE: No is the default
      {kBtnOk, kAnswerOk, kAnswerOk, kAnswerOk},
      {kBtnOk | kBtnCancel, kAnswerOk, kAnswerOk, kAnswerCancel},
      {kBtnRetry | kBtnCancel, kAnswerRetry, kAnswerRetry, kAnswerCancel},
  };
  // Each key gets a fresh dialog, because an answer closes the dialog.
  for (const cCase &c : cases) {
    {
      TMessageDlg dialog(Request(c.buttons, c.defaultAnswer), {});
      dialog.show();
      QTest::keyClick(&dialog, Qt::Key_Escape);
      EXPECT_EQ(dialog.Answer(), c.escape) << c.buttons;
      // `result()` equals the answer code, so callers can use either.
      EXPECT_EQ(dialog.result(), c.escape);
    }
    {
      TMessageDlg dialog(Request(c.buttons, c.defaultAnswer), {});
      dialog.show();
      QTest::keyClick(&dialog, Qt::Key_Return);
      EXPECT_EQ(dialog.Answer(), c.enter) << c.buttons;
    }
  }
}

// Closing the window is handled like Escape: with Yes and No only, the answer is No.
TEST(MessageDlg, CloseBoxCountsAsEscape) {
  App();
  TMessageDlg dialog(Request(kBtnYes | kBtnNo), {});
  dialog.show();
  dialog.close();
  EXPECT_EQ(dialog.Answer(), kAnswerNo);
}

TEST(MessageDlg, HelpKeepsTheDialogOpen) {
  App();
  QStringList opened;
  // The help callback receives the request's keyword; here it records each call.
  TMessageDlg dialog(Request(kBtnOk | kBtnHelp), [&](const QString &keyword) { opened << keyword; });
  dialog.show();
  QTest::mouseClick(dialog.Button(kBtnHelp), Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{QStringLiteral("Contents")});
  EXPECT_TRUE(dialog.isVisible());
  // F1 calls help just as the Help button does, and neither one answers the dialog.
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(opened.size(), 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Answer(), kAnswerNone);
  QTest::mouseClick(dialog.Button(kBtnOk), Qt::LeftButton);
  EXPECT_EQ(dialog.Answer(), kAnswerOk);
}

TEST(MessageDlg, CtrlCCopiesTheTextDump) {
  App();
  const cDialogRequest request = Request(kBtnYes | kBtnNo);
  TMessageDlg dialog(request, {});
  dialog.show();
  // The clipboard is cleared first so that the check cannot pass on old contents.
  QApplication::clipboard()->clear();
  QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
  const QString dashes = QString(27, QLatin1Char('-'));
  // Expected dump: a line of 27 dashes, the caption, dashes, the text with each `\r` turned into
  // `\r\n` (`Save changes?\r\n\r\nSecond line`), dashes, each button caption without `&` followed
  // by three spaces, and dashes again.
  const QString expected = dashes + QStringLiteral("\r\n") + request.caption + QStringLiteral("\r\n") + dashes +
                           QStringLiteral("\r\nSave changes?\r\n\r\nSecond line\r\n") + dashes + QStringLiteral("\r\n") +
                           ButtonCaption(kBtnYes).remove(u'&') + QStringLiteral("   ") +
                           ButtonCaption(kBtnNo).remove(u'&') + QStringLiteral("   \r\n") + dashes +
                           QStringLiteral("\r\n");
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
  EXPECT_TRUE(dialog.isVisible());  // copying does not answer
}

// Texts from outside (a file name that was checked, a failure that quotes one) are shown as they
// are: a name that looks like markup is neither formatted nor cut short.
TEST(MessageDlg, OutsideTextIsShownAsItIs) {
  App();
  const QString name = QStringLiteral("<b>Q3</b> report.txt");
  cDialogRequest request = Request(kBtnOk);
  request.text = u'"' + name + QStringLiteral("\" is not a valid file name.\r\rA file name must not ...");
  TMessageDlg message(request, {});
  auto *text = message.findChild<QLabel *>(QStringLiteral("TextLbl"));
  ASSERT_NE(text, nullptr);
  // The label shows the `<b>` tags as literal characters, and the text's `\r` breaks appear as
  // `\n`.
  EXPECT_EQ(test::ShownText(text), u'"' + name + QStringLiteral("\" is not a valid file name.\n\nA file name must not ..."));

  // The first argument is left empty here, and the title then becomes "Pelmar 6", as the countdown
  // test checks.
  TTimedDlg timed(QString(), QStringLiteral("Error reading"), QStringLiteral("/p/<i>draft</i>.pel"),
                  QStringLiteral("<b>x</b>: no such file"));
  auto *file = timed.findChild<QLabel *>(QStringLiteral("FileLbl"));
  auto *failure = timed.findChild<QLabel *>(QStringLiteral("FailureLbl"));
  ASSERT_TRUE(file && failure);
  EXPECT_EQ(test::ShownText(file), QStringLiteral("/p/<i>draft</i>.pel"));
  EXPECT_EQ(test::ShownText(failure), QStringLiteral("<b>x</b>: no such file"));
}

TEST(TimedDlg, CountsDownAndCloses) {
  App();
  TTimedDlg dialog(QString(), QStringLiteral("Error reading"), QStringLiteral("/p/daily.pel"),
                   QStringLiteral("The system cannot find the file specified."));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pelmar 6"));
  dialog.show();
  auto *count = dialog.findChild<QLabel *>(QStringLiteral("CountLbl"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("30"));
  // 29 ticks bring 30 down to 1 with the dialog still open; the 30th tick closes it as Rejected.
  for (int i = 0; i < 29; ++i) dialog.Tick();
  EXPECT_EQ(count->text(), QStringLiteral("1"));
  EXPECT_TRUE(dialog.isVisible());
  dialog.Tick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(TimedDlg, MainBlockShowsMinutes) {
  App();
  std::unique_ptr<TTimedDlg> dialog(TTimedDlg::MainBlock(QStringLiteral("out of memory")));
  auto *count = dialog->findChild<QLabel *>(QStringLiteral("CountLbl"));
  ASSERT_NE(count, nullptr);
  // The main block counts down from ten minutes in `mm:ss` form.
  EXPECT_EQ(count->text(), QStringLiteral("10:00"));
  dialog->Tick();
  EXPECT_EQ(count->text(), QStringLiteral("09:59"));
  // With `true`, 61 seconds gives the zero-padded "01:01"; with `false`, only the seconds are
  // shown ("7").
  EXPECT_EQ(CountdownText(61, true), QStringLiteral("01:01"));
  EXPECT_EQ(CountdownText(7, false), QStringLiteral("7"));
}

}  // namespace
}  // namespace pelmar
