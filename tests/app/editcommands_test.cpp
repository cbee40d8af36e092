// The console editor end to end, through the real pelmar6-cli.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include "support/cliprocess.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using cOutcome = test::cCliOutcome;

// Shorthand for test::RunCli with its default options.
cOutcome Cli(const QStringList &arguments) { return test::RunCli(arguments); }

// Runs a command that must succeed silently on stderr.
void Ok(const QStringList &arguments) {
  const cOutcome outcome = Cli(arguments);
  // An ASSERT inside a helper only ends the helper; the calling test goes on unless it checks for
  // a fatal failure itself.
  ASSERT_EQ(outcome.exitCode, 0) << arguments.join(' ').toStdString() << ": " << outcome.err.toStdString();
  ASSERT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
}

// Runs "dump" and parses its standard output as one JSON object. Secrets show as asterisks unless
// `reveal` adds --reveal. The checks are EXPECTs, so a failed dump returns an empty object, and
// the caller's own checks then fail instead of stopping.
QJsonObject Dump(const QString &file, bool reveal = false) {
  QStringList arguments{"dump", file};
  if (reveal) arguments << "--reveal";
  const cOutcome outcome = Cli(arguments);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << outcome.out.toStdString();
  EXPECT_TRUE(document.isObject());
  return document.object();
}

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// compares equal to an empty one.
QByteArray Slurp(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the string values of a JSON array. A value that is not an array gives an empty list.
QStringList Strings(const QJsonValue &value) {
  QStringList out;
  for (const QJsonValue &v : value.toArray()) out << v.toString();
  return out;
}

// Lists the names of every entry of `dir`, hidden ones included. A file left behind by a failed
// write changes this list.
QStringList Entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(EditCommands, NewProfileHasTheDefaultsOfTheNewCommand) {
  test::cTestDir dir;
  const QString file = dir.file("job.pel");
  Ok({"new", file});
  const QByteArray bytes = Slurp(file);
  // The profile is written as UTF-16 little-endian. It opens with that encoding's byte-order mark,
  // followed by its first character as two bytes.
  EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFEP\0", 4)));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  // The permission bits must be exactly 0600: read and write for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const QJsonObject dump = Dump(file);
  // FileKind 1 marks a profile; the --batch test below expects 2 for a batch file.
  EXPECT_EQ(dump["FileKind"].toInt(), 1);
  EXPECT_FALSE(dump["Converted"].toBool(true));
  EXPECT_EQ(Strings(dump["CompareFiles"]), QStringList{"*.*"});
  EXPECT_EQ(dump["SrcDrive"].toString(), "/");
  EXPECT_EQ(dump["OrphanModeB"].toInt(), 4);
  EXPECT_TRUE(dump["TouchSrc"].isBool());
  EXPECT_EQ(dump["FontName"].toString(), "Microsoft Sans Serif");
  EXPECT_EQ(dump["FileName"].toString(), "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Pelmar Log.txt");
  EXPECT_EQ(dump["DirAesHash"].toString(), "0000 0000 0000 0000");
  EXPECT_TRUE(dump["Schedule"].isArray());
  EXPECT_EQ(dump["DestUserName"].toString(), "anonymous");
  // Each secret is masked in the plain dump; only the --reveal dump shows the stored default of
  // DestPassword.
  for (const char *secret : {"ZipPassword", "SrcPassword", "DestPassword", "DirAesKey", "SmtpPassword"})
    EXPECT_EQ(dump[secret].toString(), "********") << secret;
  EXPECT_EQ(Dump(file, true)["DestPassword"].toString(), "pelso");
  // Profiles is a key of batch files only, just as SrcDrive is a key of profiles only.
  EXPECT_FALSE(dump.contains("Profiles"));
}

TEST(EditCommands, NewBatchFile) {
  test::cTestDir dir;
  const QString file = dir.file("chain.pbf");
  Ok({"new", file, "--batch"});
  const QJsonObject dump = Dump(file);
  EXPECT_EQ(dump["FileKind"].toInt(), 2);
  EXPECT_EQ(dump["Profiles"].toArray().size(), 0);
  EXPECT_TRUE(dump["ShowPreview"].toBool());
  EXPECT_TRUE(dump["Problem3Sound"].toBool());
  EXPECT_FALSE(dump.contains("SrcDrive"));
}

TEST(EditCommands, SetChangesScalarsOfEveryType) {
  test::cTestDir dir;
  const QString file = dir.file("job.pel");
  Ok({"new", file});
  struct Row { const char *assignment; const char *name; QJsonValue expected; };
  // Each row holds an assignment, the key to read back and the value the dump must show. A
  // backslash path comes back with forward slashes, and a drive name with a non-ASCII letter
  // survives. Only the first '=' splits name from value, so 'Subject=a=b' stores 'a=b'.
  const Row rows[] = {
      {"Verify=true", "Verify", true},
      {"TouchSrc=0", "TouchSrc", false},
      {"OrphanModeB=5", "OrphanModeB", 5},
      {"FtpPort=2121", "FtpPort", 2121},
      {"Block2Color=-1", "Block2Color", -1},
      {"SrcDrive=/media/J\u00fcrgen", "SrcDrive", QStringLiteral("/media/J\u00fcrgen")},
      {"DestDirectory=\\Backup\\Daily\\", "DestDirectory", "/Backup/Daily/"},
      {"FontName=DejaVu Sans", "FontName", "DejaVu Sans"},
      {"FileName=/var/log/pelmar.txt", "FileName", "/var/log/pelmar.txt"},
      {"Subject=a=b", "Subject", "a=b"},
      {"DirAesHash=FEDC BA98 7654 3210", "DirAesHash", "FEDC BA98 7654 3210"},
  };
  // All the rows go to one "set" call, so a single call must apply several keys.
  QStringList arguments{"set", file};
  for (const Row &row : rows) arguments << QString::fromUtf8(row.assignment);
  Ok(arguments);
  const QJsonObject dump = Dump(file);
  for (const Row &row : rows) EXPECT_EQ(dump[row.name], row.expected) << row.name;

  // A password with characters outside Latin-1 must come back unchanged through --reveal.
  Ok({"set", file, QStringLiteral("ZipPassword=g\u0113h\u4e2dim")});
  EXPECT_EQ(Dump(file)["ZipPassword"].toString(), "********");
  EXPECT_EQ(Dump(file, true)["ZipPassword"].toString(), QStringLiteral("g\u0113h\u4e2dim"));
  const QByteArray bytes = Slurp(file);
  // Read as UTF-16, the file must not hold the password's first characters as plain text.
  EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
                   .contains(QStringLiteral("g\u0113h")));
}

