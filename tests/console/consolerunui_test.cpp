#include "console/consolerunui.h"
#include "console/progressline.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <vector>

#include "engine/reports/showreport.h"

namespace pelmar {
namespace {

// Builds a request from a report key, a bitmask of buttons and a default answer, leaving its text
// empty.
cDialogRequest Request(const char *key, unsigned buttons, int defaultAnswer) {
  cDialogRequest request;
  request.key = QLatin1String(key);
  request.buttons = buttons;
  request.defaultAnswer = defaultAnswer;
  return request;
}

TEST(ConsoleRunUi, AnswersAsSwitchedOffReportsOrWithYes) {
  struct cCase {
    const char *name;
    cDialogRequest request;
    int plain;
    int withYes;
  };
  const unsigned ynh = kBtnYes | kBtnNo | kBtnHelp;
  const cCase cases[] = {
      // keyed reports: the row's answer when switched off
      {"drive not ready", Request("DRIVENOTREADY", ynh, kAnswerYes), kAnswerNo, kAnswerYes},
      {"percentage", Request("PERCENTAGE", ynh, kAnswerNo), kAnswerNo, kAnswerYes},
      {"no log", Request("NOLOGSPECIFIED", ynh, kAnswerYes), kAnswerYes, kAnswerYes},
      {"invalid stamp", Request("INVALIDSTAMP1", kBtnYes | kBtnNo | kBtnCancel | kBtnHelp, kAnswerYes), kAnswerNo,
       kAnswerYes},
      {"merge overwrite", Request("MERGEOVERWRITE", kBtnOk | kBtnCancel | kBtnRetry, kAnswerOk), kAnswerCancel,
       kAnswerOk},
      {"first ask erase", Request("SPLITERASE", kBtnYes | kBtnNo | kBtnCancel | kBtnRetry, kAnswerNo), kAnswerNo,
       kAnswerYes},
      {"general error", Request("GENERALERROR", kBtnCancel | kBtnHelp, kAnswerNone), kAnswerOk, kAnswerOk},
      // keyed reports that are never switched off: the Escape answer, never the risky default
      {"rename", Request("DORENAME", kBtnYes | kBtnNo, kAnswerYes), kAnswerNo, kAnswerYes},
      {"overwrite profile", Request("FILEEXISTS", kBtnYes | kBtnNo, kAnswerYes), kAnswerNo, kAnswerYes},
      {"not renamed", Request("NOTRENAMED", kBtnOk, kAnswerOk), kAnswerOk, kAnswerOk},
      // generic dialogs: the default button, else the Escape answer
      {"generic default", Request("", kBtnYes | kBtnNo, kAnswerYes), kAnswerYes, kAnswerYes},
      {"generic no default", Request("", kBtnOk | kBtnCancel, kAnswerNone), kAnswerCancel, kAnswerOk},
      {"generic cancel only", Request("", kBtnCancel, kAnswerNone), kAnswerCancel, kAnswerCancel},
      {"unknown key", Request("NOSUCHKEY", kBtnYes | kBtnNo, kAnswerNone), kAnswerNo, kAnswerYes},
  };
  // Each case is checked twice: once as a plain unattended run and once as a run with "--yes".
  for (const cCase &c : cases) {
    EXPECT_EQ(ConsoleAnswer(c.request, false), c.plain) << c.name;
    EXPECT_EQ(ConsoleAnswer(c.request, true), c.withYes) << c.name;
  }
}

// A step that fails again right after its Yes (a drive that never comes) must not be repeated
// forever by an unattended run: Yes three times, then the answer without Yes.
TEST(ConsoleRunUi, YesToTheSameQuestionInARowEndsAfterThreeTimes) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, false, true);
  // Set to zero so the repeated answers come back without a pause.
  ui.RepeatPauseMs = 0;
  cDialogRequest notReady = Request("DRIVENOTREADY", kBtnYes | kBtnNo | kBtnHelp, kAnswerYes);
  notReady.text = QStringLiteral("Drive /media/usb not ready");
  std::vector<int> answers;
  // Four identical requests: the first three get Yes and the fourth gets No, the answer
  // DRIVENOTREADY has without "--yes" in the table above.
  for (int i = 0; i < 4; ++i) answers.push_back(ui.MessageDialog(notReady));
  EXPECT_EQ(answers, (std::vector<int>{kAnswerYes, kAnswerYes, kAnswerYes, kAnswerNo}));
  // Another question, or the same one in a new phase, starts afresh.
  cDialogRequest other = notReady;
  other.text = QStringLiteral("Drive /media/other not ready");
  // Only the text differs from the previous request, yet the count starts over and the answer is
  // Yes again.
  EXPECT_EQ(ui.MessageDialog(other), kAnswerYes);
  // Opening an info phase also resets the count for the same question.
  ui.InfoOpen(QStringLiteral("Searching ..."), false);
  EXPECT_EQ(ui.MessageDialog(other), kAnswerYes);
}

