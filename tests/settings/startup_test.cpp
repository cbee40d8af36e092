/*
 * Tests that cStartup reads command-line switches, chooses and creates the options file, manages
 * per-user temp folders, and cleans up in Finish. Each test redirects HOME and TMPDIR into a
 * private test directory through cFixedEnvironment. It then runs Start, inspects the result, and
 * calls Finish. Only the program file name given to cStartup differs between portable and
 * installed runs, and it decides which folder and migration rules apply.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "settings/startup.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

QByteArray ReadAll(const QString &path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, so the comparison fails instead of throwing.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Mode(const QString &path) {
  struct stat st;
  // Masks to permission and special bits. It returns -1 when stat fails.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // HOME and TMPDIR point into the test directory, so startup writes nothing outside it.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("home"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("bin"))));
    env.Set(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.Set(QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp")));
  }
  QString UserFolder() const { return dir.file(QStringLiteral("home/.config/Vellomark/")); }
  QString DocumentsFolder() const { return dir.file(QStringLiteral("home/Documents/Vellomark/")); }

  test::cTestDir dir;
  cFixedEnvironment env;
};

TEST_F(StartupTest, FirstStartCreatesOptionsFileAndTempDirsAndExitCleansThem) {
  cStartup startup({QStringLiteral("/MUTE"), QStringLiteral("/notip")}, dir.file(QStringLiteral("bin/pelmar6")), env);
  startup.Start();
  EXPECT_TRUE(startup.MuteMode());
  EXPECT_FALSE(startup.Portable());
  EXPECT_TRUE(startup.IsSwitchGiven(u"/notip"));
  EXPECT_EQ(startup.OptionsFolder(), UserFolder());
  EXPECT_EQ(startup.OptionsFile(), UserFolder() + QStringLiteral("Pelmar6.ini"));
  // A new options file holds only the UTF-16 little-endian byte order mark, and only its owner may
  // read or write it.
  EXPECT_EQ(ReadAll(startup.OptionsFile()), QByteArray("\xFF\xFE", 2));
  EXPECT_EQ(Mode(startup.OptionsFile()), 0600);

  // The temp root sits under TMPDIR and is named with the effective user id.
  const QString root = dir.file(QStringLiteral("tmp/PelmarTemp-")) + QString::number(::geteuid()) + u'/';
  EXPECT_EQ(startup.TempDirs().TempRoot(), root);
  const auto instance = startup.TempDirs().GetInstanceTempDir(false);
  ASSERT_TRUE(instance.ok());
  EXPECT_TRUE(instance->startsWith(root));

  // Finish removes the instance folder and the temp root but keeps the options file.
  startup.Finish(QDateTime::currentDateTime());
  EXPECT_FALSE(QFileInfo::exists(*instance));
  EXPECT_FALSE(QFileInfo::exists(root));
  EXPECT_TRUE(QFileInfo::exists(startup.OptionsFile()));  // options outlive the run
}

TEST_F(StartupTest, PortableWithIni3CreatesNoFolderAndMigratesNothing) {
  // an options file of an earlier start in the user's folder would be a migration candidate
  ASSERT_TRUE(QDir().mkpath(UserFolder()));
  // Older content in 8-bit text with LF line ends, which the installed run below should convert.
  QFile older(UserFolder() + QStringLiteral("Pelmar6.ini"));
  ASSERT_TRUE(older.open(QIODevice::WriteOnly));
  older.write("[Use]\nRuns=4\n");
  older.close();

  cStartup startup({QStringLiteral("/ini3")}, dir.file(QStringLiteral("bin/pelmar6portable")), env);
  startup.Start();
  EXPECT_TRUE(startup.Portable());
  EXPECT_FALSE(startup.MuteMode());
  EXPECT_EQ(startup.OptionsFile(), DocumentsFolder() + QStringLiteral("Pelmar6.ini"));
  // A portable run with /ini3 names the Documents path but must not create it.
  EXPECT_FALSE(QFileInfo::exists(DocumentsFolder()));
  startup.Finish(QDateTime::currentDateTime());

  // the same switch without the portable program creates the folder and migrates
  cStartup installed({QStringLiteral("/ini3")}, dir.file(QStringLiteral("bin/pelmar6")), env);
  installed.Start();
  QString expected = QStringLiteral("[Use]\r\nRuns=4\r\n");
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(expected.utf16()), expected.size() * 2);
  // Migration rewrites the file as UTF-16LE with a byte order mark and CRLF line ends.
  EXPECT_EQ(ReadAll(installed.OptionsFile()), bytes);
  installed.Finish(QDateTime::currentDateTime());
}

TEST_F(StartupTest, RefusedTempRootLeavesNoInstanceDirectoryToWriteInto) {
  const QString outside = dir.file(QStringLiteral("outside"));
  ASSERT_TRUE(QDir().mkpath(outside));
  // The temp root name is a symbolic link to a directory outside TMPDIR, so startup must refuse
  // it.
  ASSERT_TRUE(QFile::link(outside, dir.file(QStringLiteral("tmp/PelmarTemp-")) + QString::number(::geteuid())));
  cStartup startup({}, dir.file(QStringLiteral("bin/pelmar6")), env);
  startup.Start();
  EXPECT_FALSE(startup.TempDirs().GetInstanceTempDir(true).ok());
  // Even with a finish time two days ahead, cleanup must neither remove the link's target nor
  // leave anything in it.
  startup.Finish(QDateTime::currentDateTime().addDays(2));
  EXPECT_TRUE(QFileInfo(outside).isDir());
  EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
}  // namespace pelmar