TEST(EditCommands, AddAndRemoveListEntries) {
  test::cTestDir dir;
  const QString file = dir.file("job.pel");
  Ok({"new", file});
  // A backslash path is stored with forward slashes, as the dump of SearchDirectories below shows.
  Ok({"add", file, "SearchDirectories", "\\Data\\Projects\\*"});
  Ok({"add", file, "SearchDirectories", "/Mail/"});
  Ok({"add", file, "ExcludeFiles", "*.TMP"});
  Ok({"add", file, "ExcludeFiles", "*.tmp"});  // a duplicate ignoring case: kept once
  Ok({"add", file, "BeforeCommands", "*5"});
  Ok({"add", file, "BeforeCommands", "mount /media/usb"});
  Ok({"add", file, "Schedule", "2147484248"});  // inactive, 10:00
  Ok({"add", file, "Schedule", "1073742424"});
  QJsonObject dump = Dump(file);
  EXPECT_EQ(Strings(dump["SearchDirectories"]), (QStringList{"/Data/Projects/*", "/Mail/"}));
  EXPECT_EQ(Strings(dump["ExcludeFiles"]), QStringList{"*.TMP"});
  EXPECT_EQ(Strings(dump["BeforeCommands"]), (QStringList{"*5", "mount /media/usb"}));
  // 2147484248 does not fit a signed 32-bit integer, so it is dumped as 2147484248 − 4294967296 =
  // −2147483048. 1073742424 fits and comes back unchanged.
  EXPECT_EQ(dump["Schedule"].toArray(), (QJsonArray{-2147483048, 1073742424}));

  // Removing ignores case: '*.tmp' removes the stored '*.TMP', leaving ExcludeFiles empty.
  Ok({"remove", file, "ExcludeFiles", "*.tmp"});
  Ok({"remove", file, "BeforeCommands", "*5"});
  // A schedule entry is removed by the same unsigned number that added it, even though the dump
  // shows it as a negative value.
  Ok({"remove", file, "Schedule", "2147484248"});
  // Even the default CompareFiles mask can be removed, which leaves the list empty.
  Ok({"remove", file, "CompareFiles", "*.*"});
  dump = Dump(file);
  EXPECT_TRUE(Strings(dump["ExcludeFiles"]).isEmpty());
  EXPECT_EQ(Strings(dump["BeforeCommands"]), QStringList{"mount /media/usb"});
  EXPECT_EQ(dump["Schedule"].toArray(), QJsonArray{1073742424});
  EXPECT_TRUE(Strings(dump["CompareFiles"]).isEmpty());
}