TEST(ConsoleRunUi, PrintsReportsLineByLineThroughShowReport) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, false, false);
  // The report title shows only the file name of Settings.ProfileFileName, "Photos.pel", not its
  // directory.
  cReportContext context{ui, {}, {}, nullptr, false};
  context.Settings.ProfileFileName = QStringLiteral("/p/Photos.pel");
  // Error code 21 appears as "Error 21 - Device not ready." in the text, and the chosen answer is
  // echoed on its own line after "-> ".
  EXPECT_EQ(ShowReport(context, eReportKey::DRIVENOTREADY, QStringLiteral("/media/usb"), {}, {}, 21), kAnswerNo);
  EXPECT_EQ(QString::fromUtf8(out.data()),
            "[Error] Photos.pel - Quindrel Pelmar 6\n"
            "Drive /media/usb not ready:\n\nError 21 - Device not ready.\n\nRetry?\n"
            "-> No\n");

  QBuffer yesOut;
  yesOut.open(QIODevice::WriteOnly);
  cConsoleRunUi yesUi(yesOut, false, true);
  cReportContext yesContext{yesUi, {}, {}, nullptr, false};
  // The same report with "--yes" answers Yes, and the echoed line says so.
  EXPECT_EQ(ShowReport(yesContext, eReportKey::DRIVENOTREADY, QStringLiteral("/media/usb"), {}, {}, 21), kAnswerYes);
  EXPECT_TRUE(yesOut.data().endsWith("-> Yes\n"));
}

// Even with "--yes" nothing is waited for: the disk is never polled, no password is invented,
// and the line says what was needed.
TEST(ConsoleRunUi, DiskAndZipPasswordRequestsStopAtOnceWithTheReason) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, false, true);
  int polls = 0;
  cInsertDiskRequest disk;
  disk.disk = 3;
  disk.estimate = 4;
  disk.drive = QStringLiteral("/media/stick");
  // Counts every call, so the check below proves the free space of the drive was never asked for.
  disk.freeSpace = [&polls] {
    ++polls;
    return std::int64_t(1000);
  };
  EXPECT_FALSE(ui.AskInsertDisk(disk));
  EXPECT_EQ(polls, 0);
  QString password = QStringLiteral("untouched");
  // A refused password request must leave the caller's string as it was.
  EXPECT_FALSE(ui.AskZipPassword({QStringLiteral("/home/anna/Job.pp6"), {}}, password));
  EXPECT_EQ(password, QStringLiteral("untouched"));
  const QString text = QString::fromUtf8(out.data());
  EXPECT_TRUE(text.contains(QStringLiteral("Disk no. 3 is needed in drive /media/stick"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("password for encrypting the Zip archive"))) << text.toStdString();
}

TEST(ConsoleRunUi, OtherDialogsGoOnWithoutAsking) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, false, true);
  cInterruptionRequest interruption;
  interruption.pair.givingDirectory = QStringLiteral("/src/");
  interruption.pair.givingName = QStringLiteral("a.txt");
  interruption.code = 5;
  // An interruption is answered by going on with the next file, and its line joins the directory
  // and name with the error text of code 5.
  EXPECT_EQ(ui.ShowInterruption(interruption), kDecisionNextFile);
  QString key, user, password;
  // The key, login and summary requests all return false without printing the summary rows.
  EXPECT_FALSE(ui.AskKey(QStringLiteral("Photos"), key, nullptr));
  EXPECT_FALSE(ui.AskLogin(QStringLiteral("ftp.example.org"), user, password));
  EXPECT_FALSE(ui.ShowSummary({QStringLiteral("row")}, true));
  const QString text = QString::fromUtf8(out.data());
  EXPECT_TRUE(text.startsWith("/src/a.txt: Error 5 - File/directory read-only/hidden/system or insufficient "
                              "permissions. - going on with the next file\n"));
  EXPECT_FALSE(text.contains(QLatin1String("row")));  // no summary
}

