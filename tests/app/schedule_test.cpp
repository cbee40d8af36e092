// pelmar6-cli schedule: the systemd user units written for a profile's timetable, checked with
// systemd-analyze when it is installed; listing and removing them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "support/cliprocess.h"
#include "support/tempdir.h"

namespace pelmar {
namespace {

using cOutcome = test::cCliOutcome;

// Runs any program with the given environment and the two-minute limit, so both the CLI and
// systemd-analyze see the test's folders.
cOutcome RunProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
  test::cCliOptions options;
  options.environment = env;
  options.timeoutMs = 120000;
  return test::RunProgram(program, arguments, options);
}

QString Read(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ScheduleCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from the real environment so PATH and the rest still work, then moves the config and
    // runtime folders into the test directory.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("XDG_CONFIG_HOME", m_dir.file("config"));
    QDir().mkpath(m_dir.file("runtime"));
    // The runtime folder is made owner-only before it is handed out as XDG_RUNTIME_DIR.
    QFile::setPermissions(m_dir.file("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env.insert("XDG_RUNTIME_DIR", m_dir.file("runtime"));
  }
  cOutcome Cli(const QStringList &arguments) { return RunProgram(QStringLiteral(PELMAR_CLI_PATH), arguments, m_env); }
  // Units are expected under XDG_CONFIG_HOME/systemd/user, which here lies inside the test
  // directory.
  QString UnitFolder() const { return m_dir.file("config/systemd/user"); }
  // Sorted by name, so the .service file comes before the .timer file with the same base name.
  QStringList Units() const { return QDir(UnitFolder()).entryList(QDir::Files, QDir::Name); }

  test::cTestDir m_dir;
  QProcessEnvironment m_env;
};

}  // namespace

TEST_F(ScheduleCommand, InstallWritesATimerAndServiceThatSystemdAccepts) {
  // A name with blanks, quotes, a percent and a dollar sign: all must reach the run unchanged.
  QDir().mkpath(m_dir.file("My Jobs"));
  // The folder name holds a blank as well.
  const QString profile = m_dir.file("My Jobs/Docs \"100%\" $HOME.pel");
  ASSERT_EQ(Cli({"new", profile}).exitCode, 0);
  // Monday and Wednesday 07:05 (on), Sunday 23:59 (on), Monday 01:00 (off).
  for (const char *word : {"1342177705", "16778655", "3221225532"})
    ASSERT_EQ(Cli({"add", profile, "Schedule", word}).exitCode, 0) << word;

  const cOutcome installed = Cli({"schedule", "install", profile});
  ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
  // The output must name the systemctl and loginctl commands the user runs to enable the timer.
  EXPECT_TRUE(installed.out.contains("systemctl --user daemon-reload && systemctl --user enable --now"));
  EXPECT_TRUE(installed.out.contains("loginctl enable-linger"));
  const QStringList units = Units();
  ASSERT_EQ(units.size(), 2) << units.join(' ').toStdString();
  // Blanks, quotes, percent and dollar each become one underscore: "Docs \"100%\" $HOME" turns
  // into Docs__100____HOME, the four underscores after 100 standing for %, ", blank and $.
  EXPECT_TRUE(units[0].startsWith("pelmar6-Docs__100____HOME-") && units[0].endsWith(".service"));
  // The timer shares the service's base name.
  EXPECT_EQ(units[1], QString(units[0]).replace(".service", ".timer"));

  const QString timer = Read(UnitFolder() + '/' + units[1]);
  // Days that share a time are merged into one OnCalendar line, and the entry marked off gets
  // none.
  EXPECT_TRUE(timer.contains("OnCalendar=Mon,Wed *-*-* 07:05:00\nOnCalendar=Sun *-*-* 23:59:00\n")) << timer.toStdString();
  EXPECT_FALSE(timer.contains("01:00"));
  EXPECT_TRUE(timer.contains("Persistent=false")) << "times that pass while the machine is off are not made up";
  EXPECT_TRUE(timer.contains("Unit=" + units[0] + '\n'));
  const QString service = Read(UnitFolder() + '/' + units[0]);
  // systemd reads %% as a percent sign and $$ as a dollar sign, and the inner quotes are
  // backslash-escaped, so the run receives the path exactly.
  EXPECT_TRUE(service.contains(QStringLiteral("ExecStart=\"%1\" run \"%2/My Jobs/Docs \\\"100%%\\\" $$HOME.pel\"\n")
                                   .arg(PELMAR_CLI_PATH, m_dir.path())))
      << service.toStdString();

  const cOutcome listed = Cli({"schedule", "list", profile});
  EXPECT_EQ(listed.exitCode, 0);
  // list shows every entry, the one that is off included, then where the timer is installed.
  EXPECT_EQ(listed.out, QStringLiteral("07:05 Mon,Wed on\n23:59 Sun on\n01:00 Mon off\nInstalled as %1/%2\n")
                            .arg(UnitFolder(), units[1]));

  // Without systemd-analyze the units are checked only as text, and the test is reported as
  // skipped.
  if (QStandardPaths::findExecutable("systemd-analyze").isEmpty()) {
    GTEST_SKIP() << "systemd-analyze is not installed; the written units were not verified";
  }
  const cOutcome verified = RunProgram("systemd-analyze", {"--user", "verify", "--man=no", UnitFolder() + '/' + units[1],
                                                    UnitFolder() + '/' + units[0]},
                                m_env);
  EXPECT_EQ(verified.exitCode, 0) << verified.err.toStdString();
  // Word fragments are matched so that both capitalised and lower-case forms of these messages are
  // caught.
  for (const char *complaint : {"Unknown", "nvalid", "ailed", "not executable"})
    EXPECT_FALSE(verified.err.contains(complaint)) << verified.err.toStdString();
}

TEST_F(ScheduleCommand, RemoveListAndRefusals) {
  const QString profile = m_dir.file("job.pel");
  ASSERT_EQ(Cli({"new", profile}).exitCode, 0);
  // A new profile has no schedule entries, so install refuses with exit code 3 and writes no unit.
  cOutcome empty = Cli({"schedule", "install", profile});
  EXPECT_EQ(empty.exitCode, 3);
  EXPECT_TRUE(empty.err.contains("no scheduler entry")) << empty.err.toStdString();
  EXPECT_TRUE(Units().isEmpty());
  EXPECT_EQ(Cli({"schedule", "list", profile}).out, QStringLiteral("%1 has no scheduler entries\nNot installed\n").arg(profile));

  ASSERT_EQ(Cli({"add", profile, "Schedule", "2080374784"}).exitCode, 0);  // Monday to Friday 00:00
  ASSERT_EQ(Cli({"schedule", "install", profile}).exitCode, 0);
  ASSERT_EQ(Units().size(), 2);
  // An enabled timer's link is removed with it.
  const QString timerName = QString(Units()[1]);
  QDir().mkpath(UnitFolder() + "/timers.target.wants");
  // The link stands in for the one that enabling the timer would create.
  QFile::link(UnitFolder() + '/' + timerName, UnitFolder() + "/timers.target.wants/" + timerName);
  const cOutcome removed = Cli({"schedule", "remove", profile});
  EXPECT_EQ(removed.exitCode, 0);
  EXPECT_TRUE(Units().isEmpty());
  EXPECT_FALSE(QFileInfo(UnitFolder() + "/timers.target.wants/" + timerName).isSymLink());
  // A second remove finds nothing and says so.
  EXPECT_TRUE(Cli({"schedule", "remove", profile}).out.startsWith("No timer was installed"));

  // Missing subcommand, unknown subcommand and missing profile each exit 3 with one error line.
  for (const QStringList &bad : {QStringList{"schedule"}, QStringList{"schedule", "start", profile},
                                 QStringList{"schedule", "install"}}) {
    const cOutcome o = Cli(bad);
    EXPECT_EQ(o.exitCode, 3) << bad.join(' ').toStdString();
    EXPECT_EQ(o.err.count('\n'), 1);
  }
  // A profile that does not exist cannot be listed.
  EXPECT_EQ(Cli({"schedule", "list", m_dir.file("missing.pel")}).exitCode, 3);
}

}  // namespace pelmar
