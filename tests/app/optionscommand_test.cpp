/*
 * Tests the "options" command, which reads and changes the user's default settings in an options
 * file below XDG_CONFIG_HOME, and shows that "new" builds profiles from those defaults. Each test
 * gets a fresh temporary directory as HOME and as the config folder, so no run reads or changes
 * the real user's settings. Every process is started through the fixture's helpers, which pass it
 * that environment. The last test starts two processes at once to check that simultaneous writes
 * keep both keys.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/textcodec.h"
#include "support/cliprocess.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using cOutcome = test::cCliOutcome;

// Runs pelmar6-cli with its options file in the test's own config folder.
class OptionsCommandTest : public ::testing::Test {
 protected:
  // Every run gets this environment: XDG_CONFIG_HOME inside the test directory and HOME at its
  // root.
  test::cCliOptions Options() const {
    test::cCliOptions options;
    options.environment = test::CliEnvironment(
        {{QStringLiteral("XDG_CONFIG_HOME"), m_dir.file(QStringLiteral("config"))}, {QStringLiteral("HOME"), m_dir.path()}});
    return options;
  }
  void Start(QProcess &process, const QStringList &arguments) const { test::StartCli(process, arguments, Options()); }
  cOutcome Finish(QProcess &process) const { return test::FinishProgram(process, Options()); }
  cOutcome Run(const QStringList &arguments) const { return test::RunCli(arguments, Options()); }
  // Runs a command that must succeed and parses its standard output as a JSON object. Output that
  // is not valid JSON gives an empty object, so the caller's value checks fail.
  QJsonObject Json(const QStringList &arguments) const {
    const cOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    return QJsonDocument::fromJson(outcome.out.toUtf8()).object();
  }
  // The path where the options file is expected, below the test's XDG_CONFIG_HOME.
  QString OptionsFile() const { return m_dir.file(QStringLiteral("config/Vellomark/Pelmar6.ini")); }

  test::cTestDir m_dir;
};

TEST_F(OptionsCommandTest, WithoutAFileTheBuiltInDefaultsAreShown) {
  const QJsonObject defaults = Json({QStringLiteral("options")});
  EXPECT_EQ(defaults.value(QStringLiteral("TouchSrc")), QJsonValue(true));
  EXPECT_EQ(defaults.value(QStringLiteral("ZipCompression")), QJsonValue(9));
  EXPECT_EQ(defaults.value(QStringLiteral("DestUserName")), QJsonValue(QStringLiteral("anonymous")));
  EXPECT_EQ(defaults.value(QStringLiteral("DestPassword")), QJsonValue(QStringLiteral("********")));
  // SrcDrive has no user default, so it is not among the options at all.
  EXPECT_FALSE(defaults.contains(QStringLiteral("SrcDrive")));
  EXPECT_EQ(Json({QStringLiteral("options"), QStringLiteral("--reveal")}).value(QStringLiteral("DestPassword")),
            QJsonValue(QStringLiteral("pelso")));
  // Only reading the options creates no file.
  EXPECT_FALSE(QFileInfo::exists(OptionsFile()));
}

TEST_F(OptionsCommandTest, ChangedDefaultsShapeTheProfilesThatNewWrites) {
  const cOutcome set = Run({QStringLiteral("options"), QStringLiteral("TouchSrc=false"),
                            QStringLiteral("ZipCompression=5"), QStringLiteral("DestPassword=s3cret"),
                            QStringLiteral("ZipTempLocation=/var/tmp")});
  ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(OptionsFile()).constData(), &st), 0);
  // The options file is created with mode 0600, like a profile.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const cIniFile ini = ReadOptionsFile(OptionsFile());
  // Only the four assigned keys are written, in the order they were given; defaults that were not
  // set stay out of the file.
  EXPECT_EQ(ini.Keys(u"Options"), (QStringList{"TouchSrc", "ZipCompression", "DestPassword", "ZipTempLocation"}));
  // The password is not stored in the file as it was typed.
  EXPECT_NE(ini.ReadString(u"Options", u"DestPassword", {}), QStringLiteral("s3cret"));

  const QString profile = m_dir.file(QStringLiteral("new.pel"));
  const cOutcome made = Run({QStringLiteral("new"), profile});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  const QJsonObject dump = Json({QStringLiteral("dump"), profile, QStringLiteral("--reveal")});
  EXPECT_EQ(dump.value(QStringLiteral("TouchSrc")), QJsonValue(false));
  // TouchDest was not assigned, so it keeps its built-in default true, while TouchSrc takes the
  // changed default false.
  EXPECT_EQ(dump.value(QStringLiteral("TouchDest")), QJsonValue(true));
  EXPECT_EQ(dump.value(QStringLiteral("ZipCompression")), QJsonValue(5));
  EXPECT_EQ(dump.value(QStringLiteral("DestPassword")), QJsonValue(QStringLiteral("s3cret")));
  EXPECT_EQ(dump.value(QStringLiteral("ZipTempLocation")), QJsonValue(QStringLiteral("/var/tmp")));
}

TEST_F(OptionsCommandTest, InvalidAssignmentsChangeNothing) {
  // A first valid call creates the file, so the failing calls below have content to leave
  // untouched.
  ASSERT_EQ(Run({QStringLiteral("options"), QStringLiteral("Verify=true")}).exitCode, 0);
  const QByteArray before = [&] {
    QFile f(OptionsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Most rows pair a valid assignment with a bad one. The whole call must fail with nothing
  // written, not even Verify=false. The last row has no '=' at all.
  const QStringList bad[] = {
      {QStringLiteral("Verify=false"), QStringLiteral("NoSuchSetting=1")},
      {QStringLiteral("Verify=false"), QStringLiteral("SrcDrive=/media")},  // no user default
      {QStringLiteral("Verify=false"), QStringLiteral("FtpPort=70000")},
      {QStringLiteral("Verify=false"), QStringLiteral("ZipCompression=abc")},
      {QStringLiteral("Verify")},
  };
  for (const QStringList &assignments : bad) {
    const cOutcome outcome = Run(QStringList{QStringLiteral("options")} + assignments);
    EXPECT_EQ(outcome.exitCode, 3) << assignments.join(u' ').toStdString();
    EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
  }
  QFile f(OptionsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file's bytes must still be exactly what the first call left.
  EXPECT_EQ(f.readAll(), before);
}

// Two instances that set different defaults at the same moment both keep their value.
TEST_F(OptionsCommandTest, ConcurrentInstancesKeepBothKeys) {
  // Each round sets new values, so a key left over from an earlier round cannot pass the checks.
  for (int round = 1; round <= 6; ++round) {
    QProcess first, second;
    Start(first, {QStringLiteral("options"), QStringLiteral("RelativeAge=%1").arg(round)});
    Start(second, {QStringLiteral("options"), QStringLiteral("CopyBufferSize=%1").arg(100 + round)});
    // Both processes are started before either is waited for, so their writes can overlap.
    const cOutcome firstOutcome = Finish(first);
    const cOutcome secondOutcome = Finish(second);
    ASSERT_EQ(firstOutcome.exitCode, 0) << firstOutcome.err.toStdString();
    ASSERT_EQ(secondOutcome.exitCode, 0) << secondOutcome.err.toStdString();
    const cIniFile ini = ReadOptionsFile(OptionsFile());
    // The fallback -1 makes a missing key fail the check.
    EXPECT_EQ(ini.ReadInteger(u"Options", u"RelativeAge", -1), round);
    EXPECT_EQ(ini.ReadInteger(u"Options", u"CopyBufferSize", -1), 100 + round);
  }
}

}  // namespace
}  // namespace pelmar
