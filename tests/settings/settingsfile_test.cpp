/*
 * Checks profile and batch settings files end to end through ReadFile and WriteFile, against files
 * made by WriteFile or by writing EncodeLines output directly with Put. It covers random round
 * trips, the exact byte form of a written file (a UTF-16LE mark, CRLF endings, mode 0600,
 * passwords not in clear text), the other accepted encodings, and files that are truncated,
 * damaged or written on Windows. Several tests skip the file and feed ProfileLines without its
 * header line to cLineReader and ReadProfileRows. Failed reads and writes are passed to
 * ReportFileFailure, and cRecordingUi captures the timed error request so its caption, file and
 * failure text can be compared.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include "engine/reports/showreport.h"
#include "formatrandom.h"
#include "settings/batchformat.h"
#include "settings/linereader.h"
#include "settings/parameters.h"
#include "settings/passwordscramble.h"
#include "settings/profileformat.h"
#include "settings/settingregistry.h"
#include "settings/settingsfile.h"
#include "settings/textcodec.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// Records the timed error requests in full.
class cRecordingUi : public test::cScriptedRunUi {
 public:
  std::vector<cTimedErrorRequest> TimedErrors;
  // The request is kept before being forwarded, so the scripted base behaviour still runs and the
  // test can inspect every field afterwards.
  void TimedError(const cTimedErrorRequest &request) override {
    TimedErrors.push_back(request);
    cScriptedRunUi::TimedError(request);
  }
};

// An unreadable or missing file gives an empty array, so a comparison against it fails instead of
// the helper aborting.
QByteArray Slurp(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT returns only from this helper, but its failure still marks the calling test as
// failed.
void Put(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray Utf8Lines(const QStringList &lines, bool mark) {
  // The mark is the UTF-8 byte order mark. The lines are joined with CRLF and end with one more
  // CRLF, like the files the program writes.
  return (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + lines.join("\r\n").toUtf8() + "\r\n";
}

// A profile with the defaults of a new one (what the reader starts from).
cParameters Defaults() {
  // The reader starts from these values, so the tests compare against them to tell read values
  // from untouched defaults.
  cParameters p;
  p.SetProfileDefaults();
  return p;
}

TEST(SettingsFile, RandomProfilesSurviveWritingAndReading) {
  test::cTestDir dir;
  const QString path = dir.file("random.pel");
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    test::cRandomSettings random(seed);
    cParameters written;
    written.SetProfileDefaults();
    random.FillProfile(written);
    // Every 25th through WriteFile (which syncs to the disk), the others written directly.
    if (seed % 25 == 0) {
      ASSERT_TRUE(WriteFile(written, path, nullptr));
    } else {
      Put(path, EncodeLines(ProfileLines(written)));
    }
    cParameters read;
    // A fresh object is read, so FileKind and every setting must come from the file itself.
    ASSERT_TRUE(ReadFile(read, path, nullptr));
    // Each difference names a setting whose values differ, and all of them are printed together
    // when the round trip fails.
    const QStringList differences = test::ProfileDifferences(written, read);
    EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
    EXPECT_EQ(read.FileKind, kFileProfile);
  }
}

TEST(SettingsFile, RandomBatchFilesSurviveWritingAndReading) {
  test::cTestDir dir;
  const QString path = dir.file("random.pbf");
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    test::cRandomSettings random(seed);
    cParameters written;
    written.SetBatchDefaults();
    random.FillBatch(written);
    // Every 25th through WriteFile (which syncs to the disk), the others written directly.
    if (seed % 25 == 0) {
      ASSERT_TRUE(WriteFile(written, path, nullptr));
    } else {
      Put(path, EncodeLines(BatchLines(written.BatchParameters)));
    }
    cParameters read;
    ASSERT_TRUE(ReadFile(read, path, nullptr));
    // The batch comparison covers only the batch settings, since the profile ones have no lines in
    // a .pbf file.
    const QStringList differences = test::BatchDifferences(written, read);
    EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
    EXPECT_EQ(read.FileKind, kFileBatch);
  }
}

// Reading a batch file leaves the profile settings alone, and reading a profile the batch ones.
TEST(SettingsFile, ProfileAndBatchSettingsDoNotTouchEachOther) {
  test::cTestDir dir;
  test::cRandomSettings random(7);
  cParameters source;
  source.SetProfileDefaults();
  random.FillProfile(source);
  // The source holds both kinds of settings at once, so each file written from it carries values
  // the target must not mix up.
  source.SetBatchDefaults();
  random.FillBatch(source);
  ASSERT_TRUE(WriteFile(source, dir.file("b.pbf"), nullptr));
  // FileKind is switched so the same source is written a second time as a profile.
  source.FileKind = kFileProfile;
  ASSERT_TRUE(WriteFile(source, dir.file("p.pel"), nullptr));

  cParameters target;
  // The target holds its own values before reading, so any setting a read wrongly overwrites shows
  // up as a difference from the before copy.
  random.FillProfile(target);
  random.FillBatch(target);
  const cParameters before = target;
  ASSERT_TRUE(ReadFile(target, dir.file("b.pbf"), nullptr));
  EXPECT_TRUE(test::ProfileDifferences(before, target).isEmpty());
  EXPECT_TRUE(test::BatchDifferences(source, target).isEmpty());
  const cParameters afterBatch = target;
  ASSERT_TRUE(ReadFile(target, dir.file("p.pel"), nullptr));
  EXPECT_TRUE(test::BatchDifferences(afterBatch, target).isEmpty());
  EXPECT_TRUE(test::ProfileDifferences(source, target).isEmpty());
}

TEST(SettingsFile, WrittenFileIsUtf16WithCrLfAndPrivate) {
  test::cTestDir dir;
  cParameters p = Defaults();
  p.ZipPassword = QStringLiteral("geheim");
  const QString path = dir.file("p.pel");
  ASSERT_TRUE(WriteFile(p, path, nullptr));
  const QByteArray bytes = Slurp(path);
  // FF FE is the UTF-16LE byte order mark, followed by 'P' and 'e' as little-endian units.
  ASSERT_TRUE(bytes.startsWith("\xFF\xFEP\0e\0"));
  EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
  EXPECT_EQ(DetectEncoding(bytes), eTextEncoding::Utf16LE);
  EXPECT_EQ(DecodeLines(bytes), ProfileLines(p));
  // The password is stored scrambled as digits, so its clear text appears nowhere in the decoded
  // file.
  EXPECT_FALSE(DecodeText(bytes).contains("geheim"));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With empty lists the 137 rows of the current format are 265 lines; rows 1 to 97 are 217. The
// blocks of this program's own mail, FTP and Zip settings follow them.
TEST(SettingsFile, ProfileOfDefaultsHasTheFixedLineCount) {
  cParameters p = Defaults();
  const QStringList lines = ProfileLines(p);
  EXPECT_EQ(lines.first(), "Pelmar 6 Profile");
  // 272 is the 265 lines of the current format plus seven: three block headers and four settings.
  EXPECT_EQ(lines.size(), 272);
  EXPECT_EQ(lines.at(264), "0");  // ClearArchiveBit
  EXPECT_EQ(lines.at(265), "Pelmar 6 Mail Trust Data");
  EXPECT_EQ(lines.at(266), "");  // SmtpCertificateFile
  EXPECT_EQ(lines.at(267), "Pelmar 6 FTP Trust Data");
  EXPECT_EQ(lines.at(268), "0");  // FtpTls
  EXPECT_EQ(lines.at(269), "");   // FtpCertificateFile
  EXPECT_EQ(lines.at(270), "Pelmar 6 Zip Aes Data");
  EXPECT_EQ(lines.last(), "0");  // ZipAesEncryption
  // The 6.4 header at index 217 confirms that rows 1 to 97 take exactly 217 lines.
  EXPECT_EQ(lines.indexOf("Pelmar 6.4 Extra Data"), 217);
}

TEST(SettingsFile, EncodingsReadTheSame) {
  test::cTestDir dir;
  cParameters p = Defaults();
  // ü, é, €, Œ and ™ are all in Windows-1252, so the ANSI form can carry them and the assert on
  // lossless holds.
  p.SrcDrive = QStringLiteral("/media/J\u00fcrgen");
  p.SearchDirectories.Add(QStringLiteral("/Caf\u00e9/\u20ac/"));
  p.AppName = QStringLiteral("\u0152uvre \u2122");
  p.SrcPassword = QStringLiteral("\u4e2d\u6587");  // stored as digits, so every encoding carries it
  // A 64-bit value is included so the check-value form is decoded under every encoding as well.
  p.DirAesHash = 0x0123456789ABCDEFull;
  const QStringList lines = ProfileLines(p);
  bool lossless = false;
  const QByteArray ansi = EncodeWindows1252(lines.join("\r\n") + "\r\n", &lossless);
  ASSERT_TRUE(lossless);
  // The forms are the writer's own bytes, UTF-8 with and without a mark, and Windows-1252, each
  // read back through the reader's encoding detection.
  const QByteArray forms[] = {EncodeLines(lines), Utf8Lines(lines, true), Utf8Lines(lines, false), ansi};
  for (const QByteArray &form : forms) {
    Put(dir.file("p.pel"), form);
    cParameters read;
    ASSERT_TRUE(ReadFile(read, dir.file("p.pel"), nullptr));
    const QStringList differences = test::ProfileDifferences(p, read);
    // The detected encoding is printed so a failure names the form that read differently.
    EXPECT_TRUE(differences.isEmpty()) << int(DetectEncoding(form)) << differences.join('\n').toStdString();
  }
}

TEST(SettingsFile, FileEndingEarlyKeepsTheDefaults) {
  test::cTestDir dir;
  const QString path = dir.file("short.pel");
  Put(path, Utf8Lines({"Pelmar 6 Profile", "/mnt/data"}, false));
  cParameters read;
  // Random values are put in first, so the comparison proves the read replaces every setting
  // rather than only the two lines present.
  test::cRandomSettings(3).FillProfile(read);  // whatever was there before is replaced
  ASSERT_TRUE(ReadFile(read, path, nullptr));
  cParameters expected = Defaults();
  expected.SrcDrive = QStringLiteral("/mnt/data");
  expected.DestPassword.clear();  // no 6.7 block: the four passwords are cleared
  // AbsoluteAge defaults to today in both; the printer query is the same.
  EXPECT_TRUE(test::ProfileDifferences(expected, read).isEmpty())
      << test::ProfileDifferences(expected, read).join('\n').toStdString();
}

// A file of an earlier 6.x version that ends after the 6.4 block: the four passwords are
// dropped and everything from the 6.5 block on has its default; the 6.4 values are read.
TEST(SettingsFile, FileEndingAfterThe64BlockLosesItsPasswords) {
  test::cTestDir dir;
  cParameters p = Defaults();
  test::cRandomSettings(11).FillProfile(p);
  p.ZipPassword = "zip", p.SrcPassword = "src", p.DestPassword = "dest", p.DirAesKey = "key";
  p.SrcUserName = "anna";
  p.AlternativeLabel = "BACKUP2";
  QStringList lines = ProfileLines(p);
  // The 6.5 header is part of every written profile, so the cut keeps the header and everything up
  // to the end of the 6.4 block.
  lines = lines.mid(0, lines.indexOf("Pelmar 6.5 Extra Data"));
  Put(dir.file("old.pel"), EncodeLines(lines));
  cParameters read;
  ASSERT_TRUE(ReadFile(read, dir.file("old.pel"), nullptr));
  EXPECT_EQ(read.ZipPassword, QString());
  EXPECT_EQ(read.SrcPassword, QString());
  EXPECT_EQ(read.DestPassword, QString());
  EXPECT_EQ(read.DirAesKey, QString());
  EXPECT_EQ(read.SrcUserName, "anna");
  EXPECT_EQ(read.AlternativeLabel, "BACKUP2");
  // SafeCopy is a 6.4-block row, so it must match the written value, while the settings below
  // belong to later blocks and fall back to defaults.
  EXPECT_EQ(read.SafeCopy, p.SafeCopy);
  const cParameters defaults = Defaults();
  EXPECT_EQ(read.CopyBufferSize, defaults.CopyBufferSize);
  EXPECT_EQ(read.LogParameters.Abridge, defaults.LogParameters.Abridge);
  EXPECT_EQ(read.LogParameters.SmtpPort, defaults.LogParameters.SmtpPort);
  EXPECT_EQ(read.DirAesHash, defaults.DirAesHash);
  EXPECT_EQ(read.ClearArchiveBit, defaults.ClearArchiveBit);
}

TEST(SettingsFile, LongKeySurvivesInEveryPosition) {
  test::cTestDir dir;
  cParameters p = Defaults();
  QString key;
  // The 124 units run from 0x21 up to at most 0x21 + 0xFFDD = 0xFFFE. For example, i = 1 gives
  // 0x21 + 977 = 1010. At this length the late positions pass the point where the scramble shift
  // exceeds 65535.
  for (int i = 0; i < 124; ++i) key += QChar(char16_t(0x21 + (i * 977) % 0xFFDE));
  p.DirAesKey = key;
  ASSERT_TRUE(WriteFile(p, dir.file("k.pel"), nullptr));
  cParameters read;
  ASSERT_TRUE(ReadFile(read, dir.file("k.pel"), nullptr));
  EXPECT_EQ(read.DirAesKey, key);
}

TEST(SettingsFile, CheckValueReadsBackAndWithoutBlanksIsZero) {
  cParameters p = Defaults();
  p.DirAesHash = 0xFEDCBA9876543210ull;
  QStringList lines = ProfileLines(p);
  // The check value is written in four blank-separated groups. The assert also rejects -1 (not
  // found) and the header line.
  const qsizetype at = lines.indexOf("FEDC BA98 7654 3210");
  ASSERT_GT(at, 0);
  cParameters read;
  read.SetProfileDefaults();
  // mid(1) drops the header line, because ReadProfileRows reads the rows that follow it.
  cLineReader reader(lines.mid(1));
  ReadProfileRows(reader, read);
  EXPECT_EQ(read.DirAesHash, 0xFEDCBA9876543210ull);
  // The same hex digits without the blanks must read as 0, not as the value.
  lines[at] = "FEDCBA9876543210";
  cLineReader blankless(lines.mid(1));
  ReadProfileRows(blankless, read);
  EXPECT_EQ(read.DirAesHash, 0u);
}

// A text with a line break is written on one line, so the following rows stay in place.
TEST(SettingsFile, LineBreakInATextDoesNotShiftTheRows) {
  cParameters p = Defaults();
  // Each CR and LF becomes a space, so "\r\n" leaves two spaces, giving "first  second third
  // fourth".
  p.AppName = "first\r\nsecond\rthird\nfourth";
  p.CompareFiles.Add("*.txt\n*.doc");
  // AutoExit comes after AppName in the row order, so reading it back correctly shows that no
  // extra lines were inserted.
  p.AutoExit = true;
  p.LogParameters.Subject = "a\nb";
  cParameters read = Defaults();
  cLineReader reader(ProfileLines(p).mid(1));
  ReadProfileRows(reader, read);
  EXPECT_EQ(read.AppName, "first  second third fourth");
  EXPECT_EQ(read.CompareFiles.ToStringList(), QStringList{"*.txt *.doc"});
  EXPECT_TRUE(read.AutoExit);
  EXPECT_EQ(read.LogParameters.Subject, "a b");
}

// A profile written on Windows names its relative directories with '\'.
TEST(SettingsFile, WindowsSeparatorsInDirectoriesBecomeNative) {
  cParameters p = Defaults();
  QStringList lines = ProfileLines(p);
  // The line after the header is the list's count. Setting it to 2 and inserting two entries keeps
  // the following rows aligned.
  lines[lines.indexOf("Search directories:") + 1] = "2";
  lines.insert(lines.indexOf("Search directories:") + 2, "\\Data\\Projects\\*");
  lines.insert(lines.indexOf("Search directories:") + 3, "\\Mail\\");
  // With the default empty ExcludeFiles list, its count takes one line. Adding 4 passes the count,
  // DestType and DestDrive to reach DestDirectory.
  const qsizetype destDirectory = lines.indexOf("Exclude files:") + 4;
  lines[destDirectory] = "\\Backup\\";
  cParameters read = Defaults();
  cLineReader reader(lines.mid(1));
  ReadProfileRows(reader, read);
  EXPECT_EQ(read.SearchDirectories.ToStringList(), (QStringList{"/Data/Projects/*", "/Mail/"}));
  EXPECT_EQ(read.DestDirectory, "/Backup/");
}

TEST(SettingsFile, ReaderChangesOutOfRangeValues) {
  cParameters p = Defaults();
  p.AutoShutdown = 7;
  p.LogParameters.ViewerKind = 2;
  p.BatchParameters.AutoShutdown = 9;
  cParameters read = Defaults();
  cLineReader reader(ProfileLines(p).mid(1));
  ReadProfileRows(reader, read);
  // A shutdown value of 7 reads as 3, and a viewer kind of 2 reads as 0.
  EXPECT_EQ(read.AutoShutdown, 3);
  EXPECT_EQ(read.LogParameters.ViewerKind, 0);
  // The batch reader is checked in the same way, with 9 reading as 3.
  cLineReader batch(BatchLines(p.BatchParameters).mid(1));
  ReadBatchRows(batch, read.BatchParameters);
  EXPECT_EQ(read.BatchParameters.AutoShutdown, 3);
}

// A damaged line whose number does not fit its one- or two-byte setting keeps the default: cut
// to its low bits, "258" would read as 2, which makes an orphan mode delete files.
TEST(SettingsFile, NumberTooLargeForItsSettingKeepsTheDefault) {
  struct Row {
    const char *name;
    int marker;  // a value written only to find the setting's line
    const char *damaged;
  };
  // Each marker is a value no other row writes, so its line can be found uniquely. Each damaged
  // value has the low byte or low 16 bits of a valid one; 65558 is 65536 + 22, for example.
  const Row rows[] = {{"OrphanModeD1", 201, "258"},   {"OrphanModeD2", 202, "-254"},
                      {"OrphanModeB", 203, "514"},    {"OrphanModeS1", 204, "770"},
                      {"OrphanModeS2", 205, "65794"}, {"DestType", 206, "257"},
                      {"Variation", 207, "261"},      {"FtpPort", 60001, "65558"}};
  cParameters p = Defaults();
  for (const Row &row : rows) ASSERT_TRUE(SetSettingValue(p, *FindProfileSetting(QString::fromLatin1(row.name)), row.marker)) << row.name;
  QStringList lines = ProfileLines(p);
  for (const Row &row : rows) {
    const QString marker = QString::number(row.marker);
    // A marker that matched more than one line would damage the wrong row, so its uniqueness is
    // asserted first.
    ASSERT_EQ(lines.count(marker), 1) << row.name;
    lines[lines.indexOf(marker)] = QString::fromLatin1(row.damaged);
  }
  test::cTestDir dir;
  const QString path = dir.file("damaged.pel");
  Put(path, EncodeLines(lines));
  cParameters read;
  ASSERT_TRUE(ReadFile(read, path, nullptr));
  const cParameters defaults = Defaults();
  for (const Row &row : rows) {
    const cSettingInfo &info = *FindProfileSetting(QString::fromLatin1(row.name));
    // Comparing through the registry checks each setting at its own type and width.
    EXPECT_EQ(SettingValue(read, info), SettingValue(defaults, info)) << row.name << " read from " << row.damaged;
  }
}

TEST(SettingsFile, BatchWithoutThe62BlockKeepsOptionsPage) {
  test::cTestDir dir;
  cParameters p;
  p.SetBatchDefaults();
  p.BatchParameters.Profiles.Drives.Add("/media/usb");
  p.BatchParameters.Profiles.Directories.Add("/Jobs/");
  p.BatchParameters.Profiles.FileNames.Add("Daily.pel", 2);
  p.BatchParameters.ShowSummary = 2;
  QStringList lines = BatchLines(p.BatchParameters);
  // The cut keeps every line before the 6.2 header, as in a batch file from before that block.
  lines = lines.mid(0, lines.indexOf("Pelmar 6.2 Extra Data"));
  Put(dir.file("b.pbf"), EncodeLines(lines));
  cParameters read;
  // Non-default values are preset, so the result shows that ShowSummary is reset when the block is
  // absent while OptionsPage is left as it was.
  read.BatchParameters.OptionsPage = 5;
  read.BatchParameters.ShowSummary = 1;
  ASSERT_TRUE(ReadFile(read, dir.file("b.pbf"), nullptr));
  EXPECT_EQ(read.BatchParameters.ShowSummary, 0);
  EXPECT_EQ(read.BatchParameters.OptionsPage, 5);
  ASSERT_EQ(read.BatchParameters.Profiles.Count(), 1);
  // The number attached to the file name survives as its object.
  EXPECT_EQ(read.BatchParameters.Profiles.FileNames.Objects(0), 2);
  EXPECT_EQ(read.BatchFileName, dir.file("b.pbf"));
  EXPECT_EQ(read.ProfileFileName, QString());
}

TEST(SettingsFile, BatchWithZeroEntriesReads) {
  test::cTestDir dir;
  cParameters p;
  p.SetBatchDefaults();
  // A batch with no entries still writes a count line of 0, which must read back as a valid batch.
  ASSERT_TRUE(WriteFile(p, dir.file("empty.pbf"), nullptr));
  cParameters read;
  ASSERT_TRUE(ReadFile(read, dir.file("empty.pbf"), nullptr));
  EXPECT_EQ(read.FileKind, kFileBatch);
  EXPECT_EQ(read.BatchParameters.Profiles.Count(), 0);
}

TEST(SettingsFile, SuccessfulReadAndWriteSetTheNames) {
  test::cTestDir dir;
  const QString path = dir.file("p.pel");
  cParameters p = Defaults();
  p.Modified = true;
  p.Converted = true;
  // The log file name is set so the read below can show that a successful read clears it.
  p.LogParameters.CurrentLogFile = "/tmp/log";
  ASSERT_TRUE(WriteFile(p, path, nullptr));
  EXPECT_FALSE(p.Untitled);
  EXPECT_FALSE(p.Modified);
  EXPECT_FALSE(p.Converted);
  EXPECT_EQ(p.ProfileFileName, path);
  EXPECT_EQ(p.CurrentFileName, path);
  EXPECT_EQ(p.ProgrammParameters.LastFile, path);

  cParameters read;
  read.LogParameters.CurrentLogFile = "/tmp/log";
  read.BatchFileName = "old.pbf";
  ASSERT_TRUE(ReadFile(read, path, nullptr));
  EXPECT_EQ(read.ProfileFileName, path);
  EXPECT_EQ(read.CurrentFileName, path);
  // A profile read outside a batch run drops the earlier batch name.
  EXPECT_EQ(read.BatchFileName, QString());
  EXPECT_EQ(read.ProgrammParameters.LastFile, path);
  EXPECT_EQ(read.LogParameters.CurrentLogFile, QString());
  EXPECT_FALSE(read.Untitled || read.Modified || read.Converted);

  // During a batch run the batch's names stay.
  cParameters batch;
  batch.SetBatchDefaults();
  batch.BatchFileName = batch.CurrentFileName = batch.ProgrammParameters.LastFile = "/b.pbf";
  batch.BatchRunning = true;
  // While BatchRunning is set, reading a profile updates only ProfileFileName.
  ASSERT_TRUE(ReadFile(batch, path, nullptr));
  EXPECT_EQ(batch.ProfileFileName, path);
  EXPECT_EQ(batch.BatchFileName, "/b.pbf");
  EXPECT_EQ(batch.CurrentFileName, "/b.pbf");
  EXPECT_EQ(batch.ProgrammParameters.LastFile, "/b.pbf");
}

TEST(SettingsFile, ReadFailuresReportAndMarkTheObject) {
  test::cTestDir dir;
  // A first line the reader does not recognize and a zero-byte file must both fail with
  // kInvalidFileFormat.
  Put(dir.file("unknown.pel"), Utf8Lines({"Some Other Program", "x"}, false));
  Put(dir.file("empty.pel"), QByteArray());
  struct Row { const char *name; QString path; QString failure; };
  const Row rows[] = {
      {"missing", dir.file("missing.pel"), QString()},
      {"directory", dir.path(), QString()},
      {"unknown first line", dir.file("unknown.pel"), kInvalidFileFormat},
      {"empty", dir.file("empty.pel"), kInvalidFileFormat},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    cRecordingUi ui;
    cParameters p = Defaults();
    // On failure the settings are kept, but the names and flags are reset and the object is marked
    // untitled.
    p.SrcDrive = "/kept";
    p.Modified = true;
    cError error;
    EXPECT_FALSE(ReadFile(p, row.path, &error));
    // The caller shows the failure.
    ReportFileFailure(ui, QStringLiteral("Error reading"), row.path, error);
    const QString failure = FailureText(error);
    EXPECT_EQ(p.FileKind, kFileUnknown);
    EXPECT_EQ(p.ProfileFileName, kNoFile);
    EXPECT_EQ(p.CurrentFileName, kNoFile);
    EXPECT_EQ(p.BatchFileName, QString());
    EXPECT_TRUE(p.Untitled);
    EXPECT_FALSE(p.Modified);
    EXPECT_EQ(p.SrcDrive, "/kept");
    ASSERT_EQ(ui.TimedErrors.size(), 1u);
    EXPECT_EQ(ui.TimedErrors[0].what, "Error reading");
    EXPECT_EQ(ui.TimedErrors[0].file, row.path);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(ui.TimedErrors[0].failure, failure);
    // Rows with an empty expected failure only require some non-empty failure text, whatever the
    // system reports.
    if (!row.failure.isEmpty()) {
      EXPECT_EQ(failure, row.failure);
    }
  }
}

TEST(SettingsFile, WriteFailureKeepsOldFileAndFlags) {
  test::cTestDir dir;
  const QString target = dir.file("is-a-directory.pel");
  // A directory containing an entry stands where the file should go, so the write cannot replace
  // it.
  ASSERT_TRUE(QDir().mkpath(target + "/inside"));
  cRecordingUi ui;
  cParameters p = Defaults();
  p.Modified = true;
  cError error;
  EXPECT_FALSE(WriteFile(p, target, &error));
  ReportFileFailure(ui, QStringLiteral("Error writing"), target, error);
  const QString failure = FailureText(error);
  EXPECT_TRUE(p.Untitled);
  EXPECT_TRUE(p.Modified);
  EXPECT_EQ(p.ProfileFileName, target);  // the names change before the write, as documented
  ASSERT_EQ(ui.TimedErrors.size(), 1u);
  EXPECT_EQ(ui.TimedErrors[0].what, "Error writing");
  EXPECT_EQ(ui.TimedErrors[0].caption, kApplicationCaption);
  EXPECT_EQ(ui.TimedErrors[0].file, target);
  EXPECT_EQ(ui.TimedErrors[0].failure, failure);
  // Only the directory remains, so a failed write leaves no stray file behind in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"is-a-directory.pel"});

  // An existing profile stays byte-identical when its replacement cannot be written.
  const QString path = dir.file("sub/p.pel");
  ASSERT_TRUE(QDir().mkpath(dir.file("sub")));
  ASSERT_TRUE(WriteFile(p, path, nullptr));
  const QByteArray before = Slurp(path);
  // The folder becomes read-only, while p.pel itself stays writable. The expected failure
  // therefore depends on WriteFile having to create a new entry in the folder.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.file("sub")).constData(), 0555), 0);
  p.SrcDrive = "/changed";
  const bool written = WriteFile(p, path, nullptr);
  ::chmod(QFile::encodeName(dir.file("sub")).constData(), 0755);
  // The root user bypasses permission checks, so the expectations hold only for other users.
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(QDir(dir.file("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"p.pel"});
  }
}

}  // namespace
}  // namespace pelmar
