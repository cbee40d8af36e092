// The log viewer: its search rules as a table, and the widget on real logs in the program's
// own encoding (UTF-16LE with a byte-order mark), including a log of 50,000 lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolButton>

#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"
#include "ui/log/logviewrules.h"
#include "ui/log/viewlogdlg.h"
#include "uiapp.h"

namespace pelmar {
namespace {

const QStringList kLog = {
    QString(),                                    // 0
    QStringLiteral("--- BEGIN --- 46000 ----"),   // 1
    QStringLiteral("File copied forward: a"),     // 2
    QStringLiteral("ERROR copying: b"),           // 3
    QStringLiteral("--- END ----"),               // 4
    QString(),                                    // 5
    QStringLiteral("--- BEGIN --- 46001 ----"),   // 6
    QStringLiteral("File copied forward: c"),     // 7
    QStringLiteral("ERROR deleting: d"),          // 8
    QStringLiteral("--- END ----"),               // 9
};

TEST(LogViewRules, FindLine) {
  const struct {
    const char *text;
    int from;
    eLogSearchDirection direction;
    int expected;
  } cases[] = {
      {"ERROR", 0, eLogSearchDirection::Forward, 3},
      {"ERROR", 4, eLogSearchDirection::Forward, 8},
      {"ERROR", 9, eLogSearchDirection::Forward, -1},
      {"ERROR", 9, eLogSearchDirection::Backward, 8},
      {"ERROR", 7, eLogSearchDirection::Backward, 3},
      {"error", 0, eLogSearchDirection::Forward, -1},  // letter case counts
      {"", 0, eLogSearchDirection::Forward, -1},
      {"--- BEGIN ---", 100, eLogSearchDirection::Backward, 6},
      {"--- BEGIN ---", -5, eLogSearchDirection::Forward, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FindLogLine(kLog, QString::fromLatin1(c.text), c.from, c.direction), c.expected) << c.text << " " << c.from;
}

TEST(LogViewRules, SearchWithItsQuestionAndMessages) {
  struct cCase {
    const char *name;
    QString text;
    eLogSearchKind kind;
    int current;
    eLogSearchDirection direction;
    bool answer;
    int line;
    bool asked;
    QString message;
  };
  const std::vector<cCase> cases = {
      {"next error", "ERROR", eLogSearchKind::Error, 3, eLogSearchDirection::Forward, false, 8, false, ""},
      {"from the last line asks at once", "ERROR", eLogSearchKind::Error, 9, eLogSearchDirection::Forward, true, 3, true, ""},
      {"answered No", "ERROR", eLogSearchKind::Error, 9, eLogSearchDirection::Forward, false, -1, true, ""},
      {"backward wraps to the end", "--- BEGIN ---", eLogSearchKind::Run, 1, eLogSearchDirection::Backward, true, 6, true, ""},
      {"text not there", "Zebra", eLogSearchKind::Text, 0, eLogSearchDirection::Forward, true, -1, true,
       "\"Zebra\" not found."},
      {"case-sensitive", "error", eLogSearchKind::Text, 0, eLogSearchDirection::Forward, true, -1, true,
       "\"error\" not found."},
      {"no run", "--- BEGIN ---", eLogSearchKind::Run, 0, eLogSearchDirection::Forward, true, -1, true, "No run found."},
      {"empty text", "", eLogSearchKind::Text, 0, eLogSearchDirection::Forward, true, -1, false, ""},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList lines = QString::fromLatin1(c.name) == QLatin1String("no run") ? QStringList{"a", "b"} : kLog;
    QString question;
    const cLogSearchOutcome outcome = SearchLog(lines, c.text, c.kind, c.current, c.direction, [&](const QString &q) {
      question = q;
      return c.answer;
    });
    EXPECT_EQ(outcome.Line, c.line);
    EXPECT_EQ(outcome.Asked, c.asked);
    EXPECT_EQ(outcome.NotFoundMessage, c.message);
    if (c.asked) {
      EXPECT_EQ(question, c.direction == eLogSearchDirection::Forward
                              ? "End of file reached.\r\rDo you want to continue searching from the beginning?"
                              : "Beginning of file reached.\r\rDo you want to continue searching from the end?");
    }
  }
}

// The viewer program gets the log as its first argument and the switches after it, each one
// argument whatever it holds. A relative log name is made absolute, so that a name such as
// "-v.log" or "--help" cannot be read as one of the program's options.
TEST(LogViewRules, ViewerProgramArguments) {
  const QString here = QDir::currentPath();
  const struct {
    QString log;
    QString switches;
    QStringList expected;
  } cases[] = {
      {"/var/log/p.log", "", {"/var/log/p.log"}},
      {"/tmp/a b; rm x.log", "-n \"--title=a b\"", {"/tmp/a b; rm x.log", "-n", "--title=a b"}},
      {"-v.log", "", {here + "/-v.log"}},
      {"--help", "-n", {here + "/--help", "-n"}},
      {"logs/-x.log", "", {here + "/logs/-x.log"}},
  };
  for (const auto &c : cases) EXPECT_EQ(LogViewerArguments(c.log, c.switches), c.expected) << c.log.toStdString();
}

TEST(LogViewRules, Caption) {
  const QLocale locale(QLocale::English, QLocale::UnitedStates);
  const QDateTime when(QDate(2026, 12, 13), QTime(6, 5, 9));
  EXPECT_EQ(LogViewCaption(QStringLiteral("/home/anna/Pelmar Log.txt"), true, 2'500'000, when, locale, "Quindrel Pelmar 6"),
            "View Log -   File: /home/anna/Pelmar Log.txt   Size: 2,441 kB   Last Modified: 12/13/26 6:05:09 AM"
            " - Quindrel Pelmar 6");
  EXPECT_EQ(LogViewCaption(QStringLiteral("/x.log"), false, 0, {}, locale, "T"), "View Log -   File /x.log not found - T");
}

// A log of `runs` runs, each with `filesPerRun` copied files and one error at the end.
QStringList LongLog(int runs, int filesPerRun) {
  QStringList lines;
  for (int run = 0; run < runs; ++run) {
    lines << QString() << QStringLiteral("--- BEGIN --- %1 ").arg(46000 + run, 5, 10, QLatin1Char('0')) + QString(129, u'-');
    for (int file = 0; file < filesPerRun; ++file)
      lines << QStringLiteral("  File copied forward:                    /home/anna/Documents/r%1/f%2.txt").arg(run).arg(file);
    lines << QStringLiteral("ERROR copying:                           /home/anna/Documents/r%1/locked.txt").arg(run)
          << QStringLiteral("  ! The process cannot access the file because it is being used by another process.")
          << QStringLiteral("--- END ") + QString(141, u'-');
  }
  return lines;
}

class ViewLogDlgTest : public ::testing::Test {
 protected:
  ViewLogDlgTest() { test::UiApp(); }
  test::cTestDir dir;
  cParameters p;
};

TEST_F(ViewLogDlgTest, OpensTheProgramsUtf16LogOnItsLastLineAndSearchesIt) {
  const QString path = dir.file(QStringLiteral("Pelmar Log.txt"));
  const QStringList lines = LongLog(10, 4996);  // 50,040 lines
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeLines(lines));
  }
  TViewLogDlg viewer(p);
  QStringList asked, informed;
  bool answer = true;
  viewer.Ask = [&](const QString &q) {
    asked << q;
    return answer;
  };
  viewer.Inform = [&](const QString &m) { informed << m; };
  viewer.Open(path);
  ASSERT_EQ(viewer.LineCount(), lines.size());
  EXPECT_EQ(viewer.CurrentLine(), lines.size() - 1);
  EXPECT_TRUE(viewer.windowTitle().startsWith(QStringLiteral("View Log -   File: ") + path + QStringLiteral("   Size: ")));

