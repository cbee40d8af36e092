/*
 * Tests where the options folder is chosen, how nested folders are made, how an options file is
 * brought to UTF-16 LE with a byte order mark, and how an older options file is migrated into a
 * new folder. The fixture builds a temporary home holding its own config home, a user-dirs.dirs
 * that names "Papers" as the documents folder, and a program directory beside it. It also feeds
 * HOME and XDG_CONFIG_HOME through a cFixedEnvironment that each function under test receives.
 * Every test judges the functions only by the files and modes they leave on disk.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "platform/environment.h"
#include "settings/optionsfolder.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails any comparison
// with non-empty expected bytes instead of stopping the test.
QByteArray ReadAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits of a file, or -1 when it cannot be examined.
int Mode(const QString &path) {
  struct stat st;
  // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
  // sticky bits, so a regular file with st_mode 0100600 compares equal to 0600.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void WriteAll(const QString &path, const QByteArray &bytes) {
  // Parent folders are made first, so rows can write straight into nested paths such as Config() +
  // "/Pelmar5/Pelmar50.ini".
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A fatal assertion inside this void helper returns only from the helper, so the calling test
  // goes on running after a failed open.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

QByteArray Utf16LeWithBom(const QString &text) {
  QByteArray bytes("\xFF\xFE", 2);
  // Each QChar is two bytes, so "ab" yields the two mark bytes plus four bytes of text, six in
  // all.
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  return bytes;
}

// A home folder with its own config home and a documents folder named in user-dirs.dirs, and
// a program directory beside it.
class OptionsFolderTest : public ::testing::Test {
 protected:
  // HOME and XDG_CONFIG_HOME are set before user-dirs.dirs is written, so every test sees the same
  // layout before it runs.
  void SetUp() override {
    QDir().mkpath(Home());
    QDir().mkpath(Bin());
    env.Set(QStringLiteral("HOME"), Home());
    env.Set(QStringLiteral("XDG_CONFIG_HOME"), Config());
    // The documents entry is written relative to $HOME, so with HOME set to Home() it names
    // Home()/Papers, the path that Documents() returns.
    WriteAll(Config() + QStringLiteral("/user-dirs.dirs"),
             "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  }
  QString Home() const { return dir.file(QStringLiteral("home")); }
  QString Config() const { return dir.file(QStringLiteral("home/cfg")); }
  QString Documents() const { return dir.file(QStringLiteral("home/Papers")); }
  QString Bin() const { return dir.file(QStringLiteral("opt/bin")); }
  // The default name is the ordinary program; rows pass "pelmar6portable" to select the portable
  // behaviour.
  QString Program(const QString &name = QStringLiteral("pelmar6")) const { return Bin() + u'/' + name; }

  test::cTestDir dir;
  // Passed to the functions under test in place of the process environment, so the tests never
  // depend on the real HOME.
  cFixedEnvironment env;
};

TEST_F(OptionsFolderTest, FolderFollowsSwitchesAndPortableProgram) {
  struct Row { const char *name; QStringList arguments; QString program; QString folder; };
  const QString user = Config() + QStringLiteral("/Vellomark/");
  const QString documents = Documents() + QStringLiteral("/Vellomark/");
  const QString bin = Bin() + u'/';
  // Every expected folder ends in '/'. /ini3 wins over /ini2 whatever their order, and /ini3 also
  // wins over the portable name. /ini1 does not move a portable program away from its own
  // directory. Switch letters match in any case, but the portable program name is case-sensitive,
  // and a leading '-' is not read as a switch.
  const Row rows[] = {
      {"none", {}, Program(), user},
      {"ini1", {QStringLiteral("/ini1")}, Program(), user},
      {"ini2", {QStringLiteral("/ini2")}, Program(), bin},
      {"INI2 upper case", {QStringLiteral("/INI2")}, Program(), bin},
      {"ini3", {QStringLiteral("/ini3")}, Program(), documents},
      {"ini3 wins over ini2", {QStringLiteral("/ini2"), QStringLiteral("/ini3")}, Program(), documents},
      {"portable", {}, Program(QStringLiteral("pelmar6portable")), bin},
      {"portable with ini1", {QStringLiteral("/ini1")}, Program(QStringLiteral("pelmar6portable")), bin},
      {"portable with ini3", {QStringLiteral("/ini3")}, Program(QStringLiteral("pelmar6portable")), documents},
      {"portable name is case-sensitive", {}, Program(QStringLiteral("Pelmar6Portable")), user},
      {"ini1 with hyphen is no switch", {QStringLiteral("-ini2")}, Program(), user},
  };
  // The row name is streamed into the failure message so a failing case can be identified within
  // the loop.
  for (const Row &row : rows)
    EXPECT_EQ(ChooseOptionsFolder(row.arguments, row.program, env), row.folder) << row.name;
}

TEST_F(OptionsFolderTest, ConfigHomeDefaultsToDotConfigAndDocumentsToHomeDocuments) {
  // The relative XDG_CONFIG_HOME is ignored in favour of HOME/.config. With no user-dirs.dirs
  // there, /ini3 falls back to HOME/Documents.
  cFixedEnvironment bare({{QStringLiteral("HOME"), Home()}, {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("rel/cfg")}});
  EXPECT_EQ(ChooseOptionsFolder({}, Program(), bare), Home() + QStringLiteral("/.config/Vellomark/"));
  EXPECT_EQ(ChooseOptionsFolder({QStringLiteral("/ini3")}, Program(), bare),
            Home() + QStringLiteral("/Documents/Vellomark/"));
  // without HOME there is no folder at all (never one relative to the working directory)
  EXPECT_EQ(ChooseOptionsFolder({}, Program(), cFixedEnvironment()), QString());
}

TEST_F(OptionsFolderTest, ForceDirectoriesCreatesEveryLevelAndStopsAtAFile) {
  // The trailing slash marks the last component as a folder to be created too.
  const QString deep = dir.file(QStringLiteral("a/b/c/"));
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(ForceDirectories(deep));  // existing levels are fine
  WriteAll(dir.file(QStringLiteral("file")), "x");
  // A regular file in the middle of the path makes the call fail, and nothing is created below it.
  EXPECT_FALSE(ForceDirectories(dir.file(QStringLiteral("file/sub"))));
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("file/sub"))));
  // A relative path is refused rather than resolved against the working directory.
  EXPECT_FALSE(ForceDirectories(QStringLiteral("relative/path")));
}

TEST_F(OptionsFolderTest, MissingOptionsFileIsCreatedEmptyUtf16WithBomAndPrivate) {
  const QString file = dir.file(QStringLiteral("Pelmar6.ini"));
  ASSERT_TRUE(EnsureUtf16OptionsFile(file));
  // An empty options file consists of the two-byte mark alone.
  EXPECT_EQ(ReadAll(file), QByteArray("\xFF\xFE", 2));
  EXPECT_EQ(Mode(file), 0600);
  // the folder may not exist (portable with a switch to a missing folder): nothing is created
  EXPECT_FALSE(EnsureUtf16OptionsFile(dir.file(QStringLiteral("missing/Pelmar6.ini"))));
}

TEST_F(OptionsFolderTest, OlderEncodingsAreRewrittenAsUtf16LeKeepingTheText) {
  const QString text = QStringLiteral("[Program Options]\r\nLastFile=/home/anna/Café €.pel\r\n");
  struct Row { const char *name; QByteArray bytes; };
  QByteArray utf16be("\xFE\xFF", 2);
  // The UTF-16 BE form is built by hand after its FE FF mark, writing the high byte and then the
  // low byte of each code unit.
  for (QChar c : text) utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  // Every row must come out as the CR LF text above, so LF-only line ends and a lone CR are turned
  // into CR LF, and an open last line gains a closing CR LF.
  const Row rows[] = {
      {"UTF-8 without mark", text.toUtf8()},
      {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"Windows-1252", QByteArray("[Program Options]\r\nLastFile=/home/anna/Caf\xE9 \x80.pel\r\n")},
      {"UTF-16 BE", utf16be},
      {"LF line ends", QByteArray("[Program Options]\nLastFile=/home/anna/Caf\xC3\xA9 \xE2\x82\xAC.pel\n")},
      {"CR line ends, last line open", QByteArray("[Program Options]\rLastFile=/home/anna/Caf\xC3\xA9 \xE2\x82\xAC.pel")},
  };
  for (const Row &row : rows) {
    const QString file = dir.file(QStringLiteral("Pelmar6.ini"));
    WriteAll(file, row.bytes);
    ASSERT_TRUE(EnsureUtf16OptionsFile(file)) << row.name;
    EXPECT_EQ(ReadAll(file), Utf16LeWithBom(text)) << row.name;
    EXPECT_EQ(Mode(file), 0600) << row.name;
    // The shared path is removed after each row so the next row starts from its own bytes only.
    QFile::remove(file);
  }
}

TEST_F(OptionsFolderTest, Utf16LeFileIsLeftByteForByte) {
  const QString file = dir.file(QStringLiteral("Pelmar6.ini"));
  // The bare LF and the missing final line end show that a file already in UTF-16 LE with a mark
  // is never normalised.
  const QByteArray bytes = Utf16LeWithBom(QStringLiteral("[Use]\nRuns=3"));  // even without CR LF
  WriteAll(file, bytes);
  ASSERT_TRUE(EnsureUtf16OptionsFile(file));
  EXPECT_EQ(ReadAll(file), bytes);
}

// The candidate order depends on the target folder, and the first existing candidate is copied.
// The folder of the target itself is skipped, and an existing target is left untouched.
TEST_F(OptionsFolderTest, MigrationTakesTheFirstCandidateAndNeverOverwrites) {
  const QString userFile = Config() + QStringLiteral("/Vellomark/Pelmar6.ini");
  const QString programFile = Bin() + QStringLiteral("/Pelmar6.ini");
  const QString docsVendorFile = Documents() + QStringLiteral("/Vellomark/Pelmar6.ini");
  const QString docsFile = Documents() + QStringLiteral("/Pelmar6.ini");
  WriteAll(programFile, "program");
  WriteAll(docsVendorFile, "documents");
  WriteAll(docsFile, "mydocs");

  // default folder: the program directory comes before the documents folders
  ASSERT_TRUE(ForceDirectories(Config() + QStringLiteral("/Vellomark/")));
  MigrateOptionsFile(userFile, {}, Program(), env);
  EXPECT_EQ(ReadAll(userFile), "program");
  // The copied file gets mode 0600 like a newly created one.
  EXPECT_EQ(Mode(userFile), 0600);

  // "/ini3": the user's folder comes first; the documents folder itself is not a candidate
  ForceDirectories(Documents() + QStringLiteral("/Vellomark/"));
  QFile::remove(docsVendorFile);
  MigrateOptionsFile(docsVendorFile, {QStringLiteral("/ini3")}, Program(), env);
  // The user's file received "program" in the first step, so it now wins over the program
  // directory.
  EXPECT_EQ(ReadAll(docsVendorFile), "program");  // copied from the user's folder above

  // "/ini2": the program directory is the target; an existing target is never overwritten
  MigrateOptionsFile(programFile, {QStringLiteral("/ini2")}, Program(), env);
  // The target already exists and keeps its bytes, even though it is its own candidate.
  EXPECT_EQ(ReadAll(programFile), "program");

  // with no other candidate, the documents folder itself is taken
  const QString lonely = dir.file(QStringLiteral("lonely/Vellomark/Pelmar6.ini"));
  ForceDirectories(dir.file(QStringLiteral("lonely/Vellomark/")));
  QFile::remove(userFile);
  QFile::remove(programFile);
  QFile::remove(docsVendorFile);
  // With the user, program and documents vendor files removed, only Documents()/Pelmar6.ini is
  // left, and it is copied to a target outside every standard folder.
  MigrateOptionsFile(lonely, {}, Program(), env);
  EXPECT_EQ(ReadAll(lonely), "mydocs");
}

TEST_F(OptionsFolderTest, MigrationFallsBackToTheNewestFileInSiblingPelmFolders) {
  const QString target = Config() + QStringLiteral("/Vellomark/Pelmar6.ini");
  ForceDirectories(Config() + QStringLiteral("/Vellomark/"));
  const QString older = Config() + QStringLiteral("/Pelmar5/Pelmar50.ini");
  const QString newer = Config() + QStringLiteral("/pelmarOld/Pelmar6.ini");
  const QString unrelated = Config() + QStringLiteral("/Other/Pelmar6.ini");
  WriteAll(older, "five");
  WriteAll(newer, "six");
  WriteAll(unrelated, "other");
  const QDateTime base = QDateTime::currentDateTime();
  // The file is opened for writing because setFileTime works only on an open file. A failed
  // assertion leaves the lambda only.
  auto setTime = [](const QString &path, const QDateTime &time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  };
  setTime(older, base.addDays(-10));
  setTime(newer, base.addDays(-5));
  // The folder named "Other" is newest yet never used; only the two folders named like the program
  // take part, whatever the name of the ini file inside.
  setTime(unrelated, base.addDays(-1));
  MigrateOptionsFile(target, {}, Program(), env);
  // Five days old beats ten days old.
  EXPECT_EQ(ReadAll(target), "six");

  // The target is removed because migration never overwrites; moving the older file to two days
  // old then makes it the newest candidate.
  QFile::remove(target);
  setTime(older, base.addDays(-2));
  MigrateOptionsFile(target, {}, Program(), env);
  EXPECT_EQ(ReadAll(target), "five");
}

}  // namespace
}  // namespace pelmar
