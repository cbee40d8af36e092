// pelmar6-cli preview: the dry run. Over a tree that gives every category, the preview's JSON
// announces what the following run then does (read back from the run's log), and the preview
// itself changes no file on either side.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <functional>

#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "support/cliprocess.h"
#include "support/runnableprofile.h"
#include "support/tempdir.h"
#include "destinations/ftpservers.h"

namespace pelmar {
namespace {

using test::cCliOutcome;

// Fixture with a temporary directory holding home, config, tmp and jobs, which each run gets as
// HOME, XDG_CONFIG_HOME and TMPDIR. It writes files with chosen ages, records the src and dest
// trees to compare before and after a preview, and reads back the run's log.
class CliPreviewTest : public ::testing::Test {
 protected:
  CliPreviewTest() {
    for (const char *sub : {"home", "config", "tmp", "jobs"}) QDir().mkpath(dir.file(QString::fromLatin1(sub)));
  }

  cCliOutcome Cli(const QStringList &arguments) {
    test::cCliOptions options;
    options.environment = test::CliEnvironment({{QStringLiteral("HOME"), dir.file(QStringLiteral("home"))},
                                                {QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config"))},
                                                {QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp"))}});
    // Runs and previews get two minutes, longer than the helper's default, since they walk whole
    // trees and may reach an FTP server.
    options.timeoutMs = 120000;
    return test::RunCli(arguments, options);
  }

  // Writes `content` at a path below the test directory and makes its folders. It then sets the
  // modification time to `ageDays` days before a fixed moment, so which side is newer never
  // depends on the clock.
  void WriteFileAt(const QString &relative, const QByteArray &content, int ageDays) {
    const QString path = dir.file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // The data is flushed before the stamp is set, so writing buffered bytes afterwards cannot
    // move the stamp again.
    file.flush();
    const QDateTime when = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).addDays(-ageDays);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  }

  // Every file below src and dest with its size, stamp and content digest.
  QMap<QString, QString> Trees() {
    QMap<QString, QString> state;
    for (const char *side : {"src", "dest"}) {
      // Directories are listed too, with their size and stamp and an empty digest. A directory
      // that is made, removed or restamped therefore changes the map.
      QDirIterator it(dir.file(QString::fromLatin1(side)), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QFile file(path);
        QByteArray digest;
        if (info.isFile() && file.open(QIODevice::ReadOnly))
          digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        state.insert(path, QString::number(info.size()) + u' ' +
                               QString::number(info.lastModified().toMSecsSinceEpoch()) + u' ' + QString::fromLatin1(digest));
      }
    }
    return state;
  }

  // A synchronisation of src/ and dest/ that deletes *.tmp and shows its preview; `adjust` may
  // change it before it is written.
  QString WriteSyncProfile(const std::function<void(cParameters &)> &adjust = {}) {
    cParameters p;
    // The profile starts from the defaults with the default compare mask, and MakeRunnableProfile
    // then sets it up for the test directory.
    p.SetProfileDefaults();
    p.AddDefaultCompareMask();
    test::MakeRunnableProfile(p, dir.path());
    // With both sides allowed to change, the run may copy either way, which is why the categories
    // below include Backward.
    p.TouchSrc = true;
    p.TouchDest = true;
    p.DeleteFiles.Add(QStringLiteral("*.tmp"));
    p.ShowPreview = true;
    p.ShowSummary = 2;
    p.Event1Sound = p.Event2Sound = false;
    p.LogParameters.Abridge = 1000;
    // The run appends to run.log, which LogLines reads back after the run.
    p.LogParameters.Append = true;
    if (adjust) adjust(p);
    const QString path = dir.file(QStringLiteral("jobs/sync.pel"));
    EXPECT_TRUE(WriteFile(p, path, nullptr));
    return path;
  }

  // run.log is UTF-16: the first two bytes (the byte-order mark) are dropped, the rest is decoded
  // and split at CRLF into non-empty lines. A missing log gives no lines.
  QStringList LogLines() {
    QFile file(dir.file(QStringLiteral("run.log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  test::cTestDir dir;
};

// The log lines of one kind of entry that name `path` on their first line (the giving file of
// a copy, the file of a deletion).
int Mentions(const QStringList &log, const QString &label, const QString &path) {
  int count = 0;
  for (const QString &line : log)
    if (line.contains(label) && line.contains(path + u' ')) ++count;
  return count;
}

TEST_F(CliPreviewTest, ThePreviewAnnouncesWhatTheRunDoesAndChangesNothing) {
  // The tree yields every category. Each side holds one file that is newer than on the other side,
  // both sides hold a *.tmp for deletion, one pair has equal stamps but different sizes, and each
  // side holds one file of its own.
  WriteFileAt("src/Data/newer.txt", "new source", 1);
  WriteFileAt("dest/Data/newer.txt", "old source", 5);
  WriteFileAt("src/Data/older.txt", "old destination", 5);
  WriteFileAt("dest/Data/older.txt", "new destination", 1);
  WriteFileAt("src/Data/junk.tmp", "junk", 3);
  WriteFileAt("dest/Data/junk.tmp", "junk", 3);
  WriteFileAt("src/Data/same.txt", "equal stamps", 4);  // a size difference: skipped by default
  WriteFileAt("dest/Data/same.txt", "equal stamps, other size", 4);
  WriteFileAt("src/Data/Sub/lonely.txt", "only here", 2);
  WriteFileAt("dest/Data/Sub/orphan.txt", "only there", 2);
  const QString profile = WriteSyncProfile();
  const QMap<QString, QString> before = Trees();

  const cCliOutcome preview = Cli({QStringLiteral("preview"), profile, QStringLiteral("--json")});
  ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
  EXPECT_EQ(Trees(), before) << "the preview changed a file";
  // A preview writes no log, so run.log does not exist until the run below.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("run.log")))) << "the preview wrote a log";

  QJsonParseError error;
  const QJsonObject json = QJsonDocument::fromJson(preview.outBytes, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << preview.out.toStdString();
  EXPECT_EQ(json["version"].toInt(), 1);
  EXPECT_EQ(json["profile"].toString(), profile);
  const QJsonObject counts = json["counts"].toObject();
  // Forward covers newer.txt and lonely.txt, and Backward covers older.txt and orphan.txt. The
  // junk.tmp pair counts as one deletion, and same.txt is the one skip.
  EXPECT_EQ(counts["forward"].toInt(), 2);
  EXPECT_EQ(counts["backward"].toInt(), 2);
  EXPECT_EQ(counts["delete"].toInt(), 1);
  EXPECT_EQ(counts["skip"].toInt(), 1);
  // The bytes to transfer are the lengths of the four copied contents: 10 + 15 + 9 + 10 = 44.
  EXPECT_EQ(json["bytesToProcess"].toDouble(), double(QByteArray("new sourcenew destinationonly hereonly there").size()));
  QMap<QString, QString> categories;
  // Categories are keyed by the source file name. For orphan.txt the source path names the file
  // that does not exist yet, which the exists check below confirms.
  for (const QJsonValue &value : json["actions"].toArray()) {
    const QJsonObject a = value.toObject();
    const QJsonObject src = a["source"].toObject(), dest = a["destination"].toObject();
    categories.insert(QFileInfo(src["path"].toString()).fileName(), a["category"].toString());
    // Each side's exists flag must match the disk at the time of the preview, since nothing has
    // run yet.
    EXPECT_EQ(src["exists"].toBool(), QFile::exists(src["path"].toString())) << src["path"].toString().toStdString();
    EXPECT_EQ(dest["exists"].toBool(), QFile::exists(dest["path"].toString())) << dest["path"].toString().toStdString();
    if (src["exists"].toBool()) {
      EXPECT_EQ(src["size"].toDouble(), double(QFileInfo(src["path"].toString()).size()));
    }
  }
  QStringList seen;
  // seen only formats the map for the failure message.
  for (auto it = categories.begin(); it != categories.end(); ++it) seen << it.key() + u'=' + it.value();
  EXPECT_EQ(categories, (QMap<QString, QString>{{"newer.txt", "Forward"},
                                                {"older.txt", "Backward"},
                                                {"junk.tmp", "Delete"},
                                                {"same.txt", "Skip"},
                                                {"lonely.txt", "Forward"},
                                                {"orphan.txt", "Backward"}}))
      << seen.join(u' ').toStdString();

  // The run that follows does what was announced, pair by pair.
  const cCliOutcome run = Cli({QStringLiteral("run"), profile});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList log = LogLines();
  ASSERT_FALSE(log.isEmpty());
  for (const QJsonValue &value : json["actions"].toArray()) {
    const QJsonObject a = value.toObject();
    const QString category = a["category"].toString();
    const QJsonObject src = a["source"].toObject(), dest = a["destination"].toObject();
    const QString srcPath = src["path"].toString(), destPath = dest["path"].toString();
    // Forward copies are looked up under the source path and backward copies under the destination
    // path, since each log line names the giving file first.
    const int forward = Mentions(log, QStringLiteral("File copied forward:"), srcPath);
    const int backward = Mentions(log, QStringLiteral("File copied backward:"), destPath);
    const int deletedSrc = Mentions(log, QStringLiteral("File deleted:"), srcPath);
    const int deletedDest = Mentions(log, QStringLiteral("File deleted:"), destPath);
    EXPECT_EQ(forward, category == "Forward" ? 1 : 0) << srcPath.toStdString();
    EXPECT_EQ(backward, category == "Backward" ? 1 : 0) << destPath.toStdString();
    // A deletion removes the *.tmp on both sides, so one announced pair gives two deletion lines.
    EXPECT_EQ(deletedSrc + deletedDest, category == "Delete" ? 2 : 0) << srcPath.toStdString();
    EXPECT_EQ(Mentions(log, QStringLiteral("File skipped:"), srcPath), category == "Skip" ? 1 : 0) << srcPath.toStdString();
  }
}

// The plain form is for people at a terminal: a name's control characters (an escape sequence,
// a line break that would fake a candidate of its own) are printed as '?', so each candidate
// keeps its three lines and nothing steers the terminal. The JSON form keeps the names as they are.
TEST_F(CliPreviewTest, ControlCharactersOfNamesDoNotReachThePlainForm) {
  // One file name holds an escape sequence, a line break followed by a category word, and a
  // carriage return.
  const QString odd = QStringLiteral("a\x1b[2J\nDelete\rb.txt");
  WriteFileAt(QStringLiteral("src/Data/") + odd, "new", 1);
  const QString profile = WriteSyncProfile();

  const cCliOutcome plain = Cli({QStringLiteral("preview"), profile});
  ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  for (const QChar c : plain.out) {
    const char16_t u = c.unicode();
    // Apart from the newline, no C0 control character, DEL or C1 control character may reach
    // standard output.
    EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F))
        << "U+" << QString::number(u, 16).toStdString() << " in " << plain.out.toStdString();
  }
  // Each of the three control characters shows as '?', while the '[2J' after the escape is plain
  // text and stays.
  const QString shown = QStringLiteral("a?[2J?Delete?b.txt");
  EXPECT_TRUE(plain.out.contains(QStringLiteral("Forward\n  ") + dir.file(QStringLiteral("src/Data/")) + shown))
      << plain.out.toStdString();
  // No line may begin with Delete, so the name cannot pass for a candidate of its own.
  EXPECT_FALSE(plain.out.contains(QStringLiteral("\nDelete"))) << plain.out.toStdString();

  const cCliOutcome json = Cli({QStringLiteral("preview"), profile, QStringLiteral("--json")});
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray actions = QJsonDocument::fromJson(json.outBytes).object()["actions"].toArray();
  ASSERT_EQ(actions.size(), 1);
  // The JSON must give the name exactly as it is on disk.
  EXPECT_EQ(actions[0].toObject()["source"].toObject()["path"].toString(), dir.file(QStringLiteral("src/Data/")) + odd);
}

// With nothing to copy the dry run ends before the processing all the same: no directory is
// made or removed, no directory stamp set and no snapshot written.
TEST_F(CliPreviewTest, NothingToPreviewChangesNothingEither) {
  // Same content and same age on both sides, so nothing is to be copied.
  WriteFileAt("src/Data/same.txt", "same", 3);
  WriteFileAt("dest/Data/same.txt", "same", 3);
  // Empty directories on each side, which the options below would create on the other side or
  // delete if the processing ran.
  QDir().mkpath(dir.file(QStringLiteral("src/Empty/Inner")));
  QDir().mkpath(dir.file(QStringLiteral("dest/Hollow")));
  const QString profile = WriteSyncProfile([](cParameters &p) {
    p.OrphanModeB = 5;  // the synchronisation keeps a snapshot beside the profile
    p.CreateAllDestDirs = p.CreateAllSrcDirs = true;
    p.DeleteEmptyDestDirs = p.DeleteEmptySrcDirs = true;
    // Directory stamps would be transferred too, so an unchanged tree also shows that no stamp was
    // set.
    p.TransferDirProperties = true;
  });
  const QMap<QString, QString> before = Trees();

  const cCliOutcome preview = Cli({QStringLiteral("preview"), profile});
  ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
  EXPECT_TRUE(preview.out.contains(QStringLiteral("Nothing to preview"))) << preview.out.toStdString();
  auto text = [](const QMap<QString, QString> &tree) {
    QStringList lines;
    for (auto it = tree.begin(); it != tree.end(); ++it) lines << it.key() + u' ' + it.value();
    return lines.join(u'\n').toStdString();
  };
  // The trees are compared as text, so a difference prints as readable lines.
  EXPECT_EQ(text(Trees()), text(before)) << "the preview changed a directory";
  // The snapshot would be written at the profile path with ".lst" appended.
  EXPECT_FALSE(QFile::exists(profile + QStringLiteral(".lst"))) << "the preview wrote a snapshot";
}

TEST_F(CliPreviewTest, RefusedInputsExitThree) {
  const QString profile = WriteSyncProfile();
  // A Zip profile for the last case, whose call must fail for its extra unknown option, not for
  // its destination.
  cParameters zip;
  zip.SetProfileDefaults();
  test::MakeRunnableProfile(zip, dir.path());
  zip.DestType = kDestZip;
  const QString zipProfile = dir.file(QStringLiteral("jobs/zip.pel"));
  ASSERT_TRUE(WriteFile(zip, zipProfile, nullptr));
  // The calls cover a missing profile argument, an unknown option, a profile file that does not
  // exist, and an extra unknown option after --json.
  const QStringList cases[] = {
      {QStringLiteral("preview")},
      {QStringLiteral("preview"), profile, QStringLiteral("--frobnicate")},
      {QStringLiteral("preview"), dir.file(QStringLiteral("jobs/missing.pel"))},
      {QStringLiteral("preview"), zipProfile, QStringLiteral("--json"), QStringLiteral("--json2")},
  };
  for (const QStringList &arguments : cases) {
    const cCliOutcome outcome = Cli(arguments);
    EXPECT_EQ(outcome.exitCode, 3) << arguments.join(u' ').toStdString();
    EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
  }
  // Text for people: the counts line and one block per pair.
  WriteFileAt("src/Data/a.txt", "a", 1);
  const cCliOutcome text = Cli({QStringLiteral("preview"), profile});
  ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
  const QString out = text.out;
  // One file of one byte: 1 byte is 0.000 MB with three decimals.
  EXPECT_TRUE(out.contains(QStringLiteral("Forward 1, Skip 0, Delete 0, Backward 0; 0.000 MB Transfer"))) << out.toStdString();
  // Each block starts with the category line, followed by the indented source path with its size.
  EXPECT_TRUE(out.contains(QStringLiteral("\nForward\n  ") + dir.file(QStringLiteral("src/Data/a.txt")) + QStringLiteral(" (1 bytes, ")))
      << out.toStdString();
}

// A backup profile whose destination `adjust` sets (a Zip archive, an FTP server, generations).
QString WriteBackupProfile(const test::cTestDir &dir, const QString &name, const std::function<void(cParameters &)> &adjust) {
  cParameters p;
  p.SetProfileDefaults();
  p.AddDefaultCompareMask();
  test::MakeRunnableProfile(p, dir.path());
  p.ShowPreview = true;
  p.ShowSummary = 2;
  p.Event1Sound = p.Event2Sound = false;
  p.LogParameters.Abridge = 1000;
  p.LogParameters.Append = true;
  adjust(p);
  const QString path = dir.file(QStringLiteral("jobs/") + name);
  EXPECT_TRUE(WriteFile(p, path, nullptr));
  return path;
}

// The categories of a preview's JSON by file name.
QMap<QString, QString> CategoriesByName(const QJsonObject &json) {
  QMap<QString, QString> out;
  for (const QJsonValue &value : json["actions"].toArray()) {
    const QJsonObject a = value.toObject();
    out.insert(QFileInfo(a["source"].toObject()["path"].toString()).fileName(), a["category"].toString());
  }
  return out;
}

// Every file below `root` with its content digest (the archive's bytes, the server's files).
QMap<QString, QByteArray> Files(const QString &root) {
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // Directories cannot be read as files and get "dir" in place of a digest, so a made or removed
    // directory changes the map. Keys are relative to `root`.
    out.insert(path.mid(root.size()), file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                                                   : QByteArray("dir"));
  }
  return out;
}

// The preview of a destination that is not a plain directory, against the run that follows it:
// the archive (or the server, or the generations) are the same bytes after the preview, and the
// run copies exactly the pairs the preview announced.
class CliPreviewDestinationTest : public CliPreviewTest {
 protected:
  // Runs once so the destination holds a.txt and b.txt, then changes a.txt and adds Sub/c.txt, so
  // the next preview should announce exactly those two. The log is removed so the preview's check
  // for a new log holds.
  void FirstRunThenChange(const QString &profile) {
    WriteFileAt("src/Data/a.txt", "alpha", 5);
    WriteFileAt("src/Data/b.txt", "bravo", 5);
    const cCliOutcome first = Cli({QStringLiteral("run"), profile});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    WriteFileAt("src/Data/a.txt", "alpha two", 1);
    WriteFileAt("src/Data/Sub/c.txt", "charlie", 1);
    QFile::remove(dir.file(QStringLiteral("run.log")));
  }

  // Runs a JSON preview and checks that neither the destination root nor the src and dest trees
  // changed and that no log appeared. The parsed JSON is returned for the caller's checks.
  QJsonObject PreviewUnchanged(const QString &profile, const QString &destinationRoot) {
    const QMap<QString, QByteArray> before = Files(destinationRoot);
    const QMap<QString, QString> trees = Trees();
    const cCliOutcome preview = Cli({QStringLiteral("preview"), profile, QStringLiteral("--json")});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_EQ(Files(destinationRoot), before) << "the preview changed the destination";
    EXPECT_EQ(Trees(), trees) << "the preview changed a file";
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("run.log")))) << "the preview wrote a log";
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(preview.outBytes, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << preview.out.toStdString() << preview.err.toStdString();
    return json;
  }

  // Runs for real and checks each announced pair: a Forward pair is logged as copied forward
  // exactly once, and a pair of any other category not at all.
  void RunDoesWhatWasAnnounced(const QString &profile, const QJsonObject &json) {
    const cCliOutcome run = Cli({QStringLiteral("run"), profile});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList log = LogLines();
    ASSERT_FALSE(log.isEmpty());
    for (const QJsonValue &value : json["actions"].toArray()) {
      const QJsonObject a = value.toObject();
      const QString srcPath = a["source"].toObject()["path"].toString();
      EXPECT_EQ(Mentions(log, QStringLiteral("File copied forward:"), srcPath), a["category"].toString() == "Forward" ? 1 : 0)
          << srcPath.toStdString();
    }
  }
};

TEST_F(CliPreviewDestinationTest, ZipArchive) {
  const QString profile = WriteBackupProfile(dir, QStringLiteral("zip.pel"), [](cParameters &p) {
    p.DestType = kDestZip;
    // Both DestZipName and RunDestZipName are set to the same archive name.
    p.DestZipName = p.RunDestZipName = QStringLiteral("Backup.zip");
  });
  FirstRunThenChange(profile);
  const QString archive = dir.file(QStringLiteral("dest/Backup.zip"));
  ASSERT_TRUE(QFileInfo(archive).isFile()) << "the first run made the archive";
  const QJsonObject json = PreviewUnchanged(profile, dir.file(QStringLiteral("dest")));
  EXPECT_EQ(CategoriesByName(json), (QMap<QString, QString>{{"a.txt", "Forward"}, {"c.txt", "Forward"}}));
  // The destination paths are the places the archive's entries stand for; the drive names it.
  EXPECT_EQ(json["destination"].toObject()["archive"].toString(), archive);
  QMap<QString, bool> inArchive;
  for (const QJsonValue &value : json["actions"].toArray()) {
    const QJsonObject dest = value.toObject()["destination"].toObject();
    // Keys are relative to dest: a.txt is already in the archive from the first run, while c.txt
    // is not.
    inArchive.insert(dest["path"].toString().mid(dir.file(QStringLiteral("dest")).size()), dest["exists"].toBool());
  }
  EXPECT_EQ(inArchive, (QMap<QString, bool>{{"/Data/a.txt", true}, {"/Data/Sub/c.txt", false}}));
  const cCliOutcome text = Cli({QStringLiteral("preview"), profile});
  // The plain form names the archive on a line of its own.
  EXPECT_TRUE(text.out.contains(QStringLiteral("\nArchive: ") + archive + u'\n')) << text.out.toStdString();
  RunDoesWhatWasAnnounced(profile, json);
}

TEST_F(CliPreviewDestinationTest, FtpServer) {
  test::cPyFtpServer server;
  // Without a working FTP server the test is skipped instead of failing.
  if (!server.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << server.Error().toStdString();
  QDir().mkpath(server.Root() + QStringLiteral("/backup"));
  const cFtpConnection c = server.Connection();
  const QString profile = WriteBackupProfile(dir, QStringLiteral("ftp.pel"), [&c](cParameters &p) {
    p.DestType = kDestFtp;
    // An FTP destination has no local drive; the server's host and port take its place.
    p.DestDrive.clear();
    p.DestDirectory = QStringLiteral("/backup/");
    p.DestServer = c.Host;
    p.FtpPort = std::uint16_t(c.Port);
    p.FtpTimeOut = 10;
    p.FtpPassive = true;
    p.DestUserName = c.UserName;
    p.DestPassword = c.Password;
  });
  FirstRunThenChange(profile);
  ASSERT_EQ(test::ReadAll(server.Root() + QStringLiteral("/backup/Data/a.txt")), "alpha");
  const QJsonObject json = PreviewUnchanged(profile, server.Root());
  EXPECT_EQ(CategoriesByName(json), (QMap<QString, QString>{{"a.txt", "Forward"}, {"c.txt", "Forward"}}));
  EXPECT_EQ(json["destination"].toObject()["drive"].toString(), c.Host);
  EXPECT_TRUE(json["destination"].toObject()["freeSpace"].isNull()) << "an FTP server has no free space";
  RunDoesWhatWasAnnounced(profile, json);
  // After the run, the server holds the changed content of a.txt.
  EXPECT_EQ(test::ReadAll(server.Root() + QStringLiteral("/backup/Data/a.txt")), "alpha two");
}

TEST_F(CliPreviewDestinationTest, RotatingGenerationsAreNotRotated) {
  const QString profile = WriteBackupProfile(dir, QStringLiteral("generations.pel"), [](cParameters &p) {
    p.DestDirectory = p.RunDestDirectory = QStringLiteral("/gen/");
    // With generations, the destination is /gen/, where the Grandson, Son and Father directories
    // below stand.
    p.Variation = kVariationGenerations;
  });
  WriteFileAt("src/Data/a.txt", "alpha", 5);
  WriteFileAt("src/Data/b.txt", "bravo two", 1);
  // Three generations: the rotation makes Father the new Grandson, so the run compares with it.
  WriteFileAt("dest/gen/Grandson/Data/a.txt", "alpha", 9);
  WriteFileAt("dest/gen/Son/Data/a.txt", "alpha", 7);
  WriteFileAt("dest/gen/Father/Data/a.txt", "alpha", 5);
  // Only Father holds b.txt, and with older content, so b.txt is Forward. a.txt equals Father's
  // copy and is not announced.
  WriteFileAt("dest/gen/Father/Data/b.txt", "bravo", 5);
  const QString gen = dir.file(QStringLiteral("dest/gen"));
  const QJsonObject json = PreviewUnchanged(profile, gen);
  // The preview names the generation the run will compare with, without renaming any directory.
  EXPECT_EQ(json["generation"].toObject()["now"].toString(), gen + QStringLiteral("/Father"));
  EXPECT_EQ(CategoriesByName(json), (QMap<QString, QString>{{"b.txt", "Forward"}}));
  EXPECT_TRUE(QFileInfo::exists(gen + QStringLiteral("/Father"))) << "not rotated";
  // A rotation would have created a Grandfather directory, and there is none.
  EXPECT_FALSE(QFileInfo::exists(gen + QStringLiteral("/Grandfather")));
  RunDoesWhatWasAnnounced(profile, json);
  // The run rotated: the old Father is Grandson now and got the new b.txt.
  EXPECT_EQ(test::ReadAll(gen + QStringLiteral("/Grandson/Data/b.txt")), "bravo two");

  // Grandson and Son only: the run starts a new Grandson, so everything is announced, and the
  // preview says so.
  QDir(gen).removeRecursively();
  WriteFileAt("dest/gen/Grandson/Data/a.txt", "alpha", 5);
  WriteFileAt("dest/gen/Son/Data/a.txt", "alpha", 7);
  QFile::remove(dir.file(QStringLiteral("run.log")));
  const QJsonObject fresh = PreviewUnchanged(profile, gen);
  // With no Father the run starts a fresh generation, so "now" is null and both files are
  // announced as Forward.
  EXPECT_TRUE(fresh["generation"].toObject()["now"].isNull());
  EXPECT_EQ(CategoriesByName(fresh), (QMap<QString, QString>{{"a.txt", "Forward"}, {"b.txt", "Forward"}}));
  EXPECT_FALSE(QFileInfo::exists(gen + QStringLiteral("/Father")));
  const cCliOutcome text = Cli({QStringLiteral("preview"), profile});
  // The plain form states the coming rotation in words.
  EXPECT_TRUE(text.out.contains("Generation: the run rotates the generations and writes a new Grandson\n"))
      << text.out.toStdString();
}

}  // namespace
}  // namespace pelmar