TEST(EditCommands, BatchProfilesAndSettings) {
  test::cTestDir dir;
  const QString file = dir.file("chain.pbf");
  Ok({"new", file, "--batch"});
  const QString daily = dir.file("jobs/Daily.txt");
  // The entry is given as Daily.txt, but the check below expects it stored as Daily.pel. The
  // trailing "1" becomes the entry's ContinueCondition.
  Ok({"add", file, "Profiles", daily, "1"});
  // A path holding variables is kept whole in FileName, with no drive or directory split off.
  Ok({"add", file, "Profiles", "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Weekly.pel"});
  Ok({"set", file, "OverrideChecks=true", "AutoShutdown=2", "ShowSummary=1"});
  Ok({"add", file, "Schedule", "600"});
  QJsonObject dump = Dump(file);
  EXPECT_TRUE(dump["OverrideChecks"].toBool());
  EXPECT_EQ(dump["AutoShutdown"].toInt(), 2);
  EXPECT_EQ(dump["Schedule"].toArray(), QJsonArray{600});
  const QJsonArray profiles = dump["Profiles"].toArray();
  ASSERT_EQ(profiles.size(), 2);
  const QJsonObject first = profiles[0].toObject();
  QString drive = first["Drive"].toString();
  // Drive may end with '/'. Chopping that separator lets Drive, Directory and FileName join into
  // the plain path.
  if (drive.endsWith('/')) drive.chop(1);
  EXPECT_EQ(drive + first["Directory"].toString() + first["FileName"].toString(), dir.file("jobs/Daily.pel"));
  EXPECT_TRUE(first["Directory"].toString().endsWith('/'));
  EXPECT_EQ(first["ContinueCondition"].toInt(), 1);
  EXPECT_EQ(profiles[1].toObject()["FileName"].toString(), "%MYDOCS_DRIVE%%MYDOCS_DIRECTORY%Weekly.pel");

  // Removing by the path as given (Daily.txt) finds the entry stored as Daily.pel. The entry left,
  // Weekly, was added without a condition and shows 0.
  Ok({"remove", file, "Profiles", daily});
  dump = Dump(file);
  ASSERT_EQ(dump["Profiles"].toArray().size(), 1);
  EXPECT_EQ(dump["Profiles"].toArray()[0].toObject()["ContinueCondition"].toInt(), 0);
}

