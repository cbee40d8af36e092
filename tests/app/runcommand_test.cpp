/*
 * Drives the pelmar6-cli run command as a child process against file trees built in a per-test
 * temporary directory, then checks exit codes, stderr text, the resulting trees and the run log.
 * The fixture creates the folder layout and points HOME, XDG_CONFIG_HOME and TMPDIR into it. It
 * writes profiles and batch files, and the tests pass their paths to Run. Each profile starts from
 * defaults and an optional per-test callback adjusts it before it is saved, so a test changes only
 * what it exercises. The last test starts the program directly with QProcess, kills it mid-run and
 * reads back the UTF-16 log it left.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <functional>

#include "engine/run/run.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/cliprocess.h"
#include "support/qtprinters.h"
#include "support/runnableprofile.h"
#include "support/smtpserver.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using cRunOutcome = test::cCliOutcome;

// pelmar6-cli run over trees in one temporary directory. The program's options folder, its
// temporary directories and the user folders all lie inside that directory too.
class CliRunTest : public ::testing::Test {
 protected:
  CliRunTest() {
    // Creates every folder that the environment, the profiles and the batch entries refer to
    // before any test writes into them; mkpath also makes parents such as src and dst.
    for (const char *sub : {"home", "config", "tmp", "src/Data", "dst/Backup", "jobs"}) QDir().mkpath(dir.file(QString::fromLatin1(sub)));
  }

  // The program's folders inside the test's directory; a run that does not end within two
  // minutes hangs, and is killed and fails the test.
  test::cCliOptions Options() const {
    test::cCliOptions options;
    // Redirecting these three variables keeps the program's settings, user-folder lookups and
    // temporary files inside the test directory, so tests do not share state through the real home
    // folder.
    options.environment = test::CliEnvironment({{QStringLiteral("HOME"), dir.file(QStringLiteral("home"))},
                                                {QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config"))},
                                                {QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp"))}});
    // 120000 ms is the two-minute limit after which a hanging run is killed.
    options.timeoutMs = 120000;
    return options;
  }

  cRunOutcome Run(const QStringList &arguments) {
    // Every argument list is prefixed with the run subcommand, so tests pass only the profile or
    // batch path and its switches.
    return test::RunCli(QStringList{QStringLiteral("run")} + arguments, Options());
  }

  void WriteTreeFile(const QString &relative, const QByteArray &content) {
    QFile file(dir.file(relative));
    // ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on without
    // the file but is marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }

  // A backup profile of src/Data into dst/Backup, without preview or summary, logging into the
  // temporary directory.
  QString WriteProfile(const QString &name, const std::function<void(cParameters &)> &setup = {}) {
    cParameters p;
    // Defaults come first, then the compare mask, then the paths that make the profile runnable
    // inside dir; the setup callback runs last so it can override any of them.
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
    test::MakeRunnableProfile(p, dir.path());
    p.TouchSrc = false;
    p.TouchDest = true;
    p.ShowPreview = false;
    p.ShowSummary = 2;
    p.Event1Sound = p.Event2Sound = false;
    // Every profile logs to the same run.log, which the usage test expects never to be created and
    // the kill test reads back.
    p.LogParameters.FileName = dir.file(QStringLiteral("run.log"));
    // An empty std::function is skipped, so the callback is optional.
    if (setup) setup(p);
    const QString path = dir.file(QStringLiteral("jobs/") + name + QStringLiteral(".pel"));
    // EXPECT rather than ASSERT lets the helper still return the path when saving fails; the
    // failure is recorded and the test carries on.
    EXPECT_TRUE(WriteFile(p, path, nullptr));
    return path;
  }

  QString WriteBatch(const QList<QPair<QString, std::int32_t>> &entries) {
    cParameters p;
    p.SetBatchDefaults();
    // Each entry appends one drive, one directory and one file name with its continue condition,
    // so the three lists stay the same length and entry i names dir + /jobs/ + name.pel; an empty
    // list yields a batch with no profiles.
    for (const auto &[name, condition] : entries) {
      p.BatchParameters.Profiles.Drives.Add(dir.path());
      p.BatchParameters.Profiles.Directories.Add(QStringLiteral("/jobs/"));
      p.BatchParameters.Profiles.FileNames.Add(name + QStringLiteral(".pel"), condition);
    }
    // Every call overwrites the same chain.pbf, so a test can write and run a second batch after
    // the first.
    const QString path = dir.file(QStringLiteral("jobs/chain.pbf"));
    EXPECT_TRUE(WriteFile(p, path, nullptr));
    return path;
  }

  test::cTestDir dir;
};

TEST_F(CliRunTest, UsageAndReadErrorsExitThreeWithOneLine) {
  const QString profile = WriteProfile(QStringLiteral("ok"));
  // Four misuses: no arguments, a profile that does not exist, two profiles, and an unknown
  // switch.
  const QStringList cases[] = {
      {},
      {dir.file(QStringLiteral("jobs/missing.pel"))},
      {profile, profile},
      {profile, QStringLiteral("--frobnicate")},
  };
  for (const QStringList &arguments : cases) {
    const cRunOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 3) << arguments.join(u' ').toStdString();
    // Exactly one newline on stderr means the error is reported on a single line.
    EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("pelmar6-cli: "))) << outcome.err.toStdString();
  }
  // The absent log shows that none of these cases got as far as starting a run.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("run.log"))));
}

TEST_F(CliRunTest, AProfileRunThatFailsItsChecksExitsTwo) {
  // With its search directories cleared the profile has nothing to process, which the run's checks
  // reject.
  const QString profile = WriteProfile(QStringLiteral("nothing"), [](cParameters &p) { p.SearchDirectories.Clear(); });
  const cRunOutcome outcome = Run({profile, QStringLiteral("/backup")});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("[Error]"))) << outcome.err.toStdString();
}

TEST_F(CliRunTest, AnUnattendedRunGivesUpOnADriveThatNeverComes) {
  const QString profile = WriteProfile(QStringLiteral("gone"), [this](cParameters &p) {
    // The source drive is a folder that is never created, so the program keeps asking whether to
    // try again.
    p.SrcDrive = dir.file(QStringLiteral("unplugged"));
  });
  const cRunOutcome outcome = Run({profile, QStringLiteral("--yes")});
  EXPECT_EQ(outcome.exitCode, kRunErrors) << outcome.err.toStdString();
  // With --yes the first three prompts are answered Yes; the fourth, reported as asked 4 times in
  // a row, is answered No, and the run ends with kRunErrors.
  EXPECT_EQ(outcome.err.count(QStringLiteral("-> Yes")), 3) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("(asked 4 times in a row)\n-> No"))) << outcome.err.toStdString();
}

TEST_F(CliRunTest, AnEmptyBatchExitsTwo) {
  const cRunOutcome outcome = Run({WriteBatch({})});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("This batch file contains no profiles."))) << outcome.err.toStdString();
}

TEST_F(CliRunTest, BatchExitCodeCountsOnlyTheEntriesThatRan) {
  // An unreadable entry does not count as a failure.
  cRunOutcome outcome = Run({WriteBatch({{QStringLiteral("missing"), 0}})});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  // The read error still appears on stderr even though it leaves the exit code at 0.
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("Error reading"))) << outcome.err.toStdString();
  // An entry that ran and failed makes the batch fail.
  WriteProfile(QStringLiteral("nothing"), [](cParameters &p) { p.SearchDirectories.Clear(); });
  // The unreadable entry comes first and the failing one second, so the exit code 2 comes from the
  // entry that ran.
  outcome = Run({WriteBatch({{QStringLiteral("missing"), 0}, {QStringLiteral("nothing"), 0}})});
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err.toStdString();
}

// The files below `root` as "relative path=content", sorted.
QStringList TreeOf(const QString &root) {
  QStringList out;
  const QDir base(root);
  // QDir::Hidden includes dot files, so hidden leftovers show up in the comparison; directories
  // are not listed, so an empty folder leaves no entry.
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    out << base.relativeFilePath(path) + QLatin1Char('=') + QString::fromUtf8(file.readAll());
  }
  // Sorting removes the iterator's order; the comparison is case sensitive, so Data/Sub/b.txt
  // sorts before Data/a.txt because S comes before a.
  out.sort();
  return out;
}

TEST_F(CliRunTest, ABackupCopiesTheTreeAndTheNextRunOnlyWhatChanged) {
  // WriteTreeFile opens the file directly and creates no folders, so the subfolder must exist
  // first.
  QDir().mkpath(dir.file(QStringLiteral("src/Data/Sub")));
  WriteTreeFile(QStringLiteral("src/Data/a.txt"), "alpha");
  WriteTreeFile(QStringLiteral("src/Data/Sub/b.txt"), "beta");
  const QString profile = WriteProfile(QStringLiteral("backup"));
  cRunOutcome outcome = Run({profile, QStringLiteral("--yes")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  // The first run copies the whole source tree into dest.
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("dest"))), QStringList({"Data/Sub/b.txt=beta", "Data/a.txt=alpha"}));

  // A changed file (its old copy hours older: one hour apart would count as summer time) and an
  // orphan in the destination.
  WriteTreeFile(QStringLiteral("src/Data/a.txt"), "ALPHA");
  {
    QFile copy(dir.file(QStringLiteral("dest/Data/a.txt")));
    ASSERT_TRUE(copy.open(QIODevice::Append));
    // The file is opened for append without writing only to get a handle for setFileTime.
    ASSERT_TRUE(copy.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
  }
  // A file with no counterpart in the source tree.
  WriteTreeFile(QStringLiteral("dest/Data/orphan.txt"), "kept");
  outcome = Run({profile, QStringLiteral("--yes")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  // The changed file is replaced, the unchanged one stays, and the orphan is kept rather than
  // deleted.
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("dest"))),
            QStringList({"Data/Sub/b.txt=beta", "Data/a.txt=ALPHA", "Data/orphan.txt=kept"}))
      << outcome.err.toStdString() << TreeOf(dir.file(QStringLiteral("dest"))).join(u' ').toStdString();
  // The source is untouched, so the second run copied only forward.
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("src"))), QStringList({"Data/Sub/b.txt=beta", "Data/a.txt=ALPHA"}));
}

TEST_F(CliRunTest, RestoreSwitchCopiesBackwardForThisRunOnly) {
  QDir().mkpath(dir.file(QStringLiteral("dest/Data")));
  // Only the destination holds the file; src/Data is empty.
  WriteTreeFile(QStringLiteral("dest/Data/lost.txt"), "from the backup");
  const QString profile = WriteProfile(QStringLiteral("restore"));
  // The /restore switch reverses the copy direction, so the file must land in the source tree.
  const cRunOutcome outcome = Run({profile, QStringLiteral("/restore"), QStringLiteral("--yes")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("src"))), QStringList({"Data/lost.txt=from the backup"}));
}

TEST_F(CliRunTest, BatchStopsWhereTheContinueConditionSays) {
  // Three backups, each of its own tree; the second fails its checks.
  for (const char *name : {"one", "two", "three"}) {
    QDir().mkpath(dir.file(QStringLiteral("trees/%1/src").arg(QLatin1String(name))));
    QDir().mkpath(dir.file(QStringLiteral("trees/%1/dest").arg(QLatin1String(name))));
    WriteTreeFile(QStringLiteral("trees/%1/src/file.txt").arg(QLatin1String(name)), name);
    // Each profile gets its own source and destination and a file whose content is its own name,
    // so the trees show which entries ran.
    WriteProfile(QString::fromLatin1(name), [&](cParameters &p) {
      p.SrcDrive = dir.file(QStringLiteral("trees/%1/src").arg(QLatin1String(name)));
      p.DestDrive = dir.file(QStringLiteral("trees/%1/dest").arg(QLatin1String(name)));
      // Only "two" loses its search directories and so fails its checks.
      if (QLatin1String(name) == QLatin1String("two")) p.SearchDirectories.Clear();
    });
  }
  // "two" continues only on success: "three" never runs.
  cRunOutcome outcome = Run({WriteBatch({{QStringLiteral("one"), 0}, {QStringLiteral("two"), 1}, {QStringLiteral("three"), 0}})});
  // Exit code 2 comes from "two", which ran and failed; "one" ran before it and copied its file.
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err.toStdString();
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("trees/one/dest"))), QStringList({"file.txt=one"}));
  // Condition 1 stops the batch after the failed entry, so this destination stays empty.
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("trees/three/dest"))), QStringList());

  // "two" continues on failure: "three" runs.
  outcome = Run({WriteBatch({{QStringLiteral("one"), 0}, {QStringLiteral("two"), 2}, {QStringLiteral("three"), 0}})});
  // With condition 2 the batch goes on past the failure, yet the exit code still reports it.
  EXPECT_EQ(outcome.exitCode, 2) << outcome.err.toStdString();
  EXPECT_EQ(TreeOf(dir.file(QStringLiteral("trees/three/dest"))), QStringList({"file.txt=three"}));
}

// The console mails the log as the desktop program does, and says in one line that it neither
// shows nor prints it.
TEST_F(CliRunTest, ARunMailsItsLogAndSkipsViewerAndPrinterWithOneLine) {
  const test::cCertificate cert =
      test::MakeCertificate(dir.path(), QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
  // A local SMTP server that demands STARTTLS with this certificate and a login with the given
  // user name and password.
  test::cSmtpServer server(dir.file(QStringLiteral("smtp")),
                           {QStringLiteral("--mode"), QStringLiteral("starttls"), QStringLiteral("--cert"), cert.Cert,
                            QStringLiteral("--key"), cert.Key, QStringLiteral("--user"), QStringLiteral("pelmar"),
                            QStringLiteral("--password"), QStringLiteral("s3cret")});
  // A port that is not positive means the server did not start, and nothing could be received.
  ASSERT_GT(server.Port, 0);
  WriteTreeFile(QStringLiteral("src/Data/a.txt"), "alpha");
  const QString profile = WriteProfile(QStringLiteral("mail"), [&](cParameters &p) {
    cLogParameters &l = p.LogParameters;
    // Viewer, mail and printer are all switched on, but only the mail takes place; the other two
    // produce the single notice checked below.
    l.Viewer1 = l.Email1 = l.Printer1 = true;
    l.SenderAddress = QStringLiteral("pelmar@example.org");
    l.Recipient1Name = QStringLiteral("Anna");
    l.Recipient1Address = QStringLiteral("anna@example.org");
    l.Subject = QStringLiteral("Console log");
    l.SmtpServer = QStringLiteral("127.0.0.1");
    // The profile is written only after the server runs, so it can carry the port the server
    // chose.
    l.SmtpPort = server.Port;
    l.SmtpTls = true;
    l.SmtpLogin = true;
    l.SmtpUserName = QStringLiteral("pelmar");
    l.SmtpPassword = QStringLiteral("s3cret");
    l.SmtpCertificateFile = cert.Cert;
  });
  const cRunOutcome outcome = Run({profile});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("Sending log to Anna <anna@example.org>"))) << outcome.err.toStdString();
  EXPECT_EQ(outcome.err.count(QStringLiteral("The log is not shown or printed here")), 1) << outcome.err.toStdString();
  // Exactly one message reached the server.
  ASSERT_EQ(server.Received().size(), 1);
  // ReadMessage decodes the received message, using dir/read, into a JSON object whose subject and
  // attachments are checked.
  const QJsonObject m = test::ReadMessage(server.Received()[0], dir.file(QStringLiteral("read")));
  EXPECT_EQ(m[QStringLiteral("subject")].toString(), "Console log");
  EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 1);
  // The copies for the mail are gone from the program's temporary directory.
  QStringList left;
  // Any file left anywhere under tmp, hidden ones included, fails the check.
  for (QDirIterator it(dir.file(QStringLiteral("tmp")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
    left << it.next();
  EXPECT_EQ(left, QStringList());
}

}  // namespace
}  // namespace pelmar

namespace pelmar {
namespace {

// Reads the log as UTF-16 code units, two bytes each, dropping any odd trailing byte; a missing or
// unreadable file gives an empty string, which the polling loop treats as no copies yet.
QString ReadUtf16Log(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

// A run killed with SIGKILL after its first copies leaves their entries in its log: the log
// is written out about once a second while the run goes on, in whole entries.
TEST_F(CliRunTest, ARunKilledAfterItsFirstCopiesLeavesTheirEntriesInTheLog) {
  WriteTreeFile(QStringLiteral("src/Data/a.txt"), "alpha");
  WriteTreeFile(QStringLiteral("src/Data/b.txt"), "beta");
  const QString profile = WriteProfile(QStringLiteral("slow"), [](cParameters &p) {
    // After the copies, the pass over the directory properties paces each directory by
    // SlowDown: the run is still going on long after its copies are logged.
    p.TransferDirProperties = true;
    p.ShowExtra = true;
    p.SlowDown = 1000;
  });
  QProcess process;
  // StartCli only launches the program; this test polls and kills it itself instead of using Run.
  test::StartCli(process, {QStringLiteral("run"), profile, QStringLiteral("--yes")}, Options());
  ASSERT_TRUE(process.waitForStarted());
  const QString logPath = dir.file(QStringLiteral("run.log"));
  QString log;
  // Polls every 100 ms up to 600 times, about a minute, until the log holds two copy entries;
  // waitForFinished serves as the sleep and returns early if the process ends.
  for (int i = 0; i < 600 && log.count(QStringLiteral("File copied forward:")) < 2; ++i) {
    process.waitForFinished(100);
    log = ReadUtf16Log(logPath);
  }
  // If the process has already ended, killing it would prove nothing about logs written during the
  // run.
  ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before it could be killed: " << log.toStdString();
  ::kill(pid_t(process.processId()), SIGKILL);
  ASSERT_TRUE(process.waitForFinished(30000));
  // CrashExit confirms the process ended by the signal and not on its own.
  EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
  log = ReadUtf16Log(logPath);
  EXPECT_TRUE(log.contains(QStringLiteral("BEGIN"))) << log.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("File copied forward:")), 2) << log.toStdString();
  // A trailing CRLF shows the last write ended on an entry boundary.
  EXPECT_TRUE(log.endsWith(QStringLiteral("\r\n"))) << "only whole entries are written";
  // No summary, because the run never reached its end.
  EXPECT_FALSE(log.contains(QStringLiteral("Summary:")));
}

}  // namespace
}  // namespace pelmar