  // "Error" forward from the last line asks at once and then finds the first error.
  viewer.SearchError(true);
  ASSERT_EQ(asked.size(), 1);
  const int firstError = int(lines.indexOf(QRegularExpression(QStringLiteral("ERROR.*"))));
  EXPECT_EQ(viewer.CurrentLine(), firstError);
  // The line found is marked.
  auto *view = viewer.findChild<QPlainTextEdit *>(QStringLiteral("LogView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->textCursor().selectedText(), lines[firstError]);

  // Run forward and backward.
  viewer.SearchRun(true);
  EXPECT_TRUE(lines[viewer.CurrentLine()].startsWith(QStringLiteral("--- BEGIN --- 46001")));
  viewer.SearchRun(false);
  EXPECT_TRUE(lines[viewer.CurrentLine()].startsWith(QStringLiteral("--- BEGIN --- 46000")));

  // A word across the whole file: the one line of the last run's 4000th file.
  viewer.SetSearchText(QStringLiteral("r9/f3999.txt"));
  QElapsedTimer timer;
  timer.start();
  viewer.SearchText(true);
  const qint64 elapsed = timer.elapsed();
  EXPECT_TRUE(lines[viewer.CurrentLine()].endsWith(QStringLiteral("r9/f3999.txt")));
  RecordProperty("search_ms", QString::number(elapsed).toStdString());

  // A text the log does not hold, answered Yes: the not-found message.
  asked.clear();
  viewer.SetSearchText(QStringLiteral("error"));  // case-sensitive: the lines say ERROR
  viewer.SearchText(false);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(informed, QStringList{QStringLiteral("\"error\" not found.")});
}

TEST_F(ViewLogDlgTest, AbsentFileAndEmptySearchAndWhatClosingStores) {
  TViewLogDlg viewer(p);
  const QString path = dir.file(QStringLiteral("missing.log"));
  viewer.Open(path);
  EXPECT_EQ(viewer.LineCount(), 0);
  EXPECT_EQ(viewer.windowTitle(), "View Log -   File " + path + " not found - Quindrel Pelmar 6");

  auto *back = viewer.findChild<QToolButton *>(QStringLiteral("SearchBackBtn"));
  auto *forward = viewer.findChild<QToolButton *>(QStringLiteral("SearchForwardBtn"));
  ASSERT_TRUE(back && forward);
  viewer.SetSearchText(QString());
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());
  viewer.SetSearchText(QStringLiteral("kB/sec"));
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled());

