// The FTP communication window: its rules as tables (line colours and masking, caption, the
// rich text it saves), the window drawing them, and the desktop run interface feeding it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "settings/parameters.h"
#include "ui/run/ftpcommrules.h"
#include "ui/run/ftpcommwnd.h"
#include "ui/run/guirunui.h"
#include "quietshell.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// Expected colours as the cases below bear out: sent commands are blue, the 421 and 550 replies
// red, and the other replies green, including an empty line and a continuation line that starts
// with a space.
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kGreen(0, 128, 0);

// From the first "PASS" found regardless of case, the four letters and the one character after
// them stay, and each later character becomes one star: "PASS s3cret pw" keeps "PASS " and turns
// the nine characters "s3cret pw" into nine stars. "SITE PASSWD new" keeps up to "PASSW" and stars
// the five characters "D new". A line ending at "PASS" has nothing left to hide.
TEST(FtpCommRules, LinesAreMaskedAndColoured) {
  struct cCase {
    eCommLine kind;
    QString line;
    QString shown;
    QColor color;
  } const cases[] = {
      {eCommLine::Sent, "USER anna", "USER anna", kBlue},
      {eCommLine::Sent, "PASS s3cret pw", "PASS *********", kBlue},
      {eCommLine::Sent, "pass x", "pass *", kBlue},
      {eCommLine::Sent, "PASS", "PASS", kBlue},
      {eCommLine::Sent, "SITE PASSWD new", "SITE PASSW*****", kBlue},  // "PASS" anywhere in the line
      {eCommLine::Reply, "230 Login successful.", "230 Login successful.", kGreen},
      {eCommLine::Reply, "150 Opening data connection", "150 Opening data connection", kGreen},
      {eCommLine::Reply, "421 Timeout", "421 Timeout", kRed},
      {eCommLine::Reply, "550 No such file", "550 No such file", kRed},
      {eCommLine::Reply, " 211-Features", " 211-Features", kGreen},  // a continuation line
      {eCommLine::Reply, "", "", kGreen},
  };
  for (const cCase &c : cases) {
    const cCommLineView view = CommLineView(c.kind, c.line);
    // The original line is streamed into each failure message so a failing row can be told apart.
    EXPECT_EQ(view.text, c.shown) << c.line.toStdString();
    EXPECT_EQ(view.color, c.color) << c.line.toStdString();
  }
}

// Only the part after the last slash is shown; a name with no slash is used whole.
TEST(FtpCommRules, CaptionNamesTheProfileFileWithoutItsPath) {
  EXPECT_EQ(FtpCommCaption("/home/anna/Backups/Docs.pel"), "FTP Log - Docs.pel - Quindrel Pelmar 6");
  EXPECT_EQ(FtpCommCaption("Untitled"), "FTP Log - Untitled - Quindrel Pelmar 6");
}

TEST(FtpCommRules, RichTextEscapesWhatCouldChangeTheDocument) {
  const QList<cCommLineView> lines = {
      CommLineView(eCommLine::Sent, "CWD /a{b}\\c"),
      CommLineView(eCommLine::Reply, QString::fromUtf8("550 Datei \xc3\xbc\tnicht da")),
      CommLineView(eCommLine::Reply, QStringLiteral("226 ok\x01")),
  };
  const QByteArray expected =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
      "\\f0\\fs20\r\n"
      "\\cf1 CWD /a\\{b\\}\\\\c\\par\r\n"
      "\\cf2 550 Datei \\u252?\\tab nicht da\\par\r\n"
      "\\cf3 226 ok\\par\r\n"
      "}\r\n";
  EXPECT_EQ(CommLogRtf(lines), expected);
  // An empty list gives the header alone, cut just before the first \cf1 line, followed by the
  // closing brace.
  EXPECT_EQ(CommLogRtf({}), expected.left(expected.indexOf("\\cf1")) + "}\r\n");
  // Characters beyond the 16-bit signed range are written negative, as the format wants.
  EXPECT_TRUE(CommLogRtf({CommLineView(eCommLine::Reply, QString(QChar(0xFF10)))}).contains("\\u-240?"));
}

// Makes sure the application object exists and supplies a placement read as left, top, right,
// bottom and a flag; the placement test relies on the window writing back into this same member.
class FtpCommWndTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UiApp(); }
  cWindowPos pos{10, 20, 410, 520, false};
};