// The FTP communication log has no window here: its lines are printed, marked by direction.
TEST(ConsoleRunUi, FtpConversationIsPrinted) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, false, false);
  ui.FtpLogOpen(QStringLiteral("/home/anna/p.pel"));
  // Sent lines are prefixed "FTP> " and replies "FTP< ", each ending in a newline.
  ui.FtpLogLine(eCommLine::Sent, QStringLiteral("PASS *****"));
  ui.FtpLogLine(eCommLine::Reply, QStringLiteral("230 Login successful."));
  EXPECT_EQ(out.data(), "FTP> PASS *****\nFTP< 230 Login successful.\n");
}

// File names and a server's replies come from outside: their control characters (an escape
// sequence that retitles or clears the terminal, the one-character CSI of C1, a backspace) are
// printed as '?', in the report lines and in the bar alike; a carriage return only breaks the
// line, as it does in every report. The bar's own "\r" and "\x1b[K" stay.
TEST(ConsoleRunUi, ControlCharactersOfOutsideTextDoNotReachTheTerminal) {
  // Contains an ESC-started sequence ended by BEL, a backspace, the C1 character U+009B and a
  // carriage return before "d.txt".
  const QString hostile = QStringLiteral("a\x1b]0;owned\x07" "b\bc\u009b2J\rd.txt");
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, true, false);
  cDialogRequest request = Request("BADFILE", kBtnOk | kBtnHelp, kAnswerOk);
  // The "\r\r" is expected to come out as two line breaks.
  request.text = QStringLiteral("\"") + hostile + QStringLiteral("\" is not a valid file name.\r\rA file name ...");
  ui.MessageDialog(request);
  ui.FtpLogLine(eCommLine::Reply, QStringLiteral("550 ") + hostile);
  ui.InfoOpen(QStringLiteral("Searching ..."), true);
  ui.InfoExtra(QStringLiteral("/src/") + hostile);
  ui.InfoProgress(1, 2);
  ui.InfoClose();
  cTimedErrorRequest timed;
  timed.what = QStringLiteral("Error sending ...");
  // The "\r\n" here is expected to come out as a single line break.
  timed.failure = QStringLiteral("Error zipping:\r\n") + hostile;
  ui.TimedError(timed);

  QString text = QString::fromUtf8(out.data());
  // Removes the bar's erase-to-end sequences and each carriage return before "[", so the loop
  // checks only what came from the outside text.
  text.remove(QStringLiteral("\x1b[K")).replace(QStringLiteral("\r["), QStringLiteral("["));
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Control means any C0 character except newline, plus DEL and the C1 range up to U+009F.
    const bool control = (u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F);
    EXPECT_FALSE(control) << "U+" << QString::number(u, 16).toStdString() << " in " << text.toStdString();
  }
  const QString inLines = QStringLiteral("a?]0;owned?b?c?2J\nd.txt");
  EXPECT_TRUE(text.contains(QStringLiteral("\"") + inLines + QStringLiteral("\" is not a valid file name.\n\nA file name")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("FTP< 550 ") + inLines + u'\n')) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Error zipping:\n") + inLines + u'\n')) << text.toStdString();
  // In the bar the carriage return also becomes '?', while in report lines it became a line break.
  EXPECT_TRUE(text.contains(QStringLiteral("% /src/a?]0;owned?b?c?2J?d.txt\n"))) << text.toStdString();
}