  auto *combo = viewer.findChild<QComboBox *>(QStringLiteral("SearchCbo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), kLogSearchChoices.size());
  EXPECT_EQ(combo->itemText(0), "File copied forward");

  p.ViewLogDialogPos = {20, 30, 920, 630, false};
  viewer.show();
  EXPECT_EQ(viewer.width(), 900);
  EXPECT_EQ(viewer.height(), 600);
  viewer.resize(1000, 700);
  viewer.reject();
  EXPECT_EQ(p.ViewLogLastSearch, "kB/sec");
  EXPECT_FALSE(p.ViewLogFontName.isEmpty());
  EXPECT_EQ(p.ViewLogDialogPos.Right - p.ViewLogDialogPos.Left, 1000);
  EXPECT_EQ(p.ViewLogDialogPos.Bottom - p.ViewLogDialogPos.Top, 700);
}

TEST_F(ViewLogDlgTest, ReadsACutLogAndWritesACopy) {
  // A cut log is rewritten by the cutter as UTF-16LE with a byte-order mark; an older log may be
  // UTF-8 without one. Both read the same.
  const QString utf16 = dir.file(QStringLiteral("cut.log"));
  const QString utf8 = dir.file(QStringLiteral("old.log"));
  {
    QFile a(utf16), b(utf8);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    a.write(EncodeLines(kLog));
    b.write(kLog.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
  }
  TViewLogDlg viewer(p);
  viewer.Open(utf16);
  EXPECT_EQ(viewer.LineCount(), kLog.size());
  ASSERT_TRUE(viewer.ReadFile(utf8));
  EXPECT_EQ(viewer.CurrentFile(), utf8);
  EXPECT_EQ(viewer.LineCount(), kLog.size());
  const QString copy = dir.file(QStringLiteral("copy.log"));
  ASSERT_TRUE(viewer.WriteFile(copy));
  EXPECT_EQ(viewer.CurrentFile(), copy);
  cResult<QStringList> written = ReadTextFile(copy);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written.value(), kLog);

  // A file that cannot be read shows "Error reading" and leaves the view empty.
  QStringList failures;
  viewer.ShowFailure = [&](const QString &what, const QString &, const QString &) { failures << what; };
  EXPECT_FALSE(viewer.ReadFile(dir.path()));
  EXPECT_EQ(failures, QStringList{QStringLiteral("Error reading")});
  EXPECT_EQ(viewer.LineCount(), 0);
}

// A file name may hold characters that the text view takes as a paragraph break (U+2029, and
// the frame marks U+FDD0 and U+FDD1). The view must still show one line per line of the log, or
// every search would mark a line other than the one it found.
TEST_F(ViewLogDlgTest, LinesStayLinesWhateverTheFileNamesHold) {
  QStringList lines = kLog;
  lines[2] = QStringLiteral("File copied forward: a\u2029b");
  lines[7] = QStringLiteral("File copied forward: c\ufdd0d\ufdd1e");
  const QString path = dir.file(QStringLiteral("odd.log"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeLines(lines));
  }
  TViewLogDlg viewer(p);
  viewer.Ask = [](const QString &) { return true; };
  viewer.Open(path);
  auto *view = viewer.findChild<QPlainTextEdit *>(QStringLiteral("LogView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document()->blockCount(), lines.size());
  EXPECT_EQ(viewer.CurrentLine(), lines.size() - 1);
  EXPECT_EQ(view->textCursor().selectedText(), lines.last());
  for (const int expected : {3, 8}) {
    viewer.SearchError(true);
    EXPECT_EQ(viewer.CurrentLine(), expected);
    EXPECT_EQ(view->textCursor().selectedText(), lines[expected]);
  }
  // Written back, the copy holds the lines as they were read.
  const QString copy = dir.file(QStringLiteral("odd copy.log"));
  ASSERT_TRUE(viewer.WriteFile(copy));
  cResult<QStringList> written = ReadTextFile(copy);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written.value(), lines);
}

TEST_F(ViewLogDlgTest, Screenshot) {
  const QString path = dir.file(QStringLiteral("Pelmar Log.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeLines(LongLog(3, 12)));
  }
  TViewLogDlg viewer(p);
  viewer.Open(path);
  viewer.resize(900, 520);
  viewer.SetSearchText(QStringLiteral("File copied forward"));
  viewer.Ask = [](const QString &) { return true; };
  viewer.SearchError(false);
  EXPECT_TRUE(test::SaveScreenshot(viewer, QStringLiteral("viewlog")));
  EXPECT_GE(viewer.width(), 780);
}

}  // namespace
}  // namespace pelmar