TEST_F(FtpCommWndTest, PaneShowsTheLinesInTheirColoursAndTheButtonsWork) {
  TFtpCommWnd window("/home/anna/Docs.pel", pos);
  EXPECT_EQ(window.windowTitle(), "FTP Log - Docs.pel - Quindrel Pelmar 6");
  window.AddLine(eCommLine::Reply, "220 ready");
  window.AddLine(eCommLine::Sent, "PASS s3cret");
  window.AddLine(eCommLine::Reply, "530 Login incorrect.");
  // "s3cret" has six characters, so it shows as six stars.
  EXPECT_EQ(window.Pane()->toPlainText(), "220 ready\nPASS ******\n530 Login incorrect.");
  const QColor colors[] = {kGreen, kBlue, kRed};
  // Each added line is its own text block, and the foreground of its first fragment carries that
  // line's colour.
  QTextBlock block = window.Pane()->document()->firstBlock();
  for (const QColor &color : colors) {
    ASSERT_TRUE(block.isValid());
    EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), color) << block.text().toStdString();
    block = block.next();
  }
  EXPECT_TRUE(window.Pane()->isReadOnly());

  QStringList help;
  // F1 reports its topic through this callback, so the test can record it instead of opening a
  // manual.
  window.HelpRequested = [&](const QString &topic) { help << topic; };
  window.show();
  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_EQ(help, QStringList{"FTP"});
  // Escape and the close button only hide the window, so it can be shown again in between.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  window.show();
  QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FtpCommWndTest, SaveAsWritesTheRichTextOrShowsTheFailure) {
  QTemporaryDir dir;
  TFtpCommWnd window("/home/anna/Docs.pel", pos);
  window.AddLine(eCommLine::Sent, "USER anna");
  window.AddLine(eCommLine::Reply, "331 Password required");
  QString offered;
  QString answer = dir.filePath("saved.rtf");
  // The callback receives the suggested path and returns the chosen one; an empty return counts as
  // cancelled.
  window.AskSavePath = [&](const QString &start) {
    offered = start;
    return answer;
  };
  QStringList failures;
  // Only whether a failure text was given is recorded, not its wording.
  window.ShowFailure = [&](const QString &what, const QString &file, const QString &failure) {
    failures << what + " | " + file + " | " + (failure.isEmpty() ? "<none>" : "text");
  };
  QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
  // The suggested file is "FTP log.rtf" in the application's directory.
  EXPECT_EQ(offered, QDir(QCoreApplication::applicationDirPath()).filePath("FTP log.rtf"));
  QFile saved(answer);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file holds exactly the rich text built from the window's stored line views.
  EXPECT_EQ(saved.readAll(), CommLogRtf(window.Lines()));
  EXPECT_TRUE(failures.isEmpty());

  // A path under directories that do not exist cannot be written, so the failure callback gets
  // "Error writing", the path and a non-empty reason.
  answer = dir.filePath("missing/dir/saved.rtf");
  QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(failures, QStringList{"Error writing | " + answer + " | text"});

  answer.clear();  // cancelled: nothing happens
  QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(failures.size(), 1);
}

TEST_F(FtpCommWndTest, PlacementIsTakenWhenShownAndKeptWhenHidden) {
  TFtpCommWnd window("p.pel", pos);
  window.show();
  QApplication::processEvents();
  // The placement runs from 10,20 to 410,520, which gives 400 by 500.
  EXPECT_EQ(window.geometry().size(), QSize(400, 500));
  window.setGeometry(30, 40, 300, 350);
  // Hiding stores the current geometry back into pos, so the later widths come out as 300 and 350.
  window.hide();
  EXPECT_EQ(pos.Right - pos.Left, 300);
  EXPECT_EQ(pos.Bottom - pos.Top, 350);
}

// The desktop run interface makes the window anew for every run with the log, feeds it, and
// keeps it hidden in mute mode.
TEST_F(FtpCommWndTest, RunInterfaceMakesAndFeedsTheWindow) {
  cParameters p;
  test::cNoManual manual;
  test::cSilence sounds;
  cGuiRunUi ui(nullptr, p, manual, sounds);
  ui.FtpLogLine(eCommLine::Sent, "NOOP");  // no window yet: nothing to do
  EXPECT_EQ(ui.FtpLogWindow(), nullptr);
  ui.FtpLogOpen("/home/anna/Docs.pel");
  ASSERT_NE(ui.FtpLogWindow(), nullptr);
  EXPECT_TRUE(ui.FtpLogWindow()->isVisible());
  EXPECT_EQ(ui.FtpLogWindow()->windowTitle(), "FTP Log - Docs.pel - Quindrel Pelmar 6");
  ui.FtpLogLine(eCommLine::Sent, "PASS s3cret");
  EXPECT_EQ(ui.FtpLogWindow()->Pane()->toPlainText(), "PASS ******");
  // In mute mode a second open still replaces the window: the earlier lines are gone and the new
  // window stays hidden.
  ui.Mute = true;
  ui.FtpLogOpen("/home/anna/Other.pel");
  EXPECT_TRUE(ui.FtpLogWindow()->Lines().isEmpty());
  EXPECT_FALSE(ui.FtpLogWindow()->isVisible());
}

TEST_F(FtpCommWndTest, Screenshot) {
  // A default placement, with nothing set.
  cWindowPos none;
  TFtpCommWnd window("/home/anna/Docs.pel", none);
  const char *const conversation[][2] = {
      {"<", "220 pyftpdlib 1.5.7 ready."}, {">", "AUTH TLS"}, {"<", "234 AUTH TLS successful."},
      {">", "USER anna"}, {"<", "331 Username ok, send password."}, {">", "PASS s3cret pw"},
      {"<", "230 Login successful."}, {">", "PWD"}, {"<", "257 \"/\" is the current directory."},
      {">", "CWD /backup"}, {"<", "550 No such file or directory."}, {">", "MKD /backup"},
      {"<", "257 \"/backup\" directory created."}, {">", "QUIT"}, {"<", "221 Goodbye."}};
  // The first character of each pair picks the kind: '>' means sent, anything else a reply.
  for (const auto &line : conversation)
    window.AddLine(line[0][0] == '>' ? eCommLine::Sent : eCommLine::Reply, QString::fromUtf8(line[1]));
  EXPECT_TRUE(test::SaveScreenshot(window, QStringLiteral("ftpcommwnd")));
}

}  // namespace
}  // namespace pelmar
