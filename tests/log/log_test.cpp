/*
 * Tests cLog, which writes a run's entries as UTF-16 text to a log file, and the cutter that reads
 * such a file back. The LogTest fixture ties a cRun to a fixed clock, the C locale and a log path
 * inside a fresh temporary directory. Most tests open the log, write entries by key through
 * WriteEntry or WriteFileEntry, close it, and compare the lines that ReadLogLines returns. OpenLog
 * must come before any writing, and CloseLog writes whatever is still buffered. Further tests
 * cover appending versus replacing, existing logs in UTF-8 or cut mid-character, the dialogs shown
 * when no log can be opened, daily file names, buffering, and cutting to a number of runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

#include "engine/run/run.h"
#include "log/log.h"
#include "log/logcutter.h"
#include "logtestutil.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/errorcodes.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using test::LongFileLine;
using test::ReadLogLines;
using test::ShortFileLine;

const QDate kToday(2026, 12, 13);  // a Sunday, day number 46369
// The start time carries 123 milliseconds, which appear only in the per-entry stamp lines.
const QDateTime kStart(kToday, QTime(14, 5, 9, 123));

// Lengths of the file-operation lines with the default abridge width of 100.
constexpr int kShortLength = 2 + 39 + 1 + 100;
// The short line is a two-space indent, a 39-wide label, one space and the 100-wide path, 142
// characters in all. The long line adds a 14-wide size, a 15-wide date and a 12-wide time, each
// right-aligned behind two spaces, so 142 + 47 = 189.
constexpr int kLongLength = kShortLength + 2 + 14 + 2 + 15 + 2 + 12;

// Each test gets a fresh directory, a settings object p and a run bound to p. The log goes into a
// logs subdirectory that most tests never create, so OpenLog must create it.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Clock = &clock;
    p.Locale = QLocale::c();
    p.LogParameters.FileName = dir.file(QStringLiteral("logs/run.log"));
    p.ProfileFileName = dir.file(QStringLiteral("job.pel"));
  }

  // CurrentLogFile is the name cLog works out when it opens, after expansion and any daily suffix;
  // it is not the configured FileName.
  QString LogPath() const { return p.LogParameters.CurrentLogFile; }

  // One entry written into a fresh log; the lines of the file.
  QStringList OneEntry(const QString &key, const cLogFileText &first, std::uint32_t code = 0,
                       const cLogFileText &second = {}) {
    // Replacing instead of appending leaves only this entry in the file, and without INIT no frame
    // is written, so the returned lines are the entry alone.
    p.LogParameters.Append = false;
    cLog log(run);
    log.OpenLog();
    log.WriteFileEntry(key, first, code, second);
    log.CloseLog();
    return ReadLogLines(LogPath());
  }

  QStringList OneTextEntry(const QString &key, const QString &a1, std::uint32_t code = 0,
                           const QStringList &more = {}) {
    p.LogParameters.Append = false;
    cLog log(run);
    log.OpenLog();
    log.WriteEntry(key, a1, code, more);
    log.CloseLog();
    return ReadLogLines(LogPath());
  }

  // A whole run: INIT, one entry, SUMMARY, EXIT.
  void WholeRun(cLog &log) {
    log.OpenLog();
    log.WriteEntry(u"INIT", QStringLiteral("0"));
    log.WriteEntry(u"TIMEZONE");
    log.WriteEntry(u"SUMMARY");
    log.WriteEntry(u"EXIT", QStringLiteral("255"));
    log.CloseLog();
  }

  test::cTestDir dir;
  cParameters p;
  cFixedClock clock{kStart};
  cFixedEnvironment env;
  test::cScriptedRunUi ui;
  // cRun reads its settings from p, so any change a test makes to p reaches the log written
  // afterwards.
  cRun run{p, ui, clock, env};
  // Both files carry a size, date and time, so they take the long layout wherever the detail level
  // allows it.
  const cLogFileText src{QStringLiteral("/home/anna/Documents/report.odt"), QStringLiteral("12,345"),
                         QStringLiteral("13 Dec 2026"), QStringLiteral("10:00:00")};
  const cLogFileText dest{QStringLiteral("/media/anna/USB/Documents/report.odt"), QStringLiteral("12,000"),
                          QStringLiteral("1 Dec 2026"), QStringLiteral("09:00:00")};
};

TEST_F(LogTest, RunWritesFrameEntriesAndSummaryInTheirLayout) {
  {
    // A real profile file lets the Profile line show its stamp and its 5-byte size; the braces
    // close the file before the log reads it.
    QFile profile(p.ProfileFileName);
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("12345");
    profile.flush();
    profile.setFileTime(QDateTime(kToday, QTime(10, 0, 0)), QFileDevice::FileModificationTime);
  }
  // Verify and Retry add the summary rows for compared pairs and automatic retries, which the
  // settings in the summary-rows test leave out.
  p.Verify = true;
  p.Retry = 2;
  cLog log(run);
  log.OpenLog();
  ASSERT_TRUE(log.LogOpen());
  log.WriteEntry(u"INIT", QStringLiteral("6"));
  log.WriteEntry(u"TIMEZONE");
  log.WriteFileEntry(u"FILECOPIEDFORWARD", src, 0, dest);
  log.WriteFileEntry(u"FILESKIPPED", src, 0, dest);
  log.WriteFileEntry(u"FILEDELETED", dest);
  log.WriteFileEntry(u"ERROR", src, win::kAccessDenied, dest);
  log.WriteFileEntry(u"DIRECTORYCREATED", {QStringLiteral("/media/anna/USB/Documents/new/")});
  run.Counters.DirPairsSearched = 3;
  run.Counters.FilePairsExamined = 1234;
  run.Counters.FilesCopiedForward = 1;
  run.Counters.FilesSkipped = 1;
  run.Counters.FilesDeleted = 1;
  run.Counters.DirsCreated = 1;
  run.Counters.FilesVerified = 1;
  run.Counters.AutoRetries = 2;
  run.ErrorCount = 1;
  // 125 seconds after the start gives 14:07:14 in the closing date line and "2 min 5 sec" as the
  // running time.
  clock.Set(kStart.addSecs(125));
  log.WriteEntry(u"SUMMARY");
  log.WriteEntry(u"EXIT", QStringLiteral("255"));
  log.CloseLog();

  const QStringList lines = ReadLogLines(LogPath());
  // The 29 lines are made up as follows: an empty line and BEGIN; the profile, start kind, date
  // and time-zone lines; two lines each for the copy and the skip; one for the delete; three for
  // the error; one for the new directory; eleven summary lines; and the date, running time and END
  // written by EXIT.
  ASSERT_EQ(lines.size(), 29);
  EXPECT_EQ(lines[0], QString());
  // BEGIN carries the day number and is padded with dashes to 149 characters: 14 + 6 + 129.
  EXPECT_EQ(lines[1], QStringLiteral("--- BEGIN --- 46369 ") + QString(129, u'-'));
  EXPECT_EQ(lines[2], QStringLiteral("Profile: ") + p.ProfileFileName +
                          QStringLiteral(" (date-time stamp = 13 Dec 2026 10:00:00, size = 5 bytes)"));
  // INIT's argument is the start kind; 6 gives the scheduler line, as the start-line table below
  // confirms.
  EXPECT_EQ(lines[3], QStringLiteral("- automatically started by scheduler"));
  EXPECT_EQ(lines[4], QStringLiteral("Sunday, 13 Dec 2026 14:05:09"));
  EXPECT_EQ(lines[5], QStringLiteral("Date-time stamps of files in local time"));

  // File copied forward: two long lines, the second labelled "to:" under the first label.
  EXPECT_EQ(lines[6], LongFileLine(u"File copied forward:", src, 100));
  EXPECT_EQ(lines[6].size(), kLongLength);
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("  File copied forward:                    /home/anna/")));
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral("          12,345      13 Dec 2026      10:00:00")));
  // The second file of a pair gets its own line, with a label that is right-aligned to end at the
  // same column as the first, and the path again at column 42.
  EXPECT_TRUE(lines[7].startsWith(QStringLiteral("                   to:") + QString(19, u' ') + u' ' + dest.path));
  EXPECT_TRUE(lines[8].startsWith(QStringLiteral("  File skipped:")));
  EXPECT_TRUE(lines[9].startsWith(QStringLiteral("           and:") + QString(26, u' ') + u' ' + dest.path));
  EXPECT_EQ(lines[10], LongFileLine(u"File deleted:", dest, 100));
  // The error entry takes both long lines and then a third line with the description of the code.
  EXPECT_TRUE(lines[11].startsWith(QStringLiteral("  ERROR copying:")));
  EXPECT_EQ(lines[12].size(), kLongLength);
  EXPECT_TRUE(lines[13].startsWith(QStringLiteral("  ! Error 5"))) << lines[13].toStdString();
  EXPECT_EQ(lines[14], QStringLiteral("  Directory created:") + QString(21, u' ') + u' ' +
                           QStringLiteral("/media/anna/USB/Documents/new/"));

  const QStringList summary = lines.mid(15, 12);
  const QStringList expected = {
      QStringLiteral("Summary:"),
      QStringLiteral("                Directory pairs searched:          3"),
      QStringLiteral("                     File pairs examined:      1,234"),
      QStringLiteral("                    Files copied forward:          1"),
      QStringLiteral("                   Files copied backward:          0"),
      QStringLiteral("                      File pairs skipped:          1"),
      QStringLiteral("                    Single files deleted:          1"),
      QStringLiteral("                     Directories created:          1"),
      QStringLiteral("        File pairs compared successfully:          1"),
      QStringLiteral("                       Automatic retries:          2"),
      QStringLiteral("                                  Errors:          1"),
      QStringLiteral("Sunday, 13 Dec 2026 14:07:14"),
  };
  EXPECT_EQ(summary, expected);
  EXPECT_EQ(lines[27], QStringLiteral("Total running time: 2 min 5 sec"));
  // END is padded to the same 149 characters as BEGIN.
  EXPECT_EQ(lines[28], QStringLiteral("--- END ") + QString(141, u'-'));
  EXPECT_EQ(lines[28].size(), 149);
}

TEST_F(LogTest, StartLinesAndTheBatchFrame) {
  struct Case {
    int startKind;
    QString line;
  };
  const Case cases[] = {
      {0, "- started by hand"},
      {1, "- automatically started after opening"},
      {2, "- automatically started when application \"/usr/bin/gimp\" had finished"},
      {3, "- automatically started when source and destination became available"},
      {4, "- automatically started after a change in the source"},
      {5, "- automatically started in Windows's shutdown"},
      {0x80 | 6, "- automatically started by scheduler"},  // only the low seven bits count
  };
  // The application name holds a variable that only the expander passed to cLog resolves, so start
  // kind 2 shows the expanded path.
  p.AppName = QStringLiteral("%BIN%/gimp");
  p.LogParameters.Append = false;
  for (const Case &c : cases) {
    cLog log(run, [](const QString &text) { return QString(text).replace(QStringLiteral("%BIN%"), "/usr/bin"); });
    log.OpenLog();
    log.WriteEntry(u"INIT", QString::number(c.startKind));
    log.CloseLog();
    const QStringList lines = ReadLogLines(LogPath());
    // INIT alone writes five lines: an empty line, BEGIN, the profile line, the start line and the
    // date.
    ASSERT_EQ(lines.size(), 5) << c.startKind;
    EXPECT_EQ(lines[3], c.line);
  }

  // In a batch the start line names the batch file instead, and EXIT's argument becomes the
  // continue condition, 0 to 2 in the order of the conditions array.
  p.BatchRunning = true;
  p.BatchFileName = dir.file(QStringLiteral("nightly.pbf"));
  const QString conditions[] = {"Always continue", "Continue on success", "Continue on failure"};
  for (int condition = 0; condition < 3; ++condition) {
    cLog log(run);
    log.OpenLog();
    log.WriteEntry(u"INIT", QStringLiteral("0"));
    log.WriteEntry(u"EXIT", QString::number(condition));
    log.CloseLog();
    const QStringList lines = ReadLogLines(LogPath());
    // Ten lines: the five that INIT writes and five from EXIT, of which the last two are the
    // condition and END.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[3], QStringLiteral("- started from batch file ") + p.BatchFileName);  // no file, no stamp
    EXPECT_EQ(lines[8], QStringLiteral("- Condition for continuing with batch file: ") + conditions[condition]);
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("--- END ")));
  }
}

// All counters are zero here, so every row in the list is chosen by the stored settings alone, and
// the set differs from the first test's.
TEST_F(LogTest, SummaryRowsFollowTheStoredSettings) {
  p.CreateSrcDirs = p.CreateDestDirs = false;
  p.DeleteEmptyDestDirs = true;
  p.TransferOwner = true;
  p.VerifyErrors = true;
  p.RunTouchDest = true;  // run copies do not decide
  cLog log(run);
  log.OpenLog();
  log.WriteEntry(u"SUMMARY");
  log.CloseLog();
  QStringList labels;
  // Each label is the text before the first colon, trimmed of its right-aligning spaces; mid(1)
  // skips the first line.
  for (const QString &line : ReadLogLines(LogPath()).mid(1)) labels << line.section(u':', 0, 0).trimmed();
  EXPECT_EQ(labels, QStringList({"Directory pairs searched", "File pairs examined", "Files copied forward",
                                 "Files copied backward", "File pairs skipped", "Single files deleted",
                                 "Empty directories deleted", "Properties transferred forward",
                                 "Properties transferred backward", "Errors not confirmed", "Errors"}));
}

TEST_F(LogTest, DetailLevelsGiveTheLinesOfEachLayout) {
  const cLogFileText noStamp{QStringLiteral("/media/anna/USB/dir/")};
  struct Case {
    const char *key;
    int detail;
    bool secondHasStamp;
    QList<int> lengths;  // expected line lengths; 0 for the error line
  };
  const Case cases[] = {
      {"FILECOPIEDFORWARD", 0, true, {kShortLength}},
      {"FILECOPIEDFORWARD", 1, true, {kLongLength}},
      {"FILECOPIEDFORWARD", 2, true, {kLongLength, kLongLength}},
      {"FILEDELETED", 0, true, {kShortLength}},
      {"FILEDELETED", 1, true, {kLongLength}},
      {"FILEDELETED", 2, true, {kLongLength}},
      {"FILENOTDELETED", 2, true, {kLongLength, 0}},
      {"FILEVERIFIED", 1, true, {kShortLength}},
      {"FILEVERIFIED", 2, true, {kShortLength, kShortLength}},
      {"FILENOTVERIFIED", 2, true, {kShortLength, kShortLength, 0}},
      {"STAMPSCOPIEDFORWARD", 2, true, {kLongLength, kLongLength}},
      {"STAMPSCOPIEDFORWARD", 2, false, {kShortLength, kShortLength}},
      {"PROPERTIESNOTCOPIED", 1, false, {kLongLength, 0}},
      {"PROPERTIESNOTREAD", 2, true, {kShortLength, 0}},
      {"ARCHIVEBITNOTCLEARED", 2, true, {kShortLength, 0}},
      {"ERROR", 0, true, {kShortLength, 0}},
  };
  // Every case passes error code 2, yet only the failing kinds and ERROR end with a description
  // line, so the key alone decides whether the code is printed.
  for (const Case &c : cases) {
    p.LogParameters.Processed = c.detail;
    // With no stamp on the second file, STAMPSCOPIEDFORWARD falls back to short lines for both
    // files, while PROPERTIESNOTCOPIED at detail 1 still gives the first file a long line.
    const QStringList lines =
        OneEntry(QString::fromLatin1(c.key), src, 2, c.secondHasStamp ? dest : noStamp);
    ASSERT_EQ(lines.size(), c.lengths.size()) << c.key << " " << c.detail;
    for (int i = 0; i < lines.size(); ++i) {
      if (c.lengths[i] == 0) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("  ! Error 2 - File not found."))) << c.key;
      } else {
        EXPECT_EQ(lines[i].size(), c.lengths[i]) << c.key << " " << c.detail << " line " << i;
      }
    }
  }
}

TEST_F(LogTest, LongPathsAreAbridgedWithoutSplittingSurrogatePairs) {
  p.LogParameters.Processed = 0;
  QString path = QStringLiteral("/");
  // A 120-character path, longer than the 100-wide field.
  for (int i = 0; i < 119; ++i) path += QChar(u'a' + i % 26);
  QStringList lines = OneEntry(QStringLiteral("FILEDELETED"), {path});
  ASSERT_EQ(lines.size(), 1);
  // The path field starts at column 42, after the indent, the label and one space.
  const QString field = lines[0].mid(42);
  // The field keeps the first 48 and the last 49 characters around three dots: 48 + 3 + 49 = 100.
  EXPECT_EQ(field, path.left(48) + QStringLiteral("...") + path.right(49));

  const QString emoji = QString::fromUtf16(u"\U0001F600");
  // The 47 x's put the emoji's two UTF-16 units at positions 47 and 48, so a cut after 48 units
  // would split the pair. The line must still be 142 long, every high surrogate must be followed
  // by its low one, and no replacement character may appear.
  const QString pairAtCut = QString(47, u'x') + emoji + QString(71, u'y');
  lines = OneEntry(QStringLiteral("FILEDELETED"), {pairAtCut});
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].size(), kShortLength);
  for (qsizetype i = 0; i < lines[0].size(); ++i)
    if (lines[0][i].isHighSurrogate()) {
      EXPECT_TRUE(lines[0][i + 1].isLowSurrogate());
    }
  EXPECT_FALSE(lines[0].contains(QChar(0xFFFD)));
}

TEST_F(LogTest, TextEntriesWithPluralsAndVariants) {
  struct Case {
    const char *key;
    QString a1;
    std::uint32_t code;
    QStringList more;
    QString line;
  };
  // Each case gives a key, its first argument, a code and further arguments. Counts choose
  // singular or plural wording, 1234 is grouped as 1,234, and ZIPPASSWORD has different sentences
  // for an empty and a non-empty argument.
  const Case cases[] = {
      {"DELETEITEMSDROPPED", "1", 0, {},
       "  ERROR deleting from the Zip archive: Cannot process 1 file because it is read-only"},
      {"DELETEITEMSDROPPED", "3", 0, {},
       "  ERROR deleting from the Zip archive: Cannot process 3 files because they are read-only"},
      {"DELETECOUNTNOTMATCHED", "1", 0, {"1"}, "  ERROR deleting from the Zip archive: Only 1 of 1 file processed"},
      {"DELETECOUNTNOTMATCHED", "1", 0, {"2"}, "  ERROR deleting from the Zip archive: Only 1 of 2 files processed"},
      {"ADDITEMSDROPPED1", "2", 0, {},
       "  ERROR adding to the Zip archive: Cannot process 2 files because they exceed the maximum size of just "
       "under 4 GB"},
      {"SPLITEND", "1", 0, {}, "  1 disk written"},
      {"MERGEEND", "4", 0, {}, "  4 disks read"},
      {"PathTooLong", "1234", 0, {},
       "ERROR: For 1,234 single files the path plus file name is longer than 4095 characters"},
      {"ZIPPASSWORD", "", 0, {}, "Password required to add files with encryption"},
      {"ZIPPASSWORD", "/a/b.txt", 0, {}, "  Password required to extract encrypted file /a/b.txt"},
      {"DIRKEYNOTREAD", "256", kErrKeyTooShort, {"128", "/keys/k.bin"},
       "ERROR: Cannot read the 256 bit key for encryption/decryption from \"/keys/k.bin\": The file contains "
       "only 128 bits."},
      {"WRONGLABEL", "BACKUP1", 0, {"BACKUP2"},
       "ERROR: Label on destination disk is \"BACKUP1\" but is supposed to be \"BACKUP2\""},
      {"AUTORETRY", "1", 0, {"2"}, "  Automatically retrying, try 1 of 2 ..."},
      {"OTHERZIPERROR", "broken", 77, {}, "  ERROR in the Zip archive: broken (Error code 77)"},
      {"SPLITBUFFERERROR", "1", 0, {"2", "3"},
       "  ERROR:" + QString(34, u' ') + "Buffer Overflow/Underflow (lr=1 lw=2 co=3)"},
      {"SNAPSHOTREAD", "/p/job.pel.lst", 0, {}, "  Snapshot read:" + QString(26, u' ') + "/p/job.pel.lst"},
  };
  for (const Case &c : cases) {
    const QStringList lines = OneTextEntry(QString::fromLatin1(c.key), c.a1, c.code, c.more);
    ASSERT_EQ(lines.size(), 1) << c.key;
    EXPECT_EQ(lines[0], c.line) << c.key;
  }
  // A non-zero code turns SNAPSHOTREAD into the "NOT read" variant with the description appended.
  const QStringList failed = OneTextEntry(QStringLiteral("SNAPSHOTREAD"), QStringLiteral("/p/job.pel.lst"), 2);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0].startsWith("  Snapshot NOT read:" + QString(22, u' ') + "/p/job.pel.lst  ! Error 2"));
  // An unknown key writes nothing at all, not even an empty line.
  EXPECT_TRUE(OneTextEntry(QStringLiteral("NOSUCHKEY"), QStringLiteral("x")).isEmpty());
}

TEST_F(LogTest, SortAndTimeZoneFollowTheRunState) {
  // RunSortMode 4 and 5 give date/time and category sorting, and RunReverseOrder adds the
  // reverse-order suffix.
  p.RunSortMode = 4;
  p.SortMode = 0;  // the stored order does not count, the run's does
  EXPECT_EQ(OneTextEntry(QStringLiteral("SORT"), {}), QStringList{"Sorting by date/time"});
  p.RunSortMode = 5;
  p.RunReverseOrder = true;
  EXPECT_EQ(OneTextEntry(QStringLiteral("SORT"), {}), QStringList{"Sorting by category, reverse order"});
  EXPECT_EQ(OneTextEntry(QStringLiteral("TIMEZONE"), {}), QStringList{"Date-time stamps of files in local time"});
  // UseUTC alone switches the time-zone line.
  p.UseUTC = true;
  EXPECT_EQ(OneTextEntry(QStringLiteral("TIMEZONE"), {}), QStringList{"Date-time stamps of files in UTC"});
}

TEST_F(LogTest, NoFilesFoundTakesTheRunCountersWithPlurals) {
  run.Counters.DirPairsSearched = 1;
  run.Counters.FilePairsExamined = 1;
  // The counts come from run.Counters, not from arguments: 1 takes the singular and 1,234 is
  // grouped.
  EXPECT_EQ(OneTextEntry(QStringLiteral("NOFILESFOUND"), {}),
            QStringList{"1 directory pair searched, 1 file pair examined, no differences found"});
  run.Counters.DirPairsSearched = 2;
  run.Counters.FilePairsExamined = 1234;
  EXPECT_EQ(OneTextEntry(QStringLiteral("NOFILESFOUND"), {}),
            QStringList{"2 directory pairs searched, 1,234 file pairs examined, no differences found"});
}

TEST_F(LogTest, NoNormalKeepsOnlyFrameChecksErrorsAndSummary) {
  p.LogParameters.NoNormal = true;
  // With detail level 0 the failed delete takes one short line plus its description.
  p.LogParameters.Processed = 0;
  cLog log(run);
  log.OpenLog();
  log.WriteEntry(u"INIT", QStringLiteral("0"));
  log.WriteEntry(u"TIMEZONE");
  for (const char16_t *key : {u"FILECOPIEDFORWARD", u"FILECOPIEDBACKWARD", u"FILESKIPPED", u"FILEDELETED",
                              u"DIRECTORYCREATED", u"DIRECTORYDELETED", u"FILEVERIFIED", u"STAMPSCOPIEDFORWARD",
                              u"PROPERTIESCOPIEDFORWARD", u"PROPERTIESCOPIEDBACKWARD", u"ATTRIBUTESCOPIEDFORWARD"})
    log.WriteFileEntry(QStringView(key), src, 0, dest);
  log.WriteFileEntry(u"FILENOTDELETED", src, 5);
  log.WriteEntry(u"SUMMARY");
  log.WriteEntry(u"EXIT", QStringLiteral("255"));
  log.CloseLog();
  const QStringList lines = ReadLogLines(LogPath());
  // INIT (5 lines), TIMEZONE, the error entry (2), the summary block (1 + 8), EXIT (3).
  EXPECT_EQ(lines.size(), 5 + 1 + 2 + 9 + 3);
  // None of the eleven normal entries left a line, while the failed delete still appears under its
  // own label.
  EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("File copied")));
  EXPECT_TRUE(lines.contains(ShortFileLine(u"ERROR deleting:", src.path, 100)));
}

TEST_F(LogTest, SearchEntriesOnlyWithTheSearchSetting) {
  // The search setting is off by default, so this entry is dropped.
  EXPECT_TRUE(OneTextEntry(QStringLiteral("SEARCHING"), QStringLiteral("/a/"), 0, {QStringLiteral("/b/")}).isEmpty());
  p.LogParameters.Search = true;
  EXPECT_EQ(OneTextEntry(QStringLiteral("SEARCHING"), QStringLiteral("/a/"), 0, {QStringLiteral("/b/")}),
            QStringList{"  Searching in /a/ and /b/"});
}

TEST_F(LogTest, StampPrecedesEveryEntryButInitAndExit) {
  p.LogParameters.Stamp = true;
  p.UseUTC = true;
  cLog log(run);
  WholeRun(log);
  const QStringList lines = ReadLogLines(LogPath());
  // 20 lines: INIT's five, a stamp before TIMEZONE plus its line, a stamp before SUMMARY, nine
  // summary lines, and EXIT's three.
  ASSERT_EQ(lines.size(), 5 + 2 + 1 + 9 + 3);
  // The stamp gives hours, minutes, seconds and milliseconds from the fixed clock; INIT and EXIT
  // get none, so exactly two stamps appear.
  EXPECT_EQ(lines[5], QStringLiteral("14:05:09:123:"));
  EXPECT_EQ(lines[6], QStringLiteral("Date-time stamps of files in UTC"));
  EXPECT_EQ(lines[7], QStringLiteral("14:05:09:123:"));
  EXPECT_EQ(lines[8], QStringLiteral("Summary:"));
  EXPECT_EQ(lines[17], QStringLiteral("Sunday, 13 Dec 2026 14:05:09"));
  EXPECT_EQ(lines.count(QStringLiteral("14:05:09:123:")), 2);
}

TEST_F(LogTest, ControlCharactersInNamesCannotForgeLines) {
  p.LogParameters.Processed = 0;
  // A name that holds CR LF, a fake END and BEGIN frame, a line feed, U+2028 and NUL.
  const QString forged = QStringLiteral("/x/a\r\n--- END ") + QString(141, u'-') + QStringLiteral("\r\n\r\n--- BEGIN --- 00001 ") +
                         QString(129, u'-') + QStringLiteral("\nb") + QChar(0x2028) + QStringLiteral("c") + QChar(0) +
                         QStringLiteral("d");
  // The abridge width is set wider than the default 100, so the checks below find both the start
  // and the end of the name in the line.
  p.LogParameters.Abridge = 300;
  cLog log(run);
  log.OpenLog();
  log.WriteEntry(u"INIT", QStringLiteral("0"));
  log.WriteFileEntry(u"FILEDELETED", {forged});
  log.WriteEntry(u"GENERALERROR", QStringLiteral("first\nsecond"));
  log.WriteEntry(u"EXIT", QStringLiteral("255"));
  log.CloseLog();
  const QStringList lines = ReadLogLines(LogPath());
  // Ten lines: INIT's five, one for the file, one for the error text and EXIT's three, so no
  // embedded break started a new line.
  ASSERT_EQ(lines.size(), 5 + 1 + 1 + 3);
  EXPECT_TRUE(lines[5].contains(QStringLiteral("/x/a\\u000D\\u000A--- END ")));
  EXPECT_TRUE(lines[5].contains(QStringLiteral("\\u000Ab\\u2028c\\u0000d")));
  EXPECT_EQ(lines[6], QStringLiteral("ERROR: first\\u000Asecond"));
  // Cutting reads the same file and finds the one real run block only.
  const QByteArray bytes = test::ReadBytes(LogPath());
  // Skips the two leading bytes and views the rest as UTF-16 units, the form the cutter works on.
  const QStringView text(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  // The escaped frame text does not count as a block, so only the real one is found.
  EXPECT_EQ(FindRunBlocks(text, true).size(), 1u);
}

TEST_F(LogTest, AppendAddsBlocksAndReplaceKeepsOne) {
  // Append is on by default here, so each run adds one block.
  for (int i = 0; i < 3; ++i) {
    cLog log(run);
    WholeRun(log);
  }
  EXPECT_EQ(test::BeginDays(ReadLogLines(LogPath())).size(), 3);
  p.LogParameters.Append = false;
  cLog log(run);
  WholeRun(log);
  const QStringList lines = ReadLogLines(LogPath());
  EXPECT_EQ(test::BeginDays(lines).size(), 1);
  // A replaced log still starts with the empty line that comes before BEGIN.
  EXPECT_EQ(lines.first(), QString());
}

TEST_F(LogTest, AppendingToAUtf8LogConvertsItOnce) {
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("logs"))));
  const QString path = dir.file(QStringLiteral("logs/run.log"));
  // An existing UTF-8 log with non-ASCII text: two bytes for ä and three for €.
  test::WriteBytes(path, QStringLiteral("Old run \u00E4\u20AC\nsecond line\n").toUtf8());
  {
    cLog log(run);
    WholeRun(log);
  }
  QStringList lines = ReadLogLines(path);
  ASSERT_GE(lines.size(), 4);
  // The old text reads back correctly, so the append converted the file rather than placing UTF-16
  // after UTF-8 bytes.
  EXPECT_EQ(lines[0], QStringLiteral("Old run \u00E4\u20AC"));
  EXPECT_EQ(lines[1], QStringLiteral("second line"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("--- BEGIN --- 46369")));
  {
    cLog log(run);
    WholeRun(log);
  }
  const QStringList again = ReadLogLines(path);
  // A second append leaves the converted part unchanged and only adds a second block.
  EXPECT_EQ(again.mid(0, lines.size()), lines);  // the converted part stays as it was
  EXPECT_EQ(test::BeginDays(again).size(), 2);
}

TEST_F(LogTest, AppendingToALogCutInAHalfCharacterRealigns) {
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("logs"))));
  const QString path = dir.file(QStringLiteral("logs/run.log"));
  // A UTF-16 log followed by one stray byte, which leaves the file with an odd length.
  test::WriteBytes(path, test::Utf16Log({QStringLiteral("old")}) + QByteArray("x", 1));
  cLog log(run);
  WholeRun(log);
  const QStringList lines = ReadLogLines(path);
  ASSERT_GE(lines.size(), 3);
  // The stray byte does not shift the new text: the old line survives, followed by the empty line
  // and BEGIN.
  EXPECT_EQ(lines[0], QStringLiteral("old"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("--- BEGIN --- ")));
}

TEST_F(LogTest, InactiveLogTouchesNothing) {
  p.LogParameters.Active = false;
  cLog log(run);
  WholeRun(log);
  EXPECT_FALSE(log.LogOpen());
  // Not even the logs directory is created, and no dialog is raised.
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("logs"))));
  EXPECT_TRUE(ui.Calls.isEmpty());
  EXPECT_FALSE(run.CancelRun);
}

TEST_F(LogTest, MissingNameAsksAndNoCancelsTheRun) {
  // A name made only of %LOGFILE%, which drops out as the daily-name cases show, so no name is
  // left.
  p.LogParameters.FileName = QStringLiteral("%LOGFILE%");
  for (int answer : {kAnswerYes, kAnswerNo}) {
    run.CancelRun = false;
    ui.Dialogs.clear();
    ui.AnswerFor[QStringLiteral("NOLOGSPECIFIED")] = answer;
    cLog log(run);
    log.OpenLog();
    EXPECT_FALSE(log.LogOpen());
    // Yes goes on without a log; No sets CancelRun.
    EXPECT_EQ(run.CancelRun, answer == kAnswerNo);
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    const cDialogRequest &request = ui.Dialogs[0];
    EXPECT_EQ(request.key, QStringLiteral("NOLOGSPECIFIED"));
    EXPECT_EQ(request.text, QStringLiteral("No log file specified.\r\rContinue without log?"));
    // The caption starts with the profile file's name.
    EXPECT_EQ(request.caption, QStringLiteral("job.pel - Quindrel Pelmar 6"));
    EXPECT_EQ(request.kind, eDialogKind::Error);
    EXPECT_EQ(request.buttons, unsigned(kBtnYes | kBtnNo | kBtnHelp));
    EXPECT_EQ(request.defaultAnswer, kAnswerYes);
    log.WriteEntry(u"INIT", QStringLiteral("0"));  // dropped, nothing to write to
  }
}

TEST_F(LogTest, UnwritableLogAsksWithTheNameAndCode) {
  const QString folder = dir.file(QStringLiteral("taken"));
  ASSERT_TRUE(QDir().mkpath(folder));
  p.LogParameters.FileName = folder;  // a directory cannot be the log
  ui.AnswerFor[QStringLiteral("LOGUNAVAILABLE")] = kAnswerNo;
  cLog log(run);
  log.OpenLog();
  EXPECT_FALSE(log.LogOpen());
  EXPECT_TRUE(run.CancelRun);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_TRUE(ui.Dialogs[0].text.startsWith(QStringLiteral("Cannot write the log to ") + folder + u':'));
  EXPECT_TRUE(ui.Dialogs[0].text.endsWith(QStringLiteral("Continue without log?")));
  // The hint about another running copy belongs only to the sharing case tested next.
  EXPECT_FALSE(ui.Dialogs[0].text.contains(QStringLiteral("another copy")));
}

TEST_F(LogTest, LogInUseByAnotherWriterIsASharingViolation) {
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("logs"))));
  const QString path = dir.file(QStringLiteral("logs/run.log"));
  test::WriteBytes(path, test::Utf16Log({QStringLiteral("kept")}));
  // A second handle holds the log open for appending while this run tries to open it.
  cAppendFile other;
  ASSERT_FALSE(other.Open(path, cAppendFile::eOpenMode::Append));
  p.LogParameters.Append = false;  // even a replacing run must not empty a log in use
  cLog log(run);
  log.OpenLog();
  EXPECT_FALSE(log.LogOpen());
  EXPECT_FALSE(run.CancelRun);  // the default answer Yes goes on without a log
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_TRUE(ui.Dialogs[0].text.contains(QStringLiteral("another copy of Pelmar is currently running")));
  // The existing content is untouched.
  EXPECT_EQ(ReadLogLines(path), QStringList{"kept"});
}

TEST_F(LogTest, DailyNameCarriesTheLongDateBeforeTheExtension) {
  struct Case {
    QString fileName;
    QString expected;
  };
  // The day's long date is inserted before the last extension only.
  const QString date = QStringLiteral(" of Sunday, 13 December 2026");
  // A dot in a directory name or in the base name is not taken as the extension, and %LOGFILE% is
  // removed from the name.
  const Case cases[] = {
      {"/var/log/pelmar.txt", "/var/log/pelmar" + date + ".txt"},
      {"/var/log/pelmar", "/var/log/pelmar" + date},
      {"/var/log.d/pelmar", "/var/log.d/pelmar" + date},
      {"/var/%LOGFILE%log/x.y.log", "/var/log/x.y" + date + ".log"},
  };
  p.LogParameters.Daily = true;
  for (const Case &c : cases) {
    p.LogParameters.FileName = c.fileName;
    cLog log(run);
    log.ComputeLogFileName(false);
    EXPECT_EQ(p.LogParameters.CurrentLogFile, c.expected);
  }
  p.LogParameters.FileName = QStringLiteral("%LOGDIR%/run.log");
  cLog expanding(run, [](const QString &text) { return QString(text).replace(QStringLiteral("%LOGDIR%"), "/srv"); });
  // true expands variables through the expander given to cLog; false keeps them as written but
  // still adds the date.
  expanding.ComputeLogFileName(true);
  EXPECT_EQ(p.LogParameters.CurrentLogFile, "/srv/run" + date + ".log");
  expanding.ComputeLogFileName(false);
  EXPECT_EQ(p.LogParameters.CurrentLogFile, "%LOGDIR%/run" + date + ".log");
}

TEST_F(LogTest, LogNameIsExpandedWithTheRunsVariables) {
  // Variables in the log name are looked up in the environment that p.Env points to.
  p.Env = &env;
  env.Set(QStringLiteral("PELMARTESTLOGS"), dir.file(QStringLiteral("expanded")));
  p.LogParameters.FileName = QStringLiteral("%PELMARTESTLOGS%/run.log");
  cLog log(run);
  WholeRun(log);
  EXPECT_EQ(p.LogParameters.CurrentLogFile, dir.file(QStringLiteral("expanded/run.log")));
  EXPECT_EQ(test::BeginDays(ReadLogLines(LogPath())).size(), 1);
}

TEST_F(LogTest, EntriesAreBufferedButAtMostOneBufferIsPending) {
  p.LogParameters.Processed = 0;
  cLog log(run);
  log.OpenLog();
  const int entries = 5000;
  for (int i = 0; i < entries; ++i)
    log.WriteFileEntry(u"FILEDELETED", {QStringLiteral("/data/file%1").arg(i)});
  // Each line is 142 characters plus a two-character line end at two bytes per character, and the
  // file has two leading bytes: 144 × 2 × 5000 + 2 = 1,440,002.
  const qint64 written = (kShortLength + 2) * 2 * qint64(entries) + 2;
  // Before closing, less than one flush threshold's worth of data may still be waiting in memory.
  EXPECT_GT(QFileInfo(LogPath()).size(), written - cLog::kFlushThreshold);
  EXPECT_LT(QFileInfo(LogPath()).size(), written);  // not every entry went to the disk at once
  log.CloseLog();
  // CloseLog writes the rest of the buffer.
  EXPECT_EQ(QFileInfo(LogPath()).size(), written);
  const QStringList lines = ReadLogLines(LogPath());
  ASSERT_EQ(lines.size(), entries);
  EXPECT_TRUE(lines.last().contains(QStringLiteral("/data/file4999")));
}

TEST_F(LogTest, AWriteThatFailsHalfWayIsTakenBack) {
  p.LogParameters.Processed = 0;
  cLog log(run);
  log.OpenLog();
  log.WriteFileEntry(u"FILEDELETED", {QStringLiteral("/a")});
  // The first entry is on disk before the limit is set.
  log.Flush();
  const qint64 before = QFileInfo(LogPath()).size();
  // A file size limit in the middle of a character makes the next write stop half-way.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Ignoring SIGXFSZ makes a write past the size limit return short instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The limit is an odd number of bytes past the current size, so it falls inside a two-byte
  // character; ten entries of 288 bytes go far beyond 1001.
  small.rlim_cur = rlim_t(before + 1001);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 10; ++i) log.WriteFileEntry(u"FILEDELETED", {QStringLiteral("/b")});
  log.Flush();
  const qint64 afterFailure = QFileInfo(LogPath()).size();
  // The limit and the signal handler are restored before /c is written.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  // The partial write was taken back, leaving the file at its earlier size.
  EXPECT_EQ(afterFailure, before);
  log.WriteFileEntry(u"FILEDELETED", {QStringLiteral("/c")});
  log.CloseLog();
  const QStringList lines = ReadLogLines(LogPath());
  // Only /a and /c remain: the ten /b entries were dropped, not written later.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains(QStringLiteral(" /a ")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral(" /c ")));
}

TEST_F(LogTest, CutLogKeepsTheLastRunsAndReportsFailures) {
  p.LogParameters.Limit = true;
  p.LogParameters.LimitUnit = kLimitRuns;
  p.LogParameters.LimitValue = 2;
  for (int i = 0; i < 4; ++i) {
    // Each run is a day later, so the BEGIN day numbers run from 46369 to 46372.
    clock.Set(kStart.addDays(i));
    cLog log(run);
    WholeRun(log);
    // Cutting after every run keeps the last two runs, 46371 and 46372.
    EXPECT_TRUE(log.CutLog());
  }
  EXPECT_EQ(test::BeginDays(ReadLogLines(LogPath())), QList<int>({46371, 46372}));
  EXPECT_TRUE(ui.Dialogs.empty());

  // A log damaged in the middle of a character is not cut, and the failure is reported.
  cLog log(run);
  // An empty open and close gives an existing log to damage.
  log.OpenLog();
  log.CloseLog();
  // Appends an empty line and a BEGIN line without their two leading bytes, then chops one byte,
  // so the file ends in half a character.
  QByteArray damaged = test::ReadBytes(LogPath()) + test::Utf16Log({QString(), BeginLine(kToday)}).mid(2);
  damaged.chop(1);
  test::WriteBytes(LogPath(), damaged);
  const QByteArray before = test::ReadBytes(LogPath());
  p.LogParameters.LimitValue = 1;
  // With LimitValue 1 a cut is due, but it fails and leaves the bytes as they were.
  EXPECT_FALSE(log.CutLog());
  EXPECT_EQ(test::ReadBytes(LogPath()), before);
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].key, QStringLiteral("LOGCUTFAILED"));
  EXPECT_TRUE(ui.Dialogs[0].text.startsWith(QStringLiteral("Cannot cut the log:\r\r  ")));
  // The report names the run in which the damage was found and offers only an OK button.
  EXPECT_TRUE(ui.Dialogs[0].text.endsWith(QStringLiteral("in run 1.")));
  EXPECT_EQ(ui.Dialogs[0].buttons, unsigned(kBtnOk));
}

}  // namespace
}  // namespace pelmar