// Every bad call exits 3 with one line on stderr naming the problem, and leaves the file (and
// its directory) exactly as it was.
TEST(EditCommands, BadCallsExitThreeAndLeaveTheFile) {
  test::cTestDir dir;
  const QString file = dir.file("job.pel");
  const QString batch = dir.file("chain.pbf");
  const QString garbage = dir.file("garbage.pel");
  Ok({"new", file});
  Ok({"new", batch, "--batch"});
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Not a profile\r\n");
  }
  struct Row { QStringList arguments; const char *mentions; };
  // Each row is a call that must fail, paired with a word its error line must contain. The rows
  // cover unknown keys, values of the wrong type or out of range, list keys given to "set", keys
  // the file kind lacks, entries or files that do not exist, a directory, a file of another
  // format, and "new" on an existing file.
  const Row rows[] = {
      {{"set", file, "Nonsense=1"}, "Nonsense"},
      {{"set", file, "Verify=maybe"}, "Verify"},
      {{"set", file, "OrphanModeB=256"}, "OrphanModeB"},
      {{"set", file, "FtpPort=70000"}, "FtpPort"},
      {{"set", file, "Retry=three"}, "Retry"},
      {{"set", file, "DirAesHash=FEDCBA9876543210"}, "DirAesHash"},
      {{"set", file, "CompareFiles=*.txt"}, "CompareFiles"},
      {{"set", file, "AppName=two\nlines"}, "AppName"},
      {{"set", file, "Verify=true", "Percentage=often"}, "Percentage"},  // nothing applied
      {{"set", file, "FileKind=2"}, "FileKind"},
      {{"set", file, "NoEquals"}, "NoEquals"},
      {{"set", batch, "SrcDrive=/"}, "SrcDrive"},
      {{"add", file, "Verify", "x"}, "Verify"},
      {{"add", file, "Nonsense", "x"}, "Nonsense"},
      {{"add", file, "Schedule", "soon"}, "Schedule"},
      {{"add", batch, "Profiles", "/x/a.pel", "7"}, "condition"},
      {{"remove", file, "SearchDirectories", "/never/"}, "/never/"},
      {{"remove", batch, "Profiles", "/x/none.pel"}, "none.pel"},
      {{"set", dir.file("missing.pel"), "Verify=true"}, "missing.pel"},
      {{"dump", dir.file("missing.pel")}, "missing.pel"},
      {{"add", dir.path(), "CompareFiles", "*"}, "cannot read"},
      {{"set", garbage, "Verify=true"}, "Invalid file format."},
      {{"new", file}, "exists"},
  };
  // The bytes and the directory listing are taken once, before all rows. A row that writes
  // anything therefore fails its own checks and those of every later row.
  const QByteArray profileBefore = Slurp(file), batchBefore = Slurp(batch), garbageBefore = Slurp(garbage);
  const QStringList entriesBefore = Entries(dir.path());
  for (const Row &row : rows) {
    // SCOPED_TRACE adds the failing call's arguments to each failure message raised inside this
    // loop.
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    const cOutcome outcome = Cli(row.arguments);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_EQ(outcome.err.count('\n'), 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(row.mentions))) << outcome.err.toStdString();
    EXPECT_EQ(Slurp(file), profileBefore);
    EXPECT_EQ(Slurp(batch), batchBefore);
    EXPECT_EQ(Slurp(garbage), garbageBefore);
    EXPECT_EQ(Entries(dir.path()), entriesBefore);
  }
}

// A file that cannot be replaced (its directory is read-only) stays as it was.
TEST(EditCommands, UnwritableFileExitsThreeAndStaysTheSame) {
  // The permission check does not stop root, so the write would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  test::cTestDir dir;
  const QString file = dir.file("job.pel");
  Ok({"new", file});
  const QByteArray before = Slurp(file);
  // Mode 0555 forbids creating, removing or renaming entries in the directory, so the file cannot
  // be replaced.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
  // The mode is set back right after this call, before any check that could return, so cTestDir
  // can still delete the directory.
  const cOutcome outcome = Cli({"set", file, "Verify=true"});
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_TRUE(outcome.err.contains("cannot write")) << outcome.err.toStdString();
  EXPECT_EQ(Slurp(file), before);
  // Only job.pel is left: the failed write leaves no other file behind.
  EXPECT_EQ(Entries(dir.path()), QStringList{"job.pel"});
}

}  // namespace
}  // namespace pelmar