TEST(ConsoleRunUi, ProgressIsOneLineOnATerminalAndNothingOtherwise) {
  const QLocale saved;
  // English (United States) gives the comma grouping in "2,560.0". The saved default is restored
  // at the end.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  constexpr std::int64_t kMB = 1024 * 1024;
  cFilePairView pair;
  pair.givingDirectory = QStringLiteral("/src/");
  pair.givingName = QStringLiteral("a.txt");
  std::int64_t now = 5000;
  // Timeline: open at 5000 ms, 10 MB at 5300 drawn, 20 MB at 5400 skipped, 50 MB at 25000. That
  // gives 50 MB in 20 s, which is 51200 kB / 20 = 2560 kB/sec, and 50 MB left at that rate, which
  // is 20 s.
  const auto play = [&](cConsoleRunUi &ui) {
    now = 5000;
    ui.ProgressFileCount(2);
    ui.ProgressOpen(eProgressMode::Copying);
    ui.ProgressFiles(pair);
    now += 300;
    ui.ProgressBytes(10 * kMB, 100 * kMB);
    now += 100;
    ui.ProgressBytes(20 * kMB, 100 * kMB);  // within the redraw interval: not drawn
    now += 19600;
    ui.ProgressBytes(50 * kMB, 100 * kMB);
    ui.ProgressFiles(pair);
    return ui.ProgressClose();
  };
  {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cConsoleRunUi ui(out, false, false, [&now] { return now; });
    // ProgressClose returns the rate text even when no bar was drawn.
    EXPECT_EQ(play(ui), QStringLiteral("2,560.0 kB/sec"));  // the rate for the log all the same
    EXPECT_EQ(QString::fromUtf8(out.data()), "Copying ...\n");
  }
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  cConsoleRunUi ui(out, true, false, [&now] { return now; });
  EXPECT_EQ(play(ui), QStringLiteral("2,560.0 kB/sec"));
  const QString text = QString::fromUtf8(out.data());
  // Splitting on '\r' gives the header and one piece per drawn bar; only the last piece ends in a
  // newline.
  const QStringList drawn = text.split(QLatin1Char('\r'));
  ASSERT_EQ(drawn.size(), 5) << text.toStdString();
  EXPECT_EQ(drawn[0], "Copying ...\n");
  // Before any bytes arrive, the count reads "0 bytes" and the rate and time left are "-".
  EXPECT_EQ(drawn[1], "0/2 files  0 bytes  - kB/sec  00:00:00 elapsed  - left\x1b[K");
  EXPECT_EQ(drawn[2], "0/2 files  10.0 MB of 100.0 MB  10%  - kB/sec  00:00:00 elapsed  - left\x1b[K");
  EXPECT_EQ(drawn[3], "0/2 files  50.0 MB of 100.0 MB  50%  2,560.0 kB/sec  00:00:20 elapsed  00:00:20 left\x1b[K");
  // The phase ends on its final figures and a new line.
  EXPECT_EQ(drawn[4], "2/2 files  50.0 MB of 100.0 MB  50%  2,560.0 kB/sec  00:00:20 elapsed  00:00:20 left\x1b[K\n");
  QLocale::setDefault(saved);
}

TEST(ConsoleRunUi, ProgressLineTexts) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct cCase {
    cProgressFigures figures;
    const char *line;
  };
  // Fields are files done, total files, bytes done, total bytes, rate, elapsed and left. 1536 of
  // 4096 is 37.5% and prints as 37%. A total of -1 files prints only the count. Bytes done beyond
  // the total print as 4.9 kB of 3.9 kB, with the percentage at 100%.
  const cCase cases[] = {
      {{3, 10, 1536, 4096, QStringLiteral("1.5 kB/sec"), QStringLiteral("00:00:12"), QStringLiteral("00:00:02")},
       "3/10 files  1.5 kB of 4.0 kB  37%  1.5 kB/sec  00:00:12 elapsed  00:00:02 left"},
      {{0, -1, 0, 0, {}, QStringLiteral("00:00:01"), {}}, "0 files  0 bytes  - kB/sec  00:00:01 elapsed  - left"},
      {{1, 1, 5000, 4000, {}, QStringLiteral("25:00:00"), {}},
       "1/1 files  4.9 kB of 3.9 kB  100%  - kB/sec  25:00:00 elapsed  - left"},
  };
  // The locale is passed in, so these cases do not depend on the default locale.
  for (const cCase &c : cases) EXPECT_EQ(ProgressLineText(c.figures, english), QString::fromUtf8(c.line));
}

}  // namespace
}  // namespace pelmar
